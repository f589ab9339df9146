/*
 * Checks that the editor keeps what it shows in step with the processor: the bypass overlay and
 * its fade, the preset label's dirty marker and load guard, the Mode and Mixing buttons, the
 * threshold line, the advanced and info panels, and the tuning read-outs. Each test writes
 * parameters or processor state through the fixture, then either pumps the message loop until the
 * screen catches up or fires the poller tick or change message itself to see exactly when a change
 * lands. Parameter listeners only raise flags, so most checks must wait for a tick rather than
 * expect an immediate change.
 */
#include "editor/TORBAPAudioProcessorEditor.h"
#include "editor/ThresholdScale.h"
#include "support/ComponentImages.h"
#include "support/DesktopTestSupport.h"
#include "support/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using EditorTestSupport::Access;
using TestUtils::pumpUntil;

// Each test gets a fresh processor, and every editor is built on it in the test body, so the
// processor outlives the editor.
class EditorRefreshTest : public ::testing::Test
{
protected:
    // Writes a parameter of the fixture's processor by its id; one test also calls it from a
    // second thread.
    void set (const char* id, float value) { StateTestSupport::setRealValue (processor, id, value); }

    // The preset display button's text is where the preset name and its " *" dirty marker appear.
    juce::String presetLabel (TORBAPAudioProcessorEditor& editor)
    {
        return Access::get<juce::Button> (editor, "presetDisplay").getButtonText();
    }

    TORBAPAudioProcessor processor;
};

//==============================================================================
// Bypass dims everything below the header: at once when the editor opens bypassed.
TEST_F (EditorRefreshTest, AnEditorOpenedWhileBypassedShowsTheOverlayAtOnce)
{
    // Bypass is switched on before the editor exists, so the constructor itself must show the
    // overlay, with no fade.
    set ("Bypass", 1.0f);
    TORBAPAudioProcessorEditor editor (processor);

    auto& overlay = *Access::find (editor, "bypassOverlay");
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FLOAT_EQ (overlay.getAlpha(), 0.8f);
    // The overlay starts at row 64 and spans 880 by 352, so the header rows above it stay
    // uncovered.
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 64, 880, 352));
    // Only the overlay's own click flag is checked: it must let clicks through to the controls
    // below.
    bool clicks = true, childClicks = true;
    overlay.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);

    // The header stays as it is and usable; the controls below it are dimmed.
    TORBAPAudioProcessor plainProcessor;
    // A second editor on an unbypassed processor gives the undimmed picture to compare against.
    TORBAPAudioProcessorEditor plain (plainProcessor);
    const auto dimmed = ComponentImages::paint (editor);
    const auto clear = ComponentImages::paint (plain);
    // Saved only so a person can look at it; nothing reads the file back.
    ComponentImages::saveForViewing (dimmed, "torb-editor-bypassed");

    // Row 30 lies inside the header band, so both pictures must match pixel for pixel there.
    EXPECT_EQ (dimmed.getPixelAt (90, 30), clear.getPixelAt (90, 30));
    EXPECT_EQ (dimmed.getPixelAt (400, 30), clear.getPixelAt (400, 30));

    // A point below the header must drop under 40 % of its undimmed brightness.
    const auto below = dimmed.getPixelAt (488, 128);
    const auto belowClear = clear.getPixelAt (488, 128);
    EXPECT_LT (below.getBrightness(), belowClear.getBrightness() * 0.4f);
}

