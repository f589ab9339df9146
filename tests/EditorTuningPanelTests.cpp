// The tuning panel in a window on the desktop: its pages, the values typed into its knobs, its
// switches and its read-outs, against a real processor (and, for learning, a running engine
// fed with a kick track).

#include "editor/TORBAPAudioProcessorEditor.h"
#include "support/ComponentImages.h"
#include "support/DrumTracks.h"
#include "support/EditorOnDesktop.h"
#include "support/EditorTestAccess.h"
#include "support/SliderTestSupport.h"
#include "support/StateTestSupport.h"
#include "uikit/ToggleColours.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <set>
#include <thread>

namespace
{
using Access = TORBAPAudioProcessorEditorTestAccess;

// The view carries its size, so the text is copied by length rather than read up to a terminating
// zero.
juce::String toString (std::string_view text) { return juce::String (text.data(), text.size()); }

/** The colour a button moves to on hover, which tells its on or off colours apart. */
int hoverColour (juce::Component& button) { return static_cast<int> (button.getProperties()["hoverARGB"]); }
// On and off colours are the outline ARGB of the panel toggle colours, taken as int to match the
// hoverARGB property.
int onColour() { return static_cast<int> (panelToggleColours (true).outline.getARGB()); }
int offColour() { return static_cast<int> (panelToggleColours (false).outline.getARGB()); }

/** Counts the host notifications that non-parameter state changed. */
struct HostNotifications : juce::AudioProcessorListener
{
    // Registers in the constructor and unregisters in the destructor, so it must not outlive the
    // processor.
    explicit HostNotifications (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostNotifications() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // Only notices that flag non-parameter state are counted; other change notices add
        // nothing.
        count += details.nonParameterStateChanged ? 1 : 0;
    }

    juce::AudioProcessor& processor;
    int count = 0;
};

/** The host's audio thread: the track, looped, in blocks of 512 samples, a number of times faster
    than the pace of real time (TestUtils::hostBlockDuration). */
class AudioFeed
{
public:
    // Runs its loop on its own thread from construction until destruction, calling processBlock on
    // the processor it was given.
    AudioFeed (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& audio, int speedUp)
        : thread ([this, &processor, &audio, speedUp]
                  {
                      juce::MidiBuffer midi;
                      juce::AudioBuffer<float> block (audio.getNumChannels(), 512);
                      // Speeding up divides the time per block, so a speedUp of 8 feeds eight
                      // real-time seconds of audio in one second.
                      const auto blockTime = TestUtils::hostBlockDuration (512, 48000.0) / speedUp;
                      // Deadlines come from a fixed schedule, so a late block is made up by the
                      // next sleeps returning early, and drift does not pile up.
                      auto due = std::chrono::steady_clock::now();

                      // The start wraps modulo the length minus 512, so every 512-sample copy
                      // stays inside the audio, which therefore must hold more than 512 samples;
                      // for the 232800-sample loop, starts run from 0 up to 232288 and then wrap.
                      for (int start = 0; running; start = (start + 512) % (audio.getNumSamples() - 512))
                      {
                          for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                              block.copyFrom (ch, 0, audio, ch, start, 512);

                          processor.processBlock (block, midi);
                          due += blockTime;
                          std::this_thread::sleep_until (due);
                      }
                  })
    {
    }

    // Stops the loop and waits for the thread, so processBlock is never running once the feed is
    // gone.
    ~AudioFeed()
    {
        running = false;
        thread.join();
    }

private:
    // Declared before the thread, so it is set to true before the thread starts and reads it.
    std::atomic<bool> running { true };
    std::thread thread;
};

class TuningPanelTest : public testing::Test
{
protected:
    // Every test starts with the tuning panel open; the assertion aborts the test if it stays
    // hidden.
    void SetUp() override
    {
        shown.editor.toggleTuningPanel();
        ASSERT_TRUE (find ("tuningPanel").isVisible());
    }

    juce::Component& find (const juce::String& name) { return *Access::find (shown.editor, name); }
    BarButton& button (const juce::String& name) { return Access::get<BarButton> (shown.editor, name); }
    InteractiveSlider& knob (const juce::String& name) { return Access::get<InteractiveSlider> (shown.editor, name); }
    juce::String text (const juce::String& labelName) { return Access::get<juce::Label> (shown.editor, labelName).getText(); }

    // Clicks the page button through the desktop window, as a user would.
    void showPage (int page) { shown.click (button ("pageButton" + juce::String (page))); }

    void setMixing (bool on)
    {
        StateTestSupport::setRealValue (processor, ParameterIds::mixing, on ? 1.0f : 0.0f);
        // The readouts are refreshed straight away, so the panel shows the new Mixing state
        // without waiting for a tick.
        shown.editor.refreshTuningReadouts();
    }

