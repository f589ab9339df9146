/*
 * Tests the dialogs shown inside a parent window: the confirm card, the preset name prompt, the
 * parent's modal stack, and what happens to a dialog when its parent closes. Each test opens a
 * real desktop window, calls a show function, and finds the newest host with topDialogHost. It
 * then drives the host by clicks or key presses and pumps the message loop until the answer or the
 * end of the fade arrives. Answers reach a callback as an int, 1 for confirm and 0 for cancel, and
 * the name prompt also passes the field's text. finishFades lets the fade timers run out before
 * the tests check that hosts, modal entries and content objects are gone.
 */
#include "uikit/EmbeddedDialogs.h"

#include "support/AudioTestUtils.h"
#include "support/ComponentImages.h"
#include "support/DesktopTestSupport.h"
#include "support/DialogStackParent.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace VyxDialog;
using namespace DialogTestSupport;
using Rect = juce::Rectangle<int>;

// Checked verbatim against the message label, line break and quotes included, so any reformatting
// by the dialog would show.
const juce::String deleteMessage = "Are you sure you want to permanently delete\n\"My Preset\"?";

const juce::KeyPress returnKey { juce::KeyPress::returnKey };
// Return with Ctrl held and no text character; both answer tables expect it to confirm just like
// plain Return.
const juce::KeyPress ctrlReturn { juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0 };
const juce::KeyPress escapeKey { juce::KeyPress::escapeKey };

// dynamic_cast to a reference throws std::bad_cast if the host holds another content type, which
// fails the test instead of reading the wrong object.
ConfirmContent& confirmContentOf (EmbeddedDialogHost* host)
{
    return dynamic_cast<ConfirmContent&> (*host->getDialogContent());
}

// Same as confirmContentOf, for the name prompt's content.
PresetNameContent& nameContentOf (EmbeddedDialogHost* host)
{
    return dynamic_cast<PresetNameContent&> (*host->getDialogContent());
}

// The colour a parent pixel should have under the full backdrop: the parent background with black
// at 0.55 opacity over it, since 0.55 × 255 = 140.25 rounds to alpha 140.
juce::Colour darkenedBackground()
{
    return juce::Colour (DarkParent::background)
        .overlaidWith (juce::Colour::fromRGBA (0, 0, 0, (juce::uint8) juce::roundToInt (0.55f * 255.0f)));
}

// Compares the three colour channels with a tolerance of one step, so rounding in blending does
// not fail the test; alpha is not compared. On failure it prints the actual colour.
void expectNear (juce::Colour actual, juce::Colour expected)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), 1) << actual.toString();
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 1) << actual.toString();
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 1) << actual.toString();
}

// Same check as expectNear, but it returns the result, so a loop can count mismatches instead of
// failing once per turn.
bool isNear (juce::Colour actual, juce::Colour expected)
{
    return std::abs (actual.getRed() - expected.getRed()) <= 1
        && std::abs (actual.getGreen() - expected.getGreen()) <= 1
        && std::abs (actual.getBlue() - expected.getBlue()) <= 1;
}

/** Waits until the component holds the keyboard focus. A window takes the display's focus when
    the display server says so, which may come a few turns of the message loop after it asked;
    the component that asked for the focus gets it then. */
bool takesFocus (juce::Component& component)
{
    // Passing false to hasKeyboardFocus asks whether this component itself has the focus, not one
    // of its children.
    return TestUtils::pumpUntil ([&component] { return component.hasKeyboardFocus (false); });
}

/** Lets the message loop handle everything posted so far, as it has before a window's first key
    arrives. The name field's initial text sends a change message that puts that text back: a
    key handled before it would be undone. */
bool handlePostedMessages()
{
    // The flag is shared because the posted lambda may still run after this function has returned.
    auto handled = std::make_shared<bool> (false);
    // callAsync queues behind every message already posted, so by the time this one runs, all of
    // those have been handled.
    juce::MessageManager::callAsync ([handled] { *handled = true; });
    return TestUtils::pumpUntil ([handled] { return *handled; });
}