TEST_F (EditorRefreshTest, SwitchingBypassFadesTheOverlay)
{
    TORBAPAudioProcessorEditor editor (processor);
    auto& overlay = *Access::find (editor, "bypassOverlay");
    ASSERT_FALSE (overlay.isVisible());

    set ("Bypass", 1.0f);
    // Visibility only changes later, on the message thread, when the poller sees the flag.
    EXPECT_FALSE (overlay.isVisible()); // the listener only raises a flag

    // The first frame that is visible with a non-zero alpha must still be under the full 0.8.
    ASSERT_TRUE (pumpUntil ([&] { return overlay.isVisible() && overlay.getAlpha() > 0.0f; }));
    EXPECT_LT (overlay.getAlpha(), 0.8f); // fading, not switched
    ASSERT_TRUE (pumpUntil ([&] { return overlay.getAlpha() >= 0.8f; }));
    // The editor's own flag reports the overlay as shown once the fade has reached full alpha.
    EXPECT_TRUE (Access::bypassOverlayShown (editor));

    set ("Bypass", 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return ! overlay.isVisible(); }));
    EXPECT_FALSE (Access::bypassOverlayShown (editor));
}

TEST_F (EditorRefreshTest, BypassSwitchedOnAndOffBetweenTwoTicksLeavesTheOverlayAlone)
{
    TORBAPAudioProcessorEditor editor (processor);
    auto& overlay = *Access::find (editor, "bypassOverlay");

    // Both writes land before any tick, so the next tick finds Bypass off again and never starts a
    // fade.
    set ("Bypass", 1.0f);
    set ("Bypass", 0.0f);
    // 150 ms leaves room for several ticks to run, so a fade that started would show up here.
    TestUtils::pumpMessages (150);

    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
}

//==============================================================================
// The preset label gains " *" while the active slot differs from its preset.
TEST_F (EditorRefreshTest, TheDirtyMarkerFollowsAChangeAndItsUndo)
{
    TORBAPAudioProcessorEditor editor (processor);
    EXPECT_EQ (presetLabel (editor), "Default");

    // The exact starting value is kept so the undo can restore it bit for bit.
    const auto tail = StateTestSupport::realValue (processor, "Tail");
    TestUtils::pumpMessages (250); // past the slot's own settling window

    // Adding 100 makes the slot differ from its preset, and the label should gain the marker.
    set ("Tail", tail + 100.0f);
    ASSERT_TRUE (pumpUntil ([&] { return presetLabel (editor) == "Default *"; }));

    // Writing the old value back clears the marker, so dirtiness follows a comparison with the
    // preset rather than a flag that sticks.
    set ("Tail", tail);
    ASSERT_TRUE (pumpUntil ([&] { return presetLabel (editor) == "Default"; }));
}

TEST_F (EditorRefreshTest, TheLoadGuardKeepsTheListenerFromCopyingTheDirtyFlag)
{
    TORBAPAudioProcessorEditor editor (processor);
    // Waits past the slot's settling window before changing anything.
    TestUtils::pumpMessages (250);
    const auto tail = StateTestSupport::realValue (processor, "Tail");

    // While the guard is on, the processor still marks the slot dirty, but the editor's cached
    // flag must not copy it.
    editor.startLoadGuard();
    EXPECT_TRUE (editor.isInLoadGuard());
    set ("Tail", tail + 50.0f);
    EXPECT_TRUE (processor.isSlotDirty (0));
    EXPECT_FALSE (Access::cachedDirty (editor, 0));

    set ("Tail", tail);
    // The guard ends by itself, with no call to stop it; the test waits for that and for the slot
    // to be clean again.
    ASSERT_TRUE (pumpUntil ([&] { return ! editor.isInLoadGuard() && ! processor.isSlotDirty (0); }));
    // A few more ticks run, so any refresh still pending has had its chance to set the cache.
    TestUtils::pumpMessages (50);
    EXPECT_FALSE (Access::cachedDirty (editor, 0));

    // With the guard over, the listener copies the dirty flag straight away; no pumping happens
    // before the check.
    set ("Tail", tail + 50.0f);
    EXPECT_TRUE (Access::cachedDirty (editor, 0));
}

