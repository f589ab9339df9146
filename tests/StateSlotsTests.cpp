/*
 * Checks how the processor compares parameter values and decides whether a slot is dirty. Values
 * are rounded to the precision shown for each parameter before they are compared. A listener sets
 * one bit per tracked parameter on the active slot as values change, and the poller's tick
 * recomputes those bits. Right after a new baseline is captured, a gesture window hands changes
 * over to that recomputation instead of the listener. Further tests cover clamped slot indices,
 * reading tracked values from a tree, and the snapshot that the first prepareToPlay gives slot B.
 */
#include "engine/TORBAPAudioProcessor.h"
#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace StateTestSupport;

namespace
{
//==============================================================================
struct EqualityCase
{
    // Each case holds a parameter id, two real values and whether they should compare as equal.
    // The test converts both values to normalised form before comparing.
    const char* id;
    float baseline;
    float value;
    bool equal;
};

class StateSlotsEquality : public testing::TestWithParam<EqualityCase>
{
protected:
    ScopedConfigFolder config;
    TORBAPAudioProcessor processor;
};

TEST_P (StateSlotsEquality, ComparesAtTheVisiblePrecision)
{
    const auto& c = GetParam();
    auto& state = processor.getValueTreeState();
    auto* parameter = state.getParameter (c.id);
    ASSERT_NE (parameter, nullptr) << c.id;

    // The real values are mapped to 0..1 because parameterValuesEqual takes normalised values and
    // converts back before rounding.
    const float a = parameter->getNormalisableRange().convertTo0to1 (c.baseline);
    const float b = parameter->getNormalisableRange().convertTo0to1 (c.value);
    EXPECT_EQ (TORBAPAudioProcessor::parameterValuesEqual (state, c.id, a, b), c.equal)
        << c.id << " " << c.baseline << " vs " << c.value;
}

// Worked: Tail rounds to whole numbers, so 100.4 becomes 100 and matches 100, while 100.6 becomes
// 101 and does not. Threshold keeps hundredths, so -24.004 becomes -24.00 and matches, while
// -24.01 does not. Hold's 50.49 becomes 50.
INSTANTIATE_TEST_SUITE_P (Table, StateSlotsEquality,
                          testing::Values (EqualityCase { "Threshold", -24.0f, -24.004f, true },
                                           EqualityCase { "Threshold", -24.0f, -24.01f, false },
                                           EqualityCase { "In", 3.0f, 3.004f, true },
                                           EqualityCase { "Out", 3.0f, 3.02f, false },
                                           EqualityCase { "Tail", 100.0f, 100.4f, true },
                                           EqualityCase { "Tail", 100.0f, 100.6f, false },
                                           EqualityCase { "Hold", 50.0f, 50.49f, true },
                                           EqualityCase { "Debleed", 50.0f, 51.0f, false },
                                           EqualityCase { "Mode", 2.0f, 2.0f, true },
                                           EqualityCase { "Mode", 2.0f, 3.0f, false },
                                           EqualityCase { "Mixing", 1.0f, 0.0f, false }));

TEST (StateSlotsRounding, HalvesGoToEvenForWholeNumbersAndHundredthsElsewhere)
{
    // Halves round to even: 100.5 goes to 100 and 101.5 goes to 102. Ids without their own rule
    // keep two decimals (1.234 becomes 1.23). The lowercase "tail" falls under that rule, so 100.4
    // stays 100.4.
    EXPECT_EQ (TORBAPAudioProcessor::roundForComparison ("Tail", 100.5), 100.0);
    EXPECT_EQ (TORBAPAudioProcessor::roundForComparison ("Tail", 101.5), 102.0);
    EXPECT_EQ (TORBAPAudioProcessor::roundForComparison ("Threshold", -24.004), -24.0);
    EXPECT_EQ (TORBAPAudioProcessor::roundForComparison ("Unknown", 1.234), 1.23);
    EXPECT_EQ (TORBAPAudioProcessor::roundForComparison ("tail", 100.4), 100.4) << "ids compare case-sensitively";
}

//==============================================================================
class StateSlotsTest : public testing::Test
{
protected:
    ScopedConfigFolder config;
    TORBAPAudioProcessor processor;

