/*
 * Checks the preset name list in two ways. presetLabelFromPath is tested on its own against a
 * table of paths. scanPresetNameList is tested against a real processor whose preset folder sits
 * inside a ScopedConfigFolder; the fixture writes user preset files to disk before each scan.
 */
#include "editor/PresetNameList.h"

#include "engine/TORBAPAudioProcessor.h"
#include "state/PresetManager.h"
#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

using namespace StateTestSupport;

namespace
{
struct LabelCase
{
    const char* name;
    const char* path;
    const char* label;
};

class PresetLabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P (PresetLabelTest, IsTheTextAfterTheLastSlash)
{
    // The label is everything after the last slash; a path ending in a slash, or holding none,
    // comes back whole.
    EXPECT_EQ (presetLabelFromPath (GetParam().path), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P (Table, PresetLabelTest,
    testing::Values (LabelCase { "factory", "Factory/Default", "Default" },
                     LabelCase { "subfolder", "User/Live/Kick A", "Kick A" },
                     LabelCase { "endingInASlash", "Factory/", "Factory/" },
                     LabelCase { "withoutFolder", "Default", "Default" },
                     LabelCase { "empty", "", "" }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

std::vector<juce::String> pathsOf (const std::vector<PresetNameEntry>& entries)
{
    std::vector<juce::String> paths;
    for (const auto& entry : entries)
        paths.push_back (entry.path);
    return paths;
}

class PresetNameListTest : public testing::Test
{
protected:
    // Declared before the processor, so by member order it is constructed first and destroyed
    // last.
    ScopedConfigFolder config;
    TORBAPAudioProcessor processor;
    // Initialised from processor, which works only because processor is declared above it.
    PresetManager& presets = *processor.getPresetManager();

    void writeUserPreset (const juce::String& relativePath)
    {
        const auto file = presets.getUserFolder().getChildFile (relativePath + ".vyx");
        // Creates the subfolder for paths such as "Live/Kick A" before the file is written.
        file.getParentDirectory().createDirectory();
        // Inside a void helper ASSERT_TRUE only returns from the helper, so the calling test
        // carries on after a failed write.
        ASSERT_TRUE (file.replaceWithText ("<TORBParams/>"));
    }
};

TEST_F (PresetNameListTest, ListsFactoryPresetsFirstThenUserPresetsInNaturalOrderIgnoringCase)
{
    for (const auto* name : { "Kick 10", "Banana", "Kick 2", "apple", "Live/Kick A" })
        writeUserPreset (name);

    const auto entries = scanPresetNameList (presets);
    // Ten shipped factory presets plus the five written above.
    ASSERT_EQ (entries.size(), 15u);

    const std::vector<juce::String> expected {
        "Factory/Default", "Factory/Kick Natural Decay", "Factory/Kick Starting Point", "Factory/Kick Super Tight",
        "Factory/Snare Natural Decay", "Factory/Snare Starting Point", "Factory/Snare Super Tight",
        "Factory/Toms Natural Decay", "Factory/Toms Starting Point", "Factory/Toms Super Tight",
        "User/apple", "User/Banana", "User/Kick 2", "User/Kick 10", "User/Live/Kick A"
    };
    EXPECT_EQ (pathsOf (entries), expected);

    for (size_t i = 0; i < entries.size(); ++i)
    {
        // The first ten entries are factory and the rest are user, so factory presets always lead.
        EXPECT_EQ (entries[i].factory, i < 10) << entries[i].path;
        EXPECT_EQ (entries[i].label, presetLabelFromPath (entries[i].path));
    }
    EXPECT_EQ (entries.back().label, "Kick A");
}

TEST_F (PresetNameListTest, AnEmptyPresetFolderGivesTheDefaultPresetAlone)
{
    // With the whole preset root removed, the scan still returns one entry: the default preset.
    presets.getPresetRoot().deleteRecursively();

    const auto entries = scanPresetNameList (presets);
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].path, "Factory/Default");
    EXPECT_EQ (entries[0].label, "Default");
    EXPECT_TRUE (entries[0].factory);
}
} // namespace
