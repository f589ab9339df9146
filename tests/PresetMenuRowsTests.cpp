/*
 * Checks how a scanned preset list becomes menu rows. presetList mimics the editor's scan by
 * deriving labels and factory flags and then sorting. describe flattens rows into kind:label
 * strings, with a star on the current preset. Each test compares those strings, plus row paths,
 * the visible row count and whether deletion is allowed. Folder open or closed states are passed
 * as a PresetFolderStates map keyed by folder name. buildPresetGroups is checked on its own for
 * ordering and for where folderless paths land.
 */
#include "editor/PresetMenuRows.h"

#include <gtest/gtest.h>

namespace
{
/** The preset list as the editor scans it: sorted, with labels and factory flags. */
std::vector<PresetNameEntry> presetList (std::initializer_list<const char*> paths)
{
    std::vector<PresetNameEntry> entries;
    for (const auto* path : paths)
    {
        const juce::String p (path);
        // A path counts as factory when it has a folder other than User, compared without case. So
        // "Factory/Default" is factory, while "User/My Kick" and a bare name such as "Solo" are
        // not.
        entries.push_back ({ p, presetLabelFromPath (p), p.containsChar ('/') && ! p.startsWithIgnoreCase ("User/") });
    }
    // Sorting here lets tests pass paths in any order, as the natural-order test below does.
    sortPresetNameEntries (entries);
    return entries;
}

/** The ten shipped presets and one of the user's. */
std::vector<PresetNameEntry> shippedAndOneUserPreset()
{
    return presetList ({ "Factory/Default", "Factory/Kick Natural Decay", "Factory/Kick Starting Point",
                         "Factory/Kick Super Tight", "Factory/Snare Natural Decay", "Factory/Snare Starting Point",
                         "Factory/Snare Super Tight", "Factory/Toms Natural Decay", "Factory/Toms Starting Point",
                         "Factory/Toms Super Tight", "User/My Kick" });
}

/** Each row as kind:label, with "*" for the current preset. */
std::vector<std::string> describe (const std::vector<PresetListEntry>& rows)
{
    std::vector<std::string> text;
    for (const auto& row : rows)
        text.push_back (std::to_string (row.kind) + ":" + row.label.toStdString() + (row.current ? "*" : ""));
    return text;
}

TEST (PresetMenuRowsTest, ShippedPresetsAndOneUserPresetMakeSixteenRows)
{
    // An empty state map leaves every folder open, so every row is visible.
    const auto menu = buildPresetMenuRows (shippedAndOneUserPreset(), "Factory/Kick Super Tight", {});

    // One FACTORY header, ten presets, one USER header, one user preset and three trailing rows of
    // kinds 2, 3 and 4 with empty labels: 1 + 10 + 1 + 1 + 3 = 16.
    const std::vector<std::string> expected {
        "0:FACTORY", "1:Default", "1:Kick Natural Decay", "1:Kick Starting Point", "1:Kick Super Tight*",
        "1:Snare Natural Decay", "1:Snare Starting Point", "1:Snare Super Tight", "1:Toms Natural Decay",
        "1:Toms Starting Point", "1:Toms Super Tight", "0:USER", "1:My Kick", "2:", "3:", "4:"
    };
    EXPECT_EQ (describe (menu.rows), expected);
    EXPECT_EQ (menu.visibleRowCount, 16);
    // Deletion is refused because the current preset is a factory one.
    EXPECT_FALSE (menu.canDelete);

    // Header rows carry the bare folder name as their path, while preset rows carry the full path.
    EXPECT_EQ (menu.rows[0].path, "Factory");
    EXPECT_EQ (menu.rows[11].path, "User");
    EXPECT_EQ (menu.rows[12].path, "User/My Kick");
    EXPECT_FALSE (menu.rows[12].factory);
    EXPECT_TRUE (menu.rows[1].factory);
}

TEST (PresetMenuRowsTest, ACollapsedFolderHidesItsPresetsButNotItsHeader)
{
    // Only Factory is closed; User is absent from the map and so stays open.
    const PresetFolderStates states { { "Factory", false } };
    const auto menu = buildPresetMenuRows (shippedAndOneUserPreset(), "User/My Kick", states);

    // Collapsing keeps all sixteen rows in the list and only lowers the visible count: two
    // headers, My Kick and the three trailing rows make six.
    EXPECT_EQ (menu.rows.size(), 16u);
    EXPECT_EQ (menu.visibleRowCount, 6);
    EXPECT_TRUE (menu.canDelete);
    // selectVisiblePresetRows applies the same states to pick the rows actually shown, and they
    // match the visible count above.
    EXPECT_EQ (describe (selectVisiblePresetRows (menu.rows, states)),
               (std::vector<std::string> { "0:FACTORY", "0:USER", "1:My Kick*", "2:", "3:", "4:" }));
}

TEST (PresetMenuRowsTest, APresetInASubfolderOfUserIsListedUnderUserWithItsSubfolder)
{
    const auto menu = buildPresetMenuRows (presetList ({ "Factory/Default", "User/Live/Kick A", "User/Dry" }),
                                           "User/Live/Kick A", {});
    // The label keeps the subfolder below User, so "User/Live/Kick A" shows as "Live/Kick A" and
    // sorts after "Dry".
    EXPECT_EQ (describe (menu.rows), (std::vector<std::string> { "0:FACTORY", "1:Default", "0:USER", "1:Dry",
                                                                 "1:Live/Kick A*", "2:", "3:", "4:" }));
    EXPECT_EQ (menu.rows[4].path, "User/Live/Kick A");
}

TEST (PresetMenuRowsTest, TheFallbackListGivesOneFolderWithDefault)
{
    const std::vector<PresetNameEntry> fallback { { "Factory/Default", "Default", true } };
    const auto menu = buildPresetMenuRows (fallback, "Factory/Default", {});
    // With no user presets no USER header is produced; the trailing rows follow the factory
    // presets directly.
    EXPECT_EQ (describe (menu.rows), (std::vector<std::string> { "0:FACTORY", "1:Default*", "2:", "3:", "4:" }));
    EXPECT_FALSE (menu.canDelete);
}

TEST (PresetMenuRowsTest, FoldersAndPresetsAreInNaturalOrderIgnoringCase)
{
    // Paths are given out of order and in mixed case, so both the folder order and the preset
    // order come from the sorting.
    const auto groups = buildPresetGroups (presetList ({ "User/Kick 10", "Extra 10/b", "User/kick 2", "Extra 2/a",
                                                         "Factory/Default", "User/apple", "User/Banana" }));
    std::vector<juce::String> folders;
    for (const auto& group : groups.folders)
        folders.push_back (group.first);
    // Numbers compare by value, so "Extra 2" comes before "Extra 10".
    EXPECT_EQ (folders, (std::vector<juce::String> { "Extra 2", "Extra 10", "Factory", "User" }));

    std::vector<juce::String> user;
    for (const auto& entry : groups.folders.back().second)
        user.push_back (entry.label);
    // Case is ignored, so "apple" precedes "Banana" and "kick 2" precedes "Kick 10".
    EXPECT_EQ (user, (std::vector<juce::String> { "apple", "Banana", "kick 2", "Kick 10" }));
}

TEST (PresetMenuRowsTest, LooseUserPresetsGoUnderUserAndOnesNamedLikeAFactoryPresetAreDropped)
{
    // Paths without a folder, or ending in one, lie in no folder.
    std::vector<PresetNameEntry> list { { "Factory/Default", "Default", true },
                                        { "default", "default", false },
                                        { "Solo", "Solo", false },
                                        { "Odd/", "Odd/", false } };

    // "default" is missing from the loose entries because it matches the factory label Default
    // apart from case.
    const auto groups = buildPresetGroups (list);
    ASSERT_EQ (groups.looseEntries.size(), 2u);
    // Loose entries come out sorted by path, so "Odd/" precedes "Solo" although it was listed
    // last.
    EXPECT_EQ (groups.looseEntries[0].path, "Odd/");
    EXPECT_EQ (groups.looseEntries[1].path, "Solo");

    const auto menu = buildPresetMenuRows (list, "Solo", {});
    // Loose entries are shown under the USER header, labelled as given.
    EXPECT_EQ (describe (menu.rows), (std::vector<std::string> { "0:FACTORY", "1:Default", "0:USER", "1:Odd/",
                                                                 "1:Solo*", "2:", "3:", "4:" }));
}

struct DeleteCase
{
    const char* name;
    const char* current;
    bool canDelete;
};

class PresetMenuDeleteTest : public testing::TestWithParam<DeleteCase> {};

TEST_P (PresetMenuDeleteTest, OnlyAUserPresetCanBeDeleted)
{
    // Every case runs against the same shipped list; only the current path changes.
    const auto menu = buildPresetMenuRows (shippedAndOneUserPreset(), GetParam().current, {});
    EXPECT_EQ (menu.canDelete, GetParam().canDelete);
}

// Deletion follows the folder alone: a lower-case user folder written with a backslash still
// counts, while Factory and any other folder do not. Each case's name becomes the test suffix.
INSTANTIATE_TEST_SUITE_P (Table, PresetMenuDeleteTest,
    testing::Values (DeleteCase { "userPreset", "User/My Kick", true },
                     DeleteCase { "userPresetWithBackslash", "user\\My Kick", true },
                     DeleteCase { "factoryPreset", "Factory/Default", false },
                     DeleteCase { "otherFolder", "Other/X", false }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
