/*
 * Pins the parameter layer's text conversions. A table-driven suite feeds strings to
 * parseValueWithUnit and compares the number it returns, and plain tests pin the exact strings the
 * ParameterText formatters produce and which words the special parsers accept. The parse table
 * also acts as a rejection rule: malformed, exponent-bearing, overflowing and unit-only texts all
 * expect 0. The formatter tests compare whole strings, so any change to decimals, rounding, suffix
 * spacing or clamping fails here.
 */
#include "engine/ParameterText.h"

#include <gtest/gtest.h>

namespace
{
// One row of the parse table: the input text and the float parseValueWithUnit must return for it.
struct ParseCase
{
    const char* text;
    float expected;
};

// Each ParseCase becomes its own test instance, and the text streamed into the failure message
// names the row that broke.
class ParseValueWithUnitTest : public testing::TestWithParam<ParseCase> {};

TEST_P (ParseValueWithUnitTest, ReadsTheNumber)
{
    // EXPECT_FLOAT_EQ tolerates a few units in the last place, so "2.5 kHz" must come back as 2500
    // within float rounding, not bit-exactly.
    EXPECT_FLOAT_EQ (parseValueWithUnit (GetParam().text), GetParam().expected) << GetParam().text;
}

// Accepted forms cover surrounding spaces, any letter case and one leading sign. kHz scales by
// 1000, so "2.5 kHz" gives 2500, while s, sec, ms, Hz, x and % pass the number through unchanged.
// Commas, exponents, a second point, inner spaces, misplaced or doubled signs and bare units all
// give 0.
INSTANTIATE_TEST_SUITE_P (Texts, ParseValueWithUnitTest,
                          testing::Values (ParseCase { "3.5 dB", 3.5f },
                                           ParseCase { "3.5dB", 3.5f },
                                           ParseCase { "  3.5 DB  ", 3.5f },
                                           ParseCase { "+3.5", 3.5f },
                                           ParseCase { "-12", -12.0f },
                                           ParseCase { ".5", 0.5f },
                                           ParseCase { "3,5", 0.0f },
                                           ParseCase { "1e3", 0.0f },
                                           ParseCase { "1.2.3", 0.0f },
                                           ParseCase { "1 2", 0.0f },
                                           ParseCase { "5-", 0.0f },
                                           ParseCase { "+-5", 0.0f },
                                           ParseCase { "-", 0.0f },
                                           ParseCase { ".", 0.0f },
                                           ParseCase { "", 0.0f },
                                           ParseCase { "dB", 0.0f },
                                           ParseCase { "abc", 0.0f },
                                           ParseCase { "2.5 kHz", 2500.0f },
                                           ParseCase { "2.5KHZ", 2500.0f },
                                           ParseCase { "1000 kHz", 0.0f }, // reformats as 1e+06
                                           ParseCase { "1 s", 1.0f },
                                           ParseCase { "1 sec", 1.0f },
                                           ParseCase { "120 ms", 120.0f },
                                           ParseCase { "440 Hz", 440.0f },
                                           ParseCase { "2x", 2.0f },
                                           ParseCase { "50 %", 50.0f },
                                           ParseCase { "50%%", 0.0f }, // only one suffix is removed
                                           ParseCase { "10 dB%", 0.0f },
                                           ParseCase { "1e999", 0.0f }));

TEST (ParameterTextTest, DecibelsUseTwoDecimalsAndNeverShowMinusZero)
{
    // The suffix is appended verbatim; an empty suffix yields the bare number, as on the -0.0
    // case.
    EXPECT_EQ (ParameterText::formatDecibels (-3.5f, " dB"), "-3.50 dB");
    EXPECT_EQ (ParameterText::formatDecibels (0.0f, " dB"), "0.00 dB");
    EXPECT_EQ (ParameterText::formatDecibels (12.0f, " dB"), "12.00 dB");
    // -0.001 rounds to zero and shows no minus, while -0.006 below rounds to -0.01 and keeps it,
    // so the sign is dropped only when the two-decimal result is zero.
    EXPECT_EQ (ParameterText::formatDecibels (-0.001f, " dB"), "0.00 dB");
    EXPECT_EQ (ParameterText::formatDecibels (-0.0f, ""), "0.00");
    EXPECT_EQ (ParameterText::formatDecibels (-0.006f, ""), "-0.01");
}

TEST (ParameterTextTest, RoundedTextsTakeHalvesToEven)
{
    // Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14.
    EXPECT_EQ (ParameterText::formatRounded (12.5f, " ms"), "12 ms");
    EXPECT_EQ (ParameterText::formatRounded (13.5f, " ms"), "14 ms");
    EXPECT_EQ (ParameterText::formatRounded (20000.0f, " Hz"), "20000 Hz");
    // formatPercent rounds the same way (50.5 gives 50) and then clamps to 0..100, so 150 shows
    // 100% and -3 shows 0%.
    EXPECT_EQ (ParameterText::formatPercent (50.5f), "50%");
    EXPECT_EQ (ParameterText::formatPercent (150.0f), "100%");
    EXPECT_EQ (ParameterText::formatPercent (-3.0f), "0%");
}

TEST (ParameterTextTest, ReductionShowsMaxAtTheBottom)
{
    EXPECT_EQ (ParameterText::formatReduction (-120.0f), "MAX");
    // Values just above the floor that round to -120 also read MAX; -119 stays numeric.
    EXPECT_EQ (ParameterText::formatReduction (-119.999f), "MAX");
    EXPECT_EQ (ParameterText::formatReduction (-119.0f), "-119.00 dB");
    // MAX matches in any case after trimming and maps to -120. Other text is read as a number, so
    // "maximum" is no match and yields 0.
    for (const auto* text : { "max", "MAX", "Max", "  mAx " })
        EXPECT_FLOAT_EQ (ParameterText::parseReduction (text), -120.0f) << text;
    EXPECT_FLOAT_EQ (ParameterText::parseReduction ("-30 dB"), -30.0f);
    EXPECT_FLOAT_EQ (ParameterText::parseReduction ("maximum"), 0.0f);
}

TEST (ParameterTextTest, SwitchTexts)
{
    // parseOnOff takes on, true or 1 in any case with surrounding spaces; "yes" and "11" are
    // false.
    for (const auto* text : { "on", "ON", " true ", "True", "1" })
        EXPECT_TRUE (ParameterText::parseOnOff (text)) << text;
    for (const auto* text : { "off", "0", "yes", "", "11" })
        EXPECT_FALSE (ParameterText::parseOnOff (text)) << text;

    // parseMixing takes only the whole word mixing, ignoring case and surrounding spaces; "mix",
    // "live" and "1" are false.
    for (const auto* text : { "mixing", "MIXING", " Mixing " })
        EXPECT_TRUE (ParameterText::parseMixing (text)) << text;
    for (const auto* text : { "LIVE", "live", "mix", "1", "" })
        EXPECT_FALSE (ParameterText::parseMixing (text)) << text;
}

} // namespace