TEST (ConfirmDialogTest, CoversTheParentWithTheCardCentredAndTakesTheFocus)
{
    TestUtils::DesktopWindow<StackParent> parent;
    parent.show();
    int calls = 0;
    showConfirmDialog (&parent, "Delete Preset", deleteMessage, "Delete", "Cancel", [&] (int) { ++calls; });

    auto* host = topDialogHost (parent);
    ASSERT_NE (host, nullptr);
    auto& content = confirmContentOf (host);

    // The host covers the whole parent, which these checks take to be 880 by 416.
    EXPECT_EQ (host->getBounds(), Rect (0, 0, 880, 416));
    // The 480 by 180 card is centred: x = (880 − 480) / 2 = 200 and y = (416 − 180) / 2 = 118.
    EXPECT_EQ (content.getBounds(), Rect (200, (416 - 180) / 2, 480, 180));
    EXPECT_EQ (content.titleLabel.getText(), "Delete Preset");
    EXPECT_EQ (content.messageLabel.getText(), deleteMessage);
    // The button texts are passed as "Delete" and "Cancel" but are expected in capitals.
    EXPECT_EQ (content.confirmButton.getButtonText(), "DELETE");
    EXPECT_EQ (content.cancelButton.getButtonText(), "CANCEL");
    // The host and the buttons use the content's own look-and-feel object.
    EXPECT_EQ (&host->getLookAndFeel(), &content.dialogLookAndFeel);
    EXPECT_EQ (&content.confirmButton.getLookAndFeel(), &content.dialogLookAndFeel);

    EXPECT_EQ (parent.modals.getModalCount(), 1);
    EXPECT_EQ (parent.modals.getTopModal(), host);
    // The host is the parent's last child, which in JUCE puts it in front of the other children
    // for painting and mouse hits.
    EXPECT_EQ (parent.getChildComponent (parent.getNumChildComponents() - 1), host);
    // The timer runs from the moment the dialog is shown while isFadingOut is false: the dialog is
    // fading in.
    EXPECT_TRUE (host->isTimerRunning());
    EXPECT_FALSE (host->isFadingOut());
    EXPECT_TRUE (takesFocus (*host));

    // Fading in is not answering.
    ASSERT_TRUE (finishFades (parent));
    // Once the fades finish, the backdrop and the card are both fully opaque.
    EXPECT_EQ (host->getBackdropLevel(), 1.0f);
    EXPECT_EQ (content.getAlpha(), 1.0f);
    EXPECT_EQ (calls, 0);
}

// The ways to answer a confirm card; perform turns each one into a click or a key sent to the
// window.
enum class Action
{
    clickConfirm,
    clickCancel,
    pressReturn,
    pressCtrlReturn,
    pressEscape,
};

// Clicks go straight to a button through triggerClick. Keys go through the parent window, which
// sends them to the focused component, and press must report each key as used.
void perform (TestUtils::DesktopWindow<StackParent>& parent, BarButton& confirm, BarButton& cancel, Action action)
{
    switch (action)
    {
        case Action::clickConfirm:    confirm.triggerClick(); break;
        case Action::clickCancel:     cancel.triggerClick(); break;
        case Action::pressReturn:     EXPECT_TRUE (parent.press (returnKey)); break;
        case Action::pressCtrlReturn: EXPECT_TRUE (parent.press (ctrlReturn)); break;
        case Action::pressEscape:     EXPECT_TRUE (parent.press (escapeKey)); break;
    }
}

// One row of the answer table: the suffix for the test name, the action, and the int the callback
// should receive.
struct ConfirmAnswerCase
{
    const char* name;
    Action action;
    int expected;
};

class ConfirmAnswerTest : public testing::TestWithParam<ConfirmAnswerCase> {};

