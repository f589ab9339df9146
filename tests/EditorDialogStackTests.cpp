// The preset dialogs over a real editor: their place inside the editor, the editor's stack of
// open dialogs while they open and close (one opened from another's answer lies on top), the
// keyboard in the name field, and an editor closed while dialogs are open.

#include "editor/TORBAPAudioProcessorEditor.h"
#include "state/PresetManager.h"
#include "support/DesktopTestSupport.h"
#include "support/EditorTestSupport.h"
#include "uikit/EmbeddedDialogs.h"

#include <gtest/gtest.h>

namespace
{
using EditorTestSupport::Access;
using VyxDialog::EmbeddedDialogHost;

// Each test gets a fresh processor, its preset manager and an editor over it. Members are built in
// declaration order, so config exists before the processor, and the editor is built last and
// destroyed first.
class EditorDialogStackTest : public testing::Test
{
protected:
    // Null when nothing is open, or when the top modal is a component of some other kind.
    EmbeddedDialogHost* topHost() const { return dynamic_cast<EmbeddedDialogHost*> (editor->getTopModal()); }

    template <typename ContentType>
    ContentType* topContent() const
    {
        // Null on either step when no host is on top or its content is another type, so tests use
        // it both to find a dialog and to check which kind is showing.
        auto* host = topHost();
        return host != nullptr ? dynamic_cast<ContentType*> (host->getDialogContent()) : nullptr;
    }

    /** The dialog hosts among the editor's children, bottom first. */
    std::vector<juce::Component*> hostsInOrder() const
    {
        // Children that are not hosts are skipped, so an empty result means no dialog is left in
        // the editor at all, not even one that is still fading out.
        std::vector<juce::Component*> hosts;
        for (auto* child : editor->getChildren())
            if (dynamic_cast<EmbeddedDialogHost*> (child) != nullptr)
                hosts.push_back (child);
        return hosts;
    }

    // Appends ".vyx" to the name, so "Ab" gives Ab.vyx in the user folder.
    juce::File userFile (const juce::String& name) const { return presets.getUserFolder().getChildFile (name + ".vyx"); }

