#include "uikit/TypedNumber.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace
{
bool isAsciiDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}

/** Adds one to a string of decimal digits. */
std::string incremented (std::string digits)
{
    // Carries from the right, and an all-nines string grows: "129" becomes "130", and "99" becomes
    // "100".
    for (auto i = digits.size(); i-- > 0;)
    {
        if (digits[i] != '9')
        {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    digits.insert (digits.begin(), '1');
    return digits;
}
} // namespace

TypedNumber::TypedNumber (bool isNegative, std::string digitText, int powerOfTen)
    : negative (isNegative), digits (std::move (digitText)), exponent (powerOfTen)
{
    // An empty digit string becomes "0", so later code can always read the last digit.
    if (digits.empty())
        digits.push_back ('0');
}

std::optional<TypedNumber> TypedNumber::parse (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return std::nullopt;

    bool isNegative = false;
    bool seenPoint = false;
    bool seenComma = false;
    std::string integerDigits;
    std::string fractionDigits;

    auto p = trimmed.getCharPointer();
    // index counts characters, so a sign is accepted only as the first one; a lone sign leaves no
    // digits and is rejected below.
    for (int index = 0; ! p.isEmpty(); ++index)
    {
        const auto c = p.getAndAdvance();

        if (isAsciiDigit (c))
            ((seenPoint || seenComma) ? fractionDigits : integerDigits) += static_cast<char> (c);
        else if (c == '.' && ! seenPoint)
            seenPoint = true;
        else if (c == ',' && ! seenComma)
            seenComma = true;
        else if ((c == '+' || c == '-') && index == 0)
            isNegative = c == '-';
        else
            return std::nullopt;
    }

    if ((seenPoint && seenComma) || (integerDigits.empty() && fractionDigits.empty()))
        return std::nullopt;

    // Each digit after the separator lowers the exponent by one: "12.345" or "12,345" gives digits
    // 12345 and exponent −3.
    const TypedNumber number (isNegative, integerDigits + fractionDigits,
                              -static_cast<int> (fractionDigits.size()));
    const auto value = number.toDouble();
    const bool isZero = number.digits.find_first_not_of ('0') == std::string::npos;

    if (! std::isfinite (value) || (! isZero && std::abs (value) < std::numeric_limits<double>::min()))
        return std::nullopt;

    return number;
}

TypedNumber TypedNumber::timesPowerOfTen (int power) const
{
    return { negative, digits, exponent + power };
}

TypedNumber TypedNumber::withoutFraction (std::string& droppedDigits) const
{
    droppedDigits.clear();
    if (exponent >= 0)
        return *this;

    // Example: digits 12345 with exponent −3 drop "345" and keep 12; digits 5 with exponent −3
    // (0.005) drop "005" and keep 0.
    const auto fractionLength = static_cast<size_t> (-static_cast<juce::int64> (exponent));
    if (fractionLength >= digits.size())
    {
        droppedDigits = std::string (fractionLength - digits.size(), '0') + digits;
        return { negative, "0", 0 };
    }

    droppedDigits = digits.substr (digits.size() - fractionLength);
    return { negative, digits.substr (0, digits.size() - fractionLength), 0 };
}

TypedNumber TypedNumber::truncated() const
{
    std::string dropped;
    return withoutFraction (dropped);
}

TypedNumber TypedNumber::roundedHalfToEven() const
{
    std::string dropped;
    auto whole = withoutFraction (dropped);
    if (dropped.empty())
        return whole;

    // Only the dropped digits and the units digit decide: 2.5 stays 2, 3.5 becomes 4 and 2.51
    // becomes 3. The sign is not consulted, so −2.5 gives −2.
    const bool aboveHalf = dropped[0] > '5'
                           || (dropped[0] == '5' && dropped.find_first_not_of ('0', 1) != std::string::npos);
    const bool exactlyHalf = dropped[0] == '5' && ! aboveHalf;
    const bool unitsOdd = ((whole.digits.back() - '0') % 2) != 0;

    if (aboveHalf || (exactlyHalf && unitsOdd))
        whole.digits = incremented (whole.digits);

    return whole;
}

double TypedNumber::toDouble() const
{
    std::string text;
    if (negative)
        text.push_back ('-');
    text.append (digits).append ("e").append (std::to_string (exponent));

    double value = 0.0;
    const auto result = std::from_chars (text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc::result_out_of_range)
        return value;

    // Out of range either way: the position of the leading digit tells overflow from underflow.
    const auto leading = digits.find_first_not_of ('0');
    // The power of ten of the leading non-zero digit: digits 12345 with exponent −3 give 5 − 0 − 1
    // − 3 = 1, since 12.345 lies in the tens.
    const auto magnitude = static_cast<juce::int64> (digits.size() - leading) - 1 + exponent;
    const auto limit = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -limit : limit;
}

std::optional<double> parseNumberStrict (const juce::String& text)
{
    if (const auto number = TypedNumber::parse (text))
        return number->toDouble();
    return std::nullopt;
}