    /** Double-clicks a knob, types the text and presses Return, as a user enters a value. */
    void typeValue (InteractiveSlider& target, const juce::String& typed)
    {
        // The double-click must open the slider's inline editor; these assertions only leave this
        // helper, which is why callers check HasFatalFailure.
        shown.doubleClick (target);
        auto* label = target.getInlineEditor();
        ASSERT_NE (label, nullptr) << "no inline editor after a double-click";
        auto* field = label->getCurrentTextEditor();
        ASSERT_NE (field, nullptr);
        SliderTestSupport::typeInto (*field, typed);
        SliderTestSupport::pressReturn (*field);
        // Return closes the inline editor; the wait makes sure the typed value has been committed.
        ASSERT_TRUE (TestUtils::pumpUntil ([&] { return target.getInlineEditor() == nullptr; }));
    }

    // The processor is declared first, so it outlives the editor held by the desktop window.
    TORBAPAudioProcessor processor;
    EditorOnDesktop shown { processor };
};

//==============================================================================
// Each page button shows its page: its knobs (named by their captions), its buttons and
// read-outs, and nothing else but the page buttons; the page's button is coloured on.
struct PageContents
{
    int page;
    std::vector<const char*> captions;
    std::vector<const char*> others;
};

// Entries are listed in page order, so an entry's index equals its page, and the test looks them
// up by index.
const std::vector<PageContents> pageContents {
    { 0, { "SHELL dB" }, { "shellToggle" } },
    { 1, { "REL MS", "REL SHAPE", "CUT Hz", "DEB REL", "RETRIG", "STR TRIM", "CYM BIAS", "HF EXP", "W THICK", "W ROUND",
           "GRAPH SPD" }, { "graphButton", "debMixButton" } },
    { 2, { "RET/REJ", "SC BIAS", "SNR BODY", "SNR CRK", "SUB VETO", "ONSET REQ", "EVT CONF", "DECAY WT" }, {} },
    { 3, { "INFLUENCE" }, { "learnStartButton", "learnClearButton", "learnToggle", "learnStateLabel", "learnModeLabel",
                            "learnHitsLabel", "learnConfidenceLabel", "learnProgress" } },
    { 4, { "K BD Hz", "K BD dB", "K SNR Hz", "K SNR M", "K SNR L", "K TOM Hz", "K TOM M", "K TOM L" }, {} },
    { 5, { "S BD Hz", "S BD dB", "S CRK Hz", "S CRK dB", "S KIK Hz", "S KIK M", "S KIK L", "S TOM Hz", "S TOM M",
           "S TOM L" }, {} },
    { 6, { "T BD Hz", "T BD dB", "T SNR Hz", "T SNR M", "T SNR L", "T KIK Hz", "T KIK M", "T KIK L" }, {} },
    { 7, { "PROTECT ms", "WIRE %", "CLEAN %", "MEMORY ms", "REJECT %", "SHAPE %", "PUNCH %" },
      { "newToggle", "snarePlusToggle", "resetNewButton", "engineReadoutLabel", "newNoteLabel" } },
    { 8, { "BODY %", "BODY Hz", "BODY HOLD", "BODY RELEASE" }, { "resetBodyButton", "bodyNoteLabel" } },
};

TEST_F (TuningPanelTest, EachPageButtonShowsExactlyItsPagesControls)
{
    // Every knob of the panel by its caption, with the caption's label.
    std::map<juce::String, std::pair<juce::Component*, juce::Component*>> knobsByCaption;

    // Each tuning spec names its knob and caption label by adding "Knob" or "Label" to its field.
    for (const auto& spec : tuningValueSpecs)
    {
        const auto field = toString (spec.field);
        knobsByCaption[toString (spec.caption)] = { &find (field + "Knob"), &find (field + "Label") };
    }

    // The mixing values have numbered knobs and labels rather than spec fields.
    for (int i = 0; i < numMixingValues; ++i)
        knobsByCaption[toString (mixingValueCaptions[(size_t) i])] = { &find ("mixingKnob" + juce::String (i)),
                                                                       &find ("mixingKnobLabel" + juce::String (i)) };

    // The captions of all nine pages add up to 58 (1, 11, 8, 1, 8, 10, 8, 7 and 4); a repeated
    // caption would merge two map entries and fail this count.
    ASSERT_EQ (knobsByCaption.size(), 58u);

    // Pages are visited out of order, so every switch leaves a different page; the last one, 5, is
    // what the reopened panel must keep.
    for (const int page : { 3, 0, 8, 1, 7, 2, 6, 4, 5 })
    {
        const auto& contents = pageContents[(size_t) page];
        showPage (page);
        EXPECT_EQ (Access::currentPage (shown.editor), page);

        std::set<juce::Component*> expected;

        // All nine page buttons stay visible on every page; only the current page's button carries
        // the on colour.
        for (int k = 0; k < 9; ++k)
        {
            auto& pageButton = button ("pageButton" + juce::String (k));
            expected.insert (&pageButton);
            EXPECT_EQ (hoverColour (pageButton), k == page ? onColour() : offColour()) << "P" << k << " on page " << page;
        }

        for (const auto* caption : contents.captions)
        {
            const auto found = knobsByCaption.find (caption);
            ASSERT_NE (found, knobsByCaption.end()) << caption;
            expected.insert (found->second.first);
            expected.insert (found->second.second);
            // Each knob's label shows exactly the caption it is listed under.
            EXPECT_EQ (static_cast<juce::Label*> (found->second.second)->getText(), caption);
        }

        for (const auto* name : contents.others)
            expected.insert (&find (name));

        // The click's flash over the page button lies in the panel while it runs: not a control.
        std::set<juce::Component*> visible;
        for (auto* child : find ("tuningPanel").getChildren())
            if (child->isVisible() && child != &find ("buttonFlashOverlay"))
                visible.insert (child);

        // Comparing whole sets catches both a missing control and an extra one left visible from
        // another page.
        EXPECT_EQ (visible, expected) << "page " << page << ": " << visible.size() << " visible, "
                                      << expected.size() << " expected";
    }

    // Hidden and shown again, the panel keeps its page.
    shown.editor.toggleTuningPanel();
    shown.editor.toggleTuningPanel();
    EXPECT_EQ (Access::currentPage (shown.editor), 5);
    EXPECT_TRUE (find ("snareTomLiveDbKnob").isVisible());
}

//==============================================================================
// A typed value reaches the engine through its clamped setter, and the knob shows what the
// engine holds.
struct TypedValue
{
    const char* knob;
    const char* typed;
    float stored;
};

TEST_F (TuningPanelTest, TypedValuesReachTheEngineClampedToTheirRanges)
{
    // Mixing is switched on, since the NEW engine knobs are disabled without it.
    setMixing (true);

    // Each case gives what is typed and what must be stored: typed values below or above a range
    // store its minimum or maximum, and "2.5s" is read as 2500 ms.
    const TypedValue cases[] {
        { "releaseMsKnob", "0.5", 1.0f },        // below the range: its minimum
        { "releaseMsKnob", "120", 120.0f },
        { "graphSpeedMsKnob", "2.5s", 2500.0f }, // seconds allowed
        { "debleedReleaseMsKnob", "900", 300.0f },
        { "shellDbKnob", "20", 12.0f },
        { "retriggerMsKnob", "7.5", 7.5f },
        { "kickSnareMixDbKnob", "-40", -30.0f },
        { "tomKickHzKnob", "77", 77.0f },
        { "influencePctKnob", "150", 150.0f },
        { "mixingKnob0", "0.25", 1.0f },
        { "mixingKnob8", "9000", 6000.0f },
        { "mixingKnob3", "250", 250.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.knob) + " typed " + c.typed);
        auto& target = knob (c.knob);
        // A knob that no tuning spec names is a mixing knob; indices below 7 live on page 7 and
        // the rest on page 8, so mixingKnob8 is found on page 8.
        const auto page = [&]
        {
            for (const auto& spec : tuningValueSpecs)
                if (toString (spec.field) + "Knob" == c.knob)
                    return spec.page;
            return juce::String (c.knob).getTrailingIntValue() < 7 ? 7 : 8;
        }();
        showPage (page);
        ASSERT_TRUE (target.isShowing());

        typeValue (target, c.typed);
        // A failed assertion inside typeValue only returns from that helper, so the test stops
        // here itself.
        if (HasFatalFailure())
            return;

        // Tuning knobs read back through the tuning store by spec id, and mixing knobs through the
        // mixing value at their trailing index.
        const auto stored = [&]
        {
            for (const auto& spec : tuningValueSpecs)
                if (toString (spec.field) + "Knob" == c.knob)
                    return processor.getTuning().get (spec.id);
            return processor.getMixingValue (static_cast<unsigned> (juce::String (c.knob).getTrailingIntValue()));
        }();

        EXPECT_FLOAT_EQ (stored, c.stored);
        // The knob may only follow after a refresh, so its value is waited for, within 1e-4.
        EXPECT_TRUE (TestUtils::pumpUntil ([&] { return std::abs (target.getValue() - static_cast<double> (c.stored)) < 1.0e-4; }))
            << "the knob shows " << target.getValue();
    }
}