    StateTestSupport::ScopedConfigFolder config;
    TORBAPAudioProcessor processor;
    // Bound to the processor declared just above, which is already built when this member is
    // initialised.
    PresetManager& presets = *processor.getPresetManager();
    // Held in a unique_ptr so that a test can destroy the editor before the processor, as the
    // closing test does.
    std::unique_ptr<TORBAPAudioProcessorEditor> editor = std::make_unique<TORBAPAudioProcessorEditor> (processor);
};

//==============================================================================
TEST_F (EditorDialogStackTest, TheDialogsSitCentredInsideTheEditorOverItsWholeArea)
{
    editor->deleteCurrentPreset();
    ASSERT_NE (topContent<VyxDialog::ConfirmContent>(), nullptr);
    // The host covers the whole 880 by 416 editor, and the 480 by 180 confirm card is centred in
    // it: (880 - 480) / 2 = 200 and (416 - 180) / 2 = 118.
    EXPECT_EQ (topHost()->getBounds(), juce::Rectangle<int> (0, 0, 880, 416));
    EXPECT_EQ (topContent<VyxDialog::ConfirmContent>()->getBounds(), juce::Rectangle<int> (200, 118, 480, 180));
    topContent<VyxDialog::ConfirmContent>()->confirmButton.triggerClick();
    // Waits until the delete question is gone, so the name dialog that follows is measured alone.
    ASSERT_TRUE (TestUtils::pumpUntil ([this] { return ! editor->hasModal(); }));

    editor->showSavePresetDialog();
    ASSERT_NE (topContent<VyxDialog::PresetNameContent>(), nullptr);
    EXPECT_EQ (topHost()->getBounds(), juce::Rectangle<int> (0, 0, 880, 416));
    // The 640 by 224 name card is centred the same way: (880 - 640) / 2 = 120 and (416 - 224) / 2
    // = 96.
    EXPECT_EQ (topContent<VyxDialog::PresetNameContent>()->getBounds(), juce::Rectangle<int> (120, 96, 640, 224));
}

TEST_F (EditorDialogStackTest, ADialogOpenedFromAnothersAnswerLiesOnTopWhileTheFirstFadesOut)
{
    // Writing this file first makes "My Preset" an existing user preset, so saving under that name
    // has to ask about overwriting.
    ASSERT_TRUE (presets.writePresetFile (userFile ("My Preset")).wasOk());
    EXPECT_FALSE (editor->hasModal());

    editor->showSavePresetDialog();
    auto* nameHost = topHost();
    ASSERT_NE (nameHost, nullptr);
    EXPECT_EQ (Access::modalCount (*editor), 1);

    // The name's answer shows the overwrite question at once, while the name dialog fades out:
    // looked at as soon as the click has been handled.
    auto* nameDialog = topContent<VyxDialog::PresetNameContent>();
    nameDialog->textEditor.setText ("My Preset");
    nameDialog->primaryButton.triggerClick();
    // Runs the message loop until some other host is on top, which is when the overwrite question
    // has opened.
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return topHost() != nameHost; }));

    auto* question = topHost();
    ASSERT_NE (question, nullptr);
    ASSERT_NE (question, nameHost);
    EXPECT_EQ (topContent<VyxDialog::ConfirmContent>()->titleLabel.getText(), "Overwrite Preset");
    EXPECT_EQ (Access::modalCount (*editor), 2);
    // Both hosts are children at the same time: the fading name dialog below and the question
    // above it.
    EXPECT_EQ (hostsInOrder(), (std::vector<juce::Component*> { nameHost, question }));
    // The question is the editor's last child, so it lies above every other child and not only
    // above the name host.
    EXPECT_EQ (editor->getChildComponent (editor->getNumChildComponents() - 1), question);

    // 250 ms later the name dialog is gone; the question stays on top.
    juce::Component::SafePointer<juce::Component> fading (nameHost);
    // A SafePointer turns null when its component is deleted, so this waits for the name host to
    // be destroyed.
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return fading == nullptr; }));
    EXPECT_EQ (Access::modalCount (*editor), 1);
    EXPECT_EQ (editor->getTopModal(), question);
    EXPECT_EQ (hostsInOrder(), (std::vector<juce::Component*> { question }));

    topContent<VyxDialog::ConfirmContent>()->cancelButton.triggerClick();
    // Waits until no host is left at all, including one that is still fading.
    ASSERT_TRUE (TestUtils::pumpUntil ([this] { return hostsInOrder().empty(); }));
    EXPECT_EQ (Access::modalCount (*editor), 0);
    EXPECT_EQ (editor->getTopModal(), nullptr);
}

TEST_F (EditorDialogStackTest, ClosingTheEditorWithDialogsOpenAnswersNoneAndLeavesNothingBehind)
{
    ASSERT_TRUE (presets.writePresetFile (userFile ("Keep Me")).wasOk());
    // Makes "Keep Me" the current preset, so the delete question would remove this file, and slot
    // 0 names it.
    editor->loadPreset ("User/Keep Me");

    // The delete question, a name dialog above it, and a dialog whose answer is counted.
    editor->deleteCurrentPreset();
    editor->showSavePresetDialog();
    int answers = 0;
    // A third dialog, opened directly, whose callback counts answers; the count shows whether
    // closing the editor calls any callback.
    VyxDialog::showConfirmDialog (editor.get(), "Counted", "Answer me", "OK", "CANCEL", [&answers] (int) { ++answers; });
    ASSERT_EQ (Access::modalCount (*editor), 3);

    // SafePointers to every host and its content are taken before the editor goes, because raw
    // pointers could not be tested after deletion.
    std::vector<juce::Component::SafePointer<juce::Component>> left;
    for (auto* host : hostsInOrder())
    {
        left.emplace_back (host);
        left.emplace_back (static_cast<EmbeddedDialogHost*> (host)->getDialogContent());
    }

    editor.reset();
    // Runs the message loop afterwards, so any pending fade or deferred callback has had the
    // chance to run.
    TestUtils::pumpMessages (400);

    for (const auto& component : left)
        EXPECT_EQ (component.getComponent(), nullptr);
    EXPECT_EQ (answers, 0);
    // The delete question was never answered, so the file remains and slot 0 still names it.
    EXPECT_TRUE (userFile ("Keep Me").existsAsFile());
    EXPECT_EQ (processor.getSlotPresetPath (0), "User/Keep Me");
}

