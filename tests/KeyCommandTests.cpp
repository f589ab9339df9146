// The editor's shortcut keys typed into the host's window, the focus inside the product editor
// within the scaling wrapper: each command with shortcuts on, none with them off, none while a
// text field takes the typing.

#include "support/EditorTestSupport.h"
#include "support/EditorWindowTestSupport.h"
#include "support/ParameterWatcher.h"
#include "support/ScopedConfigFolder.h"
#include "uikit/EmbeddedDialogs.h"

#include <gtest/gtest.h>

namespace
{
using EditorTestSupport::Access;
using StateTestSupport::realValue;
using StateTestSupport::setRealValue;
using StateTestSupport::tailOfSlot;

// Builds a typed letter: the key code is the lower-case character, shift is set for upper-case
// input and the text character keeps the case given. For example, letter ('I') is key 'i' with
// shift and text 'I'; tests press both cases to show a letter command ignores shift.
juce::KeyPress letter (char c)
{
    const auto upper = juce::CharacterFunctions::isUpperCase ((juce::juce_wchar) c);
    return juce::KeyPress (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) c),
                           upper ? juce::ModifierKeys::shiftModifier : 0, (juce::juce_wchar) c);
}

// Shift plus a non-character key such as an arrow, with no text character.
juce::KeyPress shifted (int keyCode)
{
    return juce::KeyPress (keyCode, juce::ModifierKeys::shiftModifier, 0);
}

// Members are built in declaration order: the config folder and display focus before the
// processor, and the windowed editor last because it takes the processor. They are destroyed in
// reverse, so the editor goes before the processor it refers to.
class KeyCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without an editor that holds keyboard focus, every key would pass on regardless of the
        // command logic, so setup stops here.
        ASSERT_NE (shown.editor, nullptr);
        ASSERT_TRUE (shown.focusEditor());

        // Whatever flashed while the editor opened is over before the first key.
        ASSERT_TRUE (TestUtils::pumpUntil ([this] { return ! find ("buttonFlashOverlay").isVisible(); }));
    }

    TORBAPAudioProcessorEditor& editor() { return *shown.editor; }
    juce::Component& find (const char* name) { return *Access::find (editor(), name); }
    BarButton& button (const char* name) { return Access::get<BarButton> (editor(), name); }

    /** Everything a command may change, to compare before and after a key. */
    juce::String seen()
    {
        // Each item is written in a fixed order with "-" for off, so one string comparison catches
        // any change and the failure message shows which item moved.
        return juce::StringArray { find ("advancedPanel").isVisible() ? "advanced panel" : "-",
                 button ("advancedToggle").getButtonText(),
                 find ("tuningPanel").isVisible() ? "tuning panel" : "-",
                 processor.isStateAActive() ? "A" : "B",
                 button ("slotAButton").isSelected() ? "A selected" : "-",
                 button ("slotBButton").isSelected() ? "B selected" : "-",
                 realValue (processor, "Bypass") > 0.5f ? "bypassed" : "-",
                 juce::String (tailOfSlot (processor, 0)) + " / " + juce::String (tailOfSlot (processor, 1)),
                 Access::presetCallout (editor()) != nullptr ? "browser" : "-",
                 find ("buttonFlashOverlay").isVisible() ? "flash" : "-" }
            .joinIntoString (", ");
    }

    StateTestSupport::ScopedConfigFolder config;
    const TestUtils::ScopedDisplayFocus focus;
    TORBAPAudioProcessor processor;
    EditorTestSupport::EditorInAWindow shown { processor };
};

// The toggle's text flips between "-" while open and "+" while closed, and both the lower- and
// upper-case letter act as the same command.
TEST_F (KeyCommandTest, IOpensAndClosesTheAdvancedPanel)
{
    EXPECT_TRUE (shown.press (letter ('i')));
    EXPECT_TRUE (find ("advancedPanel").isVisible());
    EXPECT_TRUE (button ("advancedToggle").getToggleState());
    EXPECT_EQ (button ("advancedToggle").getButtonText(), "-");

    TestUtils::pumpMessages (300);
    EXPECT_TRUE (shown.press (letter ('I')));
    EXPECT_FALSE (find ("advancedPanel").isVisible());
    EXPECT_FALSE (button ("advancedToggle").getToggleState());
    EXPECT_EQ (button ("advancedToggle").getButtonText(), "+");
}