TEST_P (ConfirmAnswerTest, ReportsTheAnswerAtOnceAndRemovesTheDialogAfterItsFade)
{
    const auto& c = GetParam();
    TestUtils::DesktopWindow<StackParent> parent;
    parent.show();
    std::vector<int> results;
    // Becomes null once the host is deleted, so the callback can tell whether the host still
    // exists when it is called.
    juce::Component::SafePointer<EmbeddedDialogHost> hostAlive;

    // What the dialog is when the answer comes: still there, fading out, its content disabled.
    bool hostThere = false, fadingOut = false, contentEnabled = true;
    // Starts at -1 so that a callback that never runs cannot pass the check for 1.
    int modals = -1;
    showConfirmDialog (&parent, "Delete Preset", deleteMessage, "Delete", "Cancel", [&] (int r)
    {
        results.push_back (r);
        hostThere = hostAlive != nullptr;
        fadingOut = hostThere && hostAlive->isFadingOut();
        // Records whether the content still accepts input at the moment of answering.
        contentEnabled = hostThere && hostAlive->getDialogContent()->isEnabled();
        modals = parent.modals.getModalCount();
    });
    auto* host = topDialogHost (parent);
    // Assigned after showing, because the host only exists from then on; the callback runs later,
    // when an action answers.
    hostAlive = host;
    auto& content = confirmContentOf (host);
    // Keys only reach the host once the window system has given it the focus.
    ASSERT_TRUE (takesFocus (*host));

    perform (parent, content.confirmButton, content.cancelButton, c.action);
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return ! results.empty(); })); // a click arrives as a message

    // At the moment of answering, the dialog is still a child and still the only entry on the
    // modal stack, it is already fading out, and its content is disabled.
    EXPECT_EQ (results, std::vector<int> { c.expected });
    EXPECT_TRUE (hostThere);
    EXPECT_TRUE (fadingOut);
    EXPECT_FALSE (contentEnabled);
    EXPECT_EQ (modals, 1);

    ASSERT_TRUE (finishFades (parent));
    // After the fade the host is deleted, the stack is empty, the parent has restacked exactly
    // once, and no answer is repeated.
    EXPECT_EQ (hostAlive, nullptr);
    EXPECT_EQ (countDialogHosts (parent), 0);
    EXPECT_EQ (parent.modals.getModalCount(), 0);
    EXPECT_EQ (parent.modals.getTopModal(), nullptr);
    EXPECT_EQ (parent.restacks, 1);
    EXPECT_EQ (results, std::vector<int> { c.expected });
}

// Return and Ctrl+Return confirm like the confirm button, and Escape cancels like the cancel
// button; the last argument names each instance after its row.
INSTANTIATE_TEST_SUITE_P (Table, ConfirmAnswerTest,
    testing::Values (ConfirmAnswerCase { "confirmButton", Action::clickConfirm, 1 },
                     ConfirmAnswerCase { "cancelButton", Action::clickCancel, 0 },
                     ConfirmAnswerCase { "returnKey", Action::pressReturn, 1 },
                     ConfirmAnswerCase { "ctrlReturn", Action::pressCtrlReturn, 1 },
                     ConfirmAnswerCase { "escapeKey", Action::pressEscape, 0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (ConfirmDialogTest, ANoticeAnswersOneFromItsOnlyButton)
{
    TestUtils::DesktopWindow<StackParent> parent;
    parent.show();
    std::vector<int> results;
    // An empty cancel text turns the card into a notice with a single button.
    showConfirmDialog (&parent, "Preset not loaded", "We couldn't load this preset. Please try again.", "OK", {},
                       [&] (int r) { results.push_back (r); });
    auto& content = confirmContentOf (topDialogHost (parent));
    // The lone confirm button is expected at x 176 within the card, and the cancel button is
    // hidden.
    EXPECT_EQ (content.confirmButton.getBoundsInParent().getX(), 176);
    EXPECT_FALSE (content.cancelButton.isVisible());

    content.confirmButton.triggerClick();
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return ! results.empty(); }));
    EXPECT_EQ (results, std::vector<int> { 1 });
}

TEST (ConfirmDialogTest, TheAnswerComesAtOnceAndTheDialogStaysForItsFadeOut)
{
    TestUtils::DesktopWindow<StackParent> parent;
    parent.show();
    std::vector<int> results;
    showConfirmDialog (&parent, "Delete Preset", deleteMessage, "Delete", "Cancel",
                       [&] (int r) { results.push_back (r); });
    const juce::Component::SafePointer<juce::Component> host (topDialogHost (parent));
    ASSERT_TRUE (takesFocus (*host));

    // Time of the answer, compared with the time the host disappears.
    const auto answeredAt = nowHiRes();
    ASSERT_TRUE (parent.press (returnKey));
    // A key press answers synchronously: the result is there before any pumping, unlike a click.
    EXPECT_EQ (results.size(), 1u);

    // Every turn of the message loop until it goes finds the dialog still on the stack, and it
    // goes no sooner than its fade's length after the answer.
    int turnsOffTheStack = 0;
    ASSERT_TRUE (TestUtils::pumpUntil ([&]
    {
        if (host != nullptr)
            turnsOffTheStack += (parent.modals.getModalCount() != 1 || parent.restacks != 0) ? 1 : 0;
        return host == nullptr;
    }));
    // The host is removed no sooner than one fade length after the answer.
    EXPECT_GE (nowHiRes() - answeredAt, EmbeddedDialogHost::fadeLengthMs);
    EXPECT_EQ (turnsOffTheStack, 0);
    EXPECT_EQ (parent.modals.getModalCount(), 0);
    EXPECT_EQ (parent.restacks, 1);
}

