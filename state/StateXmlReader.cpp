#include "state/StateXmlReader.h"

#include <limits>
#include <string>

namespace StateXmlReader
{
namespace
{
/** True when every character is a complete, well-formed UTF-8 sequence: a lead byte of its
    length followed by that many continuation bytes (10xxxxxx), neither overlong nor a surrogate
    nor beyond U+10FFFF. The framework's own check looks only at the range of the bytes taken
    together, so it lets through a lead byte whose followers are not continuation bytes; its
    parser then steps over as many bytes as the lead byte announces, past the end of the text
    when the lead byte comes last. */
bool isWellFormedUtf8 (const char* text, size_t size) noexcept
{
    const auto byteAt = [text] (size_t i) { return static_cast<unsigned char> (text[i]); };

    for (size_t i = 0; i < size;)
    {
        const auto lead = byteAt (i);
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // The length of the sequence and the range its second byte must lie in.
        size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)
            length = 3;
        else if (lead >= 0xf0 && lead <= 0xf4)
            length = 4;
        else
            return false;

        if (lead == 0xe0)
            low = 0xa0;      // no overlong three-byte form
        else if (lead == 0xed)
            high = 0x9f;     // no surrogates
        else if (lead == 0xf0)
            low = 0x90;      // no overlong four-byte form
        else if (lead == 0xf4)
            high = 0x8f;     // nothing beyond U+10FFFF

        if (size - i < length || byteAt (i + 1) < low || byteAt (i + 1) > high)
            return false;
        for (size_t k = 2; k < length; ++k)
            if ((byteAt (i + k) & 0xc0) != 0x80)
                return false;

        i += length;
    }
    return true;
}

/** Walks the text once, without recursion, and answers whether it has the plain shape. */
class PlainXmlScanner
{
public:
    PlainXmlScanner (const char* utf8, size_t numBytes) noexcept : text (utf8), size (numBytes)
    {
        // A zero byte ends the text, as it ends the parser's input.
        for (size_t i = 0; i < size; ++i)
        {
            if (text[i] == 0)
            {
                size = i;
                break;
            }
        }
    }

    bool scan() noexcept
    {
        if (! isWellFormedUtf8 (text, size))
            return false;

        skipWhiteSpace();
        if (startsWith ("<?xml"))
        {
            if (! skipPast ("?>"))
                return false;
        }

        // Before the root element: white space and comments only.
        for (;;)
        {
            skipWhiteSpace();
            if (startsWith ("<!--"))
            {
                if (! skipPast ("-->"))
                    return false;
                continue;
            }
            break;
        }

        if (! isAt ('<'))
            return false;

        bool selfClosing = false;
        if (! readOpenTag (selfClosing))
            return false;
        if (selfClosing)
            return true;

        int depth = 1;
        while (depth > 0)
        {
            if (atEnd())
                return false;

            const char c = text[pos];
            if (c == '<')
            {
                if (startsWith ("<!--"))
                {
                    if (! skipPast ("-->"))
                        return false;
                }
                else if (startsWith ("</"))
                {
                    pos += 2;
                    if (! readName())
                        return false;
                    skipWhiteSpace();
                    if (! isAt ('>'))
                        return false;
                    ++pos;
                    --depth;
                }
                else
                {
                    if (! readOpenTag (selfClosing))
                        return false;
                    if (! selfClosing && ++depth > maximumDepth)
                        return false;
                }
            }
            else if (c == '&')
            {
                if (! readEntity())
                    return false;
            }
            else
            {
                ++pos;
            }
        }

        // The parser reads the root element only; whatever follows it is ignored.
        return true;
    }

private:
    bool atEnd() const noexcept { return pos >= size; }
    bool isAt (char c) const noexcept { return pos < size && text[pos] == c; }

    bool startsWith (const char* literal) const noexcept
    {
        size_t i = 0;
        for (; literal[i] != 0; ++i)
            if (pos + i >= size || text[pos + i] != literal[i])
                return false;
        return true;
    }

    bool skipPast (const char* literal) noexcept
    {
        for (; pos < size; ++pos)
        {
            if (startsWith (literal))
            {
                pos += std::char_traits<char>::length (literal);
                return true;
            }
        }
        return false;
    }

    static bool isWhiteSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isAsciiLetter (char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }
    static bool isNameStart (char c) noexcept { return isAsciiLetter (c) || c == '_'; }
    static bool isNameChar (char c) noexcept
    {
        return isNameStart (c) || isDigit (c) || c == '-' || c == '.' || c == ':';
    }