// "CUT Hz" edits the current Mode's NEW cutoff with Mixing and the NEW engine on, else the
// global cutoff.
TEST_F (TuningPanelTest, CutHzFollowsModeAndMixing)
{
    showPage (1);
    auto& cut = knob ("cutHzKnob");
    auto& experiment = processor.getMixingExperiment();
    // A mode change alone does not refresh the panel here, so the synchronous change message is
    // sent by hand.
    const auto refresh = [this] { processor.sendSynchronousChangeMessage(); };

    setMixing (false);
    // With Mixing off the knob shows the global cutoff, 330 here, and typing into it leaves Kick's
    // NEW cutoff at 300.
    EXPECT_EQ (cut.getValue(), 330.0);
    typeValue (cut, "500");
    EXPECT_EQ (processor.getCutHz(), 500.0f);
    EXPECT_EQ (experiment.getMixingCutoffForMode (1.0f), 300.0f);

    StateTestSupport::setRealValue (processor, ParameterIds::mode, 1.0f); // Kick
    setMixing (true);
    // With Kick selected and Mixing on, the knob now edits Kick's NEW cutoff and leaves the global
    // 500 alone.
    EXPECT_EQ (cut.getValue(), 300.0);
    typeValue (cut, "450");
    EXPECT_EQ (experiment.getMixingCutoffForMode (1.0f), 450.0f);
    EXPECT_EQ (processor.getCutHz(), 500.0f);
    EXPECT_EQ (cut.getValue(), 450.0);

    StateTestSupport::setRealValue (processor, ParameterIds::mode, 2.0f); // Snare
    refresh();
    EXPECT_EQ (cut.getValue(), 1500.0);
    // 9000 is stored as 6000, the top of the range, and Kick's cutoff keeps its 450.
    typeValue (cut, "9000");
    EXPECT_EQ (experiment.getMixingCutoffForMode (2.0f), 6000.0f);
    EXPECT_EQ (experiment.getMixingCutoffForMode (1.0f), 450.0f);

    // The NEW engine off: the global cutoff again.
    showPage (7);
    // Once the NEW engine is turned off, the knob goes back to showing the global cutoff, 500.
    shown.click (button ("newToggle"));
    ASSERT_FALSE (processor.isMixingExperimentEnabled());
    EXPECT_EQ (cut.getValue(), 500.0);
}

