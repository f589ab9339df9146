// The preset bar of a real editor over real preset folders: the sorted list, the label, loading,
// and the save and delete flows with every dialog they show, answered as a user would.

#include "editor/TORBAPAudioProcessorEditor.h"
#include "state/PresetManager.h"
#include "support/DesktopTestSupport.h"
#include "support/EditorTestSupport.h"
#include "support/PresetTestSupport.h"
#include "uikit/EmbeddedDialogs.h"

#include <gtest/gtest.h>

namespace
{
using EditorTestSupport::Access;
using StateTestSupport::realValue;
using StateTestSupport::setRealValue;

/** What a dialog shows: its title, message and button texts (empty for a hidden button). */
struct DialogTexts
{
    juce::String title, message, confirm, cancel;

    bool operator== (const DialogTexts& other) const
    {
        // Compares all four texts so that EXPECT_EQ can check a whole dialog at once; an empty
        // DialogTexts matches only when shownDialog found no confirmation on top.
        return title == other.title && message == other.message && confirm == other.confirm && cancel == other.cancel;
    }

    // GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages,
    // so a mismatch prints the four texts instead of raw bytes.
    friend void PrintTo (const DialogTexts& d, std::ostream* os)
    {
        *os << "{ \"" << d.title << "\", \"" << d.message << "\", \"" << d.confirm << "\", \"" << d.cancel << "\" }";
    }
};

// The members at the end are built in declaration order: the config folder first, then the
// processor, the PresetManager reference taken from it, and then the editor over that processor.
// They are destroyed in reverse order, so the editor goes before its processor.
class EditorPresetBarTest : public testing::Test
{
protected:
    VyxDialog::EmbeddedDialogHost* topHost() const
    {
        // dynamic_cast yields nullptr both when nothing is modal and when the top modal is some
        // other component, so callers only need a single null check.
        return dynamic_cast<VyxDialog::EmbeddedDialogHost*> (editor->getTopModal());
    }

    VyxDialog::ConfirmContent* topConfirm() const
    {
        auto* host = topHost();
        // Gives null for a name dialog on top, which lets topConfirm and topNameDialog tell the
        // two kinds of content apart.
        return host != nullptr ? dynamic_cast<VyxDialog::ConfirmContent*> (host->getDialogContent()) : nullptr;
    }

    VyxDialog::PresetNameContent* topNameDialog() const
    {
        auto* host = topHost();
        return host != nullptr ? dynamic_cast<VyxDialog::PresetNameContent*> (host->getDialogContent()) : nullptr;
    }

    /** The texts of the confirmation or notice on top; empty when none is open. */
    DialogTexts shownDialog() const
    {
        // A name dialog on top also gives an empty result here, because only ConfirmContent is
        // read.
        auto* content = topConfirm();
        if (content == nullptr)
            return {};
        // A hidden cancel button reads as an empty string, so a single-button notice compares
        // equal to { title, message, "OK", {} }.
        return { content->titleLabel.getText(), content->messageLabel.getText(), content->confirmButton.getButtonText(),
                 content->cancelButton.isVisible() ? content->cancelButton.getButtonText() : juce::String() };
    }

    /** Clicks a button of the dialog on top and waits for the click to arrive: the dialog has
        answered once it fades out. */
    void clickTopDialogButton (juce::Button& button)
    {
        // The SafePointer turns null if the host is deleted while messages are pumped, so the wait
        // below never touches a dangling pointer.
        const juce::Component::SafePointer<VyxDialog::EmbeddedDialogHost> host (topHost());
        // An ASSERT in a void helper returns only from this helper; the calling test goes on to
        // its next line.
        ASSERT_NE (host, nullptr);
        button.triggerClick();
        // Either outcome counts as answered: the host already deleted, or still present but fading
        // out.
        ASSERT_TRUE (TestUtils::pumpUntil ([&] { return host == nullptr || host->isFadingOut(); }));
    }

