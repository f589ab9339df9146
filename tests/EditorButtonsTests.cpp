// The editor's header, Mode, Mixing and info-panel buttons clicked in a window on the desktop:
// what each click changes in a real processor, in its parameters and in the files it writes.

#include "editor/MakerLinks.h"
#include "editor/TORBAPAudioProcessorEditor.h"
#include "state/FactoryPresets.h"
#include "state/PresetManager.h"
#include "support/EditorOnDesktop.h"
#include "support/EditorTestAccess.h"
#include "support/ParameterWatcher.h"
#include "support/ScopedConfigFolder.h"
#include "support/StateTestSupport.h"
#include "uikit/ShortcutPreference.h"

#include <gtest/gtest.h>

namespace
{
using Access = TORBAPAudioProcessorEditorTestAccess;

/** Takes the addresses the editor opens instead of starting a browser. */
class LaunchRecorder
{
public:
    // The lambda keeps each address and reports true without launching anything, while setLauncher
    // hands back the launcher it replaces so the destructor can put it back.
    LaunchRecorder()
        : previous (MakerLinks::setLauncher ([this] (const juce::String& address)
                                             {
                                                 opened.add (address);
                                                 return true;
                                             }))
    {
    }

    // Restoring the previous launcher matters because the installed lambda captures this: left in
    // place after the recorder goes, a later click would write into a destroyed object.
    ~LaunchRecorder() { MakerLinks::setLauncher (previous); }

    // Addresses in click order, duplicates kept, so a test can check the sequence as well as the
    // set.
    juce::StringArray opened;

private:
    MakerLinks::Launcher previous;
};

// Members are built in declaration order: the scratch config folder exists before the processor
// reads or installs anything, and the processor exists before the editor is put on the desktop.
// Destruction runs the other way, so the editor goes before its processor and the folder goes
// last.
class EditorButtonsTest : public testing::Test
{
protected:
    // Dereferences the lookup result unchecked, so the named child must exist.
    juce::Component& find (const char* name) { return *Access::find (shown.editor, name); }
    BarButton& button (const char* name) { return Access::get<BarButton> (shown.editor, name); }

    juce::AudioProcessorParameter& parameter (const char* id)
    {
        // The id must name a parameter of the value-tree state; the pointer is dereferenced as it
        // comes.
        return *processor.getValueTreeState().getParameter (id);
    }

    const StateTestSupport::ScopedConfigFolder config;
    TORBAPAudioProcessor processor;
    EditorOnDesktop shown { processor };
};

//==============================================================================
TEST_F (EditorButtonsTest, EachModeButtonSetsTheModeInOneGestureAndIsTheOnlyOneSelected)
{
    // The index of each name is the mode value it selects: the check below compares the parameter
    // with the index, so basic is 0, kick 1, snare 2 and toms 3.
    const char* const names[] { "basicButton", "kickButton", "snareButton", "tomsButton" };
    // Counts begin and end gestures on the Mode parameter, so each click can be shown to form
    // exactly one gesture.
    TestUtils::ParameterWatcher gestures (parameter (ParameterIds::mode));

    // The order jumps about and returns to 3 after 0, so each click moves the selection from a
    // different button; five clicks give the five gestures checked below.
    for (const int index : { 2, 1, 3, 0, 3 })
    {
        shown.click (button (names[index]));

        EXPECT_EQ (StateTestSupport::realValue (processor, ParameterIds::mode), static_cast<float> (index));

        // Exactly one button is selected after each click: the one just clicked.
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ (button (names[other]).isSelected(), other == index) << names[other] << " after " << names[index];
    }

    EXPECT_EQ (gestures.gestureBegins, 5);
    EXPECT_EQ (gestures.gestureEnds, 5);

    // And back from the parameter: the host's automation selects the button on the next tick.
    StateTestSupport::setRealValue (processor, ParameterIds::mode, 1.0f);
    // The button follows the parameter only once messages are pumped, hence the wait rather than
    // an immediate check; value 1 is the kick button.
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return button ("kickButton").isSelected(); }));
    // Toms was selected by the last click, so this proves the old selection is cleared, not only
    // the new one set.
    EXPECT_FALSE (button ("tomsButton").isSelected());
}