// While the panel is open, a change of Mixing or Mode shows on the next tick: the knob then
// shows the cutoff it edits, and "NEW" is enabled only with Mixing on.
TEST_F (TuningPanelTest, TheOpenPanelFollowsMixingAndModeOnTheNextTick)
{
    showPage (1);
    auto& cut = knob ("cutHzKnob");
    StateTestSupport::setRealValue (processor, ParameterIds::mode, 1.0f); // Kick
    StateTestSupport::setRealValue (processor, ParameterIds::mixing, 1.0f);
    // Only parameters are written, with no manual refresh, so each new value must come from the
    // panel's own tick; Kick reads 300.
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return cut.getValue() == 300.0; }));

    StateTestSupport::setRealValue (processor, ParameterIds::mode, 3.0f); // Toms
    // Toms reads 800, its NEW cutoff.
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return cut.getValue() == 800.0; }));

    StateTestSupport::setRealValue (processor, ParameterIds::mixing, 0.0f);
    // With Mixing off, the knob falls back to the global 330.
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return cut.getValue() == 330.0; }));
    EXPECT_FALSE (button ("newToggle").isEnabled());
    EXPECT_EQ (text ("engineReadoutLabel"), "LIVE - original algorithm");
}

//==============================================================================
TEST_F (TuningPanelTest, GraphCyclesTwoOneTwoOne)
{
    showPage (1);
    auto& graph = button ("graphButton");
    // The graph starts in mode 2, shown as "C"; every click toggles between 2 and 1, and the
    // button always keeps its off colour.
    ASSERT_EQ (processor.getGraphMode(), 2);
    EXPECT_EQ (graph.getButtonText(), "GRAPH: C");

    for (const int expected : { 1, 2, 1, 2, 1 })
    {
        shown.click (graph);
        EXPECT_EQ (processor.getGraphMode(), expected);
        EXPECT_EQ (graph.getButtonText(), expected == 1 ? "GRAPH: B" : "GRAPH: C");
        EXPECT_EQ (hoverColour (graph), offColour());
    }
}

