#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

/** A number the user typed into a field, read by strict rules and kept as its decimal digits.

    Accepted: an optional leading "+" or "-", digits, and at most one decimal separator, either
    "." or "," (a comma on its own is the decimal point: "1,5" is 1.5 and "1,000" is 1.0).
    Refused: empty text, a text holding both separators, exponents, inner spaces, any other
    character, a number without digits, and a value outside the normal range of a double
    (overflow, or a non-zero value that would underflow). Surrounding white space is ignored.

    The reading never depends on the user's locale. Because the digits are kept, moving the
    decimal point and cutting decimals are exact: "1.15" cut to two decimals stays 1.15, where
    the double nearest 1.15 (1.1499999999999999…) would lose a cent. */
class TypedNumber
{
public:
    /** The number in the text, or nothing when the text breaks the rules above. */
    static std::optional<TypedNumber> parse (const juce::String& text);

    /** The number times 10 to the given power, exactly. */
    TypedNumber timesPowerOfTen (int power) const;

    /** The whole part, cut toward zero. */
    TypedNumber truncated() const;

    /** The nearest whole number, halves going to the even neighbour. */
    TypedNumber roundedHalfToEven() const;

    /** The double nearest the number: infinite beyond the range of a double, zero below it. */
    double toDouble() const;

private:
    TypedNumber (bool isNegative, std::string digitText, int powerOfTen);

    /** Drops the digits below the units (exponent becomes 0 or stays above it). */
    TypedNumber withoutFraction (std::string& droppedDigits) const;

    bool negative = false;
    std::string digits; // ASCII digits, at least one: the value is digits × 10^exponent
    int exponent = 0;
};

/** The strict reading of a typed number as a double (see TypedNumber), or nothing on failure. */
std::optional<double> parseNumberStrict (const juce::String& text);
