/*
 * Checks that StateXmlReader accepts only a narrow, plain form of XML and refuses everything else,
 * judged by whether its result is null. A table of text cases runs through parseUtf8: nesting and
 * attribute limits, entities, markup it refuses, and malformed UTF-8, with helpers building the
 * long inputs. A second group wraps text in a binary container. One container comes from the
 * framework's own writer and the others are built by hand, so readBinary can be fed a wrong magic,
 * wrong declared lengths and buffers cut short.
 */
#include "state/StateXmlReader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Builds one self-closing element with count empty attributes named a0, a1 and so on, so
// withAttributes (2) gives <a a0="" a1=""/>.
std::string withAttributes (int count)
{
    std::string text = "<a";
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string (i) + "=\"\"";
    return text + "/>";
}

// Writes all openings first and then all closings, so nested (2) gives <a><a></a></a>. The cases
// at 32 and 33 pin where the reader's depth limit lies.
std::string nested (int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

struct ShapeCase
{
    const char* name;
    std::string text;
    // Whether parseUtf8 should return an element (true) or null (false).
    bool accepted;
};

class StateXmlReaderShape : public testing::TestWithParam<ShapeCase> {};

TEST_P (StateXmlReaderShape, ParsesOnlyThePlainShape)
{
    const auto& c = GetParam();
    const auto xml = StateXmlReader::parseUtf8 (c.text.data(), c.text.size());
    EXPECT_EQ (xml != nullptr, c.accepted) << c.name;
}

// Cases are named by index because the readable names contain spaces, which test names may not;
// the readable name is printed on failure instead.
INSTANTIATE_TEST_SUITE_P (
    Table, StateXmlReaderShape,
    testing::Values (
        ShapeCase { "written by the product",
                    R"(<?xml version="1.0" encoding="UTF-8"?> <TORBParams><PARAM id="Tail" value="100.0"/></TORBParams>)", true },
        ShapeCase { "text, entities and comments",
                    "<!-- c --><R a='x &amp; &lt;y&gt; &#65;&#x42;'>t&quot;<!-- c --><S/> </R>", true },
        ShapeCase { "self-closing root", "<R a=\"1\" />", true },
        ShapeCase { "32 levels", nested (32), true },
        ShapeCase { "33 levels", nested (33), false },
        ShapeCase { "100000 levels", nested (100000), false },
        ShapeCase { "256 attributes", withAttributes (256), true },
        ShapeCase { "257 attributes", withAttributes (257), false },
        ShapeCase { "document type definition",
                    R"(<!DOCTYPE R [<!ENTITY a "&a;&a;">]><R>&a;</R>)", false },
        ShapeCase { "unknown entity", "<R>&a;</R>", false },
        ShapeCase { "entity without semicolon", "<R a=\"&amp\"/>", false },
        ShapeCase { "character reference zero", "<R>&#0;</R>", false },
        ShapeCase { "character reference beyond Unicode", "<R>&#x110000;</R>", false },
        ShapeCase { "CDATA", "<R><![CDATA[x]]></R>", false },
        ShapeCase { "processing instruction inside", "<R><?pi x?></R>", false },
        ShapeCase { "unquoted attribute", "<R a=1/>", false },
        ShapeCase { "angle bracket in attribute", "<R a=\"<\"/>", false },
        ShapeCase { "attributes without space", "<R a=\"1\"b=\"2\"/>", false },
        ShapeCase { "unterminated", "<R><S>", false },
        ShapeCase { "unterminated comment", "<R><!-- </R>", false },
        ShapeCase { "empty", "", false },
        ShapeCase { "text only", "hello", false },
        ShapeCase { "invalid UTF-8", "<R>\xff</R>", false },
        ShapeCase { "two- to four-byte characters", "<R a=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5\"/>", true },
        ShapeCase { "lead byte followed by a non-continuation byte", "<R a=\"\xc7\xc7\"/>", false },
        ShapeCase { "four-byte lead followed by plain text", "<R a=\"\xf3=gn\"/>", false },
        ShapeCase { "lead byte last", "<R/>\xc7", false },
        ShapeCase { "overlong form", "<R a=\"\xc0\xaf\"/>", false },
        ShapeCase { "surrogate", "<R a=\"\xed\xa0\x80\"/>", false },
        ShapeCase { "beyond U+10FFFF", "<R a=\"\xf4\x90\x80\x80\"/>", false }),
    [] (const testing::TestParamInfo<ShapeCase>& caseInfo) { return "Case" + std::to_string (caseInfo.index); });

//==============================================================================
std::vector<char> container (const std::string& text, juce::uint32 declaredLength)
{
    // Lays out four magic bytes, then declaredLength as four bytes lowest first, then the text, so
    // a length of 1000 becomes E8 03 00 00. The length is passed apart from the text so tests can
    // make the two disagree.
    std::vector<char> bytes { 'V', 'C', '2', '!' };
    for (int i = 0; i < 4; ++i)
        bytes.push_back (static_cast<char> ((declaredLength >> (8 * i)) & 0xff));
    bytes.insert (bytes.end(), text.begin(), text.end());
    return bytes;
}

TEST (StateXmlReader, ReadsTheFrameworksContainer)
{
    juce::MemoryBlock block;
    // Lets the framework write the container, so the reader is checked against the real layout and
    // not only the hand-built one.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("TORBParams"), block);
    const auto xml = StateXmlReader::readBinary (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "TORBParams");
}

TEST (StateXmlReader, StaysInsideTheBuffer)
{
    const std::string text = "<R/>";

    // A declared length beyond the buffer reads what is there.
    auto longer = container (text, 1000);
    EXPECT_NE (StateXmlReader::readBinary (longer.data(), longer.size()), nullptr);

    // A buffer that ends inside a multi-byte character is refused, without reading past it.
    auto truncated = container ("<R a=\"\xf0", 7);
    // The declared length of 7 covers exactly the seven bytes of the text, which ends on a lead
    // byte.
    EXPECT_EQ (StateXmlReader::readBinary (truncated.data(), truncated.size()), nullptr);

    // So is a text whose last character before the end (or a zero byte) announces followers
    // that are not there.
    auto leadBeforeZero = container (std::string ("<?xml version=\"1.0\" encodi\xf3=\"g\"?><R/>\xc7") + '\0', 40);
    EXPECT_EQ (StateXmlReader::readBinary (leadBeforeZero.data(), leadBeforeZero.size()), nullptr);

    // A zero length, a huge length with the top bit set and a damaged magic byte are each refused,
    // though the text itself is well-formed.
    auto zeroLength = container (text, 0);
    EXPECT_EQ (StateXmlReader::readBinary (zeroLength.data(), zeroLength.size()), nullptr);

    auto hugeLength = container (text, 0x80000000u);
    EXPECT_EQ (StateXmlReader::readBinary (hugeLength.data(), hugeLength.size()), nullptr);

    auto wrongMagic = container (text, 4);
    wrongMagic[0] = 'X';
    EXPECT_EQ (StateXmlReader::readBinary (wrongMagic.data(), wrongMagic.size()), nullptr);

    // Eight bytes hold only the header and no text, and a null buffer is refused whatever size is
    // claimed.
    EXPECT_EQ (StateXmlReader::readBinary (longer.data(), 8), nullptr);
    EXPECT_EQ (StateXmlReader::readBinary (nullptr, 100), nullptr);
}
} // namespace
