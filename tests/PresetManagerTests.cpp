/*
 * Exercises PresetManager on a real processor's parameter tree in a scratch application-data
 * folder: folder layout, turning names into files inside the root, loading with validation,
 * listing, saving user presets and the result codes of failed writes. The fixture builds the
 * manager from the processor's tree state, the name "TORB" and the state lock, so each load or
 * save changes or reads that processor. presetText and param build minimal preset documents with a
 * TORBParams root and PARAM children. Death tests run writes under resource limits in a child
 * process, and the last test points the application-data folder at the filesystem root to check
 * that the manager then does nothing.
 */
#include "engine/TORBAPAudioProcessor.h"
#include "state/PresetManager.h"
#include "support/PresetTestSupport.h"
#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

using namespace StateTestSupport;

namespace
{
/** A preset manager on a processor's parameter tree, in a scratch application-data folder. */
class PresetManagerTest : public testing::Test
{
protected:
    // Declared first so its folder is in place before the manager below creates its folders;
    // members are built in declaration order.
    ScopedConfigFolder config;
    TORBAPAudioProcessor processor;
    // Built from the processor's members, so it must stay declared after processor.
    PresetManager presets { processor.getValueTreeState(), "TORB", processor.getStateLock() };

    juce::File root() const { return presets.getPresetRoot(); }

    /** Writes a file under the preset root, creating its folders. */
    juce::File writeUnderRoot (const juce::String& relativePath, const juce::String& text = "x")
    {
        // Resolved with getChildFile, so callers pass plain relative paths.
        const auto file = root().getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    // Wraps PARAM lines in the XML declaration and TORBParams root; extra lets a test add other
    // children, such as a comment or an unknown element.
    static juce::String presetText (const juce::String& params, const juce::String& extra = {})
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TORBParams>\n" + params + extra + "</TORBParams>\n";
    }

    static juce::String param (const juce::String& id, const juce::String& value)
    {
        return "  <PARAM id=\"" + id + "\" value=\"" + value + "\"/>\n";
    }

