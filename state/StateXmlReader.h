#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

/** Reads XML that comes from outside the plug-in (host sessions, snapshots, preset files).

    Such data may be truncated, corrupt or hostile, and the framework's parser trusts its input:
    it recurses once per nesting level, expands entities declared in a document type
    definition, and the binary container's text may end inside a multi-byte character. Before
    anything is parsed, the text is therefore checked against the plain shape that the product
    itself writes: an optional XML declaration, elements with quoted attributes, text, comments,
    the five named entities and numeric character references, at most `maximumDepth` levels of
    nesting, valid UTF-8, and nothing else (no document type definition, no CDATA section, no
    processing instruction besides the declaration), at most `maximumAttributes` attributes on
    an element. Text of that shape parses the same way in
    the framework's parser; anything else is refused before it gets there.
*/
namespace StateXmlReader
{
/** Elements nested deeper than this are refused. The product's own documents nest 2 deep. */
inline constexpr int maximumDepth = 32;

/** Elements with more attributes than this are refused: the framework's value trees store
    attributes in a list that each new one is searched against. The product writes at most 17. */
inline constexpr int maximumAttributes = 256;

/** True when the numBytes bytes at utf8 (stopping early at a zero byte) have the plain shape
    described above. */
bool isPlainXml (const char* utf8, size_t numBytes);

/** Parses XML text of the plain shape; null for anything else. */
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

/** Parses the UTF-8 bytes of a document of the plain shape; null for anything else. Never reads
    outside the given bytes. */
std::unique_ptr<juce::XmlElement> parseUtf8 (const char* utf8, size_t numBytes);

/** Reads the framework's binary XML container ("VC2!", a 32-bit little-endian text length, the
    text), as juce::AudioProcessor::getXmlFromBinary does, but refuses text that is not of the
    plain shape. Never reads outside the sizeInBytes bytes at data. */
std::unique_ptr<juce::XmlElement> readBinary (const void* data, size_t sizeInBytes);

/** The same for a memory block. */
std::unique_ptr<juce::XmlElement> readBinary (const juce::MemoryBlock& block);
} // namespace StateXmlReader