// Switching stores the outgoing slot first: Tail set to 321 while A is active is found in slot 0
// after the switch, and is the live value again after switching back. Unlike C, a slot switch
// shows no flash.
TEST_F (KeyCommandTest, ASwitchesBetweenTheSlotsWithoutAFlash)
{
    setRealValue (processor, "Tail", 321.0f);
    EXPECT_TRUE (shown.press (letter ('a')));
    EXPECT_FALSE (processor.isStateAActive());
    EXPECT_FALSE (button ("slotAButton").isSelected());
    EXPECT_TRUE (button ("slotBButton").isSelected());
    EXPECT_NEAR (tailOfSlot (processor, 0), 321.0f, 1.0e-3f) << "A was stored on the way out";
    EXPECT_FALSE (find ("buttonFlashOverlay").isVisible());

    EXPECT_TRUE (shown.press (letter ('A')));
    EXPECT_TRUE (processor.isStateAActive());
    EXPECT_TRUE (button ("slotAButton").isSelected());
    EXPECT_FALSE (button ("slotBButton").isSelected());
    EXPECT_NEAR (realValue (processor, "Tail"), 321.0f, 1.0e-3f);
}

// The watcher counts one begin and one end per press, so each toggle is a separate gesture rather
// than one left open across presses.
TEST_F (KeyCommandTest, BTogglesBypassEachTimeInAGestureOfItsOwn)
{
    auto* bypass = processor.getValueTreeState().getParameter ("Bypass");
    TestUtils::ParameterWatcher gestures (*bypass);

    EXPECT_TRUE (shown.press (letter ('b')));
    EXPECT_EQ (realValue (processor, "Bypass"), 1.0f);
    EXPECT_EQ (gestures.gestureBegins, 1);
    EXPECT_EQ (gestures.gestureEnds, 1);

    EXPECT_TRUE (shown.press (letter ('B')));
    EXPECT_EQ (realValue (processor, "Bypass"), 0.0f);
    EXPECT_EQ (gestures.gestureBegins, 2);
    EXPECT_EQ (gestures.gestureEnds, 2);
}

// The first pass copies A into B; the second calls selectStateB and copies B into A. The Tail
// value and preset path must land in the target slot, the flash overlay must take the target
// button's bounds, and it must pulse twice.
TEST_F (KeyCommandTest, CCopiesTheActiveSlotIntoTheOtherAndFlashesTheTargetTwice)
{
    for (const auto activeB : { false, true })
    {
        SCOPED_TRACE (activeB);
        // B stays active from here on; the first pass left the processor on A.
        if (activeB)
            processor.selectStateB();

        const auto tail = activeB ? 777.0f : 222.0f;
        setRealValue (processor, "Tail", tail);
        processor.setSlotPresetPath (activeB ? 1 : 0, activeB ? "User/From B" : "User/From A");

        EXPECT_TRUE (shown.press (letter ('c')));

        const auto target = activeB ? 0 : 1;
        EXPECT_NEAR (tailOfSlot (processor, target), tail, 1.0e-3f);
        EXPECT_EQ (processor.getSlotPresetPath (target), activeB ? "User/From B" : "User/From A");
        EXPECT_EQ (find ("buttonFlashOverlay").getBounds(), button (target == 0 ? "slotAButton" : "slotBButton").getBounds());
        EXPECT_EQ (EditorTestSupport::watchFlash (find ("buttonFlashOverlay")).pulses, 2);
    }
}