    /** Confirms or cancels the confirmation on top. */
    void clickDialogButton (bool confirm)
    {
        auto* content = topConfirm();
        ASSERT_NE (content, nullptr);
        // true presses the confirm button (OK, OVERWRITE or DELETE), false presses CANCEL.
        clickTopDialogButton (confirm ? content->confirmButton : content->cancelButton);
    }

    /** Types a name into the open name dialog and presses Return in its field. */
    void enterName (const juce::String& name)
    {
        auto* content = topNameDialog();
        ASSERT_NE (content, nullptr);
        // Sets the text directly and then sends Return to the field, so the dialog's own submit
        // handling runs just as it does for a typed name.
        content->textEditor.setText (name);
        content->textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }

    /** Waits until every dialog has faded out and gone. */
    void waitForNoDialog() { EXPECT_TRUE (TestUtils::pumpUntil ([this] { return ! editor->hasModal(); })); }

    // Reads the text of the bar's "presetDisplay" button, including any " *" mark for unsaved
    // changes.
    juce::String label() const { return Access::get<juce::Button> (*editor, "presetDisplay").getButtonText(); }
    // Follows whichever slot is active, so the tests need not name slot 0.
    juce::String activePath() const { return processor.getSlotPresetPath (processor.getActiveSlot()); }

    // Maps a preset name to "<name>.vyx" in the user folder, for example "Kick 2" to "Kick 2.vyx".
    juce::File userFile (const juce::String& name) const { return presets.getUserFolder().getChildFile (name + ".vyx"); }

    /** A user preset written from the live parameters, as the product writes them. */
    juce::File writeUserPreset (const juce::String& name) const
    {
        const auto file = userFile (name);
        // EXPECT rather than ASSERT, because the helper must still return the file when the write
        // fails.
        EXPECT_TRUE (presets.writePresetFile (file).wasOk());
        return file;
    }

