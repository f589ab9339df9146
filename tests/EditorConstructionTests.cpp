/*
 * Builds the editor against a real processor and checks how it starts up: child order, size,
 * hidden panels, the look-and-feel of each part, timers, parameter attachments and listeners, and
 * the set-up of each knob. The processor keeps a count of open editors, and its waveform feed is
 * on only while that count is above zero; several tests open, hide, close and rebalance editors to
 * check the count and the feed together. Closing is also tested with inline editors and dialogs
 * still open, with dialogs on the modal stack and keyboard focus, with audio and automation
 * running on other threads, with a host preparing at new rates, and over a hundred open-close
 * rounds watched for memory growth.
 */
#include "editor/TORBAPAudioProcessorEditor.h"
#include "editor/WaveformDisplay.h"
#include "editor/WaveformPacing.h"
#include "support/ComponentImages.h"
#include "support/DesktopTestSupport.h"
#include "support/EditorTestSupport.h"
#include "support/EditorWindowTestSupport.h"
#include "support/SliderTestSupport.h"
#include "uikit/EmbeddedDialogs.h"
#include "uikit/RescaleEditor.h"
#include "uikit/TransparentButtonLNF.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using EditorTestSupport::Access;
using TestUtils::pumpUntil;

// Each test builds its editor in its own scope, after this processor, so the processor always
// outlives the editor.
class EditorConstructionTest : public ::testing::Test
{
protected:
    TORBAPAudioProcessor processor;
};

// Children lie in the order they were added, except that the first read-out refresh restacks
// the overlays (the logo's hit area above the bypass dimmer) and the underlay lies directly
// behind the preset bar.
TEST_F (EditorConstructionTest, ChildrenLieInTheirStackingOrder)
{
    TORBAPAudioProcessorEditor editor (processor);

    const juce::StringArray expected {
        "reductionKnob", "tailKnob", "inKnob", "debleedKnob", "holdKnob", "outKnob", "thresholdThumb",
        "waveformDisplay", "basicButton", "kickButton", "snareButton", "tomsButton", "advancedPanel",
        "tuningPanel", "infoPanel", "panelDismissOverlay", "headerUnderlay", "previousPresetButton",
        "nextPresetButton", "presetDisplay", "slotAButton", "slotBButton", "advancedToggle", "bypassButton",
        "bypassOverlay", "presetFlashOverlay", "panelToggleHitbox"
    };

    // Both lists are joined with spaces so a failure prints the whole order for comparison.
    EXPECT_EQ (EditorTestSupport::childOrder (editor).joinIntoString (" "), expected.joinIntoString (" "));
}

TEST_F (EditorConstructionTest, OpensAtTheDesignSizeWithItsPanelsHidden)
{
    TORBAPAudioProcessorEditor editor (processor);

    // The editor opens at its design size of 880 by 416 with its origin at 0, 0.
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 880, 416));

    for (const auto* panel : { "infoPanel", "advancedPanel", "tuningPanel", "panelDismissOverlay" })
    {
        auto* component = Access::find (editor, panel);
        ASSERT_NE (component, nullptr) << panel;
        EXPECT_FALSE (component->isVisible()) << panel;
        // The panels are not opaque, so what lies under them must still paint.
        EXPECT_FALSE (component->isOpaque()) << panel;
    }

    // The toggle hitbox is visible from the start, unlike the panels it opens.
    EXPECT_TRUE (Access::find (editor, "panelToggleHitbox")->isVisible());
    // The key passed to find and the component's own name differ; these component names are what
    // this check holds fixed.
    EXPECT_EQ (Access::find (editor, "panelToggleHitbox")->getName(), "VyxsenPanelToggleHitbox");
    EXPECT_EQ (Access::find (editor, "panelDismissOverlay")->getName(), "VyxsenPanelDismissOverlay");
}