TEST_F (EditorRefreshTest, TheProcessorsChangeMessageBringsTheSlotPath)
{
    TORBAPAudioProcessorEditor editor (processor);

    // The label shows only the last part of the path, "Kick Natural Decay" from "Factory/Kick
    // Natural Decay", once the refresh request has been handled.
    processor.setSlotPresetPath (0, "Factory/Kick Natural Decay");
    processor.requestUiRefresh();
    ASSERT_TRUE (pumpUntil ([&] { return presetLabel (editor) == "Kick Natural Decay"; }));

    // An emptied path keeps the one shown.
    processor.setSlotPresetPath (0, " ");
    // The synchronous change message is handled at once, so the unchanged label is checked without
    // pumping.
    processor.sendSynchronousChangeMessage();
    EXPECT_EQ (presetLabel (editor), "Kick Natural Decay");
}

//==============================================================================
// A burst of automation on Mode between two ticks refreshes the buttons once, on the tick.
TEST_F (EditorRefreshTest, ModeButtonsFollowABurstOfChangesOnTheNextTick)
{
    TORBAPAudioProcessorEditor editor (processor);
    auto& basic = Access::get<BarButton> (editor, "basicButton");
    auto& kick = Access::get<BarButton> (editor, "kickButton");
    auto& snare = Access::get<BarButton> (editor, "snareButton");
    auto& toms = Access::get<BarButton> (editor, "tomsButton");
    // Mode 0 selects the basic button; a short pump lets the tick apply it before the burst.
    set ("Mode", 0.0f);
    TestUtils::pumpMessages (40);
    ASSERT_TRUE (basic.isSelected());

    // Five writes between two ticks, ending on 1, the value that should select the kick button.
    for (const auto mode : { 1.0f, 2.0f, 3.0f, 2.0f, 1.0f })
        set ("Mode", mode);

    // Nothing on screen changes before the tick.
    EXPECT_TRUE (basic.isSelected());
    EXPECT_FALSE (kick.isSelected());

    // One tick applies only the latest value, so only the kick button ends up selected.
    Access::runPollerTick (editor);
    EXPECT_FALSE (basic.isSelected());
    EXPECT_TRUE (kick.isSelected());
    EXPECT_FALSE (snare.isSelected());
    EXPECT_FALSE (toms.isSelected());

    // Automation from another thread: the listener touches no component there.
    std::thread host ([this]
    {
        // 2000 writes from a non-message thread, ending on 3, would crash or assert if the
        // listener touched components there.
        for (int i = 0; i < 2000; ++i)
            set ("Mode", static_cast<float> (i % 4));
        set ("Mode", 3.0f);
    });
    // Joining first means every write is done before the message loop starts looking.
    host.join();

    ASSERT_TRUE (pumpUntil ([&] { return toms.isSelected(); }));
    EXPECT_FALSE (kick.isSelected());
}

TEST_F (EditorRefreshTest, TheMixingButtonFollowsItsParameter)
{
    TORBAPAudioProcessorEditor editor (processor);
    auto& mixing = Access::get<juce::Button> (editor, "mixingButton");

    // Off shows "LIVE" with the toggle cleared; on shows "MIXING" with the toggle set.
    set ("Mixing", 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return mixing.getButtonText() == "LIVE"; }));
    EXPECT_FALSE (mixing.getToggleState());

    set ("Mixing", 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return mixing.getButtonText() == "MIXING"; }));
    EXPECT_TRUE (mixing.getToggleState());
}