    // Read in the parameter's own units, which is how the expectations below are written.
    float value (const juce::String& id) { return realValue (processor, id); }
};

TEST_F (PresetManagerTest, CreatesItsFoldersInTheMakersApplicationDataFolder)
{
    // The root is the maker, product and Presets folders under the application-data folder, with
    // Factory and User created at construction.
    const auto expected = config.getFolder().getChildFile ("Vyxsen/TORB/Presets");
    EXPECT_EQ (root(), expected);
    EXPECT_TRUE (root().isDirectory());
    EXPECT_EQ (presets.getFactoryFolder(), expected.getChildFile ("Factory"));
    EXPECT_EQ (presets.getUserFolder(), expected.getChildFile ("User"));
    EXPECT_TRUE (presets.getFactoryFolder().isDirectory());
    EXPECT_TRUE (presets.getUserFolder().isDirectory());
}

//==============================================================================
struct ResolveCase
{
    const char* name;
    const char* expected; // relative to the preset root; empty: the empty file
};

class PresetManagerResolve : public PresetManagerTest,
                             public testing::WithParamInterface<ResolveCase> {};

TEST_P (PresetManagerResolve, StaysInsideThePresetRoot)
{
    // Plants names holding "~" and ".." so the table can show that such names resolve when the
    // file exists.
    writeUnderRoot ("User/~Mine.vyx");
    writeUnderRoot ("User/My..Kick.vyx");

    const auto& c = GetParam();
    const auto file = presets.resolvePresetFile (juce::String::fromUTF8 (c.name));
    // An empty expectation means the name must resolve to the default File.
    if (*c.expected == 0)
    {
        EXPECT_EQ (file, juce::File()) << c.name;
    }
    else
    {
        // Appended literally: "~/x" stays inside the root.
        EXPECT_EQ (file, juce::File (root().getFullPathName() + "/" + c.expected)) << c.name;
        // Whatever the input, a resolved file must lie under the root.
        EXPECT_TRUE (file.isAChildOf (root())) << c.name;
    }
}

// A folder in the name is kept, slashes are tidied and ".vyx" is added or lower-cased; a bare name
// tries User, then Factory, and resolves to nothing if neither has it. Any "." or ".." segment, an
// escaping path, a drive prefix, a trailing slash, blank input and "~" alone give the empty File,
// while ".." inside a name is fine.
INSTANTIATE_TEST_SUITE_P (
    Table, PresetManagerResolve,
    testing::Values (ResolveCase { "Factory/Default", "Factory/Default.vyx" },
                     ResolveCase { "Factory\\Default.VYX", "Factory/Default.vyx" },
                     ResolveCase { "/Factory//Default", "Factory/Default.vyx" },
                     ResolveCase { "Kick Super Tight", "Factory/Kick Super Tight.vyx" },
                     ResolveCase { "User/Missing", "User/Missing.vyx" },
                     ResolveCase { "User/My..Kick", "User/My..Kick.vyx" },
                     ResolveCase { "My..Kick", "User/My..Kick.vyx" },
                     ResolveCase { "~Mine", "User/~Mine.vyx" },
                     ResolveCase { "User/~Mine", "User/~Mine.vyx" },
                     ResolveCase { "~/x", "~/x.vyx" },
                     ResolveCase { "Missing", "" },
                     ResolveCase { "~", "" },
                     ResolveCase { "../x", "" },
                     ResolveCase { "..", "" },
                     ResolveCase { "C:/x", "" },
                     ResolveCase { "User/../../x", "" },
                     ResolveCase { "User/./Mine", "" },
                     ResolveCase { "User/", "" },
                     ResolveCase { "", "" },
                     ResolveCase { "   ", "" }));

TEST_F (PresetManagerTest, ABareNamePrefersTheUsersPreset)
{
    // With a user file of the same name, the bare name picks User, while the explicit Factory path
    // still picks Factory.
    const auto user = writeUnderRoot ("User/Kick Super Tight.vyx");
    EXPECT_EQ (presets.resolvePresetFile ("Kick Super Tight"), user);
    EXPECT_EQ (presets.resolvePresetFile ("Factory/Kick Super Tight"),
               presets.getFactoryFolder().getChildFile ("Kick Super Tight.vyx"));
}

//==============================================================================
TEST_F (PresetManagerTest, LoadsAFactoryPreset)
{
    // Resolving and loading a shipped factory preset sets the values it stores; the checks compare
    // them in real units.
    ASSERT_TRUE (presets.loadPresetFile (presets.resolvePresetFile ("Factory/Snare Super Tight")));
    EXPECT_NEAR (value ("Tail"), 79.7546f, 1.0e-3f);
    EXPECT_NEAR (value ("Debleed"), 70.3703f, 1.0e-3f);
    EXPECT_EQ (value ("Mode"), 2.0f);
    EXPECT_EQ (value ("ScHpfFreq"), 101.0f);
    EXPECT_NEAR (value ("ScLpfFreq"), 3486.0f, 1.0e-2f);
}

TEST_F (PresetManagerTest, FillsMissingParametersWithDefaultsAndKeepsBypass)
{
    // Moves these away from their defaults first, so the checks can tell a reset to default from
    // an untouched value.
    setRealValue (processor, "Threshold", -40.0f);
    setRealValue (processor, "Mode", 3.0f);
    setRealValue (processor, "Bypass", 1.0f);

    const auto file = writeUnderRoot ("User/Tail only.vyx", presetText (param ("Tail", "300.0")));
    ASSERT_TRUE (presets.loadPresetFile (file));

    EXPECT_NEAR (value ("Tail"), 300.0f, 1.0e-3f);
    // Threshold and Mode are absent from the file and return to their defaults instead of keeping
    // the values set above.
    EXPECT_EQ (value ("Threshold"), -24.0f);
    EXPECT_EQ (value ("Mode"), 0.0f);
    // Bypass is absent too, yet keeps its current value rather than its default.
    EXPECT_EQ (value ("Bypass"), 1.0f);
}

TEST_F (PresetManagerTest, ClampsValuesAndNeverBypasses)
{
    // Out-of-range values are clamped (Threshold -80 becomes -60, Mode 7 becomes 3), ScHpfFreq is
    // snapped, and the Bypass entry is ignored, so a load never engages bypass.
    const auto file = writeUnderRoot ("User/Hot.vyx", presetText (param ("Threshold", "-80") + param ("Bypass", "1.0")
                                                                  + param ("Mode", "7") + param ("ScHpfFreq", "101.4")));
    ASSERT_TRUE (presets.loadPresetFile (file));
    EXPECT_EQ (value ("Threshold"), -60.0f);
    EXPECT_EQ (value ("Mode"), 3.0f);
    EXPECT_EQ (value ("ScHpfFreq"), 101.0f); // snapped to the whole hertz
    EXPECT_EQ (value ("Bypass"), 0.0f);
}

TEST_F (PresetManagerTest, IgnoresLearnProfiles)
{
    // Unlike the foreign element in the rejection table, a LEARN_PROFILE child is tolerated: Hold
    // still loads and no such child enters the tree.
    const auto file = writeUnderRoot ("User/Learnt.vyx",
                                      presetText (param ("Hold", "120.0"), "  <LEARN_PROFILE hits=\"3\"/>\n"));
    ASSERT_TRUE (presets.loadPresetFile (file));
    EXPECT_NEAR (value ("Hold"), 120.0f, 1.0e-3f);
    EXPECT_FALSE (processor.getValueTreeState().state.getChildWithName ("LEARN_PROFILE").isValid());
}

struct RejectedCase
{
    const char* label;
    const char* text;
};

class PresetManagerRejects : public PresetManagerTest,
                             public testing::WithParamInterface<RejectedCase> {};

TEST_P (PresetManagerRejects, AnInvalidFileAndChangesNothing)
{
    setRealValue (processor, "Tail", 250.0f);
    // Captures the whole tree as XML after setting Tail, so a rejected load is shown to change
    // nothing at all, not just Tail.
    const auto before = processor.getValueTreeState().copyState().toXmlString();

    const auto file = writeUnderRoot ("User/Bad.vyx", juce::String::fromUTF8 (GetParam().text));
    EXPECT_FALSE (presets.loadPresetFile (file)) << GetParam().label;
    EXPECT_EQ (processor.getValueTreeState().copyState().toXmlString(), before) << GetParam().label;
    EXPECT_NEAR (value ("Tail"), 250.0f, 1.0e-3f);
}

// Each case rejects the whole file: an unexpected element, an unknown id, a non-numeric value, a
// repeated id with a different value, another root, text that is not XML or is truncated, a
// document type declaration, and empty text.
INSTANTIATE_TEST_SUITE_P (
    Table, PresetManagerRejects,
    testing::Values (
        RejectedCase { "foreign element", "<TORBParams><PARAM id=\"Tail\" value=\"10\"/><EXTRA/></TORBParams>" },
        RejectedCase { "unknown id", "<TORBParams><PARAM id=\"Nope\" value=\"1\"/></TORBParams>" },
        RejectedCase { "value with a unit", "<TORBParams><PARAM id=\"Tail\" value=\"10 ms\"/></TORBParams>" },
        RejectedCase { "repeated id, other value", "<TORBParams><PARAM id=\"Tail\" value=\"10\"/><PARAM id=\"Tail\" value=\"20\"/></TORBParams>" },
        RejectedCase { "other root", "<QVRParams><PARAM id=\"Tail\" value=\"10\"/></QVRParams>" },
        RejectedCase { "not XML", "Tail = 10" },
        RejectedCase { "truncated", "<TORBParams><PARAM id=\"Tail\" value=\"10\"/>" },
        RejectedCase { "document type", "<!DOCTYPE x [<!ENTITY a \"1\">]><TORBParams><PARAM id=\"Tail\" value=\"&a;\"/></TORBParams>" },
        RejectedCase { "empty", "" }));

TEST_F (PresetManagerTest, RefusesMissingOversizedAndFolderFiles)
{
    // A comment of 1 << 20 characters pads an otherwise valid preset, and the loader refuses it;
    // Tail keeps its starting value.
    juce::String padded = presetText (param ("Tail", "300.0"), "  <!-- " + juce::String::repeatedString ("x", 1 << 20) + " -->\n");
    const auto huge = writeUnderRoot ("User/Huge.vyx", padded);
    EXPECT_FALSE (presets.loadPresetFile (huge));
    EXPECT_NEAR (value ("Tail"), 100.0f, 1.0e-3f);

    // A default File, a missing file and a folder are all refused.
    EXPECT_FALSE (presets.loadPresetFile ({}));
    EXPECT_FALSE (presets.loadPresetFile (presets.resolvePresetFile ("User/Missing")));
    EXPECT_FALSE (presets.loadPresetFile (presets.getUserFolder()));
}

//==============================================================================
TEST_F (PresetManagerTest, ListsPresetsByPathSortedByCharacterCode)
{
    writeUnderRoot ("User/Sub/x.vyx");
    writeUnderRoot ("User/a.vyx");
    writeUnderRoot ("User/Z.vyx");
    writeUnderRoot ("User/Shouty.VYX"); // the extension is matched as written
    writeUnderRoot ("User/notes.txt");
    writeUnderRoot ("Loose.vyx");

    // The ten factory presets plus User/Sub/x, User/a and User/Z give 13: root-level files, other
    // extensions and upper-case .VYX are skipped, while subfolders are searched.
    const auto names = presets.listPresetNames();
    EXPECT_EQ (names.indexOf ("Loose"), -1);
    EXPECT_EQ (names.indexOf ("User/notes"), -1);
    ASSERT_NE (names.indexOf ("User/Sub/x"), -1);
    ASSERT_NE (names.indexOf ("User/a"), -1);
    ASSERT_NE (names.indexOf ("User/Z"), -1);
    // Order is by character code, so upper-case Z comes before lower-case a.
    EXPECT_LT (names.indexOf ("User/Z"), names.indexOf ("User/a"));
    EXPECT_EQ (names[0], "Factory/Default");
    EXPECT_EQ (names.indexOf ("User/Shouty"), -1);
    EXPECT_EQ (names.size(), 13);

    auto sorted = names;
    // sort (false) is case-sensitive, so an unchanged list confirms the manager's order.
    sorted.sort (false);
    EXPECT_EQ (names, sorted);
}

TEST_F (PresetManagerTest, ListingSurvivesALinkCycle)
{
    writeUnderRoot ("User/Deep/x.vyx");
    // A link inside User/Deep points back at User, forming a cycle the listing must not follow
    // forever.
    ASSERT_TRUE (presets.getUserFolder().createSymbolicLink (presets.getUserFolder().getChildFile ("Deep/loop"), true));

    const auto names = presets.listPresetNames();
    EXPECT_NE (names.indexOf ("User/Deep/x"), -1);
    // Fewer than 100 names shows the walk stopped instead of following the loop repeatedly.
    EXPECT_LT (names.size(), 100);
}

//==============================================================================
TEST_F (PresetManagerTest, SavesACleanedNameAndReportsItsPath)
{
    setRealValue (processor, "Tail", 321.0f);
    juce::String path = "unchanged";
    // ":" and "?" cannot be used in a file name; the saved name becomes "My Kick", and path
    // receives it relative to the root without extension.
    const auto result = presets.saveUserPreset ("My:Kick?", path);
    ASSERT_EQ (result.code, 0) << result.message;
    EXPECT_TRUE (result.message.isEmpty());
    EXPECT_EQ (path, "User/My Kick");

    const auto file = presets.getUserFolder().getChildFile ("My Kick.vyx");
    ASSERT_TRUE (file.existsAsFile());

    // The framework's default XML text: declaration, empty line, CR LF line ends, all 14
    // parameters with Bypass and AdvancedPanelVisible.
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TORBParams>"));
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // All 14 parameters are saved, Bypass included, even though loading ignores Bypass.
    EXPECT_EQ (xml->getNumChildElements(), 14);
    EXPECT_NE (xml->getChildByAttribute ("id", "Bypass"), nullptr);
    EXPECT_NE (xml->getChildByAttribute ("id", "AdvancedPanelVisible"), nullptr);

    setRealValue (processor, "Tail", 100.0f);
    // Round trip: the reported path resolves back to the file just written.
    ASSERT_TRUE (presets.loadPresetFile (presets.resolvePresetFile (path)));
    EXPECT_NEAR (value ("Tail"), 321.0f, 1.0e-3f);
}

TEST_F (PresetManagerTest, SavingUnderAnExistingNameReplacesTheFile)
{
    juce::String path;
    setRealValue (processor, "Hold", 10.0f);
    // Saving twice under one name replaces the file, so only one file remains and it holds the
    // second value.
    ASSERT_EQ (presets.saveUserPreset ("Same", path).code, 0);
    setRealValue (processor, "Hold", 400.0f);
    ASSERT_EQ (presets.saveUserPreset ("Same", path).code, 0);

    setRealValue (processor, "Hold", 50.0f);
    ASSERT_TRUE (presets.loadPresetFile (presets.resolvePresetFile (path)));
    EXPECT_NEAR (value ("Hold"), 400.0f, 1.0e-3f);
    EXPECT_EQ (presets.getUserFolder().findChildFiles (juce::File::findFiles, false).size(), 1);
}

class PresetManagerRoundTrip : public PresetManagerTest,
                               public testing::WithParamInterface<const char*> {};

TEST_P (PresetManagerRoundTrip, EveryNameThatSavesAlsoLoadsListsAndDeletes)
{
    const auto name = juce::String::fromUTF8 (GetParam());
    setRealValue (processor, "Debleed", 77.0f);

    juce::String path;
    const auto result = presets.saveUserPreset (name, path);
    ASSERT_EQ (result.code, 0) << name << ": " << result.message;
    // Every accepted name lands under User; the reported path must resolve, be listed and load
    // back.
    ASSERT_TRUE (path.startsWith ("User/")) << path;

    const auto file = presets.resolvePresetFile (path);
    ASSERT_TRUE (file.existsAsFile()) << path;
    EXPECT_TRUE (file.isAChildOf (presets.getUserFolder())) << path;
    EXPECT_NE (presets.listPresetNames().indexOf (path), -1) << path;

    setRealValue (processor, "Debleed", 50.0f);
    ASSERT_TRUE (presets.loadPresetFile (file)) << path;
    EXPECT_NEAR (value ("Debleed"), 77.0f, 1.0e-3f);
    EXPECT_TRUE (file.deleteFile());
}

// Names that still save: inner or repeated dots, tildes, a lone "~", repeated or trailing
// extensions, non-ASCII text, a leading dot, COM0 (while Com1 is refused below) and a 70-character
// name.
INSTANTIATE_TEST_SUITE_P (Names, PresetManagerRoundTrip,
                          testing::Values ("My..Kick", "~Kick", "~", "x.vyx.vyx", "a.vyx.", "Caf\xc3\xa9 Snare",
                                           ".hidden", "COM0", "with.dots.inside",
                                           "0123456789012345678901234567890123456789012345678901234567890123456789"));

TEST_F (PresetManagerTest, UnusableNamesGiveCodeOne)
{
    // Blank names, reserved device names in any case or with an extension, ".." and slashes alone
    // all give code 1 and clear path.
    for (const auto* name : { "", "   ", "con.vyx", "Com1", "LPT9.txt", "..", "///" })
    {
        juce::String path = "unchanged";
        const auto result = presets.saveUserPreset (name, path);
        EXPECT_EQ (result.code, 1) << name;
        EXPECT_EQ (result.message, "Invalid user preset name.");
        EXPECT_TRUE (path.isEmpty());
        // The file-only variant applies the same name check.
        EXPECT_EQ (presets.saveUserPresetFile (name).code, 1) << name;
    }
}

TEST_F (PresetManagerTest, AFileWhereTheUserFolderBelongsGivesCodeTwo)
{
    // A plain file in place of the User folder makes folder creation fail with code 2, and that
    // file keeps its text.
    ASSERT_TRUE (presets.getUserFolder().deleteRecursively());
    ASSERT_TRUE (presets.getUserFolder().replaceWithText ("in the way"));

    juce::String path = "unchanged";
    const auto result = presets.saveUserPreset ("Mine", path);
    EXPECT_EQ (result.code, 2);
    EXPECT_EQ (result.message, "Failed to create preset parent directory.");
    EXPECT_TRUE (path.isEmpty());
    EXPECT_EQ (presets.getUserFolder().loadFileAsString(), "in the way");
}

TEST_F (PresetManagerTest, AFolderWhereThePresetBelongsGivesCodeSix)
{
    const auto target = presets.getUserFolder().getChildFile ("Mine.vyx");
    // A folder with content at the target path cannot be replaced, which gives code 6.
    ASSERT_TRUE (target.getChildFile ("keep.txt").create().wasOk());

    juce::String path = "unchanged";
    const auto result = presets.saveUserPreset ("Mine", path);
    EXPECT_EQ (result.code, 6);
    EXPECT_EQ (result.message, "Failed to replace preset target with temporary file.");
    EXPECT_TRUE (path.isEmpty());
    EXPECT_TRUE (target.getChildFile ("keep.txt").existsAsFile());

    // No temporary file is left behind.
    EXPECT_EQ (presets.getUserFolder().findChildFiles (juce::File::findFiles, false).size(), 0);
}

/** Writes a preset over an existing file with a resource limit in force and exits with the
    result code, or with 100 when the old file was touched. Runs in the child process of a death
    test, so the limit never reaches the test runner. */
[[noreturn]] void writeUnderLimit (PresetManager& presets, int resource, rlim_t limit)
{
    const auto target = presets.getUserFolder().getChildFile ("Limited.vyx");
    // The target starts as "old" so the check below can tell whether the failed write touched it.
    target.replaceWithText ("old");

    std::signal (SIGXFSZ, SIG_IGN); // an oversized write then fails instead of ending the process
    rlimit previous {};
    ::getrlimit (resource, &previous);
    // Lowers only the soft limit, so the previous limits can be put back after the write.
    const rlimit limited { limit, previous.rlim_max };
    ::setrlimit (resource, &limited);
    // The code names the stage that failed: with no file descriptors the temporary file cannot be
    // opened (4); with a 100-byte size cap its write falls short (5).
    const auto code = presets.writePresetFile (target).code;
    ::setrlimit (resource, &previous);
    // The old text must remain and User must hold only the target, so no temporary file is left
    // behind.
    const bool untouched = target.loadFileAsString() == "old"
                           && presets.getUserFolder().findChildFiles (juce::File::findFiles, false).size() == 1;
    // 100 is not among the result codes, so a touched target cannot pass for an expected code.
    std::_Exit (untouched ? code : 100);
}

TEST_F (PresetManagerTest, ATemporaryFileThatCannotBeOpenedGivesCodeFour)
{
    // Re-executes the binary for the child, so the limit applies only there.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (writeUnderLimit (presets, RLIMIT_NOFILE, 0), testing::ExitedWithCode (4), "");
}

TEST_F (PresetManagerTest, AShortWriteGivesCodeFiveAndLeavesTheTargetAlone)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (writeUnderLimit (presets, RLIMIT_FSIZE, 100), testing::ExitedWithCode (5), "");
}

