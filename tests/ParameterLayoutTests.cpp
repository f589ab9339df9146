/*
 * Pins the plugin's parameter layout as a host and the state code see it. It checks each
 * parameter's ID, display name, version hint, type, automation flag and group order, then ranges,
 * defaults, skewed mappings, snapping and text conversion both ways. The fixture builds a whole
 * processor and fetches parameters by ID from its value tree state. The two order lists are read
 * straight from ParameterIds, without a processor.
 */
#include "engine/ParameterIds.h"
#include "engine/TORBAPAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
class ParameterLayoutTest : public testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const char* id)
    {
        // Looks the ID up in the processor's value tree state and names the ID that was missing.
        auto* p = processor.getValueTreeState().getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    TORBAPAudioProcessor processor;
};

// kind is not read from the parameter; the test derives it from the parameter's dynamic type.
struct HostEntry
{
    const char* id;
    const char* name;
    const char* kind;
    int version;
    bool automatable;
};

TEST_F (ParameterLayoutTest, HostSeesFourteenParametersInGroupOrder)
{
    // Listed in the host's grouped order, which differs from the raw order tested below. Mixing is
    // shown under the name Mode, and AdvancedPanelVisible is the only parameter that is not
    // automatable.
    const HostEntry expected[] = {
        { "Bypass", "Bypass", "bool", 0, true },
        { "In", "In", "float", 1, true },
        { "Out", "Out", "float", 1, true },
        { "Threshold", "Threshold", "float", 1, true },
        { "Tail", "Tail", "float", 1, true },
        { "Reduction", "Reduction", "float", 1, true },
        { "Debleed", "Debleed", "float", 1, true },
        { "Hold", "Hold", "float", 1, true },
        { "Mode", "Mode", "choice", 0, true },
        { "AdvancedPanelVisible", "Advanced Panel Visible", "bool", 0, false },
        { "Mixing", "Mode", "bool", 0, true },
        { "ScHpfFreq", "Sidechain HPF", "float", 1, true },
        { "ScLpfFreq", "Sidechain LPF", "float", 1, true },
        { "ScTransientDesigner", "Sidechain Transient Designer", "float", 1, true },
    };

    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), (int) std::size (expected));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& e = expected[i];
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        SCOPED_TRACE (e.id);
        EXPECT_EQ (p->getParameterID(), e.id);
        EXPECT_EQ (p->getName (100), e.name);
        EXPECT_EQ (p->getVersionHint(), e.version);
        EXPECT_EQ (p->isAutomatable(), e.automatable);
        // Bool and Choice are tried before Float, and any other type reports other, which matches
        // no entry.
        const juce::String kind = dynamic_cast<juce::AudioParameterBool*> (p) != nullptr     ? "bool"
                                  : dynamic_cast<juce::AudioParameterChoice*> (p) != nullptr ? "choice"
                                  : dynamic_cast<juce::AudioParameterFloat*> (p) != nullptr  ? "float"
                                                                                             : "other";
        EXPECT_EQ (kind, e.kind);
    }

    // Only the top-level subgroups, read non-recursively, must appear in this order.
    const auto groups = static_cast<juce::AudioProcessor&> (processor).getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 3);
    EXPECT_EQ (groups[0]->getID(), "general");
    EXPECT_EQ (groups[0]->getName(), "General");
    EXPECT_EQ (groups[1]->getID(), "gate");
    EXPECT_EQ (groups[1]->getName(), "Gate");
    EXPECT_EQ (groups[2]->getID(), "advanced");
    EXPECT_EQ (groups[2]->getName(), "Advanced");
}

TEST (ParameterOrderTest, RawValueOrder)
{
    const std::vector<juce::String> expected { "In", "Out", "Threshold", "Tail", "Reduction", "Debleed", "Hold",
                                               "Mode", "Mixing", "ScHpfFreq", "ScLpfFreq", "ScTransientDesigner",
                                               "Bypass", "AdvancedPanelVisible" };
    // Here Bypass and AdvancedPanelVisible come last, unlike the host order.
    EXPECT_EQ (std::vector<juce::String> (ParameterIds::rawOrder.begin(), ParameterIds::rawOrder.end()), expected);
}

TEST (ParameterOrderTest, TrackedOrderIsTheBaselineIndex)
{
    // Compared with rawOrder, tracked leaves out AdvancedPanelVisible and puts ScTransientDesigner
    // before ScLpfFreq.
    const std::vector<juce::String> expected { "In", "Out", "Threshold", "Tail", "Reduction", "Debleed", "Hold",
                                               "Mode", "Mixing", "ScHpfFreq", "ScTransientDesigner", "ScLpfFreq",
                                               "Bypass" };
    EXPECT_EQ (std::vector<juce::String> (ParameterIds::tracked.begin(), ParameterIds::tracked.end()), expected);
}