//==============================================================================
// The threshold bar and the handle follow the parameter, and a click in the display moves it.
TEST_F (EditorRefreshTest, TheThresholdLineFollowsTheParameterAndADrag)
{
    TORBAPAudioProcessorEditor editor (processor);
    auto& display = *Access::find (editor, "waveformDisplay");
    // The display's top edge turns display rows into editor rows for the painted image.
    const auto displayTop = display.getY();

    // The bar's middle row, in editor coordinates, for a threshold: the display's scale runs
    // from 15.5 (0 dB) to 222.5 (-60 dB) and the bar is 3 px high, 4 px above its value.
    const auto barRow = [displayTop] (float dB) { return displayTop + juce::roundToInt (thresholdDbToY (dB, 15.5f, 222.5f)) - 3; };
    // A colour counts as the accent when red and blue are high and green is low, by these fixed
    // limits.
    const auto isAccent = [] (juce::Colour c) { return c.getRed() > 150 && c.getBlue() > 120 && c.getGreen() < 140; };

    for (const auto dB : { -20.0f, -6.0f, -45.0f })
    {
        set ("Threshold", dB);
        // 40 ms of messages lets a tick move the bar before the editor is painted.
        TestUtils::pumpMessages (40);

        const auto image = ComponentImages::paint (editor);
        // At 60 px into the display, the bar's middle row must be accent coloured and the row 12
        // px lower must not be.
        EXPECT_TRUE (isAccent (image.getPixelAt (display.getX() + 60, barRow (dB))))
            << dB << " dB: " << image.getPixelAt (display.getX() + 60, barRow (dB)).toDisplayString (true);
        EXPECT_FALSE (isAccent (image.getPixelAt (display.getX() + 60, barRow (dB) + 12))) << dB;

        // The handle's centre stays level with the bar.
        const auto handle = image.getPixelAt (408, barRow (dB) + 2);
        EXPECT_GT (handle.getBrightness(), 0.6f) << dB << " dB: " << handle.toDisplayString (true);
    }

    // A click in the display at the height of -10 dB.
    const auto y = thresholdDbToY (-10.0f, 15.5f, 222.5f);
    display.mouseDown (ComponentImages::mouseEvent (display, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                                    { 100.0f, std::round (y) }));
    EXPECT_NEAR (StateTestSupport::realValue (processor, "Threshold"), -10.0f, 0.2f);
}

//==============================================================================
// While the advanced panel is open or fading out, the resize grip leaves its area alone.
TEST_F (EditorRefreshTest, TheAdvancedPanelCoversTheGripWhileItShowsOrFades)
{
    TORBAPAudioProcessorEditor editor (processor);
    // A host window puts the editor on the desktop, so a later click can go through the real mouse
    // path.
    TestUtils::HostWindow window (editor);

    auto& toggle = Access::get<juce::Button> (editor, "advancedToggle");
    // The area the panel takes up, which the resize grip must avoid while the panel is shown or
    // fading.
    const juce::Rectangle<int> panelBounds (744, 72, 128, 336);
    EXPECT_TRUE (editor.getResizeOcclusionArea().isEmpty());

    // triggerClick sets the toggle state; the wait covers any asynchronous part of the change.
    toggle.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return toggle.getToggleState(); }));
    EXPECT_EQ (toggle.getButtonText(), "-");
    EXPECT_EQ (editor.getResizeOcclusionArea(), panelBounds);
    // 300 ms lets the fade-in finish before the panel is closed again.
    TestUtils::pumpMessages (300);

    // A click through the window is handled at once: what it started is looked at before the
    // fade has run a single frame.
    TestUtils::sendClick (window, toggle.getBounds().getCentre().toFloat());
    // Checked straight after the click, with no pumping: the toggle's state and text change at
    // once.
    ASSERT_FALSE (toggle.getToggleState());
    EXPECT_EQ (toggle.getButtonText(), "+");
    // The panel is already hidden while the animator still fades it out, and the grip area stays
    // covered for that whole fade.
    EXPECT_FALSE (Access::find (editor, "advancedPanel")->isVisible());
    ASSERT_TRUE (Access::overlayAnimator (editor).isAnimating (Access::find (editor, "advancedPanel")));
    EXPECT_EQ (editor.getResizeOcclusionArea(), panelBounds);

    // The covered area empties only after the fade-out has finished.
    ASSERT_TRUE (pumpUntil ([&] { return editor.getResizeOcclusionArea().isEmpty(); }));
}

