// The A/B slots' state menu on a real editor in a window: opened by a right click on "A" or
// "B", its four rows clicked as a user clicks them, and what each does to the processor's slots,
// the process-wide clipboard and the flashes over the slot buttons.

#include "editor/StateClipboard.h"
#include "editor/VyxStateMenu.h"
#include "support/EditorTestSupport.h"
#include "support/EditorWindowTestSupport.h"
#include "support/ScopedConfigFolder.h"

#include <gtest/gtest.h>

namespace
{
using EditorTestSupport::Access;
using StateTestSupport::realValue;
using StateTestSupport::setRealValue;
using StateTestSupport::tailOfSlot;
using EditorTestSupport::watchFlash;

// Resets every field of the process-wide clipboard under its lock, so nothing copied by an earlier
// test can enable "Paste state" or be pasted here.
void clearClipboard()
{
    auto& clipboard = getStateClipboard();
    const juce::ScopedLock lock (clipboard.lock);
    clipboard.snapshot.reset();
    clipboard.presetPath.clear();
    clipboard.dirty = false;
    clipboard.hasBaseline = false;
    clipboard.baseline.clear();
}

class StateMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixture members are constructed before SetUp runs, so the editor is already showing.
        // Clearing the clipboard here keeps the paste row's enabled state down to this test alone.
        clearClipboard();
        ASSERT_NE (shown.editor, nullptr);

        // Whatever flashed while the editor opened is over before the first click.
        ASSERT_TRUE (TestUtils::pumpUntil ([this] { return ! flashOverlay().isVisible(); }));
    }

    TORBAPAudioProcessorEditor& editor() { return *shown.editor; }
    // Slot 0 maps to the "A" button, and any other number maps to "B".
    BarButton& slotButton (int slot) { return Access::get<BarButton> (editor(), slot == 0 ? "slotAButton" : "slotBButton"); }
    juce::Component& flashOverlay() { return *Access::find (editor(), "buttonFlashOverlay"); }

    /** Right-clicks "A" or "B" and answers the menu that opened. */
    VyxStateMenu* openMenu (int slot)
    {
        // The true second argument makes this a right click, in contrast to clickRow's plain left
        // click.
        shown.click (shown.centreOf (slotButton (slot)), true);
        // The menu is the first child of the callout box the editor holds. The helper returns null
        // when no box is open, the box is empty, or its first child is not a VyxStateMenu.
        auto* box = Access::stateMenuCallout (editor());
        return box != nullptr && box->getNumChildComponents() > 0
                   ? dynamic_cast<VyxStateMenu*> (box->getChildComponent (0)) : nullptr;
    }

    /** Clicks a row of the open menu with the left button. */
    void clickRow (VyxStateMenu& menu, int row)
    {
        auto& item = menu.getItem (row);
        // Clicks the centre of the row's button, so the click goes through the window's hit
        // testing as a user's would, instead of calling the action directly.
        shown.click (shown.centreOf (item));
    }

    // Members are built in declaration order: config folder and display focus first, then the
    // processor, then the window that holds an editor for it. Destruction runs in reverse, so the
    // editor goes before the processor.
    StateTestSupport::ScopedConfigFolder config;
    const TestUtils::ScopedDisplayFocus focus;
    TORBAPAudioProcessor processor;
    EditorTestSupport::EditorInAWindow shown { processor };
};

