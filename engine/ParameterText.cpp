/*
 * Formats parameter values as text and parses typed text back, using std::to_chars and
 * std::from_chars so the user's locale never applies. Formatting either prints two fixed decimals
 * or rounds to a whole number. Every float text is parsed by parseValueWithUnit: it strips one
 * unit suffix, checks the remaining characters, and only then reads the number through readDouble.
 */
#include "engine/ParameterText.h"

#include <charconv>
#include <cmath>

namespace
{
juce::String toChars (double value, std::chars_format format, int precision)
{
    char text[64];
    // to_chars writes no terminator, so the String takes exactly the characters up to result.ptr.
    const auto result = std::to_chars (std::begin (text), std::end (text), value, format, precision);
    return juce::String (text, static_cast<size_t> (result.ptr - text));
}

/** Reads the longest leading decimal number of the text, or 0; a leading "+" is accepted. */
double readDouble (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    const char* begin = utf8.data();
    const char* end = begin + utf8.size();

    // from_chars rejects a leading '+', so it is skipped here and "+3" reads 3.
    if (begin != end && *begin == '+')
        ++begin;

    double value = 0.0;
    if (std::from_chars (begin, end, value).ec != std::errc())
        return 0.0;
    return value;
}

bool removeSuffix (juce::String& text, const char* suffix, bool ignoreCase)
{
    const bool matches = ignoreCase ? text.endsWithIgnoreCase (suffix) : text.endsWith (suffix);
    if (matches)
        text = text.dropLastCharacters (static_cast<int> (std::strlen (suffix))).trim();
    return matches;
}
} // namespace

namespace ParameterText
{
juce::String formatDecibels (float value, const juce::String& suffix)
{
    auto text = toChars (static_cast<double> (value), std::chars_format::fixed, 2);
    // Values between -0.005 and 0 round to "-0.00", and this gives zero a single text.
    if (text == "-0.00")
        text = "0.00";
    return suffix.isEmpty() ? text : text + suffix;
}

juce::String formatReduction (float value)
{
    return value <= -119.999f ? juce::String ("MAX") : formatDecibels (value, " dB");
}

juce::String formatRounded (float value, const juce::String& suffix)
{
    // nearbyint uses the current rounding mode, which by default sends ties to even: 2.5 gives "2"
    // and 3.5 gives "4".
    return juce::String (static_cast<juce::int64> (std::nearbyint (static_cast<double> (value)))) + suffix;
}

juce::String formatPercent (float value)
{
    return formatRounded (juce::jlimit (0.0f, 100.0f, value), "%");
}

float parseReduction (const juce::String& text)
{
    return text.trim().equalsIgnoreCase ("max") ? -120.0f : parseValueWithUnit (text);
}

float parsePercent (const juce::String& text)
{
    return juce::jlimit (0.0f, 100.0f, parseValueWithUnit (text));
}

bool parseOnOff (const juce::String& text)
{
    const auto trimmed = text.trim();
    return trimmed.equalsIgnoreCase ("on") || trimmed.equalsIgnoreCase ("true") || trimmed == "1";
}

bool parseMixing (const juce::String& text)
{
    return text.trim().equalsIgnoreCase ("mixing");
}
} // namespace ParameterText

float parseValueWithUnit (const juce::String& input)
{
    auto text = input.trim();

    // '%' must match exactly, while the other suffixes ignore case and are tried in order. The
    // longer "khz", "ms" and "sec" come before the "hz" and "s" they end with, so "2 kHz" is not
    // stripped of "hz" alone, which would leave "2 k".
    if (! removeSuffix (text, "%", false))
    {
        for (const auto* suffix : { "db", "ms", "khz", "hz", "sec", "s", "x" })
        {
            if (removeSuffix (text, suffix, true))
            {
                if (std::strcmp (suffix, "khz") == 0)
                    text = toChars (readDouble (text) * 1000.0, std::chars_format::general, 6);
                break;
            }
        }
    }

    if (text.isEmpty())
        return 0.0f;

    bool sawDigit = false;
    bool sawPoint = false;
    // Only digits, a sign at the start and one point pass; a space or an exponent gives 0. At
    // least one digit is needed, so "-.5" reads -0.5 but "." gives 0.
    for (int i = 0; i < text.length(); ++i)
    {
        const auto c = text[i];
        if (c >= '0' && c <= '9')
            sawDigit = true;
        else if ((c == '+' || c == '-') && i == 0)
            continue;
        else if (c == '.' && ! sawPoint)
            sawPoint = true;
        else
            return 0.0f;
    }

    const auto value = readDouble (text);
    return sawDigit && std::isfinite (value) ? static_cast<float> (value) : 0.0f;
}