TEST_F (EditorConstructionTest, EachPartDrawsWithItsOwnLookAndFeel)
{
    TORBAPAudioProcessorEditor editor (processor);

    // The editor, its main knobs and the knobs on the panels all use one knob look-and-feel that
    // the editor owns.
    EXPECT_EQ (&editor.getLookAndFeel(), &Access::knobLookAndFeel (editor));
    EXPECT_EQ (&Access::find (editor, "reductionKnob")->getLookAndFeel(), &Access::knobLookAndFeel (editor));
    EXPECT_EQ (&Access::find (editor, "hpfKnob")->getLookAndFeel(), &Access::knobLookAndFeel (editor));
    EXPECT_EQ (&Access::find (editor, "shellDbKnob")->getLookAndFeel(), &Access::knobLookAndFeel (editor));
    // The dismiss overlay uses the shared TransparentButtonLNF instance, not one owned by the
    // editor.
    EXPECT_EQ (&Access::find (editor, "panelDismissOverlay")->getLookAndFeel(), &TransparentButtonLNF::getInstance());

    // The hitbox look-and-feel is reached through a pointer that must be set before the next line
    // compares against it.
    ASSERT_NE (Access::hitboxLookAndFeel (editor), nullptr);
    EXPECT_EQ (&Access::find (editor, "panelToggleHitbox")->getLookAndFeel(), Access::hitboxLookAndFeel (editor));
    EXPECT_NE (Access::calloutLookAndFeel (editor), nullptr);
}

TEST_F (EditorConstructionTest, PollerAndTimerRunAndTheProcessorCountsTheEditor)
{
    EXPECT_EQ (processor.getOpenEditorCount(), 0);

    {
        TORBAPAudioProcessorEditor editor (processor);

        // The refresh poller ticks every 16 ms and the slow read-outs every 1000 ms, both running
        // as soon as the editor exists.
        EXPECT_TRUE (Access::refreshPoller (editor).isTimerRunning());
        EXPECT_EQ (Access::refreshPoller (editor).getTimerInterval(), 16);
        EXPECT_TRUE (Access::slowReadoutTimer (editor).isTimerRunning());
        EXPECT_EQ (Access::slowReadoutTimer (editor).getTimerInterval(), 1000);

        // Constructing the editor raises the processor's count and turns the feed on; leaving the
        // scope undoes both.
        EXPECT_EQ (processor.getOpenEditorCount(), 1);
        EXPECT_TRUE (processor.isWaveformFeedEnabled());
    }

    EXPECT_EQ (processor.getOpenEditorCount(), 0);
    EXPECT_FALSE (processor.isWaveformFeedEnabled());
}

TEST_F (EditorConstructionTest, ControlsAreAttachedToTheirParameters)
{
    TORBAPAudioProcessorEditor editor (processor);

    // Eleven controls carry attachments; Threshold and Mode appear only in the listened list
    // below, without an attachment here.
    for (const auto* id : { "Reduction", "Tail", "In", "Debleed", "Hold", "Out", "ScHpfFreq", "ScTransientDesigner",
                            "ScLpfFreq", "Bypass", "Mixing" })
        EXPECT_TRUE (Access::hasAttachment (editor, id)) << id;

    // A knob follows its parameter through the attachment; the parameter follows the knob.
    StateTestSupport::setRealValue (processor, "Tail", 400.0f);
    // An attachment converts through the normalised range, so the check allows half a unit of
    // error.
    EXPECT_NEAR (Access::get<juce::Slider> (editor, "tailKnob").getValue(), 400.0, 0.5);

    // A synchronous notification makes the parameter change before the next line reads it.
    Access::get<juce::Slider> (editor, "holdKnob").setValue (120.0, juce::sendNotificationSync);
    EXPECT_NEAR (StateTestSupport::realValue (processor, "Hold"), 120.0f, 0.5f);

    StateTestSupport::setRealValue (processor, "Bypass", 1.0f);
    EXPECT_TRUE (Access::get<juce::Button> (editor, "bypassButton").getToggleState());

    const juce::StringArray tracked { "In", "Out", "Threshold", "Tail", "Reduction", "Debleed", "Hold", "Mode",
                                      "Mixing", "ScHpfFreq", "ScTransientDesigner", "ScLpfFreq", "Bypass" };
    juce::StringArray listened;
    for (const auto& id : Access::listenedParameterIds (editor))
        listened.add (id);
    // StringArray equality compares in order, so the order the editor listens in is checked along
    // with the set.
    EXPECT_EQ (listened, tracked);
}