// trigger fires two answers back to back; expected is the only value the callback should receive.
struct RaceCase
{
    const char* name;
    std::function<void (TestUtils::DesktopWindow<StackParent>&, ConfirmContent&)> trigger;
    int expected;
};

class ConfirmRaceTest : public testing::TestWithParam<RaceCase> {};

TEST_P (ConfirmRaceTest, AnswersOnlyTheFirstOfQuickTriggers)
{
    const auto& c = GetParam();
    TestUtils::DesktopWindow<StackParent> parent;
    parent.show();
    std::vector<int> results;
    showConfirmDialog (&parent, "Delete Preset", deleteMessage, "Delete", "Cancel",
                       [&] (int r) { results.push_back (r); });

    ASSERT_TRUE (takesFocus (*topDialogHost (parent)));

    // Both triggers run in one go, before the loop handles any message that either of them posted.
    c.trigger (parent, confirmContentOf (topDialogHost (parent)));
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return ! results.empty(); })); // a click arrives as a message
    EXPECT_EQ (results, std::vector<int> { c.expected });

    // Whatever came second (still on its way as a message, perhaps) answers nothing more.
    ASSERT_TRUE (finishFades (parent));
    EXPECT_EQ (results, std::vector<int> { c.expected });
    EXPECT_EQ (parent.modals.getModalCount(), 0);
}