    static int hexValue (char c) noexcept
    {
        if (isDigit (c))
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    void skipWhiteSpace() noexcept
    {
        while (pos < size && isWhiteSpace (text[pos]))
            ++pos;
    }

    bool readName() noexcept
    {
        if (atEnd() || ! isNameStart (text[pos]))
            return false;
        while (pos < size && isNameChar (text[pos]))
            ++pos;
        return true;
    }

    /** At '<': reads "<name", quoted attributes and ">" or "/>". */
    bool readOpenTag (bool& selfClosing) noexcept
    {
        ++pos;
        if (! readName())
            return false;

        for (int attributes = 0;; ++attributes)
        {
            const size_t before = pos;
            skipWhiteSpace();

            if (startsWith ("/>"))
            {
                pos += 2;
                selfClosing = true;
                return true;
            }
            if (isAt ('>'))
            {
                ++pos;
                selfClosing = false;
                return true;
            }

            // An attribute must be separated from what precedes it by white space.
            if (attributes == maximumAttributes || pos == before || ! readName())
                return false;
            skipWhiteSpace();
            if (! isAt ('='))
                return false;
            ++pos;
            skipWhiteSpace();
            if (! readQuoted())
                return false;
        }
    }

    bool readQuoted() noexcept
    {
        if (atEnd() || (text[pos] != '"' && text[pos] != '\''))
            return false;

        const char quote = text[pos++];
        while (pos < size)
        {
            const char c = text[pos];
            if (c == quote)
            {
                ++pos;
                return true;
            }
            if (c == '<')
                return false;
            if (c == '&')
            {
                if (! readEntity())
                    return false;
                continue;
            }
            ++pos;
        }
        return false;
    }

    /** At '&': one of the five named entities or a character reference of a valid, non-zero
        code point. */
    bool readEntity() noexcept
    {
        for (const char* named : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
        {
            if (startsWith (named))
            {
                pos += std::char_traits<char>::length (named);
                return true;
            }
        }

        if (! startsWith ("&#"))
            return false;
        pos += 2;

        const bool hex = isAt ('x');
        if (hex)
            ++pos;

        const int maxDigits = hex ? 6 : 7;
        long codePoint = 0;
        int digits = 0;
        while (pos < size && text[pos] != ';')
        {
            const int digit = hex ? hexValue (text[pos]) : (isDigit (text[pos]) ? text[pos] - '0' : -1);
            if (digit < 0 || ++digits > maxDigits)
                return false;
            codePoint = codePoint * (hex ? 16 : 10) + digit;
            ++pos;
        }

        if (! isAt (';') || digits == 0)
            return false;
        ++pos;

        return codePoint > 0 && codePoint <= 0x10ffff && ! (codePoint >= 0xd800 && codePoint <= 0xdfff);
    }

    const char* text;
    size_t size;
    size_t pos = 0;
};
} // namespace

bool isPlainXml (const char* utf8, size_t numBytes)
{
    if (utf8 == nullptr || numBytes == 0 || numBytes > static_cast<size_t> (std::numeric_limits<int>::max()))
        return false;

    return PlainXmlScanner (utf8, numBytes).scan();
}

std::unique_ptr<juce::XmlElement> parseUtf8 (const char* utf8, size_t numBytes)
{
    if (! isPlainXml (utf8, numBytes))
        return {};

    // The bytes are copied with a terminating zero, so that nothing the framework does with
    // them can run past their end.
    const std::string terminated (utf8, numBytes);
    return juce::XmlDocument (juce::String::fromUTF8 (terminated.c_str(), static_cast<int> (terminated.size())))
        .getDocumentElement();
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    return parseUtf8 (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

std::unique_ptr<juce::XmlElement> readBinary (const void* data, size_t sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"
    constexpr size_t headerSize = 8;

    if (data == nullptr || sizeInBytes <= headerSize)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    // Like the framework, a length that does not fit an int means there is no text.
    const size_t declaredLength = juce::ByteOrder::littleEndianInt (bytes + 4);
    if (declaredLength == 0 || declaredLength > static_cast<size_t> (std::numeric_limits<int>::max()))
        return {};

    const size_t length = std::min (declaredLength, sizeInBytes - headerSize);

    return parseUtf8 (bytes + headerSize, length);
}

std::unique_ptr<juce::XmlElement> readBinary (const juce::MemoryBlock& block)
{
    return readBinary (block.getData(), block.getSize());
}
} // namespace StateXmlReader
