/*
 * Checks the processor's A/B slot operations directly, with no editor: switching slots, resetting
 * a slot, copying one slot to the other, storing snapshots, and the baseline kept for each slot.
 * Every test builds a fresh processor inside a scratch config folder. Tests that need slot B to
 * hold a snapshot of the live values call prepareToPlay first. Whatever a test switches, resets or
 * stores, the live Bypass value is expected to stay as it was.
 */
#include "engine/TORBAPAudioProcessor.h"
#include "state/SlotOperations.h"
#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

using namespace StateTestSupport;

namespace
{
class StateSlotOperationsTest : public testing::Test
{
protected:
    ScopedConfigFolder config;
    TORBAPAudioProcessor processor;

    // Reads Tail back from either slot, whether that slot is live or stored, through the shared
    // support helper.
    float tailOfSlot (int slot) { return StateTestSupport::tailOfSlot (processor, slot); }
};

TEST_F (StateSlotOperationsTest, SwitchingExchangesTheValuesAndKeepsBypass)
{
    processor.prepareToPlay (48000.0, 256); // slot B takes the defaults
    setRealValue (processor, "Tail", 300.0f);
    setRealValue (processor, "Bypass", 1.0f);

    processor.selectStateB();
    EXPECT_FALSE (processor.isStateAActive());
    // Tail was still at its default of 100 when prepareToPlay took B's snapshot, so switching to B
    // brings back 100, not 300.
    EXPECT_NEAR (realValue (processor, "Tail"), 100.0f, 1.0e-3f);
    // Bypass follows the live value and not the slot, so the 1 set while on A is still on after
    // the switch.
    EXPECT_EQ (realValue (processor, "Bypass"), 1.0f);

    setRealValue (processor, "Tail", 20.0f);
    processor.selectStateB(); // already there: nothing happens
    EXPECT_NEAR (realValue (processor, "Tail"), 20.0f, 1.0e-3f);

    setRealValue (processor, "Bypass", 0.0f);
    processor.selectStateA();
    EXPECT_TRUE (processor.isStateAActive());
    EXPECT_NEAR (realValue (processor, "Tail"), 300.0f, 1.0e-3f);
    // The Bypass change made while on B stays after returning to A. A's stored snapshot has no say
    // in it.
    EXPECT_EQ (realValue (processor, "Bypass"), 0.0f);

    processor.selectStateB();
    EXPECT_NEAR (realValue (processor, "Tail"), 20.0f, 1.0e-3f) << "slot B kept what it had when left";
}

TEST_F (StateSlotOperationsTest, SwitchingToASlotThatNeverHeldASnapshotKeepsTheLiveValues)
{
    // No prepareToPlay has run, so B has never held a snapshot. Switching to it leaves Hold at the
    // live 123.
    setRealValue (processor, "Hold", 123.0f);
    processor.selectStateB();
    EXPECT_NEAR (realValue (processor, "Hold"), 123.0f, 1.0e-3f);
}

TEST_F (StateSlotOperationsTest, ResettingTheStoredSlotLeavesTheLiveValuesAlone)
{
    processor.prepareToPlay (48000.0, 256);
    setRealValue (processor, "Tail", 300.0f);
    processor.selectStateB();
    setRealValue (processor, "Tail", 600.0f);
    // Stored slot A is made dirty with a baseline of 0.5 for all 13 entries, so the reset has to
    // clear the flag and replace the baseline.
    processor.setSlotInfo (0, "User/Mine", true, true, std::vector<float> (13, 0.5f));

    ASSERT_TRUE (processor.resetSlotToDefault (0));

    // The live values belong to B, the active slot, so resetting A leaves them alone.
    EXPECT_NEAR (realValue (processor, "Tail"), 600.0f, 1.0e-3f);
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Default");
    EXPECT_FALSE (processor.isSlotDirty (0));
    EXPECT_TRUE (processor.hasSlotBaseline (0));
    EXPECT_NEAR (tailOfSlot (0), 100.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (processor.getSlotBaselineValue (0, 3), 0.5f) << "Tail's default sits at mid travel";
    EXPECT_FLOAT_EQ (processor.getSlotBaselineValue (0, 12), 0.0f) << "Bypass";
}

TEST_F (StateSlotOperationsTest, ResettingTheActiveSlotResetsEverythingButBypass)
{
    setRealValue (processor, "Tail", 300.0f);
    setRealValue (processor, "Threshold", -50.0f);
    setRealValue (processor, "Mode", 2.0f);
    setRealValue (processor, "Bypass", 1.0f);

    ASSERT_TRUE (processor.resetSlotToDefault (0));

    EXPECT_NEAR (realValue (processor, "Tail"), 100.0f, 1.0e-3f);
    // The reset brings back each default: Tail 100, Threshold -24, Mode 0.
    EXPECT_NEAR (realValue (processor, "Threshold"), -24.0f, 1.0e-3f);
    EXPECT_EQ (realValue (processor, "Mode"), 0.0f);
    EXPECT_EQ (realValue (processor, "Bypass"), 1.0f);
    // The new baseline holds Bypass off, its default: of all parameters only the live Bypass
    // now differs from it.
    processor.handleAsyncUpdate();
    // Only bit 12 (Bypass) is set. Worked: 1 << 12 = 4096, because the live Bypass of 1 differs
    // from the baseline's 0.
    EXPECT_EQ (processor.getSlotDirtyBits (0), 1 << 12);
}

TEST_F (StateSlotOperationsTest, CopyingCarriesValuesPathDirtyFlagAndBaseline)
{
    std::vector<float> baseline (13, 0.0f);
    baseline[3] = 0.3f;
    processor.setSlotInfo (0, "User/Kick", true, true, baseline);
    setRealValue (processor, "Tail", 250.0f);

    // Copying a slot onto itself returns true and touches nothing. Slot B still carries its
    // default path.
    EXPECT_TRUE (processor.copySlot (0, 0));
    EXPECT_EQ (processor.getSlotPresetPath (1), "Factory/Default");

    ASSERT_TRUE (processor.copySlot (0, 1));
    EXPECT_EQ (processor.getSlotPresetPath (1), "User/Kick");
    EXPECT_TRUE (processor.isSlotDirty (1));
    EXPECT_TRUE (processor.hasSlotBaseline (1));
    EXPECT_FLOAT_EQ (processor.getSlotBaselineValue (1, 3), 0.3f);
    EXPECT_NEAR (tailOfSlot (1), 250.0f, 1.0e-3f);
    // Copying into the inactive slot leaves the live values as they were, so Tail stays 250 in A
    // as well.
    EXPECT_NEAR (realValue (processor, "Tail"), 250.0f, 1.0e-3f);
}

TEST_F (StateSlotOperationsTest, SetSlotInfoClampsAndPadsTheBaseline)
{
    // Five values are given for thirteen entries. -0.2 clamps to 0, 1.7 clamps to 1, and indices 5
    // to 12 are padded with 0. The empty path becomes "Factory/Default".
    processor.setSlotInfo (1, "", true, false, { -0.2f, 1.7f, 0.4f, 0.5f, 0.6f });

    EXPECT_EQ (processor.getSlotPresetPath (1), "Factory/Default");
    // Dirty is passed as true, but hasBaseline is false, and the slot ends up clean.
    EXPECT_FALSE (processor.isSlotDirty (1)) << "no baseline, no dirt";
    EXPECT_FALSE (processor.hasSlotBaseline (1));
    EXPECT_EQ (processor.getSlotBaselineValue (1, 0), 0.0f);
    EXPECT_EQ (processor.getSlotBaselineValue (1, 1), 1.0f);
    EXPECT_FLOAT_EQ (processor.getSlotBaselineValue (1, 4), 0.6f);
    for (int i = 5; i < 13; ++i)
        EXPECT_EQ (processor.getSlotBaselineValue (1, i), 0.0f) << i;
}

TEST_F (StateSlotOperationsTest, StoringRefusesWhatIsNotAParameterTree)
{
    // Slot 1 needs a stored snapshot so that each refused store can be shown to leave it
    // unchanged.
    processor.prepareToPlay (48000.0, 256);
    const float before = tailOfSlot (1);

    // Three inputs are refused: a tree whose root is not this processor's, bytes that are not a
    // tree at all, and an empty block.
    EXPECT_FALSE (processor.storeSlotSnapshot (1, binaryFromXmlText (R"(<Other><PARAM id="Tail" value="9"/></Other>)")));
    EXPECT_FALSE (processor.storeSlotSnapshot (1, juce::MemoryBlock ("nonsense", 8)));
    EXPECT_FALSE (processor.storeSlotSnapshot (1, {}));
    EXPECT_EQ (tailOfSlot (1), before);
}

TEST_F (StateSlotOperationsTest, StoringIntoTheActiveSlotChangesTheLiveValuesButNotBypass)
{
    setRealValue (processor, "Bypass", 1.0f);
    // Storing into active slot A moves Tail to 700 at once. The snapshot's Bypass of 0 is ignored
    // in favour of the live 1.
    ASSERT_TRUE (processor.storeSlotSnapshot (
        0, binaryFromXmlText (R"(<TORBParams><PARAM id="Tail" value="700"/><PARAM id="Bypass" value="0"/></TORBParams>)")));

    EXPECT_NEAR (realValue (processor, "Tail"), 700.0f, 1.0e-3f);
    EXPECT_EQ (realValue (processor, "Bypass"), 1.0f);
}

TEST_F (StateSlotOperationsTest, ResetTreeToDefaultsReachesNestedParams)
{
    auto tree = juce::ValueTree::fromXml (R"(<TORBParams>
        <PARAM id="Tail" value="700"/>
        <GROUP><PARAM id="Hold" value="300"/></GROUP>
        <PARAM id="Nope" value="3"/>
    </TORBParams>)");

    // The reset walks nested elements too, so Hold inside GROUP returns to its default of 50.
    resetTreeToDefaults (tree, processor.getValueTreeState());

    EXPECT_EQ (static_cast<double> (tree.getChildWithProperty ("id", "Tail")["value"]), 100.0);
    EXPECT_EQ (static_cast<double> (tree.getChildWithName ("GROUP").getChild (0)["value"]), 50.0);
    // An id the processor does not know keeps its text "3" untouched.
    EXPECT_EQ (tree.getChildWithProperty ("id", "Nope")["value"].toString(), "3");
}
} // namespace
