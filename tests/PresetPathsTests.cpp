/*
 * Sorts preset paths into the default preset, user presets and other folders. isDefaultPresetPath
 * and isNonUserPresetPath are checked together against one table.
 */
#include "uikit/PresetPaths.h"

#include <gtest/gtest.h>

namespace
{
struct PathCase
{
    const char* name;
    const char* path;
    bool isDefault;
    bool isNonUser;
};

class PresetPathTest : public testing::TestWithParam<PathCase> {};

TEST_P (PresetPathTest, SortsThePathIntoDefaultUserAndOther)
{
    const auto& c = GetParam();
    const auto path = juce::String::fromUTF8 (c.path);
    // Only the exact text "Factory/Default" is the default; another case, a trailing space or a
    // backslash all fail.
    EXPECT_EQ (isDefaultPresetPath (path), c.isDefault);
    // A path is non-user when it has a folder other than User. User matches in any case, with a
    // backslash or inside spaces, but "Users" does not. Bare names and the empty string are not
    // non-user.
    EXPECT_EQ (isNonUserPresetPath (path), c.isNonUser);
}

INSTANTIATE_TEST_SUITE_P (Table, PresetPathTest,
    testing::Values (PathCase { "factoryDefault", "Factory/Default", true, true },
                     PathCase { "defaultInOtherCase", "factory/default", false, true },
                     PathCase { "defaultWithASpace", "Factory/Default ", false, true },
                     PathCase { "defaultWithBackslash", "Factory\\Default", false, true },
                     PathCase { "otherFolder", "Other/X", false, true },
                     PathCase { "factoryKick", "Factory/Kick Natural Decay", false, true },
                     PathCase { "user", "User/Kick", false, false },
                     PathCase { "userInCapitals", "USER/Kick", false, false },
                     PathCase { "userWithBackslash", "user\\Kick", false, false },
                     PathCase { "userInsideSpaces", "  User/Kick  ", false, false },
                     PathCase { "userSubfolder", "User/Drums/Kick", false, false },
                     PathCase { "folderOnlyStartingWithUser", "Users/Kick", false, true },
                     PathCase { "bareName", "Default", false, false },
                     PathCase { "bareUser", "User", false, false },
                     PathCase { "empty", "", false, false }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
