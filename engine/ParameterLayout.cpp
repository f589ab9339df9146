/*
 * Builds the processor's host parameter layout in three groups. Every float parameter takes its
 * range from the helpers here and its value texts from ParameterText, so hosts and typed input
 * format and parse through the same functions. Float parameters use parameter-id version 1, while
 * the switches and the Mode choice use version 0. The order of the addChild calls sets each
 * group's parameter order, and every id comes from ParameterIds.
 */
#include "engine/ParameterLayout.h"

#include "engine/ParameterIds.h"
#include "engine/ParameterText.h"

#include <cmath>

namespace
{
// Reduction shows "MAX" at its floor and reads "max" back as -120, so its default of -120 shows as
// MAX.
juce::AudioParameterFloatAttributes makeReductionAttributes()
{
    return juce::AudioParameterFloatAttributes()
        .withLabel ("dB")
        .withStringFromValueFunction ([] (float value, int) { return ParameterText::formatReduction (value); })
        .withValueFromStringFunction ([] (const juce::String& text) { return ParameterText::parseReduction (text); });
}

juce::AudioParameterFloatAttributes makePercentAttributes()
{
    return juce::AudioParameterFloatAttributes()
        .withLabel ("%")
        .withStringFromValueFunction ([] (float value, int) { return ParameterText::formatPercent (value); })
        .withValueFromStringFunction ([] (const juce::String& text) { return ParameterText::parsePercent (text); });
}

// Interval 0 leaves values unsnapped and skew 1 keeps the mapping linear.
juce::NormalisableRange<float> makeLinearRange (float start, float end)
{
    return { start, end, 0.0f, 1.0f };
}

// The lambda captures onText and offText as pointers, which the string literals passed below keep
// valid. The plain function pointer lets ParameterText's parsers be passed in directly.
std::unique_ptr<juce::AudioParameterBool> makeSwitch (const char* id, const juce::String& hostName, bool defaultValue,
                                                      const char* onText, const char* offText,
                                                      bool (*parse) (const juce::String&))
{
    auto attributes = juce::AudioParameterBoolAttributes()
                          .withStringFromValueFunction ([onText, offText] (bool value, int) {
                              return juce::String (value ? onText : offText);
                          })
                          .withValueFromStringFunction (parse);
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 0 }, hostName, defaultValue, attributes);
}
} // namespace

std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::String& id,
                                                               const juce::String& hostName,
                                                               juce::NormalisableRange<float> range,
                                                               float defaultValue,
                                                               juce::AudioParameterFloatAttributes attributes)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, hostName, range,
                                                        defaultValue, attributes);
}

std::unique_ptr<juce::AudioParameterChoice> makeModeParameter (const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIds::mode, 0 }, "Mode",
                                                         choices, defaultIndex);
}

juce::NormalisableRange<float> makeCentredRange (float start, float end, float centre)
{
    centre = juce::jlimit (start, end, centre);

    return {
        start, end,
        [centre] (float rangeStart, float rangeEnd, float proportion) {
            // From 0..1 to a value: the lower half of travel covers start..centre and the upper
            // half centre..end, each linearly. For Tail (5..1000 ms, centre 100), 0.25 gives 5 +
            // 95 × 0.5 = 52.5 ms and 0.75 gives 100 + 900 × 0.5 = 550 ms.
            proportion = juce::jlimit (0.0f, 1.0f, proportion);
            if (proportion <= 0.5f)
                return rangeStart + (centre - rangeStart) * 2.0f * proportion;
            return centre + (rangeEnd - centre) * 2.0f * (proportion - 0.5f);
        },
        [centre] (float rangeStart, float rangeEnd, float value) {
            // The inverse clamps first, so 550 ms maps back to 0.5 + 450 × 0.5 / 900 = 0.75.
            value = juce::jlimit (rangeStart, rangeEnd, value);
            if (value <= centre)
                return (value - rangeStart) * 0.5f / (centre - rangeStart);
            return 0.5f + (value - centre) * 0.5f / (rangeEnd - centre);
        },
        [] (float rangeStart, float rangeEnd, float value) { return juce::jlimit (rangeStart, rangeEnd, value); }
    };
}

juce::NormalisableRange<float> makeSkewedRange (float start, float end, float centre)
{
    juce::NormalisableRange<float> range { start, end, 1.0f };
    const auto c = juce::jlimit (start, end, centre);
    // Without symmetric skew, JUCE maps proportion p to start + (end - start) × p^(1/skew).
    // Choosing skew = log 0.5 / log r, where r is the centre's fraction of the span, puts the
    // centre at p = 0.5. For the sidechain low-pass (20..20000 Hz, centre 2000), r = 1980 / 19980
    // ≈ 0.099 and skew ≈ 0.30. For Reduction (-120..0, centre -50), r ≈ 0.583 and skew ≈ 1.29.
    range.skew = static_cast<float> (std::log (0.5) / std::log (static_cast<double> ((c - start) / (end - start))));
    range.symmetricSkew = false;
    return range;
}