struct RangeCase
{
    const char* id;
    float start, end, defaultValue;
    const char* defaultText;
};

TEST_F (ParameterLayoutTest, RangesDefaultsAndDefaultTexts)
{
    // Values are in plain units. Reduction's floor of -120 is shown as MAX.
    const RangeCase cases[] = {
        { "Bypass", 0.0f, 1.0f, 0.0f, "Off" },
        { "In", -24.0f, 24.0f, 0.0f, "0.00 dB" },
        { "Out", -36.0f, 36.0f, 0.0f, "0.00 dB" },
        { "Threshold", -60.0f, 0.0f, -24.0f, "-24.00 dB" },
        { "Tail", 5.0f, 1000.0f, 100.0f, "100 ms" },
        { "Reduction", -120.0f, 0.0f, -120.0f, "MAX" },
        { "Debleed", 0.0f, 100.0f, 50.0f, "50%" },
        { "Hold", 0.0f, 500.0f, 50.0f, "50 ms" },
        { "Mode", 0.0f, 3.0f, 0.0f, "Basic" },
        { "AdvancedPanelVisible", 0.0f, 1.0f, 0.0f, nullptr },
        { "Mixing", 0.0f, 1.0f, 1.0f, "MIXING" },
        { "ScHpfFreq", 10.0f, 2000.0f, 10.0f, "10 Hz" },
        { "ScLpfFreq", 20.0f, 20000.0f, 20000.0f, "20000 Hz" },
        { "ScTransientDesigner", 0.0f, 100.0f, 100.0f, "100%" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& p = parameter (c.id);
        const auto& range = p.getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, c.start);
        EXPECT_FLOAT_EQ (range.end, c.end);
        // The default is checked twice: through the parameter's normalised default and through the
        // raw value the state keeps.
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getDefaultValue()), c.defaultValue);
        EXPECT_FLOAT_EQ (processor.getValueTreeState().getRawParameterValue (c.id)->load(), c.defaultValue);
        // AdvancedPanelVisible has no default text to check.
        if (c.defaultText != nullptr)
        {
            EXPECT_EQ (p.getCurrentValueAsText(), c.defaultText);
        }
    }

    EXPECT_EQ (parameter ("Reduction").getLabel(), "dB");
    EXPECT_EQ (parameter ("Debleed").getLabel(), "%");
    EXPECT_EQ (parameter ("ScTransientDesigner").getLabel(), "%");
    EXPECT_EQ (parameter ("Tail").getLabel(), "");
}

struct MappingCase
{
    const char* id;
    float proportion;
    float value;
    float tolerance;
};

TEST_F (ParameterLayoutTest, RangeMappings)
{
    // Tail pivots on its 100 ms default, with each half linear: 0.25 gives 5 + 95 / 2 = 52.5 and
    // 0.75 gives 100 + 900 / 2 = 550. Hold pivots on 50, so 0.25 gives 25 and 0.75 gives 50 + 450
    // / 2 = 275.
    const MappingCase cases[] = {
        { "Tail", 0.0f, 5.0f, 1e-4f },
        { "Tail", 0.25f, 52.5f, 1e-3f },
        { "Tail", 0.5f, 100.0f, 1e-3f },
        { "Tail", 0.75f, 550.0f, 1e-3f },
        { "Tail", 1.0f, 1000.0f, 1e-3f },
        { "Hold", 0.5f, 50.0f, 0.0f },
        { "Hold", 0.25f, 25.0f, 1e-4f },
        { "Hold", 0.75f, 275.0f, 1e-3f },
        { "Debleed", 0.5f, 50.0f, 0.0f },
        { "Debleed", 0.75f, 75.0f, 1e-4f },
        { "ScLpfFreq", 0.5f, 2000.0f, 0.5f },
        { "ScHpfFreq", 0.5f, 207.0f, 0.5f },
        { "Reduction", 0.5f, -50.0f, 0.5f },
        { "Threshold", 0.5f, -30.0f, 1e-4f },
        { "In", 0.25f, -12.0f, 1e-4f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.proportion));
        auto& p = parameter (c.id);
        const float value = p.convertFrom0to1 (c.proportion);
        EXPECT_NEAR (value, c.value, c.tolerance);
        // The coarse tolerances belong to the stepped ranges, whose snapping makes the inverse
        // inexact, so only the finer cases are round-tripped.
        if (c.tolerance < 0.01f)
        {
            EXPECT_NEAR (p.convertTo0to1 (c.value), c.proportion, 1e-5f);
        }
    }

    EXPECT_NEAR (parameter ("Reduction").getNormalisableRange().skew, 1.2860f, 1e-4f);
    EXPECT_NEAR (parameter ("ScLpfFreq").getNormalisableRange().skew, 0.29985f, 1e-5f);
    // With skew 0.3, 0.5 maps to 10 + 1990 * 0.5^(1 / 0.3), about 10 + 1990 * 0.0992 = 207.4,
    // which snaps to the 207 expected above.
    EXPECT_FLOAT_EQ (parameter ("ScHpfFreq").getNormalisableRange().skew, 0.3f);
}