TEST_F (KeyCommandTest, GShowsAndHidesTheTuningPanel)
{
    EXPECT_TRUE (shown.press (letter ('g')));
    EXPECT_TRUE (find ("tuningPanel").isVisible());
    // JUCE paints children in order, so being the last child puts the panel above its siblings.
    EXPECT_EQ (editor().getChildren().getLast(), &find ("tuningPanel")) << "shown on top";

    EXPECT_TRUE (shown.press (letter ('G')));
    EXPECT_FALSE (find ("tuningPanel").isVisible());
}

// The P press opens a callout that hover-locks the preset display and its arrows at full hover
// until it closes. A P pressed right after closing is reported as handled but opens nothing; one
// 250 ms later opens it again.
TEST_F (KeyCommandTest, POpensAndClosesThePresetBrowserAndCannotReopenItAtOnce)
{
    auto& display = button ("presetDisplay");

    EXPECT_TRUE (shown.press (letter ('p')));
    ASSERT_NE (Access::presetCallout (editor()), nullptr);
    EXPECT_TRUE (Access::presetCallout (editor())->isShowing());

    // After a key the display stays lit with its arrows while the browser is open.
    TestUtils::pumpMessages (400);
    EXPECT_TRUE (display.hoverLocked);
    EXPECT_FLOAT_EQ (display.getHoverAmount(), 1.0f);
    EXPECT_FLOAT_EQ (button ("nextPresetButton").getHoverAmount(), 1.0f);

    // The browser is modal: its own box hears the keys now, so P closes it as the editor's
    // command, as the host would deliver it.
    editor().handleCommandMessage (TORBAPAudioProcessorEditor::commandTogglePresetMenu);
    EXPECT_EQ (Access::presetCallout (editor()), nullptr);
    EXPECT_FALSE (display.hoverLocked);

    // Within 220 ms a P does not open it again; later it does.
    ASSERT_TRUE (shown.focusEditor());
    EXPECT_TRUE (shown.press (letter ('P')));
    EXPECT_EQ (Access::presetCallout (editor()), nullptr);

    TestUtils::pumpMessages (250);
    EXPECT_TRUE (shown.press (letter ('P')));
    EXPECT_NE (Access::presetCallout (editor()), nullptr);
}

// This relies on a fresh config folder starting slot 0 at Factory/Default; right steps away from
// it, left steps back, and the flash follows the arrow that matches the key.
TEST_F (KeyCommandTest, ShiftWithAnArrowStepsThroughThePresetsAndFlashesTheArrow)
{
    const auto path = [this] { return Access::cachedPresetPath (editor(), 0); };
    ASSERT_EQ (path(), "Factory/Default");

    EXPECT_TRUE (shown.press (shifted (juce::KeyPress::rightKey)));
    const auto next = path();
    EXPECT_NE (next, "Factory/Default");
    EXPECT_EQ (find ("buttonFlashOverlay").getBounds(), button ("nextPresetButton").getBounds());
    EXPECT_EQ (EditorTestSupport::watchFlash (find ("buttonFlashOverlay")).pulses, 1);

    EXPECT_TRUE (shown.press (shifted (juce::KeyPress::leftKey)));
    EXPECT_EQ (path(), "Factory/Default");
    EXPECT_EQ (find ("buttonFlashOverlay").getBounds(), button ("previousPresetButton").getBounds());
}

// Each key must come back unhandled, so it passes on to the host, and afterwards seen() must match
// the snapshot taken before.
TEST_F (KeyCommandTest, PlainArrowsAndKeysWithCtrlOrAltAreNoCommands)
{
    const auto before = seen();

    for (const auto& key : { juce::KeyPress (juce::KeyPress::rightKey), juce::KeyPress (juce::KeyPress::leftKey),
                             juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 'c'),
                             juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 'a'),
                             juce::KeyPress ('b', juce::ModifierKeys::altModifier, 'b') })
    {
        SCOPED_TRACE (key.getTextDescription());
        EXPECT_FALSE (shown.press (key));
    }

    EXPECT_EQ (seen(), before);
}