//==============================================================================
// Keys through the window's peer, as the system delivers them, with the focus in the field.
class EditorDialogKeysTest : public EditorDialogStackTest
{
protected:
    // The key goes through the window's ComponentPeer, which hands it to the focused component;
    // the result says whether any component used it.
    bool press (const juce::KeyPress& key) { return window->getPeer()->handleKeyPress (key); }

    void openNameDialogWithTheFocusInItsField()
    {
        editor->showSavePresetDialog();
        auto* dialog = topContent<VyxDialog::PresetNameContent>();
        ASSERT_NE (dialog, nullptr);
        // Keys pressed before the field has the focus would go elsewhere, so this waits for it.
        ASSERT_TRUE (TestUtils::pumpUntil ([dialog] { return dialog->textEditor.hasKeyboardFocus (false); }));
    }

    // Declared before window, so it is built before the window and destroyed after it; the window
    // goes before the editor it holds, which lives in the base class.
    TestUtils::ScopedDisplayFocus focus;
    std::unique_ptr<TestUtils::HostWindow> window = std::make_unique<TestUtils::HostWindow> (*editor);
};

TEST_F (EditorDialogKeysTest, EscapeInTheNameFieldCancelsAndReturnSaves)
{
    openNameDialogWithTheFocusInItsField();
    ASSERT_TRUE (press (juce::KeyPress ('x', {}, 'x')));
    // The typed character lands in the field, which shows that the field holds the focus.
    EXPECT_EQ (topContent<VyxDialog::PresetNameContent>()->textEditor.getText(), "x");

    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (TestUtils::pumpUntil ([this] { return ! editor->hasModal(); }));
    EXPECT_FALSE (userFile ("x").exists());
    // Escape saved nothing, and slot 0 keeps the preset it had before the dialog opened.
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Default");

    openNameDialogWithTheFocusInItsField();
    for (const auto c : juce::String ("Ab"))
        press (juce::KeyPress (c, {}, c));
    // Return saves under the typed name and loads it into slot 0 as "User/Ab".
    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (TestUtils::pumpUntil ([this] { return ! editor->hasModal(); }));
    EXPECT_TRUE (userFile ("Ab").existsAsFile());
    EXPECT_EQ (processor.getSlotPresetPath (0), "User/Ab");
}

TEST_F (EditorDialogKeysTest, ReturnAndAClickInQuickSuccessionSaveOnce)
{
    openNameDialogWithTheFocusInItsField();
    auto* dialog = topContent<VyxDialog::PresetNameContent>();
    dialog->textEditor.setText ("Once");

    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::returnKey)));
    // Read straight after Return, before the click, so a later write would change this time.
    const auto written = userFile ("Once").getLastModificationTime();
    dialog->primaryButton.triggerClick();
    TestUtils::pumpMessages (50);

    // One save: the overwrite question that a second would ask never comes.
    EXPECT_FALSE (editor->hasModal() && topContent<VyxDialog::ConfirmContent>() != nullptr);
    EXPECT_EQ (userFile ("Once").getLastModificationTime(), written);
    EXPECT_EQ (processor.getSlotPresetPath (0), "User/Once");
}
} // namespace
