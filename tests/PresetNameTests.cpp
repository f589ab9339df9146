/*
 * Table-driven checks of three preset name functions. normalisePresetName turns a typed or stored
 * path into canonical form. isSafePresetName accepts or refuses a path. sanitiseUserPresetName
 * cleans a name the user types, or refuses it by returning an empty string. Inputs are built with
 * fromUTF8 so that non-ASCII cases compare as text rather than as bytes.
 */
#include "state/PresetNames.h"

#include <gtest/gtest.h>

namespace
{
struct NameCase
{
    const char* input;
    const char* expected;
};

//==============================================================================
class PresetNameNormalise : public testing::TestWithParam<NameCase> {};

TEST_P (PresetNameNormalise, GivesTheCanonicalPath)
{
    const auto& c = GetParam();
    // The raw input is streamed on failure so the failing row is named.
    EXPECT_EQ (normalisePresetName (juce::String::fromUTF8 (c.input)), juce::String::fromUTF8 (c.expected)) << c.input;
}

// Backslashes become slashes, repeated and leading slashes go, and surrounding spaces are trimmed.
// One .vyx extension is dropped in any case, so "x.vyx.vyx" keeps one.
INSTANTIATE_TEST_SUITE_P (Table, PresetNameNormalise,
                          testing::Values (NameCase { "Factory/Default", "Factory/Default" },
                                           NameCase { "Factory\\Default.VYX", "Factory/Default" },
                                           NameCase { "/Factory//Default", "Factory/Default" },
                                           NameCase { "  User///Mine.vyx  ", "User/Mine" },
                                           NameCase { "x.vyx.vyx", "x.vyx" },
                                           NameCase { "\\\\", "" },
                                           NameCase { "", "" }));

//==============================================================================
class PresetNameSafety : public testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P (PresetNameSafety, RefusesDotSegmentsAndDrives)
{
    const auto& [name, safe] = GetParam();
    EXPECT_EQ (isSafePresetName (name), safe) << name;
}

// A path is refused when it is empty, has a "." or ".." segment, ends or starts with a slash, or
// begins with a drive. Dots inside a segment, as in "My..Kick" or "..Kick", are accepted.
INSTANTIATE_TEST_SUITE_P (Table, PresetNameSafety,
                          testing::Values (std::pair { "Factory/Default", true },
                                           std::pair { "User/My..Kick", true },
                                           std::pair { "User/..Kick", true },
                                           std::pair { "~Kick", true },
                                           std::pair { "Kick", true },
                                           std::pair { "", false },
                                           std::pair { "..", false },
                                           std::pair { "../x", false },
                                           std::pair { "User/../../x", false },
                                           std::pair { "User/./x", false },
                                           std::pair { "./User/x", false },
                                           std::pair { "User/", false },
                                           std::pair { "C:/x", false },
                                           std::pair { "/x", false }));

//==============================================================================
class PresetNameSanitise : public testing::TestWithParam<NameCase> {};

TEST_P (PresetNameSanitise, CleansOrRefuses)
{
    const auto& c = GetParam();
    const auto input = juce::String::fromUTF8 (c.input);
    const auto cleaned = sanitiseUserPresetName (input);
    EXPECT_EQ (cleaned, juce::String::fromUTF8 (c.expected)) << c.input;

    // Cleaning is settled: a clean name stays as it is and never keeps the extension.
    EXPECT_EQ (sanitiseUserPresetName (cleaned), cleaned) << c.input;
    EXPECT_FALSE (cleaned.endsWithIgnoreCase (".vyx")) << c.input;
}

const std::string seventy (70, 'k');
const std::string sixtyFour (64, 'k');
// 62 letters, a space, a dot and three letters make 67 characters. Cutting to 64 leaves the 62
// letters plus " .", and stripping the trailing space and dot leaves just the 62 letters.
const std::string sixtyThreeThenDots = std::string (62, 'k') + " ." + "zzz";
const std::string sixtyTwo (62, 'k');
// 64 dots and a letter: the cut to 64 drops the letter, and the remaining dots are all stripped,
// leaving nothing.
const std::string dotsThenLetter = std::string (64, '.') + "a";

// Forbidden characters and whitespace become single spaces, and every trailing .vyx, dot and space
// is stripped. Reserved device names such as Com1, LPT9, nul, con and AUX are refused whatever
// their case and even with an extension. COM0, COM10 and CONSOLE pass, as do DEL and accented
// letters.
INSTANTIATE_TEST_SUITE_P (
    Table, PresetNameSanitise,
    testing::Values (NameCase { "My:Kick?", "My Kick" },
                     NameCase { "  Big   Snare  ", "Big Snare" },
                     NameCase { "Kick.VYX", "Kick" },
                     NameCase { "x.vyx.vyx", "x" },
                     NameCase { "x.vyx.", "x" },
                     NameCase { "name . . ", "name" },
                     NameCase { "a\tb\nc", "a b c" },
                     NameCase { "a\"b*c<d>e|f", "a b c d e f" },
                     NameCase { "a\\b//c", "a b c" },
                     NameCase { "My..Kick", "My..Kick" },
                     NameCase { "~Kick", "~Kick" },
                     NameCase { ".hidden", ".hidden" },
                     NameCase { "a\x7f" "b", "a\x7f" "b" },
                     NameCase { "Caf\xc3\xa9", "Caf\xc3\xa9" },
                     NameCase { seventy.c_str(), sixtyFour.c_str() },
                     NameCase { sixtyThreeThenDots.c_str(), sixtyTwo.c_str() },
                     NameCase { dotsThenLetter.c_str(), "" },
                     NameCase { "con.vyx", "" },
                     NameCase { "Com1", "" },
                     NameCase { "LPT9.txt", "" },
                     NameCase { "nul", "" },
                     NameCase { "AUX.tar.gz", "" },
                     NameCase { "COM0", "COM0" },
                     NameCase { "COM10", "COM10" },
                     NameCase { "CONSOLE", "CONSOLE" },
                     NameCase { "     ", "" },
                     NameCase { ".", "" },
                     NameCase { "..", "" },
                     NameCase { "...", "" },
                     NameCase { ".vyx", "" },
                     NameCase { "", "" }));
} // namespace