TEST_F (EditorConstructionTest, KnobsAreSetUpForTheirValueTexts)
{
    TORBAPAudioProcessorEditor editor (processor);

    // One row of expected set-up per knob: its colour-class property, value font height, text
    // colour as ARGB, and unit suffix.
    struct Expected
    {
        const char* knob;
        const char* knobType;
        float fontHeight;
        juce::uint32 textColour;
        const char* suffix;
    };

    // Nine knobs; the two filter knobs have an empty suffix.
    for (const auto& e : { Expected { "reductionKnob", "pink", 26.0f, 0xFFFFFFFF, "dB" },
                           Expected { "tailKnob", "pink", 26.0f, 0xFFFFFFFF, "ms" },
                           Expected { "inKnob", "white", 14.0f, 0xFF000000, "dB" },
                           Expected { "debleedKnob", "blue", 14.0f, 0xFFFFFFFF, "%" },
                           Expected { "holdKnob", "blue", 14.0f, 0xFFFFFFFF, "ms" },
                           Expected { "outKnob", "white", 14.0f, 0xFF000000, "dB" },
                           Expected { "hpfKnob", "white", 14.0f, 0xFF000000, "" },
                           Expected { "transientKnob", "white", 14.0f, 0xFF000000, "%" },
                           Expected { "lpfKnob", "white", 14.0f, 0xFF000000, "" } })
    {
        auto& knob = Access::get<InteractiveSlider> (editor, e.knob);
        EXPECT_EQ (knob.getProperties()["knob_type"].toString(), e.knobType) << e.knob;
        EXPECT_EQ (knob.getValueFontHeight(), e.fontHeight) << e.knob;
        EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId).getARGB(), e.textColour) << e.knob;
        EXPECT_EQ (knob.getTextValueSuffix(), e.suffix) << e.knob;
        EXPECT_TRUE (static_cast<bool> (knob.getProperties()["integerDisplay"])) << e.knob;
        EXPECT_FALSE (knob.alwaysShowValue) << e.knob;
    }

    auto& reduction = Access::get<InteractiveSlider> (editor, "reductionKnob");
    StateTestSupport::setRealValue (processor, "Reduction", -120.0f);
    // At -120, the knob's text reads MAX rather than a number.
    EXPECT_EQ (reduction.getTextFromValue (reduction.getValue()), "MAX");

    auto& tail = Access::get<InteractiveSlider> (editor, "tailKnob");
    // Text typed in seconds is read back in milliseconds: 0.5s gives 500.
    EXPECT_NEAR (tail.getValueFromText ("0.5s"), 500.0, 1.0e-6);

    auto& shell = Access::get<InteractiveSlider> (editor, "shellDbKnob");
    EXPECT_EQ (shell.getProperties()["knob_type"].toString(), "blue");
    // Unlike the nine knobs above, the shell knob always shows its value, over a range of 0 to 12.
    EXPECT_TRUE (shell.alwaysShowValue);
    EXPECT_EQ (shell.getMinimum(), 0.0);
    EXPECT_EQ (shell.getMaximum(), 12.0);
    // The labels' captions differ from their component names, so each one is checked by its text.
    EXPECT_EQ (Access::get<juce::Label> (editor, "shellDbLabel").getText(), "SHELL dB");
    EXPECT_EQ (Access::get<juce::Label> (editor, "tomKickLiveDbLabel").getText(), "T KIK L");
    EXPECT_EQ (Access::get<juce::Label> (editor, "mixingKnobLabel10").getText(), "BODY RELEASE");
    EXPECT_EQ (Access::get<juce::Label> (editor, "versionLabel").getText(), "TORB v1.5.4");
}

TEST_F (EditorConstructionTest, AnEmptySlotPathShowsTheDefaultPreset)
{
    // A path of spaces only counts as empty.
    processor.setSlotPresetPath (0, "   ");
    processor.setSlotPresetPath (1, "User/Mine");

    TORBAPAudioProcessorEditor editor (processor);

    // The empty slot is cached as Factory/Default, while the non-empty path is kept exactly as
    // given.
    EXPECT_EQ (Access::cachedPresetPath (editor, 0), "Factory/Default");
    EXPECT_EQ (Access::cachedPresetPath (editor, 1), "User/Mine");
    // The display shows the preset name without its folder.
    EXPECT_EQ (Access::get<juce::Button> (editor, "presetDisplay").getButtonText(), "Default");
}

//==============================================================================
TEST_F (EditorConstructionTest, TheHostGetsTheScalingWrapperWithTheProductEditorInside)
{
    EXPECT_TRUE (processor.hasEditor());

    // createEditor hands the host a rescaling wrapper; the product editor is its content.
    std::unique_ptr<juce::AudioProcessorEditor> hostEditor (processor.createEditor());
    auto* wrapper = dynamic_cast<vyxRescale::Editor*> (hostEditor.get());
    ASSERT_NE (wrapper, nullptr);

    auto* content = dynamic_cast<TORBAPAudioProcessorEditor*> (wrapper->getSurface().getContent());
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (&content->getProcessor(), &processor);
    // The content keeps the design size inside the wrapper, whatever the wrapper's own size.
    EXPECT_EQ (content->getBounds().withZeroOrigin(), juce::Rectangle<int> (0, 0, 880, 416));
    EXPECT_EQ (processor.getOpenEditorCount(), 1);

    // Destroying the wrapper alone brings the count back to zero, so the wrapper takes its content
    // down with it.
    hostEditor.reset();
    EXPECT_EQ (processor.getOpenEditorCount(), 0);
}