TEST_F (EditorButtonsTest, BypassAndMixingSwitchInOneGesturePerClick)
{
    TestUtils::ParameterWatcher bypassGestures (parameter (ParameterIds::bypass));
    shown.click (button ("bypassButton"));
    // Bypass starts off, so one click turns it on and a second turns it off again.
    EXPECT_EQ (StateTestSupport::realValue (processor, ParameterIds::bypass), 1.0f);
    shown.click (button ("bypassButton"));
    EXPECT_EQ (StateTestSupport::realValue (processor, ParameterIds::bypass), 0.0f);
    EXPECT_EQ (bypassGestures.gestureBegins, 2);
    EXPECT_EQ (bypassGestures.gestureEnds, 2);

    // The Mixing switch lies on the advanced panel.
    shown.click (button ("advancedToggle"));
    // Clicking a hidden button would prove nothing, so the test stops here if the panel did not
    // open.
    ASSERT_TRUE (find ("advancedPanel").isVisible());

    TestUtils::ParameterWatcher mixingGestures (parameter (ParameterIds::mixing));
    auto& mixing = button ("mixingButton");
    // The starting state is read rather than assumed; above 0.5 counts as on for this two-state
    // parameter.
    const bool wasOn = StateTestSupport::realValue (processor, ParameterIds::mixing) > 0.5f;

    shown.click (mixing);
    EXPECT_EQ (StateTestSupport::realValue (processor, ParameterIds::mixing) > 0.5f, ! wasOn);
    // The caption updates asynchronously: it reads MIXING while the parameter is on and LIVE while
    // it is off.
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return mixing.getButtonText() == (wasOn ? "LIVE" : "MIXING"); }));

    shown.click (mixing);
    EXPECT_EQ (StateTestSupport::realValue (processor, ParameterIds::mixing) > 0.5f, wasOn);
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return mixing.getButtonText() == (wasOn ? "MIXING" : "LIVE"); }));
    EXPECT_EQ (mixingGestures.gestureBegins, 2);
    EXPECT_EQ (mixingGestures.gestureEnds, 2);
}

//==============================================================================
TEST_F (EditorButtonsTest, SlotButtonsSwitchTheSlotAndAClickOnTheActiveOneStillRestartsTheGuard)
{
    auto& a = button ("slotAButton");
    auto& b = button ("slotBButton");
    // The fixture's processor starts in slot A; the checks below depend on it.
    ASSERT_TRUE (processor.isStateAActive());

    // The guard lasts a moment only: each click is looked at before the message loop turns.
    StateTestSupport::setRealValue (processor, ParameterIds::tail, 700.0f);
    // sendClickAt lets the checks below see the state before any message is handled, which is what
    // catches the short-lived guard.
    shown.sendClickAt (shown.centreOf (b));
    EXPECT_FALSE (processor.isStateAActive());
    EXPECT_TRUE (b.isSelected());
    EXPECT_FALSE (a.isSelected());
    // Switching slots starts the load guard straight away.
    EXPECT_TRUE (shown.editor.isInLoadGuard());

    // A change in B stays in B.
    StateTestSupport::setRealValue (processor, ParameterIds::tail, 300.0f);
    shown.click (a);
    EXPECT_TRUE (processor.isStateAActive());
    EXPECT_TRUE (a.isSelected());
    EXPECT_FALSE (b.isSelected());
    // Switching back to A restores A's 700 ms, so the 300 ms set while B was active stayed in B.
    EXPECT_FLOAT_EQ (StateTestSupport::realValue (processor, ParameterIds::tail), 700.0f);

    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return ! shown.editor.isInLoadGuard(); }));
    // A stale caption shows that the next click repaints the display even though the slot does not
    // change.
    button ("presetDisplay").setButtonText ("stale");
    shown.sendClickAt (shown.centreOf (a));
    EXPECT_TRUE (processor.isStateAActive());
    // A click on the slot that is already active still starts the guard again.
    EXPECT_TRUE (shown.editor.isInLoadGuard());
    // Only the start is compared, so text after the preset name does not fail the check.
    EXPECT_TRUE (button ("presetDisplay").getButtonText().startsWith ("Default"));
}