TEST_F (ParameterLayoutTest, SteppedRangesSnapToWholeUnits)
{
    for (const auto* id : { "ScLpfFreq", "ScHpfFreq", "Reduction" })
    {
        SCOPED_TRACE (id);
        auto& p = parameter (id);
        // Steps of 0.0371 sample 27 points from 0 to 0.9646.
        for (float proportion = 0.0f; proportion <= 1.0f; proportion += 0.0371f)
        {
            const float value = p.convertFrom0to1 (proportion);
            EXPECT_FLOAT_EQ (value, std::round (value));
        }
    }
    // The centre-pivot ranges have no interval: they keep fractions.
    EXPECT_FLOAT_EQ (parameter ("Tail").getNormalisableRange().snapToLegalValue (12.34f), 12.34f);
    // Values beyond the end clamp to 1000.
    EXPECT_FLOAT_EQ (parameter ("Tail").getNormalisableRange().snapToLegalValue (2000.0f), 1000.0f);
}

struct TextCase
{
    const char* id;
    float value;
    const char* text;
};

TEST_F (ParameterLayoutTest, ValuesToText)
{
    // The ms values show whole numbers, with halves rounding to the even number (12.5 shows 12,
    // 13.5 shows 14). -0.001 dB shows 0.00 without a sign, and only the exact floor of -120 shows
    // MAX.
    const TextCase cases[] = {
        { "In", -3.5f, "-3.50 dB" },
        { "In", -0.001f, "0.00 dB" },
        { "Out", 12.0f, "12.00 dB" },
        { "Threshold", -60.0f, "-60.00 dB" },
        { "Reduction", -120.0f, "MAX" },
        { "Reduction", -119.0f, "-119.00 dB" },
        { "Reduction", 0.0f, "0.00 dB" },
        { "Tail", 12.5f, "12 ms" },
        { "Tail", 13.5f, "14 ms" },
        { "Hold", 0.0f, "0 ms" },
        { "Debleed", 33.3f, "33%" },
        { "ScHpfFreq", 207.0f, "207 Hz" },
        { "ScTransientDesigner", 0.0f, "0%" },
        { "Bypass", 1.0f, "On" },
        { "Bypass", 0.0f, "Off" },
        { "Mixing", 1.0f, "MIXING" },
        { "Mixing", 0.0f, "LIVE" },
        { "Mode", 2.0f, "Snare" },
        { "Mode", 3.0f, "Toms" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& p = parameter (c.id);
        // The text is produced from the normalised value, so each case also passes through
        // convertTo0to1.
        EXPECT_EQ (p.getText (p.convertTo0to1 (c.value), 0), c.text);
    }
}

TEST_F (ParameterLayoutTest, TextToValues)
{
    struct ParseCase
    {
        const char* id;
        const char* text;
        float value;
    };
    // Parsing ignores case and surrounding spaces and accepts a unit suffix, and kHz scales by
    // 1000. A comma decimal, unknown text or another unit reads as 0 clamped into the range, so
    // Tail gives 5 and ScHpfFreq gives 10. Only on, true and 1 turn Bypass on.
    const ParseCase cases[] = {
        { "In", "3.5 dB", 3.5f },
        { "In", " 3.5 DB ", 3.5f },
        { "In", "+3.5", 3.5f },
        { "In", "3,5", 0.0f },
        { "In", "99", 24.0f }, // clamped by the range
        { "Reduction", "max", -120.0f },
        { "Reduction", "MAX", -120.0f },
        { "Reduction", "Max", -120.0f },
        { "Reduction", "nonsense", 0.0f },
        { "Tail", "nonsense", 5.0f },
        { "Tail", "250 ms", 250.0f },
        { "Debleed", "50 %", 50.0f },
        { "Debleed", "150%", 100.0f },
        { "Debleed", "-5", 0.0f },
        { "ScLpfFreq", "2.5 kHz", 2500.0f },
        { "ScHpfFreq", "1 s", 10.0f },
        { "Bypass", "on", 1.0f },
        { "Bypass", "TRUE", 1.0f },
        { "Bypass", "1", 1.0f },
        { "Bypass", "yes", 0.0f },
        { "Mixing", "mixing", 1.0f },
        { "Mixing", "LIVE", 0.0f },
        { "Mixing", "anything", 0.0f },
        { "Mode", "Kick", 1.0f },
        { "Mode", "Toms", 3.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " <- '" + c.text + "'");
        auto& p = parameter (c.id);
        // getValueForText returns a normalised value, which is mapped back to plain units for the
        // comparison.
        EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (c.text)), c.value, 1e-3f);
    }
}
} // namespace