TEST_F (StateMenuTest, ARightClickOnAOrBOpensItsMenuJustBelowTheButton)
{
    for (const auto slot : { 0, 1 })
    {
        // Each failure is tagged with the slot being checked.
        SCOPED_TRACE (slot);
        auto* menu = openMenu (slot);
        ASSERT_NE (menu, nullptr);

        EXPECT_EQ (menu->getItem (0).getButtonText(), slot == 0 ? "Copy A to B" : "Copy B to A");
        EXPECT_EQ (menu->getItem (1).getButtonText(), "Copy state");
        EXPECT_EQ (menu->getItem (2).getButtonText(), "Paste state");
        EXPECT_EQ (menu->getItem (3).getButtonText(), "Reset to default");
        // Paste is disabled because SetUp emptied the clipboard.
        EXPECT_FALSE (menu->getItem (2).isEnabled()) << "nothing was copied yet";

        // In the editor, 160 x 128, its top a few pixels below the button, centred under it.
        auto* box = Access::stateMenuCallout (editor());
        EXPECT_EQ (box->getParentComponent(), &editor());
        const auto menuArea = EditorTestSupport::boundsInEditor (editor(), *menu);
        const auto buttonArea = slotButton (slot).getBounds();
        EXPECT_EQ (menuArea.getWidth(), 160);
        EXPECT_EQ (menuArea.getHeight(), 128);
        // Worked: if the button's bottom edge sits at y = 30, the menu's top lands at y = 34.
        EXPECT_EQ (menuArea.getY(), buttonArea.getBottom() + 4);
        EXPECT_NEAR (menuArea.getCentreX(), buttonArea.getCentreX(), 1);

        // It fades in over 250 ms and takes the clicks that land on it.
        EXPECT_LT (box->getAlpha(), 0.5f);
        // Read right after opening, the alpha is still early in the 250 ms fade. The pump then
        // waits until it reaches exactly 1.
        EXPECT_TRUE (TestUtils::pumpUntil ([box] { return juce::exactlyEqual (box->getAlpha(), 1.0f); }));
        EXPECT_TRUE (box->isCurrentlyModal());

        // Closing and then pumping 300 ms lets the fade-out finish, so the next slot's openMenu
        // finds only its own callout.
        editor().closeStateMenu();
        TestUtils::pumpMessages (300);
    }
}

TEST_F (StateMenuTest, CopyToTheOtherSlotCopiesSnapshotAndPathAndFlashesTheTargetTwice)
{
    struct Case
    {
        int from;
        const char* text;
    };

    for (const auto& [from, text] : { Case { 0, "Copy A to B" }, Case { 1, "Copy B to A" } })
    {
        SCOPED_TRACE (text);
        // Worked: from 0 gives to 1, and from 1 gives to 0.
        const auto to = 1 - from;
        const auto tail = from == 0 ? 432.0f : 987.0f;

        // The source holds its own Tail: live for A (active), stored for B.
        if (from == 1)
        {
            // B's value is set while B is live, then stored into B by switching back, so A is
            // active in both cases when the menu opens.
            processor.selectStateB();
            setRealValue (processor, "Tail", tail);
            processor.setSlotPresetPath (1, "User/Room B");
            processor.selectStateA();
        }
        else
        {
            setRealValue (processor, "Tail", tail);
            processor.setSlotPresetPath (0, "User/Room A");
        }

        auto* menu = openMenu (from);
        ASSERT_NE (menu, nullptr);
        // Waits past the 250 ms fade-in before clicking the row.
        TestUtils::pumpMessages (300);
        clickRow (*menu, 0);

        EXPECT_NEAR (tailOfSlot (processor, to), tail, 1.0e-3f);
        EXPECT_EQ (processor.getSlotPresetPath (to), processor.getSlotPresetPath (from));
        EXPECT_EQ (Access::stateMenuCallout (editor()), nullptr) << "a row's action closes the menu";

        // The overlay is moved onto the target slot's button before it flashes.
        EXPECT_EQ (flashOverlay().getBounds(), slotButton (to).getBounds());
        // watchFlash reports how many pulses the overlay showed and the highest alpha it reached.
        const auto flash = watchFlash (flashOverlay());
        EXPECT_EQ (flash.pulses, 2);
        EXPECT_NEAR (flash.peak, 0.4f, 0.05f);
    }

    // "Copy B to A" wrote into the active slot: the live parameters are B's.
    EXPECT_NEAR (realValue (processor, "Tail"), 987.0f, 1.0e-3f);
}