TEST_F (TuningPanelTest, NewIsDisabledAndInertWhileMixingIsOff)
{
    showPage (7);
    auto& newToggle = button ("newToggle");
    // Counting starts here, so the clicks below are what must add nothing while Mixing is off.
    const HostNotifications host (processor);

    setMixing (false);
    EXPECT_FALSE (newToggle.isEnabled());
    EXPECT_FALSE (button ("snarePlusToggle").isEnabled());
    for (int i = 0; i < numMixingValues; ++i)
        EXPECT_FALSE (knob ("mixingKnob" + juce::String (i)).isEnabled()) << i;
    EXPECT_EQ (text ("engineReadoutLabel"), "LIVE - original algorithm");

    // Neither a click nor a click that reached the dispatcher anyway changes anything.
    shown.click (newToggle);
    // Calling the click handler directly checks that it refuses the change on its own, not just
    // because the button is disabled.
    shown.editor.buttonClicked (&newToggle);
    // The NEW engine is on by default, so it staying on proves that nothing was switched.
    EXPECT_TRUE (processor.isMixingExperimentEnabled());
    EXPECT_EQ (newToggle.getButtonText(), "NEW");
    EXPECT_EQ (host.count, 0);

    setMixing (true);
    EXPECT_TRUE (newToggle.isEnabled());
    EXPECT_TRUE (button ("snarePlusToggle").isEnabled());
    EXPECT_TRUE (text ("engineReadoutLabel").startsWith ("NEW - HF: "));
    EXPECT_EQ (hoverColour (newToggle), onColour());

    // With Mixing on, one click turns the engine off and sends exactly one non-parameter notice to
    // the host.
    shown.click (newToggle);
    EXPECT_FALSE (processor.isMixingExperimentEnabled());
    EXPECT_EQ (host.count, 1);
    EXPECT_EQ (newToggle.getButtonText(), "OLD");
    EXPECT_EQ (hoverColour (newToggle), offColour());
    EXPECT_FALSE (button ("snarePlusToggle").isEnabled());
    EXPECT_FALSE (knob ("mixingKnob3").isEnabled());
    // With the engine off, its related controls are disabled and the readout reads OLD rather than
    // LIVE.
    EXPECT_EQ (text ("engineReadoutLabel"), "OLD - original algorithm");

    shown.click (newToggle);
    EXPECT_TRUE (processor.isMixingExperimentEnabled());
    EXPECT_EQ (newToggle.getButtonText(), "NEW");
}

// The other switches of the panel, each clicked twice.
TEST_F (TuningPanelTest, TheSwitchesChangeTheProcessorAndShowItsState)
{
    struct Switch
    {
        int page;
        const char* name;
        std::function<bool()> state;
        const char* onText;
        const char* offText;
        bool colouredOn;
    };

    // colouredOn is false for the deb mix button, so it keeps the off colour in both states; SNARE
    // + keeps the same text in both.
    const Switch switches[] {
        { 0, "shellToggle", [this] { return processor.isShellEnabled(); }, "SHELL: ON", "SHELL: OFF", true },
        { 3, "learnToggle", [this] { return processor.isLearnEnabled(); }, "LEARN: ON", "LEARN: OFF", true },
        { 1, "debMixButton", [this] { return processor.isDebMixEnabled(); }, "Deb LIV", "Deb MIX", false },
        { 7, "snarePlusToggle", [this] { return processor.isSnarePlusEnabled(); }, "SNARE +", "SNARE +", true },
    };

    // Mixing on keeps SNARE + enabled so it can be clicked.
    setMixing (true);

    for (const auto& s : switches)
    {
        showPage (s.page);
        auto& target = button (s.name);
        const bool before = s.state();

        // Two clicks per switch return each one to where it started, so the switches do not affect
        // one another.
        for (const bool expected : { ! before, before })
        {
            shown.click (target);
            EXPECT_EQ (s.state(), expected) << s.name;
            EXPECT_EQ (target.getButtonText(), expected ? s.onText : s.offText) << s.name;
            EXPECT_EQ (hoverColour (target), expected && s.colouredOn ? onColour() : offColour()) << s.name;
        }
    }
}

TEST_F (TuningPanelTest, TheResetButtonsRestoreTheirOwnNewEngineValues)
{
    setMixing (true);

    // Every mixing value is set one above its minimum, so a reset to defaults can be told apart.
    for (unsigned i = 0; i < numMixingValues; ++i)
        processor.setMixingValue (i, mixingValueMin[i] + 1.0f);
    // SNARE + off and a Toms cutoff of 4000 show which of the two resets restores them.
    processor.setSnarePlus (false);
    processor.getMixingExperiment().setMixingCutoffForMode (3.0f, 4000.0f);

    showPage (8);
    shown.click (button ("resetBodyButton"));
    // The body reset restores only indices 7 and up, leaving the rest and SNARE + alone; knob 8
    // then shows 800.
    for (unsigned i = 0; i < numMixingValues; ++i)
        EXPECT_EQ (processor.getMixingValue (i), i >= 7 ? mixingValueDefault[i] : mixingValueMin[i] + 1.0f) << i;
    EXPECT_EQ (knob ("mixingKnob8").getValue(), 800.0);
    EXPECT_FALSE (processor.isSnarePlusEnabled());

    // Indices 7 and up are moved off their defaults again, so the next check can show that the NEW
    // reset leaves them alone.
    for (unsigned i = 7; i < numMixingValues; ++i)
        processor.setMixingValue (i, mixingValueMin[i] + 1.0f);

    showPage (7);
    shown.click (button ("resetNewButton"));
    // The NEW reset restores indices below 7, turns SNARE + on and puts the Toms cutoff back to
    // 800.
    for (unsigned i = 0; i < numMixingValues; ++i)
        EXPECT_EQ (processor.getMixingValue (i), i < 7 ? mixingValueDefault[i] : mixingValueMin[i] + 1.0f) << i;
    EXPECT_TRUE (processor.isSnarePlusEnabled());
    EXPECT_EQ (processor.getMixingExperiment().getMixingCutoffForMode (3.0f), 800.0f);
    EXPECT_NEAR (knob ("mixingKnob0").getValue(), 8.0, 1.0e-6);
}

