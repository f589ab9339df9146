/*
 * Checks how the shipped factory presets are reconciled into a preset root. Each embedded file is
 * written under Factory only when its bytes differ, a marker listing the shipped paths is
 * rewritten after a fully successful run, and Factory files named in the old marker but no longer
 * shipped are then deleted. A fixture gives each test a scratch root and deletes it in TearDown,
 * and expectReport compares the missing, write-failure and delete-failure counts and whether the
 * marker was written. Parameter tables pin down path normalisation, the rule for acceptable marker
 * paths and resource-name mapping, and other tests cover the byte-level helpers, one of them under
 * a file-size limit in a death-test child. A second fixture checks that constructing a
 * PresetManager installs the presets and restores an edited factory file on the next construction.
 */
#include "engine/TORBAPAudioProcessor.h"
#include "state/EmbeddedResources.h"
#include "state/FactoryPresets.h"
#include "state/PresetManager.h"
#include "support/PresetTestSupport.h"
#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

using namespace StateTestSupport;

namespace
{
// The ten files the shipped list is expected to hold; each installed file is compared with the
// embedded resource of the same name.
const char* const shippedFileNames[] = {
    "Default.vyx", "Kick Natural Decay.vyx", "Kick Starting Point.vyx", "Kick Super Tight.vyx",
    "Snare Natural Decay.vyx", "Snare Starting Point.vyx", "Snare Super Tight.vyx",
    "Toms Natural Decay.vyx", "Toms Starting Point.vyx", "Toms Super Tight.vyx",
};

// Exact marker content after a successful run: each shipped path relative to the root, with
// forward slashes, one per line, each line ending in a newline, in this order.
const juce::String fullMarkerText = "Factory/Default.vyx\n"
                                    "Factory/Kick Natural Decay.vyx\n"
                                    "Factory/Kick Starting Point.vyx\n"
                                    "Factory/Kick Super Tight.vyx\n"
                                    "Factory/Snare Natural Decay.vyx\n"
                                    "Factory/Snare Starting Point.vyx\n"
                                    "Factory/Snare Super Tight.vyx\n"
                                    "Factory/Toms Natural Decay.vyx\n"
                                    "Factory/Toms Starting Point.vyx\n"
                                    "Factory/Toms Super Tight.vyx\n";

// True only when a resource of that name exists and the file matches its bytes exactly, so an
// unknown name gives false instead of comparing against nothing.
bool holdsEmbeddedBytes (const juce::File& file, const char* fileName)
{
    const auto resource = findEmbeddedResource (fileName);
    return resource.isValid() && fileEqualsData (file, resource.data, resource.size);
}

/** A scratch preset root and the marker inside it. */
class PresetInstallationTest : public testing::Test
{
protected:
    // Used only for its unique path: the root is a child of it, so TearDown can remove the whole
    // tree beneath it.
    juce::TemporaryFile scratch;
    juce::File root = scratch.getFile().getChildFile ("Presets");
    // Same marker name the manager tests read under their own root.
    juce::File marker = root.getChildFile (".Vyxsen-shipped-presets-v1.txt");

    /** Writes a file under the root; the path is appended as written ("~" is no home here). */
    juce::File write (const juce::String& relativePath, const juce::String& text = "x")
    {
        // Concatenated rather than passed to getChildFile, so a leading "~" stays a literal folder
        // under the root, as the tilde test needs.
        const juce::File file (root.getFullPathName() + "/" + relativePath);
        // Creates parent folders first, so nested paths such as Factory/Sub/Old.vyx can be
        // planted.
        file.getParentDirectory().createDirectory();
        // Plain text, no byte-order mark, "\n" line ends, so planted files and markers compare
        // byte for byte.
        file.replaceWithText (text, false, false, "\n");
        return file;
    }

    // Simulates a marker left by an earlier run, written with the same plain-text settings.
    void writeMarker (const juce::String& text) { marker.replaceWithText (text, false, false, "\n"); }

    // Each call is a separate run against the full shipped list, so a test can call it twice to
    // see what the first run left behind.
    ShippedPresetReport reconcile() { return reconcileShippedPresets (root, makeShippedPresetList()); }