//==============================================================================
// Two views of one processor: each counts, and the feed stops only with the last one.
TEST_F (EditorConstructionTest, TwoEditorsShareTheWaveformFeed)
{
    auto first = std::make_unique<TORBAPAudioProcessorEditor> (processor);
    auto second = std::make_unique<TORBAPAudioProcessorEditor> (processor);

    // Each editor adds one to the count.
    EXPECT_EQ (processor.getOpenEditorCount(), 2);
    EXPECT_TRUE (processor.isWaveformFeedEnabled());

    first.reset();
    EXPECT_EQ (processor.getOpenEditorCount(), 1);
    // The feed stays on while one editor is left.
    EXPECT_TRUE (processor.isWaveformFeedEnabled());

    // The remaining editor still follows the processor.
    StateTestSupport::setRealValue (processor, "Mode", 2.0f);
    // Mode 2 selects the snare button; the editor that is left still receives parameter changes
    // after the other one has gone.
    ASSERT_TRUE (pumpUntil ([&] { return Access::get<BarButton> (*second, "snareButton").isSelected(); }));

    second.reset();
    EXPECT_EQ (processor.getOpenEditorCount(), 0);
    EXPECT_FALSE (processor.isWaveformFeedEnabled());
}

TEST_F (EditorConstructionTest, HidingTheEditorLeavesTheFeedOnAndShowingItWithoutACountDoesNotStartIt)
{
    TORBAPAudioProcessorEditor editor (processor);

    // Hiding changes neither the count nor the feed.
    editor.setVisible (false);
    EXPECT_TRUE (processor.isWaveformFeedEnabled());

    // An unbalanced close elsewhere has stopped the feed and the count: showing is no reason to
    // feed a display nobody counts.
    processor.editorClosed();
    editor.setVisible (true);
    EXPECT_FALSE (processor.isWaveformFeedEnabled());

    // Restores the count so the editor's own close at the end of the test brings it back to zero.
    processor.editorOpened();
}

//==============================================================================
// Closing with a knob's value being typed: the typed text is dropped, nothing crashes.
TEST_F (EditorConstructionTest, ClosingWithAnInlineEditorOpenDropsTheTypedValue)
{
    // A real window, so the inline editors can open and take the keyboard.
    TestUtils::DesktopWindow<> window;
    window.setSize (880, 416);

    const auto tailBefore = StateTestSupport::realValue (processor, "Tail");

    {
        TORBAPAudioProcessorEditor editor (processor);
        window.addAndMakeVisible (editor);
        window.show();

        auto& tail = Access::get<InteractiveSlider> (editor, "tailKnob");
        // The double-click opens the inline editor asynchronously; the wait ends only once its
        // text editor exists.
        tail.mouseDoubleClick (ComponentImages::leftButton (tail));
        ASSERT_TRUE (pumpUntil ([&] { return tail.isInlineEditing() && tail.getInlineEditor() != nullptr
                                             && tail.getInlineEditor()->getCurrentTextEditor() != nullptr; }));

        // Text is typed but never committed.
        SliderTestSupport::typeInto (*tail.getInlineEditor()->getCurrentTextEditor(), "777");

        // A tuning knob's inline editor is open at the same time.
        auto& shell = Access::get<InteractiveSlider> (editor, "shellDbKnob");
        // Left open as the editor goes; the pump gives it time to appear.
        shell.mouseDoubleClick (ComponentImages::leftButton (shell));
        TestUtils::pumpMessages (20);
    }

    TestUtils::pumpMessages (50);
    // The typed 777 never reached the parameter.
    EXPECT_EQ (StateTestSupport::realValue (processor, "Tail"), tailBefore);
    // Destroying the editor took it out of the window, leaving no child behind.
    EXPECT_EQ (window.getNumChildComponents(), 0);
}

