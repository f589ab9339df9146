/*
 * Checks the slider's two text conversions, getTextFromValue and getValueFromText, against tables
 * of knob setups applied by SliderTestSupport::configure. Each setup gives a range and a suffix,
 * followed by display flags, and both directions read the slider's properties on every call. The
 * typed-text table starts each slider from a value that no successful parse produces, so a
 * rejected string shows up as the value staying put. Two further tests cover changing properties
 * between calls and running under a comma-decimal locale.
 */
#include "support/CommaLocale.h"
#include "support/SliderTestSupport.h"
#include "uikit/InteractiveSlider.h"

#include <gtest/gtest.h>

namespace
{
using SliderTestSupport::KnobSetup;

// The knob setups of the editor and the edges around them.
const KnobSetup plain { 0.0, 10.0, "" };
// Setups are filled in order: range, suffix, then boolean flags. Each setup passes only as many
// flags as it needs, and the rest keep their defaults.
const KnobSetup decibels { -60.0, 0.0, "dB", true };
const KnobSetup decibelsDecimal { -60.0, 0.0, "" };
const KnobSetup percentUnit { 0.0, 1.0, "%", false, true };
const KnobSetup percentUnitInteger { 0.0, 1.0, "%", true, true };
// The percent flag is also set on ranges other than 0 to 1, to show it takes effect only on a unit
// range.
const KnobSetup percentWideRange { 0.0, 100.0, "%", true, true };
const KnobSetup percentNegativeMinimum { -1.0, 1.0, "", false, true };
const KnobSetup secondsDecimal { 0.0, 5000.0, "ms", false, false, true, false, true };
const KnobSetup secondsInteger { 5.0, 5000.0, "ms", true, false, true, false, true };
const KnobSetup reduction { -120.0, 0.0, "dB", true, false, false, true };
const KnobSetup reductionDecimal { -120.0, 0.0, "", false, false, false, true };
const KnobSetup milliseconds { 0.0, 5000.0, "ms", true };

struct ValueTextCase
{
    const char* name;
    KnobSetup setup;
    double value;
    const char* expected;
};

class ValueTextTest : public testing::TestWithParam<ValueTextCase> {};

// getTextFromValue is given the value directly, so the slider's current value plays no part in the
// text.
TEST_P (ValueTextTest, FormatsByTheKnobsProperties)
{
    const auto& c = GetParam();
    InteractiveSlider slider;
    SliderTestSupport::configure (slider, c.setup);
    EXPECT_EQ (slider.getTextFromValue (c.value), juce::String (c.expected));
}

// Integers round half to even: -2.5 gives -2 and -3.5 gives -4. A negative that rounds to zero
// prints 0, never -0. Percent multiplies by 100, so 0.255 reads 25.50%, or 26% as an integer. MAX
// appears within 5e-7 of the minimum but not 1e-4 above it. A value of 999.5 already rounds up to
// 1s.
INSTANTIATE_TEST_SUITE_P (Table, ValueTextTest,
    testing::Values (ValueTextCase { "twoDecimals", plain, 3.14159, "3.14" },
                     ValueTextCase { "twoDecimalsRoundUp", plain, 2.996, "3.00" },
                     ValueTextCase { "integerWithSuffix", decibels, -12.4, "-12dB" },
                     ValueTextCase { "integerHalfToEvenDown", decibels, -2.5, "-2dB" },
                     ValueTextCase { "integerHalfToEvenUp", decibels, -3.5, "-4dB" },
                     ValueTextCase { "integerNeverMinusZero", decibels, -0.4, "0dB" },
                     ValueTextCase { "decimalNeverMinusZero", decibelsDecimal, -0.001, "0.00" },
                     ValueTextCase { "percentScaled", percentUnit, 0.255, "25.50%" },
                     ValueTextCase { "percentInteger", percentUnitInteger, 0.255, "26%" },
                     ValueTextCase { "percentFull", percentUnitInteger, 1.0, "100%" },
                     ValueTextCase { "percentIgnoredOutsideUnitRange", percentWideRange, 42.4, "42%" },
                     ValueTextCase { "percentIgnoredBelowZero", percentNegativeMinimum, 0.5, "0.50" },
                     ValueTextCase { "belowSecondsKeepsSuffix", secondsDecimal, 999.4, "999.40ms" },
                     ValueTextCase { "secondsFromHalfBelowThousand", secondsDecimal, 999.5, "1s" },
                     ValueTextCase { "secondsRoundDown", secondsInteger, 1499.0, "1s" },
                     ValueTextCase { "secondsHalfToEvenUp", secondsInteger, 1500.0, "2s" },
                     ValueTextCase { "secondsHalfToEvenDown", secondsInteger, 2500.0, "2s" },
                     ValueTextCase { "integerMilliseconds", secondsInteger, 100.0, "100ms" },
                     ValueTextCase { "noSecondsWithoutProperty", milliseconds, 1500.0, "1500ms" },
                     ValueTextCase { "maxAtNegativeMinimum", reduction, -120.0, "MAX" },
                     ValueTextCase { "maxWithinTolerance", reduction, -120.0 + 5.0e-7, "MAX" },
                     ValueTextCase { "numberJustAboveMinimum", reductionDecimal, -120.0 + 1.0e-4, "-120.00" },
                     ValueTextCase { "integerJustAboveMinimum", reduction, -119.9999, "-120dB" },
                     ValueTextCase { "noMaxAboveMinimum", reduction, -60.0, "-60dB" }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

struct TypedTextCase
{
    const char* name;
    KnobSetup setup;
    const char* typed;
    double expected; // the value before typing when the text must fail
};

// Lies outside every range in the tables, whose lowest minimum is -120, so it can never be a real
// expected value.
constexpr double unchanged = -1.0e9;

class TypedTextTest : public testing::TestWithParam<TypedTextCase> {};

TEST_P (TypedTextTest, ReadsByTheKnobsProperties)
{
    const auto& c = GetParam();
    InteractiveSlider slider;
    SliderTestSupport::configure (slider, c.setup);

    // A current value that no successful parse in the table produces.
    const auto current = c.setup.minimum + (c.setup.maximum - c.setup.minimum) * 0.37;
    // For example, this is 3.7 on the 0 to 10 setup, 0.37 on a unit percent knob and -75.6 on the
    // reduction knob.
    slider.setValue (current, juce::dontSendNotification);

    const auto expected = juce::exactlyEqual (c.expected, unchanged) ? current : c.expected;
    // EXPECT_EQ compares doubles exactly, so a parse must land on the same double as the row's
    // literal, 1.15 and not a near neighbour.
    EXPECT_EQ (slider.getValueFromText (juce::String::fromUTF8 (c.typed)), expected);
}

INSTANTIATE_TEST_SUITE_P (Table, TypedTextTest,
    testing::Values (TypedTextCase { "plainNumber", plain, "4", 4.0 },
                     TypedTextCase { "keepsTheCent", plain, "1.15", 1.15 },
                     TypedTextCase { "keepsTheCentOfPointFiftySeven", plain, "0.57", 0.57 },
                     TypedTextCase { "cutsToTwoDecimals", plain, "1.159", 1.15 },
                     TypedTextCase { "commaDecimal", plain, "1,5", 1.5 },
                     TypedTextCase { "surroundingSpaces", plain, "  2.5  ", 2.5 },
                     TypedTextCase { "clampedAboveMaximum", plain, "12", 10.0 },
                     TypedTextCase { "clampedBelowMinimum", plain, "-3", 0.0 },
                     TypedTextCase { "empty", plain, "   ", unchanged },
                     TypedTextCase { "letters", plain, "abc", unchanged },
                     TypedTextCase { "exponent", plain, "1e3", unchanged },
                     TypedTextCase { "bothSeparators", plain, "1.000,5", unchanged },
                     TypedTextCase { "doubleMinus", plain, "--2", unchanged },
                     TypedTextCase { "trailingMinus", plain, "2-", unchanged },
                     TypedTextCase { "percentSign", percentUnit, "25%", 0.25 },
                     TypedTextCase { "percentWithoutSign", percentUnit, "25", 0.25 },
                     TypedTextCase { "percentTwentyNine", percentUnit, "29", 0.29 },
                     TypedTextCase { "percentCutInRangeUnits", percentUnit, "25.5", 0.25 },
                     TypedTextCase { "percentCutNotRounded", percentUnit, "25.99", 0.25 },
                     TypedTextCase { "percentSpacedSign", percentUnit, "30 %", 0.3 },
                     TypedTextCase { "percentIntegerRoundsHalfToEven", percentUnitInteger, "25.5", 0.26 },
                     TypedTextCase { "percentIntegerHalfDown", percentUnitInteger, "24.5", 0.24 },
                     TypedTextCase { "percentIntegerRounds", percentUnitInteger, "25.99", 0.26 },
                     TypedTextCase { "percentWideRangeIsPlain", percentWideRange, "42", 42.0 },
                     TypedTextCase { "percentSignAlone", percentUnit, "%", unchanged },
                     TypedTextCase { "seconds", secondsInteger, "1.5s", 1500.0 },
                     TypedTextCase { "secondsCapitalSpaced", secondsInteger, "1.5 S", 1500.0 },
                     TypedTextCase { "secondsHalfToEvenExact", secondsInteger, "1.0035s", 1004.0 },
                     TypedTextCase { "secondsDecimalCut", secondsDecimal, "1.23456s", 1234.56 },
                     TypedTextCase { "secondsSmallDecimal", secondsDecimal, "0.0011s", 1.1 },
                     TypedTextCase { "millisecondSuffix", secondsInteger, "250ms", 250.0 },
                     TypedTextCase { "millisecondSuffixCapitals", secondsInteger, "250 MS", 250.0 },
                     TypedTextCase { "bareMilliseconds", secondsInteger, "250", 250.0 },
                     TypedTextCase { "percentSignOnMilliseconds", secondsInteger, "50%", 50.0 },
                     TypedTextCase { "minutesFail", secondsInteger, "2 min", unchanged },
                     TypedTextCase { "suffixAlone", secondsInteger, "ms", unchanged },
                     TypedTextCase { "secondsNeedTheProperty", milliseconds, "1.5s", unchanged },
                     TypedTextCase { "integerRoundsHalfToEven", decibels, "-2.5", -2.0 },
                     TypedTextCase { "integerWithSuffix", decibels, "-12.6 dB", -13.0 },
                     TypedTextCase { "maxIsNotReadBack", reduction, "MAX", unchanged }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// The properties are read at every use: a change shows at once, with no call in between.
TEST (InteractiveSliderTextTest, ReadsThePropertiesAtEveryUse)
{
    InteractiveSlider slider;
    slider.setRange (0.0, 1.0, 0.0);

    EXPECT_EQ (slider.getTextFromValue (0.5), "0.50");
    slider.getProperties().set ("percentDisplay", true);
    EXPECT_EQ (slider.getTextFromValue (0.5), "50.00");
    slider.getProperties().set ("integerDisplay", true);
    EXPECT_EQ (slider.getTextFromValue (0.5), "50");
    // With percent and integer both on, 25.5 rounds to 26 and reads 0.26; removing integerDisplay
    // switches to cutting, which gives 0.25.
    EXPECT_EQ (slider.getValueFromText ("25.5"), 0.26);
    slider.getProperties().remove ("integerDisplay");
    EXPECT_EQ (slider.getValueFromText ("25.5"), 0.25);
    slider.getProperties().remove ("percentDisplay");
    // With neither property set, the text is read in range units.
    EXPECT_EQ (slider.getValueFromText ("0.5"), 0.5);
}

// Formatting and reading do not depend on the process's locale.
TEST (InteractiveSliderTextTest, IgnoresTheProcessLocale)
{
    const TestUtils::ScopedCommaLocale commaLocale;
    // Stops the test if the locale switch did not take effect, since the checks below would then
    // prove nothing.
    ASSERT_TRUE (commaLocale.isActive());

    InteractiveSlider slider;
    slider.setRange (0.0, 10.0, 0.0);
    // Output uses a point, and input accepts both a point and a comma, whatever the process locale
    // uses.
    EXPECT_EQ (slider.getTextFromValue (2.5), "2.50");
    EXPECT_EQ (slider.getValueFromText ("1.25"), 1.25);
    EXPECT_EQ (slider.getValueFromText ("1,25"), 1.25);
}
} // namespace