// A NEW-engine knob under the mouse keeps the value the user holds while the panel refreshes.
TEST_F (TuningPanelTest, ANewEngineKnobHeldUnderTheMouseKeepsItsValue)
{
    setMixing (true);
    showPage (7);
    auto& wire = knob ("mixingKnob1");
    const auto centre = shown.centreOf (wire).toFloat();

    // A move and then a press at the knob's centre, through the window, so the knob really holds
    // the mouse button.
    TestUtils::sendMouse (shown.window, centre, {});
    TestUtils::sendMouse (shown.window, centre, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    ASSERT_TRUE (wire.isMouseButtonDown());

    // While the knob is held, a refresh must not overwrite it; it keeps showing 75.
    processor.setMixingValue (1, 20.0f);
    shown.editor.refreshTuningReadouts();
    EXPECT_EQ (wire.getValue(), 75.0);

    // After the release, the next refresh shows the engine's value, 20.
    TestUtils::sendMouse (shown.window, centre, {});
    shown.editor.refreshTuningReadouts();
    EXPECT_EQ (wire.getValue(), 20.0);
}

//==============================================================================
// The learn read-outs for each state the engine publishes.
struct LearnState
{
    bool learning;
    bool hasProfile;
    int hits;
    float seconds;
    int mode;
    float confidence;
    const char* state;
    const char* modeText;
    const char* hitsText;
    const char* confidenceText;
    float progress;
    const char* startText;
};

TEST_F (TuningPanelTest, TheLearnReadoutsShowEachState)
{
    // The rows cover each label: confidence is rounded to whole percent (12.4 shows 12, 82.5 shows
    // 83, 99.5 shows 100), progress is hits over ten capped at 1 (12 hits shows 1.0 and "12/10"),
    // and modes 0 and 4 show NONE.
    const LearnState states[] {
        { false, false, 0, 0.0f, 0, 0.0f, "LEARN IDLE", "MODE: NONE", "HITS: 0/10", "CONF: 0%", 0.0f, "START" },
        { true, false, 0, 0.0f, 1, 0.0f, "LEARNING 0.0s", "MODE: KICK", "HITS: 0/10", "CONF: 0%", 0.0f, "STOP" },
        { true, true, 4, 4.2f, 2, 40.0f, "LEARNING 4.2s", "MODE: SNARE", "HITS: 4/10", "CONF: 40%", 0.4f, "STOP" },
        { false, true, 2, 9.0f, 3, 12.4f, "PROFILE WEAK", "MODE: TOMS", "HITS: 2/10", "CONF: 12%", 0.2f, "START" },
        { false, true, 3, 9.0f, 1, 82.5f, "PROFILE READY", "MODE: KICK", "HITS: 3/10", "CONF: 83%", 0.3f, "START" },
        { false, true, 5, 9.0f, 1, 83.2f, "PROFILE READY", "MODE: KICK", "HITS: 5/10", "CONF: 83%", 0.5f, "START" },
        { false, true, 6, 9.0f, 4, 99.5f, "PROFILE STRONG", "MODE: NONE", "HITS: 6/10", "CONF: 100%", 0.6f, "START" },
        { false, true, 9, 9.0f, 0, 50.0f, "PROFILE STRONG", "MODE: NONE", "HITS: 9/10", "CONF: 50%", 0.9f, "START" },
        { false, true, 10, 9.0f, 2, 100.0f, "PROFILE COMPLETE", "MODE: SNARE", "HITS: 10/10", "CONF: 100%", 1.0f, "START" },
        { false, true, 12, 9.0f, 2, 100.0f, "PROFILE COMPLETE", "MODE: SNARE", "HITS: 12/10", "CONF: 100%", 1.0f, "START" },
        { false, false, 0, 0.0f, 0, 0.0f, "LEARN IDLE", "MODE: NONE", "HITS: 0/10", "CONF: 0%", 0.0f, "START" },
    };

    showPage (3);

    // The engine is not running: the test publishes as the engine would.
    auto& status = const_cast<LearnStatus&> (processor.getLearnStatus());
    auto& progress = Access::get<LearnProgressBar> (shown.editor, "learnProgress");

    for (const auto& s : states)
    {
        SCOPED_TRACE (s.state);
        status.learning = s.learning;
        status.hasProfile = s.hasProfile;
        status.hitCount = s.hits;
        status.learnSeconds = s.seconds;
        status.profileMode = s.mode;
        status.confidencePct = s.confidence;
        // Each new state is announced with a refresh request, and the labels are waited for before
        // they are compared.
        processor.requestUiRefresh();
        EXPECT_TRUE (TestUtils::pumpUntil ([&]
        {
            return text ("learnStateLabel") == s.state && text ("learnModeLabel") == s.modeText
                && text ("learnHitsLabel") == s.hitsText && text ("learnConfidenceLabel") == s.confidenceText;
        }));

        EXPECT_EQ (text ("learnStateLabel"), s.state);
        EXPECT_EQ (text ("learnModeLabel"), s.modeText);
        EXPECT_EQ (text ("learnHitsLabel"), s.hitsText);
        EXPECT_EQ (text ("learnConfidenceLabel"), s.confidenceText);
        EXPECT_NEAR (progress.progress, s.progress, 1.0e-3);
        EXPECT_EQ (button ("learnStartButton").getButtonText(), s.startText);
        // The start button shows STOP and the on colour only while learning.
        EXPECT_EQ (hoverColour (button ("learnStartButton")), s.learning ? onColour() : offColour());
    }
}

// The engine read-out in each engine state: the NEW engine's figures come from the engine.
TEST_F (TuningPanelTest, TheEngineReadoutShowsEachEngineState)
{
    // The track comes from an installed drum kit; the test cannot run without it.
    ASSERT_TRUE (DrumTracks::isKitInstalled()) << "install the package " << DrumTracks::kitPackage;
    const auto track = DrumTracks::makeTrack ({ DrumTracks::Target::Snare, 48000.0, 2, 5, -70.0f });
    showPage (7);

    StateTestSupport::setRealValue (processor, ParameterIds::mode, 2.0f);
    setMixing (true);
    // Prepared at 48 kHz with 512-sample blocks, the block size the feed uses.
    processor.prepareToPlay (48000.0, 512);
    {
        // Eight times real time for 1.5 s of pumping; the feed's scope ends before the readout is
        // read, so the audio thread has stopped.
        const AudioFeed feed (processor, track.audio, 8);
        TestUtils::pumpMessages (1500);
    }

    shown.editor.refreshTuningReadouts();
    const auto readout = text ("engineReadoutLabel").toStdString();
    std::smatch match;
    // The HF figure has one decimal and may be negative, and Late is a whole count; both must
    // match the processor's getters.
    ASSERT_TRUE (std::regex_match (readout, match, std::regex (R"(NEW - HF: (-?\d+\.\d) dB / Late: (\d+))"))) << readout;
    EXPECT_NEAR (std::stof (match[1].str()), processor.getNewEngineHfDb(), 0.05f);
    EXPECT_EQ (std::stoull (match[2].str()), processor.getNewEngineLateCount());

    // The NEW toggle and Mixing each change the readout at once, checked without pumping.
    shown.click (button ("newToggle"));
    EXPECT_EQ (text ("engineReadoutLabel"), "OLD - original algorithm");

    setMixing (false);
    EXPECT_EQ (text ("engineReadoutLabel"), "LIVE - original algorithm");
    // Releases what prepareToPlay set up, once the feed has already stopped.
    processor.releaseResources();
}

// START, STOP and CLEAR against an engine that hears a kick track.
TEST_F (TuningPanelTest, LearnStartStopAndClearWhileTheEngineHearsAKickTrack)
{
    ASSERT_TRUE (DrumTracks::isKitInstalled()) << "install the package " << DrumTracks::kitPackage;
    const auto track = DrumTracks::makeTrack ({ DrumTracks::Target::Kick, 48000.0, 2, 11, -70.0f });

    // The first two bars, looped: the kick plays in every bar, so any ten seconds hold ten hits.
    const int loopStart = 21600, loopEnd = 254400; // 0.45 s to 5.3 s
    // 254400 minus 21600 gives a loop of 232800 samples, 4.85 s at 48 kHz.
    juce::AudioBuffer<float> loop (2, loopEnd - loopStart);
    for (int ch = 0; ch < 2; ++ch)
        loop.copyFrom (ch, 0, track.audio, ch, loopStart, loop.getNumSamples());

    StateTestSupport::setRealValue (processor, ParameterIds::mode, 1.0f);
    processor.prepareToPlay (48000.0, 512);
    // Twice real time; the feed runs until the end of the test, after the fixture's processor was
    // prepared.
    const AudioFeed feed (processor, loop, 2);

    showPage (3);
    auto& start = button ("learnStartButton");
    const auto& status = processor.getLearnStatus();
    // hitCount is atomic and written on the audio thread, so it is loaded on each read.
    const auto hits = [&] { return status.hitCount.load(); };

    // The button acts on the press and shows the new state at once, before the engine has taken
    // the command; the read-outs follow once it has.
    const auto press = [&]
    {
        const auto centre = shown.centreOf (start).toFloat();
        TestUtils::sendMouse (shown.window, centre, {});
        TestUtils::sendMouse (shown.window, centre, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        // The text is read while the button is still down, before the release and any pumping.
        const auto textOnPress = start.getButtonText();
        TestUtils::sendMouse (shown.window, centre, {});
        return textOnPress;
    };

    EXPECT_EQ (press(), "STOP");
    // The state label starts with "LEARNING " followed by the elapsed seconds, so only its start
    // is compared.
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return hits() >= 3 && text ("learnStateLabel").startsWith ("LEARNING "); }))
        << text ("learnStateLabel");
    EXPECT_EQ (start.getButtonText(), "STOP");
    EXPECT_EQ (hoverColour (start), onColour());
    EXPECT_EQ (text ("learnModeLabel"), "MODE: KICK");
    ComponentImages::saveForViewing (ComponentImages::paint (shown.editor), "torb-tuning-learning");

    EXPECT_EQ (press(), "START");
    // After STOP the label shows a PROFILE state once the engine has taken the command.
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return ! status.learning.load() && text ("learnStateLabel").startsWith ("PROFILE"); }));
    EXPECT_EQ (start.getButtonText(), "START");
    const auto stoppedAt = hits();
    EXPECT_GE (stoppedAt, 3);
    // The state follows the hit count: 10 or more is COMPLETE, 6 to 9 STRONG, and 3 to 5 READY.
    EXPECT_EQ (text ("learnStateLabel"), stoppedAt >= 10 ? "PROFILE COMPLETE"
                                         : stoppedAt >= 6 ? "PROFILE STRONG" : "PROFILE READY");
    EXPECT_EQ (text ("learnHitsLabel"), "HITS: " + juce::String (stoppedAt) + "/10");
    EXPECT_EQ (text ("learnConfidenceLabel"), "CONF: " + juce::String (std::lround (status.confidencePct.load())) + "%");
    EXPECT_EQ (hoverColour (start), offColour());
    // 300 ms more of audio must add no hits once learning has stopped.
    TestUtils::pumpMessages (300);
    EXPECT_EQ (hits(), stoppedAt) << "learning went on after STOP";

    // Started again, it runs until ten hits (or ten seconds) and stops by itself. A slow machine
    // may run all of that between two looks, so what is waited for is its end.
    EXPECT_EQ (press(), "STOP");
    // Both conditions are awaited together, since the run may reach ten hits and stop between two
    // looks.
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return hits() == 10 && ! status.learning.load(); }))
        << hits() << " hits, learning " << (int) status.learning.load();
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return text ("learnStateLabel") == "PROFILE COMPLETE"; }))
        << text ("learnStateLabel");
    EXPECT_EQ (hits(), 10);
    EXPECT_EQ (text ("learnHitsLabel"), "HITS: 10/10");
    EXPECT_EQ (Access::get<LearnProgressBar> (shown.editor, "learnProgress").progress, 1.0f);
    EXPECT_EQ (start.getButtonText(), "START");
    ComponentImages::saveForViewing (ComponentImages::paint (shown.editor), "torb-tuning-learned");

    // CLEAR drops the profile, and every learn read-out goes back to idle.
    shown.click (button ("learnClearButton"));
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return text ("learnStateLabel") == "LEARN IDLE"; }));
    EXPECT_EQ (text ("learnModeLabel"), "MODE: NONE");
    EXPECT_EQ (text ("learnHitsLabel"), "HITS: 0/10");
    EXPECT_EQ (text ("learnConfidenceLabel"), "CONF: 0%");
    EXPECT_EQ (Access::get<LearnProgressBar> (shown.editor, "learnProgress").progress, 0.0f);
}

//==============================================================================
// Every page painted, Mixing on, for looking at.
TEST_F (TuningPanelTest, PicturesOfEveryPage)
{
    setMixing (true);
    // The first page is compared with an empty image, and each later page with the one before it.
    juce::Image previous;

    for (int page = 0; page < 9; ++page)
    {
        showPage (page);
        const auto image = ComponentImages::paint (shown.editor);
        ComponentImages::saveForViewing (image, "torb-tuning-p" + juce::String (page));

        // Each page looks different from the one before it.
        EXPECT_FALSE (ComponentImages::samePixels (image, previous)) << page;
        previous = image;
    }
}
} // namespace
