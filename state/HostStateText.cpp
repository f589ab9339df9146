/*
 * Parses and formats the texts of the host state document: flags, integers, base-64 slot snapshots
 * and comma-separated baselines. Each reader checks its whole input before converting and reports
 * failure rather than guessing; when decodeBase64Block or splitBaseline fails, its output argument
 * is left as it was.
 */
#include "state/HostStateText.h"

#include "state/StateTree.h"

#include <limits>

namespace HostStateText
{
namespace
{
constexpr const char* base64Alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

bool isBase64Character (juce::juce_wchar c) noexcept
{
    for (const char* p = base64Alphabet; *p != 0; ++p)
        if (c == static_cast<juce::juce_wchar> (*p))
            return true;
    return false;
}
} // namespace

bool readFlag (const juce::String& text)
{
    const auto first = *text.getCharPointer().findEndOfWhitespace();
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

bool isNonZeroInteger (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    if (*p == '+' || *p == '-')
        ++p;

    // Digits are only tested for non-zero, never summed: "-0" and "000" give false, "007" gives
    // true, and a text without digits gives false.
    for (; *p >= '0' && *p <= '9'; ++p)
        if (*p != '0')
            return true;
    return false;
}

bool decodeBase64Block (const juce::String& text, juce::MemoryBlock& out)
{
    const auto trimmed = text.trim();
    const int dot = trimmed.indexOfChar ('.');
    // The count before the dot must have 1 to 10 digits, so even 9999999999 fits in long long
    // before the int check.
    if (dot < 1 || dot > 10)
        return false;

    long long byteCount = 0;
    for (int i = 0; i < dot; ++i)
    {
        const auto c = trimmed[i];
        if (c < '0' || c > '9')
            return false;
        byteCount = byteCount * 10 + (c - '0');
    }
    if (byteCount > std::numeric_limits<int>::max())
        return false;

    const long long available = trimmed.length() - dot - 1;
    // Each character carries six bits: 4 bytes need (32 + 5) / 6 = 6 characters, so a shorter text
    // is refused before anything is allocated.
    if ((byteCount * 8 + 5) / 6 > available)
        return false;

    for (auto p = trimmed.getCharPointer() + dot + 1; ! p.isEmpty(); ++p)
        if (! isBase64Character (*p))
            return false;

    juce::MemoryBlock decoded;
    // Decoding goes into a local block, so out keeps its old contents when this fails.
    if (! decoded.fromBase64Encoding (trimmed))
        return false;

    out = std::move (decoded);
    return true;
}

juce::String joinBaseline (const std::vector<float>& values)
{
    juce::StringArray texts;
    for (const float value : values)
        texts.add (juce::String (static_cast<double> (value), 9));
    return texts.joinIntoString (",");
}

bool splitBaseline (const juce::String& text, size_t count, std::vector<float>& values)
{
    std::vector<float> parsed;
    parsed.reserve (count);

    int start = 0;
    for (;;)
    {
        const int comma = text.indexOfChar (start, ',');
        const auto token = comma < 0 ? text.substring (start) : text.substring (start, comma);

        double value = 0.0;
        // A token beyond count is refused at once, so an overlong text stops early.
        if (parsed.size() == count || ! parseStrictNumber (token, value))
            return false;
        parsed.push_back (static_cast<float> (juce::jlimit (0.0, 1.0, value)));

        if (comma < 0)
            break;
        start = comma + 1;
    }

    if (parsed.size() != count)
        return false;

    values = std::move (parsed);
    return true;
}
} // namespace HostStateText