// In each row the first trigger decides the result: Return or confirm gives 1, and cancel gives 0.
// Escape pressed during the fade-out is still reported as used, but it adds no answer.
INSTANTIATE_TEST_SUITE_P (Table, ConfirmRaceTest,
    testing::Values (
        RaceCase { "returnThenClick",
                   [] (auto& parent, auto& content) { parent.press (returnKey); content.confirmButton.triggerClick(); }, 1 },
        RaceCase { "clickThenReturn",
                   [] (auto& parent, auto& content) { content.confirmButton.triggerClick(); parent.press (returnKey); }, 1 },
        // A click already under way when the content was disabled still reaches its callback.
        RaceCase { "returnThenButtonCallback",
                   [] (auto& parent, auto& content) { parent.press (returnKey); content.confirmButton.onClick(); }, 1 },
        RaceCase { "cancelCallbackThenReturn",
                   [] (auto& parent, auto& content) { content.cancelButton.onClick(); parent.press (returnKey); }, 0 },
        RaceCase { "escapeWhileFadingOut",
                   [] (auto& parent, auto&) { parent.press (returnKey); EXPECT_TRUE (parent.press (escapeKey)); }, 1 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// The name prompt.

enum class NameAction
{
    // The field actions send keys while the text editor has the focus; the host actions move the
    // focus to the host first, so the host's own key handling answers.
    clickSave,
    clickCancel,
    returnInField,
    escapeInField,
    ctrlReturnInField,
    returnOnHost,
    escapeOnHost,
};

// One row of the name table: the suffix for the test name, the action, and the expected int that
// goes with the text "Kit".
struct NameAnswerCase
{
    const char* name;
    NameAction action;
    int expected;
};

class NameAnswerTest : public testing::TestWithParam<NameAnswerCase> {};

TEST_P (NameAnswerTest, ReportsTheAnswerWithTheFieldsText)
{
    const auto& c = GetParam();
    TestUtils::DesktopWindow<StackParent> parent;
    parent.show();
    std::vector<std::pair<int, juce::String>> answers;
    showPresetNameDialog (&parent, "Save Preset", "Enter a name for the new preset", "My Preset",
                          [&] (int r, const juce::String& text) { answers.emplace_back (r, text); });
    auto* host = topDialogHost (parent);
    auto& content = nameContentOf (host);
    // Must come before typing: otherwise the posted change for the initial text would arrive after
    // "Kit" and put "My Preset" back.
    ASSERT_TRUE (handlePostedMessages());
    ASSERT_TRUE (takesFocus (content.textEditor));
    // The whole proposed name is selected on opening, so the shifted K replaces it and i and t
    // follow, leaving "Kit" in the field.
    ASSERT_TRUE (parent.press (juce::KeyPress ('k', juce::ModifierKeys::shiftModifier, 'K')));
    ASSERT_TRUE (parent.press (juce::KeyPress ('i', 0, 'i')));
    ASSERT_TRUE (parent.press (juce::KeyPress ('t', 0, 't')));

    switch (c.action)
    {
        case NameAction::clickSave:         content.primaryButton.triggerClick(); break;
        case NameAction::clickCancel:       content.cancelButton.triggerClick(); break;
        case NameAction::returnInField:     EXPECT_TRUE (parent.press (returnKey)); break;
        case NameAction::escapeInField:     EXPECT_TRUE (parent.press (escapeKey)); break;
        case NameAction::ctrlReturnInField: EXPECT_TRUE (parent.press (ctrlReturn)); break;
        // Taking the focus away from the field sends Return and Escape to the host instead of the
        // editor.
        case NameAction::returnOnHost:      host->grabKeyboardFocus(); EXPECT_TRUE (parent.press (returnKey)); break;
        case NameAction::escapeOnHost:      host->grabKeyboardFocus(); EXPECT_TRUE (parent.press (escapeKey)); break;
    }
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return ! answers.empty(); })); // clicks and the field's Escape arrive as messages

    using Answers = std::vector<std::pair<int, juce::String>>;
    // Every row reports the typed text, cancel included as well as save.
    EXPECT_EQ (answers, (Answers { { c.expected, "Kit" } }));

    ASSERT_TRUE (finishFades (parent));
    // Only one answer is reported, even after the fade has finished.
    EXPECT_EQ (answers.size(), 1u);
    EXPECT_EQ (countDialogHosts (parent), 0);
    EXPECT_EQ (parent.modals.getModalCount(), 0);
}