    /** Gives the active slot the live values as baseline without opening the gesture window,
        as a host restore does. */
    void baselineFromLiveValues (int slot)
    {
        // Builds the normalised live value of each tracked parameter, in tracked order. Passing
        // dirty as false and hasBaseline as true makes the slot clean with a baseline.
        std::vector<float> baseline;
        for (const auto* id : ParameterIds::tracked)
            baseline.push_back (processor.getValueTreeState().getParameter (id)->getValue());
        processor.setSlotInfo (slot, "Factory/Default", false, true, baseline);
    }
};

TEST_F (StateSlotsTest, TheListenerTracksEachParameterAndClearsTheFlagWhenAllAreBack)
{
    baselineFromLiveValues (0);
    ASSERT_FALSE (processor.isSlotDirty (0));

    // Tail maps to bit 3. The listener sets it on the thread that changed the value.
    setRealValue (processor, "Tail", 300.0f);
    EXPECT_TRUE (processor.isSlotDirty (0)) << "set on the calling thread, without waiting for a tick";
    EXPECT_EQ (processor.getSlotDirtyBits (0), 1 << 3);

    setRealValue (processor, "Threshold", -30.0f);
    EXPECT_EQ (processor.getSlotDirtyBits (0), (1 << 3) | (1 << 2));

    setRealValue (processor, "Tail", 100.3f); // equal to the baseline at whole milliseconds
    setRealValue (processor, "Threshold", -24.0f);
    // Both bits clear once each value is back to its baseline after rounding, and the dirty flag
    // follows them.
    EXPECT_EQ (processor.getSlotDirtyBits (0), 0);
    EXPECT_FALSE (processor.isSlotDirty (0));
    EXPECT_FALSE (processor.isSlotDirty (1)) << "only the active slot is tracked";
}

TEST_F (StateSlotsTest, ChangesOnAnotherThreadAreTrackedThereAndSettledByTheTick)
{
    baselineFromLiveValues (0);

    // As host automation would, from a thread that is not the message thread.
    std::thread automation ([this]
                            {
                                // The value flips between 70 and the baseline's 50 a thousand
                                // times on this thread, then settles at 80. The final state must
                                // be dirty, whatever order the flips ran in.
                                for (int i = 0; i < 1000; ++i)
                                    setRealValue (processor, "Debleed", i % 2 == 0 ? 70.0f : 50.0f);
                                setRealValue (processor, "Debleed", 80.0f);
                            });
    // Joining before the checks makes every write from the thread visible to them.
    automation.join();

    EXPECT_TRUE (processor.isSlotDirty (0));
    EXPECT_EQ (processor.getSlotDirtyBits (0), 1 << 5);
    // The tick recomputes from the values themselves and agrees with the listener: bit 5, Debleed,
    // stays set.
    processor.handleAsyncUpdate();
    EXPECT_EQ (processor.getSlotDirtyBits (0), 1 << 5);
}

TEST_F (StateSlotsTest, AdvancedPanelVisibleNeverMakesASlotDirty)
{
    baselineFromLiveValues (0);
    // Even after the tick recomputes, changing this parameter sets no bit and no flag.
    setRealValue (processor, "AdvancedPanelVisible", 1.0f);
    processor.handleAsyncUpdate();
    EXPECT_FALSE (processor.isSlotDirty (0));
    EXPECT_EQ (processor.getSlotDirtyBits (0), 0);
}

TEST_F (StateSlotsTest, ChangesWithinTheWindowAfterANewBaselineAreLeftToTheRecomputation)
{
    // Unlike setSlotInfo, capturing a baseline opens the gesture window.
    processor.captureSlotBaseline (0);
    EXPECT_TRUE (processor.hasSlotBaseline (0));
    EXPECT_TRUE (processor.isInGestureWindow());

    setRealValue (processor, "Hold", 200.0f);
    // Inside the window the listener leaves the change alone, so nothing is marked yet.
    EXPECT_FALSE (processor.isSlotDirty (0));
    EXPECT_EQ (processor.getSlotDirtyBits (0), 0);

    // The recomputation catches the change: bit 6 is Hold.
    processor.handleAsyncUpdate(); // the poller's tick
    EXPECT_TRUE (processor.isSlotDirty (0));
    EXPECT_EQ (processor.getSlotDirtyBits (0), 1 << 6);

    // After the window the listener works on its own again.
    std::this_thread::sleep_for (std::chrono::milliseconds (TORBAPAudioProcessor::gestureWindowMs + 20));
    EXPECT_FALSE (processor.isInGestureWindow());
    setRealValue (processor, "Hold", 50.0f);
    // Hold is back at its captured value of 50, so the listener alone clears the flag, with no
    // tick.
    EXPECT_FALSE (processor.isSlotDirty (0));
}

TEST_F (StateSlotsTest, ASlotWithoutBaselineIsNeverDirty)
{
    setRealValue (processor, "Tail", 700.0f);
    EXPECT_FALSE (processor.isSlotDirty (0));

    // Recomputing without a baseline still leaves the slot clean and every bit clear.
    processor.recomputeDirtyBits (0);
    EXPECT_FALSE (processor.isSlotDirty (0));
    EXPECT_EQ (processor.getSlotDirtyBits (0), 0);

    // ensureSlotBaseline creates the missing baseline from the live values. Index 3 therefore
    // equals Tail's normalised live value.
    processor.ensureSlotBaseline (0);
    EXPECT_TRUE (processor.hasSlotBaseline (0));
    EXPECT_NEAR (processor.getSlotBaselineValue (0, 3), processor.getValueTreeState().getParameter ("Tail")->getValue(), 1.0e-6f);
}

TEST_F (StateSlotsTest, SlotIndicesAreClamped)
{
    std::vector<float> baseline (13, 0.25f);
    baseline[12] = 0.75f;
    // Slot 7 clamps to 1, so slot B receives this path, dirty flag and baseline.
    processor.setSlotInfo (7, "User/B", true, true, baseline);

    EXPECT_TRUE (processor.isSlotDirty (1));
    EXPECT_FALSE (processor.isSlotDirty (-5));
    // Index 40 clamps to 12, the last entry, which holds 0.75.
    EXPECT_EQ (processor.getSlotBaselineValue (7, 40), 0.75f);
    // Slot -5 clamps to 0. This test gave slot 0 no baseline, so it reads 0.
    EXPECT_EQ (processor.getSlotBaselineValue (-5, 0), 0.0f);
    EXPECT_EQ (processor.getSlotPresetPath (9), "User/B");
}

TEST_F (StateSlotsTest, ReadTrackedValueReadsTheTreeOnly)
{
    const auto tree = juce::ValueTree::fromXml (R"(<TORBParams>
        <PARAM id="Threshold" value="abc"/>
        <PARAM id="Tail" value="1000 ms"/>
    </TORBParams>)");

    float value = -1.0f;
    // Index 1 is Out, which the tree lacks. Indices 13 and -1 are outside the tracked range.
    EXPECT_FALSE (processor.readTrackedValue (tree, 1, value)) << "no Out in the tree";
    EXPECT_FALSE (processor.readTrackedValue (tree, 13, value));
    EXPECT_FALSE (processor.readTrackedValue (tree, -1, value));

    ASSERT_TRUE (processor.readTrackedValue (tree, 2, value));
    EXPECT_FLOAT_EQ (value, 1.0f) << "unreadable text reads 0 dB, the top of Threshold's range";

    // "1000 ms" is read by its leading number, 1000, which lands at the top of Tail's travel.
    ASSERT_TRUE (processor.readTrackedValue (tree, 3, value));
    EXPECT_FLOAT_EQ (value, 1.0f);
}

TEST_F (StateSlotsTest, RecomputeDirtyFromTreeComparesAStoredTree)
{
    baselineFromLiveValues (1);
    // 100.2 rounds to 100 and equals the baseline's Tail. 180 differs from it.
    const auto same = juce::ValueTree::fromXml (R"(<TORBParams><PARAM id="Tail" value="100.2"/></TORBParams>)");
    const auto different = juce::ValueTree::fromXml (R"(<TORBParams><PARAM id="Tail" value="180"/></TORBParams>)");

    // Comparing a given tree sets and clears slot B's flag without B being live.
    processor.recomputeDirtyFromTree (1, different);
    EXPECT_TRUE (processor.isSlotDirty (1));
    processor.recomputeDirtyFromTree (1, same);
    EXPECT_FALSE (processor.isSlotDirty (1));
}

TEST_F (StateSlotsTest, TheFirstPrepareGivesTheStoredSlotTheLiveValues)
{
    setRealValue (processor, "Tail", 444.0f);
    // The first prepare stores the live Tail of 444 into slot B.
    processor.prepareToPlay (48000.0, 512);

    juce::MemoryBlock stored;
    ASSERT_TRUE (processor.getSlotSnapshot (1, stored));

    setRealValue (processor, "Tail", 50.0f);
    processor.selectStateB();
    // After Tail was changed to 50 on A, switching to B brings back the 444 stored at prepare.
    EXPECT_NEAR (realValue (processor, "Tail"), 444.0f, 1.0e-3f);

    // A second prepare does not overwrite the slot again.
    processor.selectStateA();
    // A is live again with Tail at 50. This second prepare must leave B's 444 in place.
    processor.prepareToPlay (48000.0, 512);
    processor.selectStateB();
    EXPECT_NEAR (realValue (processor, "Tail"), 444.0f, 1.0e-3f);
}
} // namespace