    StateTestSupport::ScopedConfigFolder config;
    TORBAPAudioProcessor processor;
    PresetManager& presets = *processor.getPresetManager();
    std::unique_ptr<TORBAPAudioProcessorEditor> editor = std::make_unique<TORBAPAudioProcessorEditor> (processor);
};

//==============================================================================
TEST_F (EditorPresetBarTest, TheListHoldsEveryPresetInNaturalOrderFactoryFirst)
{
    // The names exercise natural, case-insensitive ordering: "Kick 2" must sort before "Kick 10",
    // and "apple" before "Banana".
    for (const auto* name : { "Kick 10", "Kick 2", "Banana", "apple" })
        writeUserPreset (name);

    // Writing files does not rebuild the list; it becomes valid only through refreshPresetList.
    EXPECT_FALSE (Access::presetNameListValid (*editor));
    editor->refreshPresetList();
    ASSERT_TRUE (Access::presetNameListValid (*editor));

    juce::StringArray paths;
    for (const auto& entry : Access::presetNameList (*editor))
    {
        paths.add (entry.path);
        EXPECT_EQ (entry.factory, entry.path.startsWith ("Factory/")) << entry.path;
        // The label is everything after the first slash, for example "User/Kick 2" gives "Kick 2".
        EXPECT_EQ (entry.label, entry.path.fromFirstOccurrenceOf ("/", false, false));
    }

    // 14 entries: the 10 factory presets counted in the delete tests plus the 4 user presets
    // written above.
    ASSERT_EQ (paths.size(), 14);
    EXPECT_EQ (paths[0], "Factory/Default");
    // Taking the text after the "Toms Super Tight" entry checks that all four user presets follow
    // the factory block directly, in this order.
    EXPECT_EQ (paths.joinIntoString (",").fromFirstOccurrenceOf ("Toms Super Tight,", false, false),
               "User/apple,User/Banana,User/Kick 2,User/Kick 10");
}

TEST_F (EditorPresetBarTest, TheLabelShowsTheNameAfterTheLastSlashOrAPathEndingInOneInFull)
{
    const std::pair<const char*, const char*> cases[] {
        { "Factory/Default", "Default" }, { "User/Live/Kick A", "Kick A" }, { "Factory/", "Factory/" },
        { "Loose", "Loose" }, { "User/", "User/" },
    };

    for (const auto& [path, shown] : cases)
    {
        // Each case overwrites slot 0's path, so the label has to follow each change and never
        // keep an earlier one.
        processor.setSlotPresetPath (0, path);
        // Changing the path alone does not refresh the label; calling the change callback with the
        // processor as its source makes the editor read the new path.
        editor->changeListenerCallback (&processor);
        EXPECT_EQ (label(), shown) << path;
    }
}

//==============================================================================
TEST_F (EditorPresetBarTest, LoadingAPresetAppliesItToTheActiveSlotWithAFreshBaselineAndNoStar)
{
    TestUtils::pumpMessages (250);
    editor->loadPreset ("Factory/Kick Natural Decay");

    EXPECT_EQ (activePath(), "Factory/Kick Natural Decay");
    EXPECT_EQ (Access::cachedPresetPath (*editor, 0), "Factory/Kick Natural Decay");
    // EXPECT_NEAR with a tolerance of 0.01, because the value stored in the file can come back as
    // a float slightly off 221.85.
    EXPECT_NEAR (realValue (processor, "Hold"), 221.85f, 0.01f);
    EXPECT_EQ (realValue (processor, "Mode"), 1.0f);
    EXPECT_EQ (label(), "Kick Natural Decay");

    // The many parameter changes of the load never show a star, also after the guard.
    TestUtils::pumpMessages (200);
    EXPECT_FALSE (processor.isSlotDirty (0));
    EXPECT_EQ (label(), "Kick Natural Decay");

    // The display flashes; slot B keeps its own preset.
    auto& flash = *Access::find (*editor, "presetFlashOverlay");
    // The flash overlay must cover exactly the display button's bounds.
    EXPECT_EQ (flash.getBounds(), Access::find (*editor, "presetDisplay")->getBounds());
    // Slot 1 still holds its initial Factory/Default path.
    EXPECT_EQ (processor.getSlotPresetPath (1), "Factory/Default");

    // A change afterwards marks it.
    setRealValue (processor, "Hold", 300.0f);
    // The star arrives through the message loop, so the test waits for it rather than reading the
    // label at once.
    ASSERT_TRUE (TestUtils::pumpUntil ([this] { return label() == "Kick Natural Decay *"; }));
}

TEST_F (EditorPresetBarTest, AnEmptyPathOrOneOfSpacesLoadsTheDefault)
{
    for (const auto* path : { "", "   " })
    {
        // Loading a kick first makes the fallback to Default visible: Hold must change back to 50.
        editor->loadPreset ("Factory/Kick Super Tight");
        editor->loadPreset (path);
        EXPECT_EQ (activePath(), "Factory/Default") << "\"" << path << "\"";
        EXPECT_EQ (realValue (processor, "Hold"), 50.0f);
        EXPECT_EQ (label(), "Default");
    }
}

TEST_F (EditorPresetBarTest, APresetThatSetsBypassLeavesTheBypassAsItWas)
{
    const auto text = presets.getFactoryFolder().getChildFile ("Kick Natural Decay.vyx").loadFileAsString();
    // This guard makes sure the replace below really changes the file instead of silently copying
    // it unchanged.
    ASSERT_TRUE (text.contains ("id=\"Bypass\" value=\"0.0\""));
    ASSERT_TRUE (userFile ("Bypassed").replaceWithText (text.replace ("id=\"Bypass\" value=\"0.0\"", "id=\"Bypass\" value=\"1.0\"")));

    editor->loadPreset ("User/Bypassed");
    EXPECT_EQ (activePath(), "User/Bypassed");
    // The file asks for bypass 1.0, yet the live value stays 0.0.
    EXPECT_EQ (realValue (processor, "Bypass"), 0.0f);

    setRealValue (processor, "Bypass", 1.0f);
    // The reverse case: a live bypass of 1.0 survives loading a preset whose file stores 0.0.
    editor->loadPreset ("Factory/Default");
    EXPECT_EQ (realValue (processor, "Bypass"), 1.0f);
}

TEST_F (EditorPresetBarTest, ACorruptPresetIsReportedAndChangesNothing)
{
    editor->loadPreset ("Factory/Kick Natural Decay");
    TestUtils::pumpMessages (100);
    // Truncated XML, so the file cannot be parsed.
    ASSERT_TRUE (userFile ("Broken").replaceWithText ("<TORBParams><PARAM id=\"Hold\""));

    // A corrupt file and a file that does not exist must both give the same notice and keep the
    // loaded kick.
    for (const auto* path : { "User/Broken", "User/Missing" })
    {
        editor->loadPreset (path);

        EXPECT_EQ (shownDialog(), (DialogTexts { "Preset not loaded", "We couldn't load this preset. Please try again.", "OK", {} }))
            << path;
        EXPECT_EQ (activePath(), "Factory/Kick Natural Decay");
        EXPECT_NEAR (realValue (processor, "Hold"), 221.85f, 0.01f);
        EXPECT_EQ (label(), "Kick Natural Decay");

        clickDialogButton (true);
        // Each notice is dismissed and gone before the next path is tried, so shownDialog reads
        // the new one.
        waitForNoDialog();
    }
}

//==============================================================================
TEST_F (EditorPresetBarTest, SavingAsksForANameProposingTheCurrentPresetsAndLoadsTheNewPreset)
{
    editor->showSavePresetDialog();
    auto* dialog = topNameDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->titleLabel.getText(), "Save Preset");
    EXPECT_EQ (dialog->messageLabel.getText(), "Enter a name for the new preset");
    // With Factory/Default current the proposal is "My Preset"; after the kick is loaded below,
    // the proposal is that preset's name.
    EXPECT_EQ (dialog->textEditor.getText(), "My Preset");
    clickTopDialogButton (dialog->cancelButton);
    EXPECT_FALSE (presets.getUserFolder().getChildFile ("My Preset.vyx").exists());

