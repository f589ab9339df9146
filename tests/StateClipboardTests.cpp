#include "editor/StateClipboard.h"

#include "engine/TORBAPAudioProcessor.h"
#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using namespace StateTestSupport;

namespace
{
std::vector<float> baselineOf (const TORBAPAudioProcessor& processor, int slot)
{
    std::vector<float> values;
    for (int i = 0; i < ParameterIds::numTracked; ++i)
        values.push_back (processor.getSlotBaselineValue (slot, i));
    return values;
}

/** A baseline whose values are all different, so a copied one is recognised. */
std::vector<float> distinctBaseline()
{
    std::vector<float> values;
    for (int i = 0; i < ParameterIds::numTracked; ++i)
        values.push_back (0.05f + 0.07f * static_cast<float> (i));
    return values;
}

float tailInSnapshot (const TORBAPAudioProcessor& processor, const juce::MemoryBlock& snapshot)
{
    juce::ValueTree tree;
    if (! processor.decodeStateSnapshot (snapshot, tree))
        return -1.0f;
    return static_cast<float> (tree.getChildWithProperty ("id", "Tail")["value"]);
}

class StateClipboardTest : public testing::Test
{
protected:
    ScopedConfigFolder config;
    TORBAPAudioProcessor first;
    TORBAPAudioProcessor second;
    StateClipboard clipboard;
};

TEST_F (StateClipboardTest, IsOneObjectForTheWholeProcess)
{
    EXPECT_EQ (&getStateClipboard(), &getStateClipboard());
}

TEST_F (StateClipboardTest, SlotACopiedInOneInstancePastesIntoSlotBOfAnother)
{
    setRealValue (first, "Tail", 432.0f);
    setRealValue (first, "Mode", 2.0f);
    first.setSlotInfo (0, "  User/Live/Snare Room  ", true, true, distinctBaseline());

    // Through the process-wide clipboard, as two editors of one host would.
    ASSERT_TRUE (copySlotToClipboard (first, 0));
    EXPECT_TRUE (canPasteState (second));

    second.prepareToPlay (48000.0, 256); // slot B holds a snapshot of its own
    const auto liveTailBefore = realValue (second, "Tail");
    ASSERT_TRUE (pasteStateToSlot (second, 1));

    EXPECT_NEAR (tailOfSlot (second, 1), 432.0f, 1.0e-3f);
    EXPECT_EQ (second.getSlotPresetPath (1), "User/Live/Snare Room") << "the path is trimmed";
    EXPECT_TRUE (second.isSlotDirty (1));
    EXPECT_TRUE (second.hasSlotBaseline (1));
    EXPECT_EQ (baselineOf (second, 1), distinctBaseline());

    // Slot A, which is live, is untouched.
    EXPECT_TRUE (second.isStateAActive());
    EXPECT_EQ (realValue (second, "Tail"), liveTailBefore);
    EXPECT_EQ (second.getSlotPresetPath (0), "Factory/Default");
}

TEST_F (StateClipboardTest, CopyingTheActiveSlotTakesTheLiveStateAndTheStoredSlotItsSnapshot)
{
    first.prepareToPlay (48000.0, 256);
    setRealValue (first, "Tail", 250.0f);
    first.selectStateB(); // A's block holds 250, B is live with the defaults
    first.selectStateA(); // B's block holds 100
    setRealValue (first, "Tail", 600.0f); // A live, its stored block still says 250

    ASSERT_TRUE (copySlotToClipboard (first, 0, clipboard));
    EXPECT_NEAR (tailInSnapshot (first, clipboard.snapshot), 600.0f, 1.0e-3f);

    ASSERT_TRUE (copySlotToClipboard (first, 1, clipboard));
    EXPECT_NEAR (tailInSnapshot (first, clipboard.snapshot), 100.0f, 1.0e-3f);
}

TEST_F (StateClipboardTest, ASlotWithoutSnapshotIsNotCopiedAndTheClipboardKeepsWhatItHad)
{
    setRealValue (first, "Tail", 321.0f);
    first.setSlotInfo (0, "User/Kept", false, true, distinctBaseline());
    ASSERT_TRUE (copySlotToClipboard (first, 0, clipboard));

    // A fresh instance never prepared has no snapshot in its inactive slot B.
    second.setSlotInfo (1, "User/Other", true, true, std::vector<float> (13, 0.5f));
    EXPECT_FALSE (copySlotToClipboard (second, 1, clipboard));

    EXPECT_NEAR (tailInSnapshot (first, clipboard.snapshot), 321.0f, 1.0e-3f);
    EXPECT_EQ (clipboard.presetPath, "User/Kept");
    EXPECT_FALSE (clipboard.dirty);
    EXPECT_EQ (clipboard.baseline, distinctBaseline());
}

TEST_F (StateClipboardTest, PastingIntoTheActiveSlotChangesTheLiveValuesButNotBypass)
{
    setRealValue (first, "Hold", 250.0f);
    setRealValue (first, "Bypass", 1.0f);
    ASSERT_TRUE (copySlotToClipboard (first, 0, clipboard));

    ASSERT_TRUE (pasteStateToSlot (second, 0, clipboard));
    EXPECT_NEAR (realValue (second, "Hold"), 250.0f, 1.0e-3f);
    EXPECT_EQ (realValue (second, "Bypass"), 0.0f);
}

TEST_F (StateClipboardTest, APastedStateWithoutPathGetsTheDefaultPreset)
{
    ASSERT_TRUE (copySlotToClipboard (first, 0, clipboard));
    clipboard.presetPath = {};
    second.setSlotInfo (0, "User/Before", false, true, {});

    ASSERT_TRUE (pasteStateToSlot (second, 0, clipboard));
    EXPECT_EQ (second.getSlotPresetPath (0), "Factory/Default");
}

//==============================================================================
struct InvalidSnapshotCase
{
    const char* name;
    juce::MemoryBlock snapshot;
};

class StateClipboardInvalidTest : public testing::TestWithParam<InvalidSnapshotCase> {};

TEST_P (StateClipboardInvalidTest, DisablesPasteAndAPasteChangesNothing)
{
    ScopedConfigFolder config;
    TORBAPAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    setRealValue (processor, "Tail", 222.0f);
    processor.setSlotInfo (1, "User/Mine", true, true, distinctBaseline());

    StateClipboard clipboard;
    clipboard.snapshot = GetParam().snapshot;
    clipboard.presetPath = "User/Intruder";
    clipboard.dirty = false;
    clipboard.hasBaseline = true;
    clipboard.baseline = std::vector<float> (13, 1.0f);

    EXPECT_FALSE (canPasteState (processor, clipboard));
    for (const int slot : { 0, 1 })
        EXPECT_FALSE (pasteStateToSlot (processor, slot, clipboard));

    EXPECT_NEAR (realValue (processor, "Tail"), 222.0f, 1.0e-3f);
    EXPECT_NEAR (tailOfSlot (processor, 1), 100.0f, 1.0e-3f);
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Default");
    EXPECT_EQ (processor.getSlotPresetPath (1), "User/Mine");
    EXPECT_TRUE (processor.isSlotDirty (1));
    EXPECT_EQ (baselineOf (processor, 1), distinctBaseline());
}

juce::MemoryBlock bytes (const char* text)
{
    return { text, std::strlen (text) };
}

INSTANTIATE_TEST_SUITE_P (Table, StateClipboardInvalidTest,
    testing::Values (InvalidSnapshotCase { "neverFilled", {} },
                     InvalidSnapshotCase { "notBinaryXml", bytes ("VC2!garbage that is no document") },
                     InvalidSnapshotCase { "anotherTreeType",
                                           binaryFromXmlText ("<OtherParams><PARAM id=\"Tail\" value=\"300\"/></OtherParams>") }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
/** Which lock is held by the test while a copy or paste runs on another thread. */
struct LockOrderCase
{
    const char* name;
    bool copy;              // a copy, else a paste
    bool holdClipboardLock; // else the processor's stateLock
};

class StateClipboardLockOrderTest : public testing::TestWithParam<LockOrderCase> {};

/** While a copy or paste waits for one of the two locks, it holds not the other: it never
    waits for the clipboard's lock while it holds stateLock, and it does not hold the clipboard's
    lock while it waits for stateLock at its start. So an editor copying in one instance and
    another pasting in a second cannot deadlock, nor can either with a host restoring state. */
TEST_P (StateClipboardLockOrderTest, WaitingForOneLockItHoldsNotTheOther)
{
    const auto& testCase = GetParam();
    ScopedConfigFolder config;
    TORBAPAudioProcessor processor;
    StateClipboard clipboard;
    ASSERT_TRUE (copySlotToClipboard (processor, 0, clipboard));

    const auto& heldLock = testCase.holdClipboardLock ? clipboard.lock : processor.getStateLock();
    const auto& otherLock = testCase.holdClipboardLock ? processor.getStateLock() : clipboard.lock;

    std::atomic<bool> finished { false };
    std::atomic<bool> succeeded { false };
    std::thread worker;
    {
        const juce::ScopedLock hold (heldLock);
        worker = std::thread ([&]
        {
            succeeded = testCase.copy ? copySlotToClipboard (processor, 0, clipboard)
                                      : pasteStateToSlot (processor, 1, clipboard);
            finished = true;
        });

        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        EXPECT_FALSE (finished.load()) << "the operation did not wait for the held lock";

        // Taken from a third thread: this thread may enter the recursive lock it holds anyway.
        std::atomic<bool> otherWasFree { false };
        std::thread probe ([&]
        {
            if (otherLock.tryEnter())
            {
                otherWasFree = true;
                otherLock.exit();
            }
        });
        probe.join();
        EXPECT_TRUE (otherWasFree.load()) << "the operation held the other lock while it waited";
    }

    worker.join();
    EXPECT_TRUE (succeeded.load());
}

INSTANTIATE_TEST_SUITE_P (Table, StateClipboardLockOrderTest,
    testing::Values (LockOrderCase { "copyWhileTheClipboardIsLocked", true, true },
                     LockOrderCase { "copyWhileTheStateIsLocked", true, false },
                     LockOrderCase { "pasteWhileTheClipboardIsLocked", false, true },
                     LockOrderCase { "pasteWhileTheStateIsLocked", false, false }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
