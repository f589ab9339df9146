#include "support/CommaLocale.h"
#include "uikit/TypedNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// One accepted input: name becomes the test's name suffix, text is read as UTF-8, and expected is
// the double the result must equal exactly.
struct AcceptCase
{
    const char* name;
    const char* text;
    double expected;
};

class StrictParseAcceptTest : public testing::TestWithParam<AcceptCase> {};

TEST_P (StrictParseAcceptTest, ReadsTheNumber)
{
    const auto& c = GetParam();
    const auto value = parseNumberStrict (juce::String::fromUTF8 (c.text));
    ASSERT_TRUE (value.has_value());
    // EXPECT_EQ compares doubles exactly, so each expected value must be the nearest double to its
    // text. For example, "0.30000000000000000000001" rounds to the same double as 0.3.
    EXPECT_EQ (*value, c.expected);
}

// The comma is always a decimal separator, never a thousands separator, so "1,000" reads as 1.0.
// The negativeZero case expects 0.0, which compares equal to -0.0.
INSTANTIATE_TEST_SUITE_P (Table, StrictParseAcceptTest,
    testing::Values (AcceptCase { "integer", "42", 42.0 },
                     AcceptCase { "decimalPoint", "1.15", 1.15 },
                     AcceptCase { "commaIsDecimalPoint", "1,5", 1.5 },
                     AcceptCase { "commaBeforeThreeDigitsIsStillDecimal", "1,000", 1.0 },
                     AcceptCase { "leadingPlus", "+7", 7.0 },
                     AcceptCase { "leadingMinus", "-60", -60.0 },
                     AcceptCase { "surroundingSpaces", "  \t12.5 \n", 12.5 },
                     AcceptCase { "trailingPoint", "5.", 5.0 },
                     AcceptCase { "leadingPoint", ".25", 0.25 },
                     AcceptCase { "signedLeadingPoint", "-.5", -0.5 },
                     AcceptCase { "leadingZeros", "007", 7.0 },
                     AcceptCase { "negativeZero", "-0", 0.0 },
                     AcceptCase { "manyDigits", "0.30000000000000000000001", 0.3 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

struct RejectCase
{
    const char* name;
    const char* text;
};

class StrictParseRejectTest : public testing::TestWithParam<RejectCase> {};

TEST_P (StrictParseRejectTest, Fails)
{
    EXPECT_FALSE (parseNumberStrict (juce::String::fromUTF8 (GetParam().text)).has_value());
}

// Refuses what a lenient reader such as strtod accepts, such as exponents, "inf", "nan" and
// hexadecimal. It also refuses a lone sign or separator with no digit, mixed or repeated
// separators, inner spaces, and the two non-ASCII cases.
INSTANTIATE_TEST_SUITE_P (Table, StrictParseRejectTest,
    testing::Values (RejectCase { "empty", "" },
                     RejectCase { "onlySpaces", "   " },
                     RejectCase { "bothSeparators", "1.000,5" },
                     RejectCase { "bothSeparatorsCommaFirst", "1,000.5" },
                     RejectCase { "twoPoints", "1.2.3" },
                     RejectCase { "twoCommas", "1,000,000" },
                     RejectCase { "exponent", "1e3" },
                     RejectCase { "capitalExponent", "1E3" },
                     RejectCase { "doubleMinus", "--2" },
                     RejectCase { "trailingMinus", "2-" },
                     RejectCase { "signAfterSign", "+-2" },
                     RejectCase { "letters", "abc" },
                     RejectCase { "innerSpace", "1 5" },
                     RejectCase { "unit", "2 min" },
                     RejectCase { "infinity", "inf" },
                     RejectCase { "notANumber", "nan" },
                     RejectCase { "hexadecimal", "0x10" },
                     RejectCase { "signAlone", "-" },
                     RejectCase { "pointAlone", "." },
                     RejectCase { "commaAlone", "," },
                     RejectCase { "signAndPoint", "+." },
                     RejectCase { "unicodeMinus", "\xe2\x88\x92" "5" },
                     RejectCase { "arabicIndicDigit", "\xd9\xa3" }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// The edges of the double range: the largest double is read, anything beyond it overflows;
// a non-zero value below the smallest normal double underflows; zero never does.
TEST (StrictParseTest, RefusesValuesOutsideTheRangeOfADouble)
{
    // Builds long digit strings so the limits can be written out in full, since the parser refuses
    // exponent notation.
    const auto zeros = [] (int count) { return juce::String::repeatedString ("0", count); };

    // 17976931348623157 followed by 292 zeros has 309 digits, about 1.7976931348623157e308, which
    // rounds to the largest finite double.
    const auto largest = parseNumberStrict ("17976931348623157" + zeros (292));
    ASSERT_TRUE (largest.has_value());
    EXPECT_EQ (*largest, std::numeric_limits<double>::max());

    // 1 followed by 309 zeros is 1e309, beyond the largest double, so it is refused rather than
    // read as infinity. The same holds with a minus sign.
    EXPECT_FALSE (parseNumberStrict ("1" + zeros (309)).has_value());
    EXPECT_FALSE (parseNumberStrict ("-1" + zeros (309)).has_value());
    // "0.", then 320 zeros, then 1 is 1e-321. It is non-zero but below the smallest normal double,
    // so it is refused rather than returned as a subnormal or as zero.
    EXPECT_FALSE (parseNumberStrict ("0." + zeros (320) + "1").has_value());

    // The first significant digit sits 308 places after the point, giving 2.2250738585072014e-308,
    // the smallest normal double, which must still be accepted.
    const auto smallestNormal = parseNumberStrict ("0." + zeros (307) + "22250738585072014");
    ASSERT_TRUE (smallestNormal.has_value());
    EXPECT_EQ (*smallestNormal, std::numeric_limits<double>::min());

    // 400 zeros after the point are exactly zero, so no underflow is reported.
    const auto zero = parseNumberStrict ("0." + zeros (400));
    ASSERT_TRUE (zero.has_value());
    EXPECT_EQ (*zero, 0.0);
}

TEST (StrictParseTest, IgnoresTheProcessLocale)
{
    // Under a locale whose decimal separator is the comma, the point still reads as one.
    const TestUtils::ScopedCommaLocale commaLocale;
    // Stops here if the comma locale could not be installed, because the checks below would then
    // prove nothing about the locale.
    ASSERT_TRUE (commaLocale.isActive());

    EXPECT_EQ (parseNumberStrict ("2.5"), std::optional<double> (2.5));
    EXPECT_EQ (parseNumberStrict ("2,5"), std::optional<double> (2.5));
    EXPECT_FALSE (parseNumberStrict ("1.000,5").has_value());
}

// One scaling case: text is parsed and multiplied by 10 to the power. The result must then equal
// truncated when cut toward zero, and rounded when rounded half to even.
struct ScaleCase
{
    const char* name;
    const char* text;
    int power;
    double truncated;
    double rounded;
};

class TypedNumberScaleTest : public testing::TestWithParam<ScaleCase> {};

// Truncation and rounding after a move of the decimal point are done on the digits, so a
// decimal that has no exact binary form is never cut one step short.
TEST_P (TypedNumberScaleTest, CutsAndRoundsExactly)
{
    const auto& c = GetParam();
    const auto number = TypedNumber::parse (c.text);
    ASSERT_TRUE (number.has_value());
    // truncated cuts toward zero: 25.99 becomes 25 and -2.7 becomes -2.
    EXPECT_EQ (number->timesPowerOfTen (c.power).truncated().toDouble(), c.truncated);
    // roundedHalfToEven sends an exact half to the even neighbour: 2.5 goes to 2, 3.5 to 4, -0.5
    // to 0, and 1003.5 to 1004.
    EXPECT_EQ (number->timesPowerOfTen (c.power).roundedHalfToEven().toDouble(), c.rounded);
}

// In doubles, 1.15 * 100 is just below 115, and 0.57 * 100 just below 57, so truncating a double
// would give 114 and 56. The digit arithmetic gives 115 and 57. The power -2 + 2 in
// percentTwentyNine is 0.
INSTANTIATE_TEST_SUITE_P (Table, TypedNumberScaleTest,
    testing::Values (ScaleCase { "centsOfOnePointFifteen", "1.15", 2, 115.0, 115.0 },
                     ScaleCase { "percentTwentyNine", "29", -2 + 2, 29.0, 29.0 },
                     ScaleCase { "pointFiftySeven", "0.57", 2, 57.0, 57.0 },
                     ScaleCase { "cutNotRounded", "25.99", 0, 25.0, 26.0 },
                     ScaleCase { "halfToEvenDown", "2.5", 0, 2.0, 2.0 },
                     ScaleCase { "halfToEvenUp", "3.5", 0, 3.0, 4.0 },
                     ScaleCase { "justAboveHalf", "2.50001", 0, 2.0, 3.0 },
                     ScaleCase { "secondsHalf", "1.0035", 3, 1003.0, 1004.0 },
                     ScaleCase { "carryThroughNines", "9.99", 0, 9.0, 10.0 },
                     ScaleCase { "negativeTowardZero", "-2.7", 0, -2.0, -3.0 },
                     ScaleCase { "negativeHalf", "-0.5", 0, 0.0, 0.0 },
                     ScaleCase { "belowOneDigit", "0.004", 0, 0.0, 0.0 },
                     ScaleCase { "wholeNumberMovedLeft", "25", -2, 0.0, 0.0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (TypedNumberTest, AMovedPointGivesTheNearestDouble)
{
    const auto number = TypedNumber::parse ("29");
    ASSERT_TRUE (number.has_value());
    EXPECT_EQ (number->timesPowerOfTen (-2).toDouble(), 0.29);
    EXPECT_EQ (number->timesPowerOfTen (400).toDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ (number->timesPowerOfTen (-400).toDouble(), 0.0);
}
} // namespace