    editor->loadPreset ("Factory/Kick Natural Decay");
    // A change after the load makes the state dirty, so the save has to clear the mark and keep
    // the value of 300.
    setRealValue (processor, "Hold", 300.0f);
    editor->showSavePresetDialog();
    ASSERT_NE (topNameDialog(), nullptr);
    EXPECT_EQ (topNameDialog()->textEditor.getText(), "Kick Natural Decay");

    enterName ("Kick Room");
    // Return saves at once: the file, path and label are checked without pumping messages.
    EXPECT_TRUE (userFile ("Kick Room").existsAsFile());
    EXPECT_EQ (activePath(), "User/Kick Room");
    EXPECT_EQ (label(), "Kick Room");
    EXPECT_FALSE (processor.isSlotDirty (0));
    EXPECT_NEAR (realValue (processor, "Hold"), 300.0f, 0.01f);

    const auto& list = Access::presetNameList (*editor);
    // After saving, the new preset is already in the editor's list.
    EXPECT_TRUE (std::any_of (list.begin(), list.end(), [] (const auto& e) { return e.path == "User/Kick Room"; }));
    waitForNoDialog();
}

TEST_F (EditorPresetBarTest, ANameTheCleanerEmptiesIsRejectedWithoutWriting)
{
    // Every one of these names is expected to clean down to nothing and be rejected with the same
    // notice.
    for (const auto* name : { "  ", "///", "..", "CON", "***" })
    {
        editor->showSavePresetDialog();
        enterName (name);

        EXPECT_EQ (shownDialog(), (DialogTexts { "Invalid Name", "This preset name can't be used. Please choose another name.", "OK", {} }))
            << name;
        clickDialogButton (true);
        waitForNoDialog();
    }

    // A recursive search for files and folders must find nothing, not even an empty subfolder.
    EXPECT_TRUE (presets.getUserFolder().findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty());
    EXPECT_EQ (activePath(), "Factory/Default");
}