TEST_F (StateMenuTest, CopyStateThenPasteStateCarriesASlotIntoTheOther)
{
    setRealValue (processor, "Tail", 555.0f);
    setRealValue (processor, "Mode", 2.0f);
    processor.setSlotPresetPath (0, "User/Snare Room");
    // Waits for A's dirty flag, so the paste can later be shown to carry it over to B.
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return processor.isSlotDirty (0); })) << "the processor marks A dirty";

    auto* menu = openMenu (0);
    ASSERT_NE (menu, nullptr);
    clickRow (*menu, 1);

    // "Copy state" flashes the slot's own button twice and fills the clipboard.
    EXPECT_EQ (flashOverlay().getBounds(), slotButton (0).getBounds());
    EXPECT_EQ (watchFlash (flashOverlay()).pulses, 2);
    {
        auto& clipboard = getStateClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        EXPECT_EQ (clipboard.presetPath, "User/Snare Room");
        // The clipboard now holds a snapshot the processor accepts as its own, together with the
        // slot's preset path.
        EXPECT_TRUE (processor.isValidStateSnapshot (clipboard.snapshot));
    }

    menu = openMenu (1);
    ASSERT_NE (menu, nullptr);
    ASSERT_TRUE (menu->getItem (2).isEnabled()) << "the clipboard holds a state";
    clickRow (*menu, 2);

    EXPECT_NEAR (tailOfSlot (processor, 1), 555.0f, 1.0e-3f);
    EXPECT_EQ (processor.getSlotPresetPath (1), "User/Snare Room");
    // Paste carries the dirty flag and the baseline of each tracked parameter, not only the
    // values.
    EXPECT_EQ (processor.isSlotDirty (1), processor.isSlotDirty (0));
    for (int i = 0; i < ParameterIds::numTracked; ++i)
        EXPECT_EQ (processor.getSlotBaselineValue (1, i), processor.getSlotBaselineValue (0, i)) << i;

    // One flash over "B", at 0.35.
    EXPECT_EQ (flashOverlay().getBounds(), slotButton (1).getBounds());
    const auto flash = watchFlash (flashOverlay());
    EXPECT_EQ (flash.pulses, 1);
    EXPECT_NEAR (flash.peak, 0.35f, 0.05f);

    // Switching to B shows the pasted state live.
    processor.selectStateB();
    // Once B is live, Tail and Mode come from the pasted snapshot.
    EXPECT_NEAR (realValue (processor, "Tail"), 555.0f, 1.0e-3f);
    EXPECT_EQ (realValue (processor, "Mode"), 2.0f);
}

TEST_F (StateMenuTest, ResetToDefaultResetsTheSlotButKeepsBypass)
{
    setRealValue (processor, "Tail", 444.0f);
    // Bypass is turned on so the reset can be shown to leave it as it is.
    setRealValue (processor, "Bypass", 1.0f);
    processor.setSlotPresetPath (0, "User/Loud");
    TestUtils::pumpMessages (50);

    auto* menu = openMenu (0);
    ASSERT_NE (menu, nullptr);
    clickRow (*menu, 3);

    const auto* tail = processor.getValueTreeState().getParameter ("Tail");
    // Comparing normalised values keeps the check independent of Tail's actual default.
    EXPECT_NEAR (tail->getValue(), tail->getDefaultValue(), 1.0e-6f);
    EXPECT_EQ (realValue (processor, "Bypass"), 1.0f) << "a reset never changes Bypass";
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Default");
    // The editor's cached path follows the reset at once, with no waiting.
    EXPECT_EQ (Access::cachedPresetPath (editor(), 0), "Factory/Default");
    EXPECT_FALSE (processor.isSlotDirty (0));

    EXPECT_EQ (flashOverlay().getBounds(), slotButton (0).getBounds());
    const auto flash = watchFlash (flashOverlay());
    EXPECT_EQ (flash.pulses, 1);
    EXPECT_NEAR (flash.peak, 0.3f, 0.05f);

    // The preset display follows with the default's name. (Bypass, kept on, differs from the
    // default the slot now holds, so the processor may count the slot as changed.)
    const auto& display = Access::get<BarButton> (editor(), "presetDisplay");
    // The expected text is rebuilt on every call because the dirty flag may change while messages
    // are pumped.
    const auto expected = [&] { return juce::String (processor.isSlotDirty (0) ? "Default *" : "Default"); };
    // The pump's result is not asserted. The EXPECT_EQ below reports the text if the display never
    // caught up.
    TestUtils::pumpUntil ([&] { return display.getButtonText() == expected(); });
    EXPECT_EQ (display.getButtonText(), expected());
}