TEST_F (PresetManagerTest, AReadOnlyFileGivesCodeThreeAndKeepsItsContent)
{
    // The superuser is skipped, since file permissions do not stop its writes.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";

    const auto target = presets.getUserFolder().getChildFile ("Locked.vyx");
    ASSERT_TRUE (target.replaceWithText ("old"));
    ASSERT_TRUE (target.setReadOnly (true));

    const auto result = presets.saveUserPresetFile ("Locked");
    EXPECT_EQ (result.code, 3);
    EXPECT_EQ (result.message, "Write access denied for preset target.");
    EXPECT_EQ (target.loadFileAsString(), "old");
    target.setReadOnly (false);
}

TEST (PresetFileResultCodes, CarryTheirMessages)
{
    const std::pair<PresetFileResult, const char*> table[] = {
        { PresetFileResult::success(), "" },
        { PresetFileResult::invalidUserName(), "Invalid user preset name." },
        { PresetFileResult::folderNotCreated(), "Failed to create preset parent directory." },
        { PresetFileResult::accessDenied(), "Write access denied for preset target." },
        { PresetFileResult::temporaryNotOpened(), "Failed to open temporary preset file." },
        { PresetFileResult::temporaryNotWritten(), "Failed while writing temporary preset file." },
        { PresetFileResult::targetNotReplaced(), "Failed to replace preset target with temporary file." },
        { PresetFileResult::targetMissing(), "Preset file missing after commit." },
        { PresetFileResult::notSerialised(), "Could not serialise preset state." },
    };
    // targetNotReplaced and targetMissing share code 6, so the code alone cannot tell them apart;
    // only success has code 0 and reports wasOk.
    const int codes[] = { 0, 1, 2, 3, 4, 5, 6, 6, 7 };

    for (size_t i = 0; i < std::size (table); ++i)
    {
        EXPECT_EQ (table[i].first.code, codes[i]);
        EXPECT_EQ (table[i].first.message, table[i].second);
        EXPECT_EQ (table[i].first.wasOk(), i == 0);
    }
}