TEST_F (EditorPresetBarTest, ATypedNameOnlyEverNamesAFileInsideTheUserFolder)
{
    const auto factoryDefault = presets.getFactoryFolder().getChildFile ("Default.vyx");
    const auto shipped = factoryDefault.loadFileAsString();
    setRealValue (processor, "Hold", 400.0f);

    editor->showSavePresetDialog();
    // Worked example: "../Factory/Default" becomes ".. Factory Default" because each "/" turns
    // into a space, and the file is written in the user folder.
    enterName ("../Factory/Default");
    waitForNoDialog();

    // The separators became spaces: a new user preset, the factory file untouched.
    EXPECT_EQ (activePath(), "User/.. Factory Default");
    EXPECT_TRUE (userFile (".. Factory Default").existsAsFile());
    // The shipped factory Default must be unchanged, byte for byte.
    EXPECT_EQ (factoryDefault.loadFileAsString(), shipped);
}

TEST_F (EditorPresetBarTest, AnExistingNameAsksBeforeOverwritingAndCancelLeavesTheFileAlone)
{
    const auto file = writeUserPreset ("My Preset");
    const auto before = file.loadFileAsString();
    // Hold is changed after the file is written, so an overwrite produces different contents.
    setRealValue (processor, "Hold", 400.0f);

    // Cancel runs first, leaving the file and Default current, so the second pass gets the same
    // question and can then overwrite.
    for (const bool overwrite : { false, true })
    {
        editor->showSavePresetDialog();
        enterName ("My Preset");

        ASSERT_EQ (shownDialog(), (DialogTexts { "Overwrite Preset", "\"My Preset\" already exists. Overwrite it?", "OVERWRITE", "CANCEL" }));
        clickDialogButton (overwrite);
        waitForNoDialog();

        if (overwrite)
        {
            EXPECT_NE (file.loadFileAsString(), before);
            // Only the start of the value is matched, so the check does not depend on how many
            // decimals the writer prints.
            EXPECT_TRUE (file.loadFileAsString().contains ("id=\"Hold\" value=\"400"));
            EXPECT_EQ (activePath(), "User/My Preset");
        }
        else
        {
            EXPECT_EQ (file.loadFileAsString(), before);
            EXPECT_EQ (activePath(), "Factory/Default");
        }
    }
}

TEST_F (EditorPresetBarTest, AFailedSaveIsReportedAndChangesNothing)
{
    // A file where the User folder should be: the folder cannot be made.
    ASSERT_TRUE (presets.getUserFolder().deleteRecursively());
    // A plain file now takes the user folder's path, so the folder cannot be created.
    ASSERT_TRUE (presets.getUserFolder().replaceWithText ("not a folder"));

    // Calls the save directly, skipping the name dialog.
    editor->saveUserPresetAs ("Anything");

    EXPECT_EQ (shownDialog(), (DialogTexts { "Preset not saved", "We couldn't save your preset. Please try again.", "OK", {} }));
    EXPECT_EQ (activePath(), "Factory/Default");
    EXPECT_EQ (label(), "Default");
}

//==============================================================================
TEST_F (EditorPresetBarTest, FactoryPresetsAreNeverDeleted)
{
    for (const auto* path : { "Factory/Default", "Factory/Kick Super Tight" })
    {
        editor->loadPreset (path);
        editor->deleteCurrentPreset();

        EXPECT_EQ (shownDialog(), (DialogTexts { "Delete Preset", "Factory presets cannot be deleted.", "OK", {} })) << path;
        clickDialogButton (true);
        waitForNoDialog();
    }

    // All 10 factory preset files must still be there.
    EXPECT_EQ (presets.getFactoryFolder().findChildFiles (juce::File::findFiles, false, "*.vyx").size(), 10);
}