// The hit area on the logo opens the info panel; a click beside it closes it again.
TEST_F (EditorRefreshTest, TheInfoPanelOpensFromTheLogoAndClosesFromBeside)
{
    TORBAPAudioProcessorEditor editor (processor);
    auto& info = *Access::find (editor, "infoPanel");
    // The dismiss overlay is used as a button, so it can be clicked directly.
    auto& dismiss = *static_cast<juce::Button*> (Access::find (editor, "panelDismissOverlay"));

    // Clicking the hit area over the logo opens the info panel together with its dismiss overlay.
    static_cast<juce::Button*> (Access::find (editor, "panelToggleHitbox"))->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return info.isVisible(); }));
    EXPECT_TRUE (dismiss.isVisible());
    // The info panel is moved to the last child, so it is painted above every other component.
    EXPECT_EQ (editor.getChildren().getLast(), &info);

    dismiss.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! info.isVisible(); }));
    EXPECT_FALSE (dismiss.isVisible());
}

//==============================================================================
TEST_F (EditorRefreshTest, TheNewEngineReadoutIsRefreshedEverySecondOnlyOnItsPage)
{
    // Each synchronous change message sets the readout at once, with no pumping; Mixing off reads
    // LIVE and Mixing on starts with "NEW - HF: ".
    TORBAPAudioProcessorEditor editor (processor);
    auto& readout = Access::get<juce::Label> (editor, "engineReadoutLabel");

    set ("Mixing", 0.0f);
    processor.sendSynchronousChangeMessage();
    EXPECT_EQ (readout.getText(), "LIVE - original algorithm");

    set ("Mixing", 1.0f);
    processor.sendSynchronousChangeMessage();
    EXPECT_TRUE (readout.getText().startsWith ("NEW - HF: "));

    // Hidden panel: the timer leaves the text alone.
    readout.setText ("stale", juce::dontSendNotification);
    // More than a second passes while the panel is hidden, and the stale text must survive it.
    TestUtils::pumpMessages (1100);
    EXPECT_EQ (readout.getText(), "stale");

    // Opening the panel on page 7 makes the timer rewrite the readout within about a second.
    editor.toggleTuningPanel();
    editor.setTuningPage (7);
    readout.setText ("stale", juce::dontSendNotification);
    ASSERT_TRUE (pumpUntil ([&] { return readout.getText() != "stale"; }));
    EXPECT_TRUE (readout.getText().startsWith ("NEW - HF: "));
    EXPECT_TRUE (readout.getText().contains (" dB / Late: "));
}

TEST_F (EditorRefreshTest, TheTuningReadoutsFollowTheProcessor)
{
    TORBAPAudioProcessorEditor editor (processor);

    // Three setters and one synchronous change message refresh every tuning control at once: the
    // shell knob and toggle, graph mode 1 shown as "B", and the idle learn labels.
    processor.setShellDb (4.5f);
    processor.setShellEnabled (true);
    processor.setGraphMode (1);
    processor.sendSynchronousChangeMessage();

    EXPECT_NEAR (Access::get<juce::Slider> (editor, "shellDbKnob").getValue(), 4.5, 1.0e-4);
    EXPECT_EQ (Access::get<juce::Button> (editor, "shellToggle").getButtonText(), "SHELL: ON");
    EXPECT_TRUE (Access::get<juce::Button> (editor, "shellToggle").getToggleState());
    EXPECT_EQ (Access::get<juce::Button> (editor, "graphButton").getButtonText(), "GRAPH: B");
    EXPECT_EQ (Access::get<juce::Label> (editor, "learnHitsLabel").getText(), "HITS: 0/10");
    EXPECT_EQ (Access::get<juce::Label> (editor, "learnStateLabel").getText(), "LEARN IDLE");

    // Turning a tuning knob writes through the clamped setter.
    Access::get<juce::Slider> (editor, "releaseMsKnob").setValue (120.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.getReleaseMs(), 120.0f);
}
} // namespace