juce::AudioParameterFloatAttributes makeDecibelAttributes (const juce::String& suffix)
{
    // Shown text has two fixed decimals, so -0.004 dB reads "0.00 dB"; typed text is trimmed
    // before parsing.
    return juce::AudioParameterFloatAttributes()
        .withStringFromValueFunction ([suffix] (float value, int) { return ParameterText::formatDecibels (value, suffix); })
        .withValueFromStringFunction ([] (const juce::String& text) { return parseValueWithUnit (text.trim()); });
}

juce::AudioParameterFloatAttributes makeUnitAttributes (const juce::String& suffix)
{
    return juce::AudioParameterFloatAttributes()
        .withStringFromValueFunction ([suffix] (float value, int) { return ParameterText::formatRounded (value, suffix); })
        .withValueFromStringFunction ([] (const juce::String& text) { return parseValueWithUnit (text); });
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    namespace Id = ParameterIds;

    auto general = std::make_unique<juce::AudioProcessorParameterGroup> ("general", "General", "/");
    general->addChild (makeSwitch (Id::bypass, "Bypass", false, "On", "Off", ParameterText::parseOnOff));
    general->addChild (makeFloatParameter (Id::in, "In", makeLinearRange (-24.0f, 24.0f), 0.0f, makeDecibelAttributes (" dB")));
    general->addChild (makeFloatParameter (Id::out, "Out", makeLinearRange (-36.0f, 36.0f), 0.0f, makeDecibelAttributes (" dB")));

    auto gate = std::make_unique<juce::AudioProcessorParameterGroup> ("gate", "Gate", "/");
    gate->addChild (makeFloatParameter (Id::threshold, "Threshold", makeLinearRange (-60.0f, 0.0f), -24.0f, makeDecibelAttributes (" dB")));
    gate->addChild (makeFloatParameter (Id::tail, "Tail", makeCentredRange (5.0f, 1000.0f, 100.0f), 100.0f, makeUnitAttributes (" ms")));
    // The default -120 is the range's floor, which formatReduction shows as MAX; the skew puts -50
    // dB at half travel.
    gate->addChild (makeFloatParameter (Id::reduction, "Reduction", makeSkewedRange (-120.0f, 0.0f, -50.0f), -120.0f, makeReductionAttributes()));
    gate->addChild (makeFloatParameter (Id::debleed, "Debleed", makeCentredRange (0.0f, 100.0f, 50.0f), 50.0f, makePercentAttributes()));
    gate->addChild (makeFloatParameter (Id::hold, "Hold", makeCentredRange (0.0f, 500.0f, 50.0f), 50.0f, makeUnitAttributes (" ms")));
    gate->addChild (makeModeParameter ({ "Basic", "Kick", "Snare", "Toms" }, 0));

    auto advanced = std::make_unique<juce::AudioProcessorParameterGroup> ("advanced", "Advanced", "/");
    // A plain bool that hosts cannot automate; ParameterIds also leaves it out of the tracked
    // parameters.
    advanced->addChild (std::make_unique<juce::AudioParameterBool> (
        juce::ParameterID { Id::advancedPanelVisible, 0 }, "Advanced Panel Visible", false,
        juce::AudioParameterBoolAttributes().withAutomatable (false)));
    // Defaults to on (MIXING), and typed text turns it on only for "mixing".
    advanced->addChild (makeSwitch (Id::mixing, "Mode", true, "MIXING", "LIVE", ParameterText::parseMixing));
    // The sidechain high-pass uses a fixed skew of 0.3 with whole-hertz steps instead of a centred
    // skew.
    advanced->addChild (makeFloatParameter (Id::scHpfFreq, "Sidechain HPF", { 10.0f, 2000.0f, 1.0f, 0.3f }, 10.0f, makeUnitAttributes (" Hz")));
    advanced->addChild (makeFloatParameter (Id::scLpfFreq, "Sidechain LPF", makeSkewedRange (20.0f, 20000.0f, 2000.0f), 20000.0f, makeUnitAttributes (" Hz")));
    advanced->addChild (makeFloatParameter (Id::scTransientDesigner, "Sidechain Transient Designer", makeLinearRange (0.0f, 100.0f), 100.0f, makePercentAttributes()));

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The three groups enter the layout in this order.
    layout.add (std::move (general), std::move (gate), std::move (advanced));
    return layout;
}