// Closing with a dialog open removes and deletes the dialog before anything else goes; its
// answer is never reported.
TEST_F (EditorConstructionTest, ClosingWithADialogOpenDeletesTheDialog)
{
    bool answered = false;
    // A SafePointer turns null when its component is deleted, which is how the deletion below is
    // seen.
    juce::Component::SafePointer<juce::Component> host;

    {
        TORBAPAudioProcessorEditor editor (processor);
        VyxDialog::showConfirmDialog (&editor, "Preset not loaded", "We couldn't load this preset. Please try again.",
                                      "OK", {}, [&answered] (int) { answered = true; });

        ASSERT_TRUE (editor.hasModal());
        host = editor.getTopModal();
        ASSERT_NE (host.getComponent(), nullptr);
        EXPECT_EQ (host->getParentComponent(), &editor);
        // The dialog's host is a child of the editor and covers its whole area.
        EXPECT_EQ (host->getBounds(), editor.getLocalBounds());
    }

    // The host is already gone as the editor's scope ends, before any message is pumped.
    EXPECT_EQ (host.getComponent(), nullptr);
    // Pumping gives any deferred callback the chance to run; the answer must still not arrive.
    TestUtils::pumpMessages (400);
    EXPECT_FALSE (answered);
}

// A dialog covers the editor from the top of the stack; closing it restores the order.
TEST_F (EditorConstructionTest, ADialogIsPushedAndPoppedOnTheModalStack)
{
    TORBAPAudioProcessorEditor editor (processor);
    int answer = -1;

    VyxDialog::showConfirmDialog (&editor, "Delete Preset", "Factory presets cannot be deleted.", "OK", {},
                                  [&answer] (int result) { answer = result; });
    ASSERT_TRUE (editor.hasModal());
    auto* host = editor.getTopModal();
    // The host is the last child, so it is drawn above everything else.
    EXPECT_EQ (editor.getChildren().getLast(), host);

    // A layout pass keeps the host covering the editor and keeps it on top.
    editor.resized();
    EXPECT_EQ (host->getBounds(), editor.getLocalBounds());
    EXPECT_EQ (editor.getChildren().getLast(), host);

    // Escape cancels; the host goes once its fade is over.
    host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (answer, 0);
    ASSERT_TRUE (pumpUntil ([&] { return ! editor.hasModal(); }));
    EXPECT_EQ (editor.getTopModal(), nullptr);
    EXPECT_EQ (EditorTestSupport::childOrder (editor).contains ("?"), false);
}

// A refresh while the user types a preset name (here a change message from the processor, as
// automation that flips the dirty flag sends) keeps the dialog on top without taking the keys
// away from its text field.
TEST_F (EditorConstructionTest, ARefreshLeavesTheKeysWithTheDialogsTextField)
{
    TORBAPAudioProcessorEditor editor (processor);
    // A host window so that keyboard focus is real.
    TestUtils::HostWindow window (editor);

    VyxDialog::showPresetNameDialog (&editor, "Save Preset", "Enter a name for the new preset", "My Preset",
                                     [] (int, const juce::String&) {});
    // Focus reaches the name field asynchronously; the wait ends once a text editor holds it.
    ASSERT_TRUE (pumpUntil ([] { return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr; }));
    auto* field = juce::Component::getCurrentlyFocusedComponent();

    // A change message, a parameter change, pumped messages and a layout pass: each one can
    // trigger a refresh.
    processor.sendSynchronousChangeMessage();
    StateTestSupport::setRealValue (processor, "Bypass", 1.0f);
    TestUtils::pumpMessages (100);
    editor.resized();

    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), field);
    EXPECT_EQ (editor.getChildren().getLast(), editor.getTopModal());
}