TEST_F (StateMenuTest, AClipboardThatIsNotAStateOfThisProcessorOffersNoPasteAndPastesNothing)
{
    {
        auto& clipboard = getStateClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        const juce::String notAState ("<OtherPlugin><PARAM id=\"Tail\" value=\"1\"/></OtherPlugin>");
        // Stores XML whose root is not this processor's, so the snapshot check refuses it.
        clipboard.snapshot.replaceAll (notAState.toRawUTF8(), notAState.getNumBytesAsUTF8());
        clipboard.presetPath = "User/Elsewhere";
    }

    auto* menu = openMenu (1);
    ASSERT_NE (menu, nullptr);
    EXPECT_FALSE (menu->getItem (2).isEnabled());
    editor().closeStateMenu();

    const auto tailBefore = tailOfSlot (processor, 1);
    // Calling the action directly shows the check guards the paste itself, not only the row's
    // enabled state. It returns false and leaves the slot, the path and the overlay untouched.
    EXPECT_FALSE (editor().pasteStateToSlot (1));
    EXPECT_EQ (tailOfSlot (processor, 1), tailBefore);
    EXPECT_EQ (processor.getSlotPresetPath (1), "Factory/Default");
    EXPECT_FALSE (flashOverlay().isVisible());
}

TEST_F (StateMenuTest, ASecondMenuReplacesTheFirst)
{
    auto* first = openMenu (0);
    ASSERT_NE (first, nullptr);
    // The SafePointer turns null once the first box is deleted, which lets the test watch it go.
    const juce::Component::SafePointer<juce::Component> firstBox (Access::stateMenuCallout (editor()));

    auto* second = openMenu (1);
    ASSERT_NE (second, nullptr);
    // Opening a second menu puts up a new callout instead of reusing the first one.
    EXPECT_NE (Access::stateMenuCallout (editor()), firstBox.getComponent());
    EXPECT_EQ (second->getItem (0).getButtonText(), "Copy B to A");

    // The first fades out and is gone; the second stays.
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return firstBox == nullptr; }));
    // Pumps past the fade so the check below sees the second box after everything has settled.
    TestUtils::pumpMessages (300);
    ASSERT_NE (Access::stateMenuCallout (editor()), nullptr);
    EXPECT_TRUE (Access::stateMenuCallout (editor())->isShowing());
}

TEST_F (StateMenuTest, SyncingASlotCopiesFlagsAndBaselineAndKeepsAShownPath)
{
    std::vector<float> baseline;
    // Worked: the baseline runs 0.03, 0.06, 0.09 and so on, one value per tracked parameter.
    for (int i = 0; i < ParameterIds::numTracked; ++i)
        baseline.push_back (0.03f * static_cast<float> (i + 1));

    processor.setSlotInfo (1, "User/New Name", true, true, baseline);
    // The sync copies the dirty flag into the editor's cache right away. The path arrives later.
    editor().syncSlotCache (1);

    EXPECT_TRUE (Access::cachedDirty (editor(), 1));
    EXPECT_EQ (Access::cachedPresetPath (editor(), 1), "Factory/Default") << "the processor's broadcast brings the path";

    // Slot numbers outside 0 and 1 change nothing.
    processor.setSlotInfo (0, "User/Other", true, true, baseline);
    editor().syncSlotCache (2);
    editor().syncSlotCache (-1);
    EXPECT_FALSE (Access::cachedDirty (editor(), 0));

    // The broadcast arrives through the message loop, so the test pumps until the new path appears
    // in the cache.
    TestUtils::pumpUntil ([&] { return Access::cachedPresetPath (editor(), 1) == "User/New Name"; });
    EXPECT_EQ (Access::cachedPresetPath (editor(), 1), "User/New Name");
}

TEST_F (StateMenuTest, ASlotFlashOutsideZeroAndOneFlashesTheInactiveSlot)
{
    for (const auto activeB : { false, true })
    {
        SCOPED_TRACE (activeB);
        if (activeB)
            processor.selectStateB();

        // With A active, slot -1 flashes B. With B active, it flashes A. Either way the target
        // gets two pulses.
        editor().flashSlotButton (-1);
        EXPECT_EQ (flashOverlay().getBounds(), slotButton (activeB ? 0 : 1).getBounds());
        EXPECT_EQ (watchFlash (flashOverlay()).pulses, 2);
    }
}
} // namespace