//==============================================================================
TEST_F (EditorButtonsTest, TheInfoPanelOpensFromTheLogoAndFadesInAndOut)
{
    auto& info = find ("infoPanel");
    auto& animator = Access::overlayAnimator (shown.editor);

    // The point lies on the logo in the header; sendClickAt leaves the fade unfinished so it can
    // be seen.
    shown.sendClickAt ({ 96, 32 });
    EXPECT_TRUE (info.isVisible());
    EXPECT_TRUE (find ("panelDismissOverlay").isVisible());
    EXPECT_TRUE (animator.isAnimating (&info));
    // Just after opening, the fade-in has not reached full opacity.
    EXPECT_LT (info.getAlpha(), 1.0f);
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return ! animator.isAnimating (&info); }));
    EXPECT_EQ (info.getAlpha(), 1.0f);

    // A second click on the logo closes it; the proxy image carries the fade.
    shown.sendClickAt ({ 96, 32 });
    // The panel is hidden at once while its fade-out still runs, so visibility alone does not show
    // whether the fade ended.
    EXPECT_FALSE (info.isVisible());
    EXPECT_FALSE (find ("panelDismissOverlay").isVisible());
    EXPECT_TRUE (animator.isAnimating (&info));

    // Opened again, a click beside it closes it.
    shown.clickAt ({ 96, 32 });
    ASSERT_TRUE (info.isVisible());
    // A point away from the panel; the click closes the panel and hides the dismiss overlay with
    // it.
    shown.clickAt ({ 600, 300 });
    EXPECT_FALSE (info.isVisible());
    EXPECT_FALSE (find ("panelDismissOverlay").isVisible());
}

TEST_F (EditorButtonsTest, TheAdvancedToggleShowsAndHidesItsPanelWithFades)
{
    auto& panel = find ("advancedPanel");
    auto& toggle = button ("advancedToggle");
    auto& animator = Access::overlayAnimator (shown.editor);

    shown.sendClickAt (shown.centreOf (toggle));
    EXPECT_TRUE (toggle.getToggleState());
    // The caption is "-" while the panel is open and "+" while it is closed.
    EXPECT_EQ (toggle.getButtonText(), "-");
    EXPECT_TRUE (panel.isVisible());
    EXPECT_TRUE (animator.isAnimating (&panel));
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return ! animator.isAnimating (&panel); }));
    EXPECT_EQ (panel.getAlpha(), 1.0f);

    shown.sendClickAt (shown.centreOf (toggle));
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (toggle.getButtonText(), "+");
    EXPECT_FALSE (panel.isVisible());
    EXPECT_TRUE (animator.isAnimating (&panel));
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return ! animator.isAnimating (&panel); }));
}

TEST_F (EditorButtonsTest, ManualAndWebsiteOpenTheMakersTwoFixedPages)
{
    // Installed only for this test; its destructor restores the real launcher when the test ends.
    const LaunchRecorder launches;
    // The manual and website buttons lie on the info panel, so it is opened first.
    shown.clickAt ({ 96, 32 });
    ASSERT_TRUE (find ("infoPanel").isVisible());

    shown.click (button ("manualButton"));
    shown.click (button ("websiteButton"));
    shown.click (button ("manualButton"));

    // Three clicks give three entries in click order, the repeated manual page included.
    EXPECT_EQ (launches.opened, juce::StringArray ({ "https://vyxsen.com/torb/manual", "https://vyxsen.com/torb",
                                                     "https://vyxsen.com/torb/manual" }));
}

//==============================================================================
juce::String preferenceFileText()
{
    // The file is looked up under the product key and lives in the scratch config folder the
    // fixture sets up.
    return vyxUiShortcuts::getPreferenceFile ("TORB").loadFileAsString();
}

TEST_F (EditorButtonsTest, ShortcutsWritesThePreferenceFileAndTheOtherEditorsFollow)
{
    // A second processor and editor that are never shown or clicked; they must follow the file's
    // change by themselves.
    TORBAPAudioProcessor otherProcessor;
    TORBAPAudioProcessorEditor otherEditor (otherProcessor);
    auto& otherToggle = Access::get<BarButton> (otherEditor, "shortcutsButton");
    auto& toggle = button ("shortcutsButton");

    // Shortcuts start on and no preference file exists before the first click, so the click below
    // both creates the file and turns shortcuts off.
    ASSERT_TRUE (toggle.getToggleState());
    ASSERT_FALSE (vyxUiShortcuts::getPreferenceFile ("TORB").exists());

    // The shortcuts toggle lies on the info panel, which the logo click opens.
    shown.clickAt ({ 96, 32 });
    shown.click (toggle);
    EXPECT_EQ (preferenceFileText(), "0\n");
    // The processor reports 2 after the switch is turned off and 3 after it is turned on; the
    // other processor reports the same 2 without being clicked.
    EXPECT_EQ (processor.getUiShortcutsPreference(), 2);
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (otherProcessor.getUiShortcutsPreference(), 2);
    EXPECT_FALSE (otherToggle.getToggleState());

    shown.click (toggle);
    EXPECT_EQ (preferenceFileText(), "1\n");
    EXPECT_EQ (processor.getUiShortcutsPreference(), 3);
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_TRUE (otherToggle.getToggleState());

    // Only the file itself is left: the temporary file has replaced it.
    EXPECT_EQ (vyxUiShortcuts::getPreferenceFile ("TORB").getParentDirectory().getNumberOfChildFiles (juce::File::findFiles),
               1);
}