//==============================================================================
// The audio thread keeps running while editors open and close.
TEST_F (EditorConstructionTest, EditorsOpenAndCloseWhileAudioRuns)
{
    // The rate and block size are set before prepareToPlay so the processor is fully prepared
    // before the audio thread starts.
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    // Feeds noise in the range -0.25 to 0.25 from a fixed seed, so every run sends the same
    // blocks.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (3);

        while (running)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

            processor.processBlock (buffer, midi);
            ++blocks;
        }
    });

    // Host automation from another thread at the same time.
    std::thread automation ([&]
    {
        auto* mode = processor.getValueTreeState().getParameter ("Mode");
        auto* threshold = processor.getValueTreeState().getParameter ("Threshold");
        int step = 0;

        while (running)
        {
            mode->setValueNotifyingHost (mode->convertTo0to1 (static_cast<float> (step % 4)));
            threshold->setValueNotifyingHost (static_cast<float> (step % 100) / 100.0f);
            ++step;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    // Twenty editors, each destroyed before the next is built; every third one (i = 0, 3, ..., 18,
    // so seven of them) pumps 40 messages, the rest only 5.
    for (int i = 0; i < 20; ++i)
    {
        auto editor = std::make_unique<TORBAPAudioProcessorEditor> (processor);
        TestUtils::pumpMessages (i % 3 == 0 ? 40 : 5);
        editor.reset();
    }

    // Both threads stop and are joined before any check, so nothing still runs against the
    // processor as the test ends.
    running = false;
    audio.join();
    automation.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (processor.getOpenEditorCount(), 0);
    EXPECT_FALSE (processor.isWaveformFeedEnabled());
}

// A host may prepare the processor again at another rate, on its own thread, while the editor's
// waveform display paints: the display reads the rate the processor publishes, and follows it.
TEST_F (EditorConstructionTest, TheDisplayFollowsAHostPreparingAtAnotherRateWhileItPaints)
{
    const TestUtils::ScopedDisplayFocus focus;
    // The editor is put in a window, so the display has a size to paint at.
    EditorTestSupport::EditorInAWindow shown { processor };
    ASSERT_NE (shown.editor, nullptr);
    auto* display = dynamic_cast<WaveformDisplay*> (Access::find (*shown.editor, "waveformDisplay"));
    ASSERT_NE (display, nullptr);

    // The list ends at 96000, which is the rate the display must follow by the end.
    constexpr double rates[] = { 44100.0, 96000.0, 48000.0, 88200.0, 96000.0 };
    std::atomic<int> preparations { 0 };

    std::thread host ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (5);

        for (const auto rate : rates)
        {
            processor.setRateAndBufferSizeDetails (rate, 256);
            processor.prepareToPlay (rate, 256);

            // 40 blocks of noise are processed at each rate before the next preparation.
            for (int block = 0; block < 40; ++block)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
                processor.processBlock (buffer, midi);
            }

            ++preparations;
        }
    });

    // The display refreshes and paints on its own timers; painting it here as well keeps it at
    // work for the whole run however the screen's timing goes.
    int frames = 0;
    // Painting continues until the host thread has finished all five rates.
    while (preparations.load() < (int) std::size (rates))
    {
        TestUtils::pumpMessages (5);
        display->refresh();
        // A cleared ARGB image the size of the display receives each painted frame.
        juce::Image frame (juce::Image::ARGB, display->getWidth(), display->getHeight(), true);
        juce::Graphics g (frame);
        display->paintEntireComponent (g, false);
        ++frames;
    }
    host.join();

    EXPECT_GT (frames, 0);
    EXPECT_EQ (processor.getPreparedSampleRate(), 96000.0);
    // The history length is derived from the last prepared rate, and the display picks it up
    // asynchronously.
    EXPECT_TRUE (pumpUntil ([&] { return display->getHistoryLength() == WaveformPacing::historyLengthFor (96000.0); }));
}

// Opening and closing many times leaks neither memory (each editor holds a 30-second waveform
// history of some 14 MB) nor registrations.
TEST_F (EditorConstructionTest, OpeningAndClosingAHundredTimesLeaksNothing)
{
    // Each round builds the wrapper the host would get and destroys it at the end of the lambda,
    // after one pumped message.
    const auto openAndClose = [this]
    {
        std::unique_ptr<juce::AudioProcessorEditor> hostEditor (processor.createEditor());
        TestUtils::pumpMessages (1);
    };

    // Five warm-up rounds come before the first measurement, so allocations made only once are not
    // counted as growth.
    for (int i = 0; i < 5; ++i)
        openAndClose();

    const auto before = EditorTestSupport::residentBytes();

    for (int i = 0; i < 100; ++i)
        openAndClose();

    TestUtils::pumpMessages (50);
    const auto after = EditorTestSupport::residentBytes();

    // The limit is 64 MiB, 67108864 bytes; at some 14 MB each, a history leaked on every one of
    // the hundred rounds would come to about 1.4 GB, far above it.
    EXPECT_LT (after - before, juce::int64 (64) << 20);
    EXPECT_EQ (processor.getOpenEditorCount(), 0);

    // No listener of a closed editor is left behind: a parameter change and a change message
    // reach nobody that is gone.
    StateTestSupport::setRealValue (processor, "Mode", 3.0f);
    processor.sendSynchronousChangeMessage();
}
} // namespace