    void expectReport (const ShippedPresetReport& r, int missing, int writeFailures, int deleteFailures, bool markerWritten)
    {
        EXPECT_EQ (r.missing, missing);
        EXPECT_EQ (r.writeFailures, writeFailures);
        EXPECT_EQ (r.deleteFailures, deleteFailures);
        EXPECT_EQ (r.markerWritten, markerWritten);
    }

    // Recursive delete, because tests leave folders, links and nested files under the scratch
    // path.
    void TearDown() override { scratch.getFile().deleteRecursively(); }
};

TEST_F (PresetInstallationTest, AFreshRootGetsTheTenFilesAndTheMarker)
{
    // Sets the shared failure flag first, so the check below shows that a fully successful run
    // clears it.
    factoryPresetUpdateFailed = true;
    expectReport (reconcile(), 0, 0, 0, true);
    EXPECT_FALSE (factoryPresetUpdateFailed.load());

    for (const auto* name : shippedFileNames)
        EXPECT_TRUE (holdsEmbeddedBytes (root.getChildFile ("Factory").getChildFile (name), name)) << name;
    // Exactly ten entries: the run adds nothing to Factory beyond the shipped files.
    EXPECT_EQ (root.getChildFile ("Factory").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 10);
    EXPECT_EQ (marker.loadFileAsString(), fullMarkerText);
}

TEST_F (PresetInstallationTest, IdenticalFilesAreLeftAloneButTheMarkerIsRewritten)
{
    // The first run installs everything; the stamp set afterwards would change if the second run
    // rewrote the unchanged file.
    reconcile();
    const auto factoryFile = root.getChildFile ("Factory/Kick Super Tight.vyx");
    const auto stamp = juce::Time (2001, 0, 1, 0, 0);
    ASSERT_TRUE (factoryFile.setLastModificationTime (stamp));
    // A stale marker must be rewritten even when no preset needs writing.
    writeMarker ("old\n");

    expectReport (reconcile(), 0, 0, 0, true);
    EXPECT_EQ (factoryFile.getLastModificationTime(), stamp);
    EXPECT_EQ (marker.loadFileAsString(), fullMarkerText);
}

TEST_F (PresetInstallationTest, AnEditedFactoryFileIsRestored)
{
    reconcile();
    // Same path with different bytes; the next run must put the embedded content back.
    const auto edited = write ("Factory/Kick Super Tight.vyx", "<TORBParams/>");
    expectReport (reconcile(), 0, 0, 0, true);
    EXPECT_TRUE (holdsEmbeddedBytes (edited, "Kick Super Tight.vyx"));
}

//==============================================================================
struct MarkerCase
{
    // The marker line as stored, before any normalisation.
    const char* line;
    const char* file;   // a file the test creates under the root
    // Whether the run is expected to delete the planted file.
    bool deleted;
};

class PresetInstallationMarker : public PresetInstallationTest,
                                 public testing::WithParamInterface<MarkerCase> {};

TEST_P (PresetInstallationMarker, DeletesOnlyFactoryFilesNoLongerShipped)
{
    const auto& c = GetParam();
    // Plants one file and a one-line marker; the run must delete the file only when the line names
    // a Factory path that is no longer shipped.
    const auto file = write (c.file);
    root.getChildFile ("Factory").createDirectory();
    writeMarker (juce::String (c.line) + "\n");

    expectReport (reconcile(), 0, 0, 0, true);
    EXPECT_EQ (file.existsAsFile(), ! c.deleted) << c.line;
    EXPECT_EQ (marker.loadFileAsString(), fullMarkerText);
}

// Deleted: Factory paths not shipped, also with surrounding spaces, backslashes, doubled
// separators or a subfolder. Kept: a shipped file, User in either case, any "." or ".." segment, a
// path escaping the root, a drive prefix, a bare name, an empty line and a folder-only line.
INSTANTIATE_TEST_SUITE_P (
    Table, PresetInstallationMarker,
    testing::Values (MarkerCase { "Factory/Old Preset.vyx", "Factory/Old Preset.vyx", true },
                     MarkerCase { "  \\Factory\\\\Old Preset.vyx ", "Factory/Old Preset.vyx", true },
                     MarkerCase { "Factory/Sub/Old.vyx", "Factory/Sub/Old.vyx", true },
                     MarkerCase { "Factory/Default.vyx", "Factory/Default.vyx", false },
                     MarkerCase { "User/Mine.vyx", "User/Mine.vyx", false },
                     MarkerCase { "user/Mine.vyx", "user/Mine.vyx", false },
                     MarkerCase { "./User/Mine.vyx", "User/Mine.vyx", false },
                     MarkerCase { "Factory/../User/Mine.vyx", "User/Mine.vyx", false },
                     MarkerCase { "Factory/./Old Preset.vyx", "Factory/Old Preset.vyx", false },
                     MarkerCase { "../x.vyx", "x.vyx", false },
                     MarkerCase { "Factory/../x.vyx", "x.vyx", false },
                     MarkerCase { "C:/x.vyx", "C:/x.vyx", false },
                     MarkerCase { "Loose.vyx", "Loose.vyx", false },
                     MarkerCase { "", "Factory/Old Preset.vyx", false },
                     MarkerCase { "Factory/", "Factory/Old Preset.vyx", false }));

TEST_F (PresetInstallationTest, AMarkerLineThroughALinkNeverReachesTheUserFolder)
{
    const auto mine = write ("User/Mine.vyx");
    // A root-level link named Shortcut points at User; the marker line through it is outside
    // Factory, so the user's file must survive.
    ASSERT_TRUE (root.getChildFile ("User").createSymbolicLink (root.getChildFile ("Shortcut"), true));
    writeMarker ("Shortcut/Mine.vyx\n");

    expectReport (reconcile(), 0, 0, 0, true);
    EXPECT_TRUE (mine.existsAsFile());
}

TEST_F (PresetInstallationTest, AMarkerLineWithATildeStaysInsideTheRoot)
{
    // Plants a real folder named "~" under the root; "~/Old.vyx" passes the path rule and is
    // resolved inside the root, not the home folder, so this file is deleted.
    const auto inside = write ("~/Old.vyx");
    writeMarker ("~/Old.vyx\n");

    expectReport (reconcile(), 0, 0, 0, true);
    EXPECT_FALSE (inside.existsAsFile());
}

//==============================================================================
TEST_F (PresetInstallationTest, AFailedWriteDeletesNothingAndKeepsTheMarker)
{
    // A folder where a shipped file belongs cannot be replaced by the file.
    ASSERT_TRUE (root.getChildFile ("Factory/Kick Super Tight.vyx/keep.txt").create().wasOk());
    // An obsolete file named by the old marker; it must survive because this run is not fully
    // successful.
    const auto old = write ("Factory/Old Preset.vyx");
    writeMarker ("Factory/Old Preset.vyx\n");

    // One write failure out of ten and no marker: deletions wait until a run succeeds completely.
    expectReport (reconcile(), 0, 1, 0, false);
    EXPECT_TRUE (factoryPresetUpdateFailed.load());
    EXPECT_TRUE (old.existsAsFile());
    // The old marker stays, so a later run still knows which obsolete files to delete.
    EXPECT_EQ (marker.loadFileAsString(), "Factory/Old Preset.vyx\n");
    // The other shipped files are still written despite the one failure.
    EXPECT_TRUE (holdsEmbeddedBytes (root.getChildFile ("Factory/Default.vyx"), "Default.vyx"));

    // The next run that succeeds clears the warning and catches up.
    ASSERT_TRUE (root.getChildFile ("Factory/Kick Super Tight.vyx").deleteRecursively());
    // With the blocking folder gone, this run writes the missing file and the marker, and deletes
    // the obsolete file.
    expectReport (reconcile(), 0, 0, 0, true);
    EXPECT_FALSE (factoryPresetUpdateFailed.load());
    EXPECT_FALSE (old.existsAsFile());
}

TEST_F (PresetInstallationTest, AFileWhereTheFactoryFolderBelongsFailsEveryWrite)
{
    // A plain file named Factory takes the folder's place, so all ten writes fail.
    write ("Factory", "in the way");
    expectReport (reconcile(), 0, 10, 0, false);
    EXPECT_TRUE (factoryPresetUpdateFailed.load());
}

TEST_F (PresetInstallationTest, ARootThatIsAFileFails)
{
    // The root itself is a file: the report counts a single write failure, not ten.
    root.getParentDirectory().createDirectory();
    root.replaceWithText ("in the way");
    expectReport (reconcile(), 0, 1, 0, false);
    EXPECT_TRUE (factoryPresetUpdateFailed.load());
    // A default-constructed root gives the same single-failure report.
    expectReport (reconcileShippedPresets ({}, makeShippedPresetList()), 0, 1, 0, false);
}

TEST_F (PresetInstallationTest, EntriesWithoutDataOrWithUnsafePathsFail)
{
    const auto old = write ("Factory/Old Preset.vyx");
    writeMarker ("Factory/Old Preset.vyx\n");

    auto list = makeShippedPresetList();
    // An entry without embedded data counts as missing and fails the run, which protects the
    // obsolete file from deletion.
    list.push_back ({ "Not Shipped.vyx", "Factory/Not Shipped.vyx" });
    expectReport (reconcileShippedPresets (root, list), 1, 0, 0, false);
    EXPECT_TRUE (old.existsAsFile());

    // Each target fails the path rule (outside Factory, escaping the root, bare, or with a "."
    // segment) and counts as one write failure; nothing may appear under User.
    for (const auto* path : { "User/Default.vyx", "../Default.vyx", "Default.vyx", "Factory/./Default.vyx" })
    {
        list = makeShippedPresetList();
        list.push_back ({ "Default.vyx", path });
        expectReport (reconcileShippedPresets (root, list), 0, 1, 0, false);
        EXPECT_FALSE (root.getChildFile ("User/Default.vyx").exists()) << path;
    }
    EXPECT_TRUE (old.existsAsFile());
}

//==============================================================================
TEST_F (PresetInstallationTest, WriteEmbeddedPresetWritesTheShippedBytes)
{
    const auto target = root.getChildFile ("Somewhere/Default copy.vyx");
    // The missing Somewhere folder is created on the way.
    EXPECT_TRUE (writeEmbeddedPreset ("Default.vyx", target));
    EXPECT_TRUE (holdsEmbeddedBytes (target, "Default.vyx"));

    // An unknown resource name fails and creates no file at all.
    EXPECT_FALSE (writeEmbeddedPreset ("Unknown.vyx", root.getChildFile ("Unknown.vyx")));
    EXPECT_FALSE (root.getChildFile ("Unknown.vyx").exists());

    // A plain file in place of the parent folder makes the write fail.
    write ("Blocked", "a file");
    EXPECT_FALSE (writeEmbeddedPreset ("Default.vyx", root.getChildFile ("Blocked/Default.vyx")));
}

TEST_F (PresetInstallationTest, FileEqualsDataComparesEveryByte)
{
    const auto file = write ("f.txt", "abcdef");
    EXPECT_TRUE (fileEqualsData (file, "abcdef", 6));
    EXPECT_FALSE (fileEqualsData (file, "abcdeg", 6));
    // A shorter buffer fails even though it is a prefix of the file's bytes.
    EXPECT_FALSE (fileEqualsData (file, "abcde", 5));
    // Null data and zero size both give false, as do a missing file, a folder and a default File
    // below.
    EXPECT_FALSE (fileEqualsData (file, nullptr, 6));
    EXPECT_FALSE (fileEqualsData (file, "abcdef", 0));
    EXPECT_FALSE (fileEqualsData (root.getChildFile ("missing"), "abcdef", 6));
    EXPECT_FALSE (fileEqualsData (root, "abcdef", 6));
    EXPECT_FALSE (fileEqualsData ({}, "abcdef", 6));
}

TEST_F (PresetInstallationTest, WriteTextFileCreatesFoldersAndRefusesNothing)
{
    const auto file = root.getChildFile ("a/b/c.txt");
    EXPECT_TRUE (writeTextFileCreatingFolders (file, "hello", 5));
    EXPECT_EQ (file.loadFileAsString(), "hello");
    // Empty or null input is refused, and the earlier content stays.
    EXPECT_FALSE (writeTextFileCreatingFolders (file, "", 0));
    EXPECT_FALSE (writeTextFileCreatingFolders (file, nullptr, 5));
    EXPECT_EQ (file.loadFileAsString(), "hello");
}

/** Overwrites a file under a file-size limit and exits with 0 only when the write failed and
    the old file kept its content. Runs in the child process of a death test. */
[[noreturn]] void overwriteUnderSizeLimit (const juce::File& file)
{
    // The file starts as "old", so the check at the end can tell whether a failed overwrite
    // damaged it.
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("old");

    // With SIGXFSZ ignored, writing past the limit fails with an error instead of ending the
    // child.
    std::signal (SIGXFSZ, SIG_IGN);
    rlimit previous {};
    ::getrlimit (RLIMIT_FSIZE, &previous);
    // Lowers only the soft limit to 100 bytes and keeps the hard limit, so the previous limits can
    // be restored; the 1000-byte text is ten times over.
    const rlimit limited { 100, previous.rlim_max };
    ::setrlimit (RLIMIT_FSIZE, &limited);
    const std::string text (1000, 'x');
    const bool written = writeTextFileCreatingFolders (file, text.data(), text.size());
    ::setrlimit (RLIMIT_FSIZE, &previous);

    // _Exit ends the child at once; code 0 means the write reported failure and the old text
    // remained.
    std::_Exit (! written && file.loadFileAsString() == "old" ? 0 : 1);
}

TEST_F (PresetInstallationTest, AShortWriteFailsAndKeepsTheOldFile)
{
    // The threadsafe style re-executes the test binary for the child, so the limit and signal
    // setting never reach the runner.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (overwriteUnderSizeLimit (root.getChildFile ("marker.txt")), testing::ExitedWithCode (0), "");
}

//==============================================================================
struct PathCase
{
    const char* text;
    const char* normalised;
    bool acceptable;
};

class PresetInstallationPaths : public testing::TestWithParam<PathCase> {};

TEST_P (PresetInstallationPaths, NormaliseAndJudge)
{
    const auto& c = GetParam();
    // Normalising trims spaces, turns backslashes into slashes and drops extra slashes; "." and
    // ".." segments stay so the acceptance check can reject them.
    const auto normalised = normaliseRelativePath (c.text);
    EXPECT_EQ (normalised, juce::String (c.normalised)) << c.text;
    EXPECT_EQ (isAcceptableShippedPath (normalised), c.acceptable) << c.text;
}

// Accepted: Factory/Default.vyx in its untidy forms and "~/x.vyx". Rejected: a bare name, a
// trailing slash, User in any case, any "." segment, ".." even inside a name such as a..b, a drive
// prefix and the empty string.
INSTANTIATE_TEST_SUITE_P (Table, PresetInstallationPaths,
                          testing::Values (PathCase { "Factory/Default.vyx", "Factory/Default.vyx", true },
                                           PathCase { " \\Factory\\Default.vyx ", "Factory/Default.vyx", true },
                                           PathCase { "//Factory///Default.vyx", "Factory/Default.vyx", true },
                                           PathCase { "~/x.vyx", "~/x.vyx", true },
                                           PathCase { "Default.vyx", "Default.vyx", false },
                                           PathCase { "Factory/", "Factory/", false },
                                           PathCase { "User/Mine.vyx", "User/Mine.vyx", false },
                                           PathCase { "USER/Mine.vyx", "USER/Mine.vyx", false },
                                           PathCase { "./User/Mine.vyx", "./User/Mine.vyx", false },
                                           PathCase { "Factory/./x.vyx", "Factory/./x.vyx", false },
                                           PathCase { "Factory/../x.vyx", "Factory/../x.vyx", false },
                                           PathCase { "Factory/a..b.vyx", "Factory/a..b.vyx", false },
                                           PathCase { "C:/x.vyx", "C:/x.vyx", false },
                                           PathCase { "", "", false }));

class PresetInstallationResourceNames : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P (PresetInstallationResourceNames, FollowTheBuildsRule)
{
    const auto& [fileName, resourceName] = GetParam();
    // Each character other than a letter or digit, the dot included, becomes an underscore, and a
    // leading digit gets an underscore prefix, as "1st Kick.vyx" becomes "_1st_Kick_vyx".
    EXPECT_EQ (resourceNameForFile (juce::String::fromUTF8 (fileName)), juce::String::fromUTF8 (resourceName));
}

INSTANTIATE_TEST_SUITE_P (Table, PresetInstallationResourceNames,
                          testing::Values (std::pair { "Kick Natural Decay.vyx", "Kick_Natural_Decay_vyx" },
                                           std::pair { "TORB GRID.png", "TORB_GRID_png" },
                                           std::pair { "1st Kick.vyx", "_1st_Kick_vyx" },
                                           std::pair { "a-b+c (2).vyx", "a_b_c__2__vyx" },
                                           std::pair { "", "" }));

TEST (PresetInstallationLookup, FindsResourcesByNameOrFileName)
{
    // Lookup accepts either the file name or its resource name and finds the same data for both.
    EXPECT_EQ (findEmbeddedResource ("Default.vyx").size, 600u);
    EXPECT_EQ (findEmbeddedResource ("Default_vyx").size, 600u);
    EXPECT_EQ (findEmbeddedResource ("TORB GRID.png").data, findEmbeddedResource ("TORB_GRID_png").data);
    EXPECT_FALSE (findEmbeddedResource ("Missing.vyx").isValid());
    // An empty name finds nothing.
    EXPECT_FALSE (findEmbeddedResource ("").isValid());
}

//==============================================================================
/** A preset manager in a scratch application-data folder. */
class PresetInstallationManager : public testing::Test
{
protected:
    ScopedConfigFolder config;
    // The manager is expected to place its root at Vyxsen/TORB/Presets inside the scratch folder
    // from config.
    juce::File root = config.getFolder().getChildFile ("Vyxsen/TORB/Presets");
};

TEST_F (PresetInstallationManager, AFreshInstanceInstallsTheFactoryPresets)
{
    // Resets the shared counter so the single installation by this construction can be counted.
    factoryPresetsInstalled = 0;
    TORBAPAudioProcessor processor;
    // Constructing the manager is enough to run the installation; no other call is made.
    PresetManager presets (processor.getValueTreeState(), "TORB", processor.getStateLock());

    EXPECT_EQ (factoryPresetsInstalled.load(), 1);
    EXPECT_FALSE (factoryPresetUpdateFailed.load());
    for (const auto* name : shippedFileNames)
        EXPECT_TRUE (holdsEmbeddedBytes (root.getChildFile ("Factory").getChildFile (name), name)) << name;
    EXPECT_EQ (root.getChildFile (".Vyxsen-shipped-presets-v1.txt").loadFileAsString(), fullMarkerText);
    // The User folder is created alongside Factory.
    EXPECT_TRUE (root.getChildFile ("User").isDirectory());
}

TEST_F (PresetInstallationManager, AnEditedFactoryFileIsRestoredAtTheNextConstruction)
{
    TORBAPAudioProcessor processor;
    {
        // The scoped first manager installs the files and is destroyed before they are edited.
        PresetManager first (processor.getValueTreeState(), "TORB", processor.getStateLock());
    }
    const auto edited = root.getChildFile ("Factory/Toms Super Tight.vyx");
    ASSERT_TRUE (edited.replaceWithText ("<TORBParams/>"));
    const auto user = root.getChildFile ("User/Mine.vyx");
    ASSERT_TRUE (user.replaceWithText ("mine"));

    // The second construction reconciles again: the edited factory file gets its embedded bytes
    // back while the user's file keeps its text.
    PresetManager second (processor.getValueTreeState(), "TORB", processor.getStateLock());
    EXPECT_TRUE (holdsEmbeddedBytes (edited, "Toms Super Tight.vyx"));
    EXPECT_EQ (user.loadFileAsString(), "mine");
}
} // namespace