// The standalone application's editors share nothing: the file is written all the same.
TEST (EditorButtonsStandalone, ShortcutsInTheStandaloneApplicationWritesThePreferenceFile)
{
    // Points the preference file at a scratch folder for this test alone; this test has no
    // fixture.
    const StateTestSupport::ScopedConfigFolder config;

    // setTypeOfNextNewPlugin affects only processors built after it, so it is set just before
    // construction and reset straight after, keeping later processors from being built as
    // standalone.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto standalone = std::make_unique<TORBAPAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    // Proves the wrapper type took effect; the test would mean nothing with a plug-in processor.
    ASSERT_EQ (standalone->wrapperType, juce::AudioProcessor::wrapperType_Standalone);

    EditorOnDesktop shown (*standalone);
    auto& toggle = Access::get<BarButton> (shown.editor, "shortcutsButton");
    shown.clickAt ({ 96, 32 });
    shown.click (toggle);

    // The standalone editor writes the same "0" line that a plug-in editor writes.
    EXPECT_EQ (preferenceFileText(), "0\n");
    EXPECT_EQ (standalone->getUiShortcutsPreference(), 2);
    EXPECT_FALSE (toggle.getToggleState());
}

//==============================================================================
// The arrows step through the sorted preset list and wrap at both ends. The processor installed
// the factory presets into the scratch application-data folder: the list holds them and no other.
TEST_F (EditorButtonsTest, TheArrowsStepThroughThePresetListAndWrap)
{
    auto* presets = processor.getPresetManager();
    ASSERT_NE (presets, nullptr);
    // With the factory folder inside the scratch folder, no presets from the real machine can
    // reach the list.
    ASSERT_TRUE (presets->getFactoryFolder().isAChildOf (config.getFolder()));

    // The list is rebuilt first and must come back valid before it is read.
    shown.editor.refreshPresetList();
    ASSERT_TRUE (Access::presetNameListValid (shown.editor));

    const auto& list = Access::presetNameList (shown.editor);
    // The list holds exactly as many entries as the shipped preset list, each a factory entry
    // under the Factory folder.
    ASSERT_EQ (list.size(), makeShippedPresetList().size());
    for (const auto& entry : list)
        EXPECT_TRUE (entry.factory && entry.path.startsWith ("Factory/")) << entry.path;
    const auto count = list.size();

    // Reads the preset path of whichever slot is active.
    const auto activePath = [&] { return processor.getSlotPresetPath (processor.getActiveSlot()); };
    // Clicks one arrow and pumps until the active slot's path matches, ignoring case.
    const auto loadAndWait = [&] (const char* arrow, const juce::String& expected)
    {
        shown.click (button (arrow));
        return TestUtils::pumpUntil ([&] { return activePath().equalsIgnoreCase (expected); });
    };

    // Starting from the first entry makes both wraps below reachable in one step.
    shown.editor.loadPreset (list.front().path);
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return activePath() == list.front().path; }));

    // From the first entry, previous wraps to the last entry at count - 1.
    EXPECT_TRUE (loadAndWait ("previousPresetButton", list[count - 1].path)) << activePath();
    // From the last entry, next wraps back to entry 0.
    EXPECT_TRUE (loadAndWait ("nextPresetButton", list[0].path)) << activePath();
    EXPECT_TRUE (loadAndWait ("nextPresetButton", list[1].path)) << activePath();
    EXPECT_TRUE (loadAndWait ("previousPresetButton", list[0].path)) << activePath();

    // A path missing from the list counts as the first entry.
    processor.setSlotPresetPath (processor.getActiveSlot(), "User/Deleted Meanwhile");
    // Delivers the change at once, so the editor sees the unknown path before the arrow is
    // clicked.
    processor.sendSynchronousChangeMessage();
    // The unknown path is placed at index 0, so next lands on index 1.
    EXPECT_TRUE (loadAndWait ("nextPresetButton", list[1].path)) << activePath();
}
} // namespace