//==============================================================================
TEST (PresetManagerWithoutApplicationData, IsUnavailableAndCreatesNothing)
{
    ScopedConfigFolder config;
    TORBAPAudioProcessor processor;

    // An application-data folder at the filesystem root counts as unknown.
    ::setenv ("XDG_CONFIG_HOME", "/", 1);
    // Records whether /Vyxsen existed beforehand, so the final check shows only that the manager
    // did not create it.
    const bool rootHadMakerFolder = juce::File ("/Vyxsen").exists();
    PresetManager presets (processor.getValueTreeState(), "TORB", processor.getStateLock());

    // No root: every name resolves to the empty File and the listing is empty.
    EXPECT_EQ (presets.getPresetRoot(), juce::File());
    EXPECT_EQ (presets.resolvePresetFile ("Factory/Default"), juce::File());
    EXPECT_EQ (presets.resolvePresetFile ("Default"), juce::File());
    EXPECT_TRUE (presets.listPresetNames().isEmpty());

    juce::String path = "unchanged";
    // Both save calls give code 2, as no folder can be made, and path is cleared.
    EXPECT_EQ (presets.saveUserPreset ("Mine", path).code, 2);
    EXPECT_TRUE (path.isEmpty());
    EXPECT_EQ (presets.saveUserPresetFile ("Mine").code, 2);
    EXPECT_EQ (juce::File ("/Vyxsen").exists(), rootHadMakerFolder);
    EXPECT_FALSE (juce::File ("/Presets").exists());
}
} // namespace