TEST_F (KeyCommandTest, WithShortcutsOffEveryKeyPassesOn)
{
    // Preference 0 turns shortcuts off; the list below includes an upper-case letter and both
    // shifted arrows, which are commands while shortcuts are on.
    processor.setUiShortcutsPreference (0);
    const auto before = seen();

    for (const auto& key : { letter ('i'), letter ('a'), letter ('b'), letter ('c'), letter ('g'), letter ('p'),
                             letter ('A'), shifted (juce::KeyPress::rightKey), shifted (juce::KeyPress::leftKey) })
    {
        SCOPED_TRACE (key.getTextDescription());
        EXPECT_FALSE (shown.press (key));
    }

    EXPECT_EQ (seen(), before);

    // Read at every key: switched on again, the next key works.
    processor.setUiShortcutsPreference (1);
    EXPECT_TRUE (shown.press (letter ('b')));
    EXPECT_EQ (realValue (processor, "Bypass"), 1.0f);
}

TEST_F (KeyCommandTest, AFocusedTextFieldTakesTheTypingAndNoCommandRuns)
{
    // keepsLetters says whether the field's text can be checked after typing; open puts the field
    // up with focus and close takes it down again.
    struct Field
    {
        const char* name;
        bool keepsLetters;
        std::function<void()> open;
        std::function<void()> close;
    };

    auto& inKnob = Access::get<InteractiveSlider> (editor(), "inKnob");

    // A read-only field lets every key pass on to its parents: only the editor's own check
    // keeps the letters from being commands there.
    juce::TextEditor readOnlyField;
    readOnlyField.setReadOnly (true);
    // Placed inside the editor's area so it can be shown and focused there.
    readOnlyField.setBounds (20, 380, 120, 24);

    const Field fields[] {
        { "a knob's inline editor", false,
          [&]
          {
              // A double click on the In knob, as a user opens its editor.
              const auto at = shown.centreOf (inKnob);
              // Two clicks at the same point stand in for the double click.
              shown.click (at);
              shown.click (at);
          },
          [&] { inKnob.dismissInlineEditor(); } },
        { "the preset name dialog's field", true,
          [&] { VyxDialog::showPresetNameDialog (&editor(), "Save Preset", "Name your preset", "My Preset", {}); },
          [&]
          {
              // Escape goes through the same key path as the letters and dismisses the dialog; the
              // pump then lets the dialog finish going away before focus moves back.
              shown.press (juce::KeyPress (juce::KeyPress::escapeKey));
              TestUtils::pumpMessages (400);
          } },
        { "a read-only field", false,
          [&]
          {
              editor().addAndMakeVisible (readOnlyField);
              readOnlyField.grabKeyboardFocus();
          },
          [&] { editor().removeChildComponent (&readOnlyField); } },
    };

    for (const auto& field : fields)
    {
        SCOPED_TRACE (field.name);
        const auto before = seen();
        field.open();

        // Opening may finish only after messages run, so this waits until the focused component is
        // a TextEditor before reading it.
        ASSERT_TRUE (TestUtils::pumpUntil ([] { return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr; }));
        auto* textField = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent());
        ASSERT_TRUE (editor().isTextEditorFocused());
        // Selecting all makes the typed letters replace the field's starting text, such as "My
        // Preset", which is why the name field must read exactly "abpicg".
        textField->selectAll();

        for (const auto c : { 'a', 'b', 'p', 'i', 'c', 'g' })
            shown.press (letter (c));
        // Shift+Left steps presets outside a text field; here it must stay with the field too.
        shown.press (shifted (juce::KeyPress::leftKey));

        // The name field keeps every letter; the knob's field may refuse what is no number.
        if (field.keepsLetters)
        {
            EXPECT_EQ (textField->getText(), "abpicg");
        }

        EXPECT_EQ (seen(), before);
        // Focus must not have moved to the editor or any other component during the typing.
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), textField);

        field.close();
        // Each field starts from the editor holding focus, as the first one did after SetUp.
        ASSERT_TRUE (shown.focusEditor());
    }
}
} // namespace