INSTANTIATE_TEST_SUITE_P (Table, NameAnswerTest,
    testing::Values (NameAnswerCase { "saveButton", NameAction::clickSave, 1 },
                     NameAnswerCase { "cancelButton", NameAction::clickCancel, 0 },
                     NameAnswerCase { "returnInTheField", NameAction::returnInField, 1 },
                     NameAnswerCase { "escapeInTheField", NameAction::escapeInField, 0 },
                     NameAnswerCase { "ctrlReturnInTheField", NameAction::ctrlReturnInField, 1 },
                     NameAnswerCase { "returnElsewhere", NameAction::returnOnHost, 1 },
                     NameAnswerCase { "escapeElsewhere", NameAction::escapeOnHost, 0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (PresetNameDialogTest, OpensWithTheProposedNameSelectedSoTypingReplacesIt)
{
    TestUtils::DesktopWindow<StackParent> parent;
    parent.show();
    showPresetNameDialog (&parent, "Save Preset", "Enter a name for the new preset", "My Preset", {});
    auto& field = nameContentOf (topDialogHost (parent)).textEditor;

    ASSERT_TRUE (handlePostedMessages());
    ASSERT_TRUE (takesFocus (field));
    // The selection from 0 to 9 covers all nine characters of "My Preset".
    EXPECT_EQ (field.getHighlightedRegion(), juce::Range<int> (0, 9));

    // Letters that are shortcuts elsewhere in the editor are typed here.
    for (auto c : juce::String ("abp"))
        ASSERT_TRUE (parent.press (juce::KeyPress (c, 0, c)));
    // Typing replaced the selection, and a, b and p went into the field rather than to any other
    // handler.
    EXPECT_EQ (field.getText(), "abp");

    // Without a callback the dialog still closes.
    ASSERT_TRUE (parent.press (returnKey));
    ASSERT_TRUE (finishFades (parent));
    EXPECT_EQ (countDialogHosts (parent), 0);
}

TEST (PresetNameDialogTest, KeepsANameInAnyScriptAsTyped)
{
    TestUtils::DesktopWindow<StackParent> parent;
    parent.show();
    // A name made of multi-byte UTF-8 characters with a space in it; Return must report it
    // unchanged.
    const auto name = juce::String (juce::CharPointer_UTF8 ("\xe5\xa4\xaa\xe9\xbc\x93 \xd0\xb1\xd0\xb0\xd1\x80\xd0\xb0\xd0\xb1\xd0\xb0\xd0\xbd"));
    juce::String reported;
    showPresetNameDialog (&parent, "Save Preset", "Enter a name for the new preset", name,
                          [&] (int, const juce::String& text) { reported = text; });
    // No letters are typed here, so there is no need to wait for the posted messages before
    // pressing Return.
    ASSERT_TRUE (takesFocus (nameContentOf (topDialogHost (parent)).textEditor));
    ASSERT_TRUE (parent.press (returnKey));
    EXPECT_EQ (reported, name);
}

// Several dialogs and the modal stack.

TEST (ModalStackTest, ADialogOpenedFromAnAnswerTakesOverTheBackdropAndTheTop)
{
    TestUtils::DesktopWindow<StackParent> parent;
    parent.show();
    std::vector<int> results;
    juce::Component::SafePointer<juce::Component> second;

    // This callback opens a second dialog, so both dialogs exist while the first one fades out.
    showConfirmDialog (&parent, "Save Preset", "Saved?", "OK", "CANCEL", [&] (int r)
    {
        results.push_back (r);
        showConfirmDialog (&parent, "Preset not saved", "We couldn't save this preset.", "OK", {},
                           [&] (int r2) { results.push_back (r2); });
        // Captured inside the callback, because at that moment the new host is the top one.
        second = topDialogHost (parent);
    });
    const juce::Component::SafePointer<EmbeddedDialogHost> first (topDialogHost (parent));
    ASSERT_TRUE (finishFades (parent));
    // Pixel (20, 20) lies outside the card, which starts at x 200, so it shows the backdrop over
    // the parent.
    expectNear (ComponentImages::paint (parent).getPixelAt (20, 20), darkenedBackground());
    ASSERT_TRUE (takesFocus (*first));

    ASSERT_TRUE (parent.press (returnKey));
    ASSERT_NE (second, nullptr);
    // second is held as a plain Component, so it is cast back to reach the host's methods.
    auto* secondHost = dynamic_cast<EmbeddedDialogHost*> (second.getComponent());
    EXPECT_EQ (results, std::vector<int> { 1 });
    EXPECT_EQ (parent.modals.getModalCount(), 2);
    EXPECT_EQ (parent.modals.getTopModal(), secondHost);
    // Only the new top dialog draws the backdrop, already at full level, so the pixel keeps one
    // layer of darkening rather than two.
    EXPECT_TRUE (secondHost->drawsBackdrop());
    EXPECT_FALSE (first->drawsBackdrop());
    EXPECT_EQ (secondHost->getBackdropLevel(), 1.0f);

    // Through the hand-over the backdrop stays at full strength: every turn of the message loop
    // paints it so until the first dialog is gone.
    int flashes = 0;
    ASSERT_TRUE (TestUtils::pumpUntil ([&]
    {
        // Paints the parent on every turn and counts each turn in which the pixel is not the fully
        // darkened colour.
        flashes += isNear (ComponentImages::paint (parent).getPixelAt (20, 20), darkenedBackground()) ? 0 : 1;
        return first == nullptr;
    }));
    EXPECT_EQ (flashes, 0);
    expectNear (ComponentImages::paint (parent).getPixelAt (20, 20), darkenedBackground());
    EXPECT_EQ (parent.modals.getModalCount(), 1);
    EXPECT_EQ (parent.modals.getTopModal(), secondHost);
    // Once the first dialog is gone, the second keeps the top of the stack and takes the focus.
    EXPECT_TRUE (takesFocus (*secondHost));

    ASSERT_TRUE (parent.press (escapeKey));
    // Escape cancels the notice even though the notice has no cancel button.
    EXPECT_EQ (results, (std::vector<int> { 1, 0 }));
    ASSERT_TRUE (finishFades (parent));
    EXPECT_EQ (parent.modals.getModalCount(), 0);
    // With no dialog left, the pixel is the bare parent background.
    expectNear (ComponentImages::paint (parent).getPixelAt (20, 20), juce::Colour (DarkParent::background));
}

TEST (ModalStackTest, ClosingTheUpperOfTwoDialogsGivesTheLowerOneTheTopAndTheFocus)
{
    TestUtils::DesktopWindow<StackParent> parent;
    parent.show();
    std::vector<juce::String> answered;
    showConfirmDialog (&parent, "Lower", "Lower dialog", "OK", "CANCEL", [&] (int) { answered.push_back ("lower"); });
    auto* lower = topDialogHost (parent);
    showConfirmDialog (&parent, "Upper", "Upper dialog", "OK", "CANCEL", [&] (int) { answered.push_back ("upper"); });
    auto* upper = topDialogHost (parent);

    // Each call makes its own host, and the newer one is on top.
    ASSERT_NE (lower, upper);
    EXPECT_EQ (parent.modals.getModalCount(), 2);
    EXPECT_EQ (parent.modals.getTopModal(), upper);
    ASSERT_TRUE (takesFocus (*upper));

    ASSERT_TRUE (parent.press (returnKey));
    EXPECT_EQ (answered, std::vector<juce::String> { "upper" });
    ASSERT_TRUE (finishFades (parent));
    EXPECT_EQ (parent.modals.getModalCount(), 1);
    // Once the upper dialog is removed, the lower one is the top again, gets the focus back and
    // draws the backdrop at full level.
    EXPECT_EQ (parent.modals.getTopModal(), lower);
    ASSERT_TRUE (takesFocus (*lower));
    EXPECT_TRUE (lower->drawsBackdrop());
    EXPECT_EQ (lower->getBackdropLevel(), 1.0f);

    ASSERT_TRUE (parent.press (returnKey));
    EXPECT_EQ (answered, (std::vector<juce::String> { "upper", "lower" }));
    ASSERT_TRUE (finishFades (parent));
    EXPECT_EQ (parent.modals.getModalCount(), 0);
}

TEST (ModalStackTest, AParentWithoutAStackShowsDialogsAllTheSame)
{
    // This parent has no modals member, so the test checks only the count of child hosts.
    TestUtils::DesktopWindow<DarkParent> parent;
    parent.show();
    std::vector<int> results;
    showConfirmDialog (&parent, "Delete Preset", deleteMessage, "Delete", "Cancel",
                       [&] (int r) { results.push_back (r); });
    ASSERT_EQ (countDialogHosts (parent), 1);
    ASSERT_TRUE (takesFocus (*topDialogHost (parent)));

    ASSERT_TRUE (parent.press (escapeKey));
    EXPECT_EQ (results, std::vector<int> { 0 });
    ASSERT_TRUE (finishFades (parent));
    EXPECT_EQ (countDialogHosts (parent), 0);
}

TEST (ModalStackTest, NothingIsShownWithoutAParentOrAContent)
{
    int calls = 0;
    // With a null parent, neither function shows anything or calls back.
    showConfirmDialog (nullptr, "T", "M", "OK", {}, [&] (int) { ++calls; });
    showPresetNameDialog (nullptr, "T", "M", "N", [&] (int, const juce::String&) { ++calls; });

    // Never put on the desktop, because none of these calls is expected to add a child to it.
    StackParent parent;
    bool wired = false;
    // Empty factory, wiring and callback functions.
    showEmbeddedDialog<ConfirmContent> (&parent, {}, {}, {});
    // A factory that returns null: the wiring is expected not to run and no host to be added.
    showEmbeddedDialog<ConfirmContent> (
        &parent, [] { return std::unique_ptr<ConfirmContent>(); },
        [&] (ConfirmContent*, juce::Component*, DismissFunction) { wired = true; },
        [&] (ConfirmContent*, int) { ++calls; });

    EXPECT_EQ (parent.getNumChildComponents(), 0);
    EXPECT_EQ (parent.modals.getModalCount(), 0);
    EXPECT_FALSE (wired);
    EXPECT_EQ (calls, 0);
}

// Closing the parent while a dialog is open.

int liveContents = 0;

// A confirm card that counts its live instances, so the tests can see it being deleted.
struct CountedContent : public ConfirmContent
{
    CountedContent() : ConfirmContent ("Delete Preset", deleteMessage, "Delete", "Cancel") {}
    // The tests expect liveContents to go up by one for each live instance and back down when that
    // instance is destroyed.
    LiveCounter counter { liveContents };
};

// The moment the parent is closed: during the fade-in, after it, or after an answer has started
// the fade-out.
enum class Phase
{
    fadingIn,
    shown,
    fadingOut,
};

struct ClosingCase
{
    const char* name;
    bool parentKeepsAStack;
    Phase phase;
};

class ClosingParentTest : public testing::TestWithParam<ClosingCase> {};

TEST_P (ClosingParentTest, DeletesTheDialogWithoutReportingAnything)
{
    const auto& c = GetParam();
    // Held as the base type, so both kinds of parent are deleted the same way.
    std::unique_ptr<DarkParent> parent;
    if (c.parentKeepsAStack)
        parent = std::make_unique<StackParent>();
    else
        parent = std::make_unique<DarkParent>();

    const auto before = liveContents;
    int results = 0;
    DismissFunction keptDismiss;
    // Calls showEmbeddedDialog directly: the wiring lambda gets the content, the host and the
    // dismiss function, and the last lambda counts answers.
    showEmbeddedDialog<CountedContent> (
        parent.get(), [] { return std::make_unique<CountedContent>(); },
        [&] (CountedContent* content, juce::Component* host, DismissFunction dismiss)
        {
            // The dismiss function is copied into the button and kept outside, so it can still be
            // called after the dialog is gone.
            content->confirmButton.onClick = [dismiss] { dismiss (1); };
            // The wiring sets the host's look-and-feel itself, since this path bypasses
            // showConfirmDialog.
            host->setLookAndFeel (&content->dialogLookAndFeel);
            keptDismiss = dismiss;
        },
        [&] (CountedContent*, int) { ++results; });

    auto* host = topDialogHost (*parent);
    ASSERT_NE (host, nullptr);
    // Weak references go null when the components are deleted, and they do not keep them alive.
    const juce::WeakReference<juce::Component> hostRef (host), contentRef (host->getDialogContent());
    EXPECT_EQ (liveContents, before + 1);

    // In the fadingIn case the parent closes before the fade-in has finished.
    if (c.phase != Phase::fadingIn)
    {
        ASSERT_TRUE (finishFades (*parent));
    }
    if (c.phase == Phase::fadingOut)
        keptDismiss (1);
    const auto answersBefore = results;

    // Deleting the parent must delete the host and the content with it, straight away.
    parent.reset();
    EXPECT_EQ (hostRef.get(), nullptr);
    EXPECT_EQ (contentRef.get(), nullptr);
    EXPECT_EQ (liveContents, before);

    // Nothing left to run: a late answer and the timers find nothing.
    keptDismiss (0);
    // Pumps the message loop so that any leftover timer or posted message gets its chance to run.
    TestUtils::pumpMessages (350);
    EXPECT_EQ (results, answersBefore);
}

INSTANTIATE_TEST_SUITE_P (Table, ClosingParentTest,
    testing::Values (ClosingCase { "stackParentWhileFadingIn", true, Phase::fadingIn },
                     ClosingCase { "stackParentWhileShown", true, Phase::shown },
                     ClosingCase { "stackParentWhileFadingOut", true, Phase::fadingOut },
                     ClosingCase { "plainParentWhileFadingIn", false, Phase::fadingIn },
                     ClosingCase { "plainParentWhileShown", false, Phase::shown },
                     ClosingCase { "plainParentWhileFadingOut", false, Phase::fadingOut }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (ClosingParentTest, TwoOpenDialogsGoWithTheParent)
{
    auto parent = std::make_unique<StackParent>();
    const auto before = liveContents;
    for (int i = 0; i < 2; ++i)
        showEmbeddedDialog<CountedContent> (parent.get(), [] { return std::make_unique<CountedContent>(); }, {}, {});
    // Both dialogs stay open, with no wiring or callback, until the parent takes them with it.
    EXPECT_EQ (parent->modals.getModalCount(), 2);
    EXPECT_EQ (liveContents, before + 2);

    parent.reset();
    EXPECT_EQ (liveContents, before);
}
} // namespace