TEST_F (EditorPresetBarTest, DeletingAUserPresetAsksAndThenLoadsTheDefault)
{
    const auto file = writeUserPreset ("My Preset");
    editor->loadPreset ("User/My Preset");

    // Cancel comes first; the preset stays current, so the second pass gets the same question and
    // confirms it.
    for (const bool confirm : { false, true })
    {
        editor->deleteCurrentPreset();
        ASSERT_EQ (shownDialog(), (DialogTexts { "Delete Preset", "Are you sure you want to permanently delete\n\"My Preset\"?",
                                                 "DELETE", "CANCEL" }));
        clickDialogButton (confirm);
        waitForNoDialog();

        EXPECT_EQ (file.existsAsFile(), ! confirm);
        // A confirmed delete loads Factory/Default into the slot.
        EXPECT_EQ (activePath(), confirm ? "Factory/Default" : "User/My Preset");
        EXPECT_EQ (label(), confirm ? "Default" : "My Preset");
    }

    const auto& list = Access::presetNameList (*editor);
    // The deleted preset must also be gone from the editor's list.
    EXPECT_TRUE (std::none_of (list.begin(), list.end(), [] (const auto& e) { return e.path == "User/My Preset"; }));
}

TEST_F (EditorPresetBarTest, TheAnswerDeletesThePresetTheQuestionNamedEvenAfterTheSlotMovedOn)
{
    const auto asked = writeUserPreset ("Asked");
    const auto other = writeUserPreset ("Other");
    editor->loadPreset ("User/Asked");
    editor->deleteCurrentPreset();

    // Meanwhile the slot gets another preset (another editor, a host session).
    editor->loadPreset ("User/Other");
    clickDialogButton (true);
    waitForNoDialog();

    EXPECT_FALSE (asked.exists());
    EXPECT_TRUE (other.existsAsFile());
    EXPECT_EQ (activePath(), "User/Other");
}

TEST_F (EditorPresetBarTest, APathOutsideTheUserFolderIsNeverDeletedWhateverTheListSays)
{
    // The list is refreshed before the foreign file exists, so that file is absent from it.
    editor->refreshPresetList();

    // A preset that appeared after the scan, named by a host session: not in the list.
    const auto foreign = presets.getPresetRoot().getChildFile ("Other/Thing.vyx");
    ASSERT_TRUE (foreign.getParentDirectory().createDirectory());
    ASSERT_TRUE (presets.writePresetFile (foreign).wasOk());
    processor.setSlotPresetPath (0, "Other/Thing");
    editor->changeListenerCallback (&processor);

    editor->deleteCurrentPreset();
    ASSERT_EQ (shownDialog().title, "Delete Preset");
    // No wait for the dialog to go here, because an error notice takes the confirmation's place.
    clickDialogButton (true);

    EXPECT_EQ (shownDialog(), (DialogTexts { "Delete Preset", "We couldn't delete this preset. Please try again.", "OK", {} }));
    EXPECT_TRUE (foreign.existsAsFile());
    EXPECT_EQ (activePath(), "Other/Thing");
}

TEST_F (EditorPresetBarTest, APresetWhoseFileIsGoneIsDeletedWithoutComplaint)
{
    // A user file that is missing, and a path that climbs out of the user folder; both must end on
    // Default with no error notice.
    for (const auto* path : { "User/Gone", "User/../Factory/Default" })
    {
        processor.setSlotPresetPath (0, path);
        editor->changeListenerCallback (&processor);

        editor->deleteCurrentPreset();
        ASSERT_EQ (shownDialog().confirm, "DELETE") << path;
        clickDialogButton (true);
        waitForNoDialog();

        EXPECT_EQ (activePath(), "Factory/Default") << path;
        EXPECT_EQ (label(), "Default");
    }

    // The climbing path deleted no factory file: the count is still 10.
    EXPECT_EQ (presets.getFactoryFolder().findChildFiles (juce::File::findFiles, false, "*.vyx").size(), 10);
}
} // namespace
