/*
 * Checks the resources compiled into BinaryData against a fixed table of twenty entries: their
 * names and file names in list order, lookup by name through getNamedResource, and the content of
 * each kind. Lookup is shown to match on a 31-multiplier string hash alone, so the tests also
 * prove that the listed names never collide. Fonts must carry a TrueType header and load as JUCE
 * typefaces, and images must decode as RGBA PNGs at given sizes. The ten factory presets must
 * equal XML text rebuilt here byte for byte, line endings included.
 */
#include "BinaryData.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{
// One table row: the identifier BinaryData lists, the file name it was built from, and the
// expected byte count.
struct ResourceCase
{
    const char* name;
    const char* fileName;
    int bytes; // 0: chosen by the build (images)
};

// The twenty resources in the order of BinaryData's lists.
const ResourceCase resources[] = {
    { "Default_vyx", "Default.vyx", 600 },
    { "Kick_Natural_Decay_vyx", "Kick Natural Decay.vyx", 652 },
    { "Kick_Starting_Point_vyx", "Kick Starting Point.vyx", 614 },
    { "Kick_Super_Tight_vyx", "Kick Super Tight.vyx", 652 },
    { "Snare_Natural_Decay_vyx", "Snare Natural Decay.vyx", 645 },
    { "Snare_Starting_Point_vyx", "Snare Starting Point.vyx", 614 },
    { "Snare_Super_Tight_vyx", "Snare Super Tight.vyx", 652 },
    { "Toms_Natural_Decay_vyx", "Toms Natural Decay.vyx", 639 },
    { "Toms_Starting_Point_vyx", "Toms Starting Point.vyx", 614 },
    { "Toms_Super_Tight_vyx", "Toms Super Tight.vyx", 640 },
    { "TORB_GRID_png", "TORB GRID.png", 0 },
    { "TORB_BGA_png", "TORB_BGA.png", 0 },
    { "TORB_KNOB_BLUE_png", "TORB_KNOB_BLUE.png", 0 },
    { "TORB_KNOB_PINK_png", "TORB_KNOB_PINK.png", 0 },
    { "TORB_KNOB_WHITE_png", "TORB_KNOB_WHITE.png", 0 },
    { "TORB_SLIDER_WHITE_png", "TORB_SLIDER_WHITE.png", 0 },
    { "JostBlack_ttf", "JostBlack.ttf", 61692 },
    { "MontserratBold_ttf", "MontserratBold.ttf", 335788 },
    { "MontserratLight_ttf", "MontserratLight.ttf", 330888 },
    { "MontserratMedium_ttf", "MontserratMedium.ttf", 330872 },
};

// Taken from the table, so the size check below fails if BinaryData gains or loses a resource.
constexpr int numResources = (int) std::size (resources);

TEST (ResourceLookup, ListsTheTwentyNamesAndFileNamesInOrder)
{
    // ASSERT so that a size mismatch stops the test before the loop indexes past the end of either
    // list.
    ASSERT_EQ (BinaryData::namedResourceListSize, numResources);
    for (int i = 0; i < numResources; ++i)
    {
        EXPECT_STREQ (BinaryData::namedResourceList[i], resources[i].name) << i;
        EXPECT_STREQ (BinaryData::originalFilenames[i], resources[i].fileName) << i;
    }
}

class ResourceLookupByName : public testing::TestWithParam<ResourceCase> {};

TEST_P (ResourceLookupByName, AnswersWithTheResourceBytes)
{
    const auto& c = GetParam();
    int size = -1;
    const auto* data = BinaryData::getNamedResource (c.name, size);
    ASSERT_NE (data, nullptr);
    EXPECT_GT (size, 0);
    // Images have no fixed count in the table, so only a positive size is required for them.
    if (c.bytes != 0)
    {
        EXPECT_EQ (size, c.bytes);
    }

    // The file name itself is not a resource name.
    int fileNameSize = -1;
    EXPECT_EQ (BinaryData::getNamedResource (c.fileName, fileNameSize), nullptr);
    EXPECT_EQ (fileNameSize, 0);
}

INSTANTIATE_TEST_SUITE_P (AllResources, ResourceLookupByName, testing::ValuesIn (resources));

TEST (ResourceLookup, RefusesNamesThatAreNotResourceNames)
{
    // Near misses: the file name, changed case, an empty string, a trailing space and a missing
    // suffix; each must miss and set size to 0.
    for (const char* name : { "Default.vyx", "default_vyx", "DEFAULT_VYX", "", "Default_vyx ", "Default" })
    {
        int size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr) << name;
        EXPECT_EQ (size, 0) << name;
    }

    int size = -1;
    // A null name is refused in the same way, also with a size of 0.
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (ResourceLookup, MatchesOnTheHashAlone)
{
    // h = h * 31 + c: raising one character by 1 and lowering the next by 31 keeps the hash.
    int size = -1;
    // Raising 'D' by 1 at position 0 adds 31^10, and lowering 'e' by 31 to 'F' at position 1
    // subtracts 31 * 31^9, the same amount, so this string hashes like Default_vyx and gets its
    // bytes.
    const auto* data = BinaryData::getNamedResource ("EFfault_vyx", size);
    EXPECT_EQ (data, BinaryData::Default_vyx);
    EXPECT_EQ (size, BinaryData::Default_vyxSize);
}

TEST (ResourceLookup, NamesHaveDistinctHashes)
{
    std::set<juce::uint32> hashes;
    for (const auto& c : resources)
    {
        juce::uint32 h = 0;
        for (const char* p = c.name; *p != 0; ++p)
            h = h * 31u + (juce::uint32) (juce::int32) (signed char) *p;
        // insert returns false for a repeated hash; since lookup matches on the hash alone, a
        // repeat would let one name return another's bytes.
        EXPECT_TRUE (hashes.insert (h).second) << c.name;
    }
}

TEST (ResourceFonts, AreTrueTypeFilesThatJuceCanLoad)
{
    // Indices 16 to 19 are the four .ttf entries at the end of the table.
    for (int i = 16; i < numResources; ++i)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (resources[i].name, size);
        ASSERT_NE (data, nullptr);
        ASSERT_GE (size, 4);
        // The first four bytes must equal this sfnt version value before the same bytes are handed
        // to JUCE.
        const unsigned char trueType[] = { 0x00, 0x01, 0x00, 0x00 };
        EXPECT_EQ (std::memcmp (data, trueType, 4), 0) << resources[i].name;
        EXPECT_NE (juce::Typeface::createSystemTypefaceFor (data, (size_t) size), nullptr) << resources[i].name;
    }
}

struct ImageCase
{
    const char* name;
    int width;
    int height;
};

class ResourceImages : public testing::TestWithParam<ImageCase> {};

TEST_P (ResourceImages, DecodeAtTheirSizeWithAlpha)
{
    const auto& c = GetParam();
    int size = 0;
    const auto* data = BinaryData::getNamedResource (c.name, size);
    ASSERT_NE (data, nullptr);

    // 8-bit RGBA in the PNG header.
    ASSERT_GT (size, 26);
    EXPECT_EQ (std::memcmp (data, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ ((unsigned char) data[24], 8);
    EXPECT_EQ ((unsigned char) data[25], 6);

    const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), c.width);
    EXPECT_EQ (image.getHeight(), c.height);
    // Alpha must survive decoding as well as appear in the header.
    EXPECT_TRUE (image.hasAlphaChannel());
}

INSTANTIATE_TEST_SUITE_P (AllImages, ResourceImages,
                          testing::Values (ImageCase { "TORB_GRID_png", 2248, 1152 },
                                           ImageCase { "TORB_BGA_png", 1760, 832 },
                                           ImageCase { "TORB_KNOB_BLUE_png", 128, 128 },
                                           ImageCase { "TORB_KNOB_PINK_png", 256, 256 },
                                           ImageCase { "TORB_KNOB_WHITE_png", 128, 128 },
                                           ImageCase { "TORB_SLIDER_WHITE_png", 80, 80 }));

//==============================================================================
// The factory presets, rebuilt from their values: all ten share In, Out, Threshold, Reduction,
// ScTransientDesigner, AdvancedPanelVisible and Bypass.
struct FactoryPresetCase
{
    // Only the seven values that differ between presets; the rest are fixed in expectedPresetText.
    const char* name;
    const char* tail;
    const char* debleed;
    const char* hold;
    const char* mode;
    const char* hpf;
    const char* lpf;
};

std::string expectedPresetText (const FactoryPresetCase& c, bool isDefault)
{
    const std::vector<std::pair<std::string, std::string>> values {
        { "In", "0.0" }, { "Out", "0.0" }, { "Threshold", "-24.0" }, { "Tail", c.tail },
        { "Reduction", "-120.0" }, { "Debleed", c.debleed }, { "Hold", c.hold }, { "Mode", c.mode },
        { "Mixing", "1.0" }, { "ScHpfFreq", c.hpf }, { "ScLpfFreq", c.lpf },
        { "ScTransientDesigner", "100.0" }, { "AdvancedPanelVisible", "0.0" }, { "Bypass", "0.0" }
    };

    std::vector<std::string> lines { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "", "<TORBParams>" };
    // Bypass goes first here and the loop below skips it, so it appears only once.
    if (isDefault)
        lines.push_back ("  <PARAM id=\"Bypass\" value=\"0.0\"/>");
    for (const auto& [id, value] : values)
        if (! (isDefault && id == "Bypass"))
            lines.push_back ("  <PARAM id=\"" + id + "\" value=\"" + value + "\"/>");
    lines.push_back ("</TORBParams>");

    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += lines[i] + ((isDefault || i >= 14) ? "\n" : "\r\n");
    return text;
}

class FactoryPresetResource : public testing::TestWithParam<FactoryPresetCase> {};

TEST_P (FactoryPresetResource, HoldsTheShippedBytes)
{
    const auto& c = GetParam();
    const std::string name (c.name);
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name.c_str(), size);
    ASSERT_NE (data, nullptr);
    // Compares the whole resource as a string, so a single changed digit or line ending fails.
    EXPECT_EQ (std::string (data, (size_t) size), expectedPresetText (c, name == "Default_vyx"));
}

// Values are kept as the exact text in the files, long float digits included, because the
// comparison is made on bytes.
INSTANTIATE_TEST_SUITE_P (
    TenPresets, FactoryPresetResource,
    testing::Values (
        FactoryPresetCase { "Default_vyx", "100.0", "50.0", "50.0", "0.0", "10.0", "20000.0" },
        FactoryPresetCase { "Kick_Natural_Decay_vyx", "499.9999694824219", "19.76484489440918", "221.8507995605469", "1.0", "10.0", "20000.0" },
        FactoryPresetCase { "Kick_Starting_Point_vyx", "100.0", "50.0", "50.0", "1.0", "10.0", "20000.0" },
        FactoryPresetCase { "Kick_Super_Tight_vyx", "75.29109191894531", "79.87655639648438", "39.65156555175781", "1.0", "10.0", "20000.0" },
        FactoryPresetCase { "Snare_Natural_Decay_vyx", "506.0264587402344", "30.36406326293945", "42.5546875", "2.0", "10.0", "20000.0" },
        FactoryPresetCase { "Snare_Starting_Point_vyx", "100.0", "50.0", "50.0", "2.0", "10.0", "20000.0" },
        FactoryPresetCase { "Snare_Super_Tight_vyx", "79.75460815429688", "70.37030029296875", "37.71015930175781", "2.0", "101.0", "3486.0" },
        FactoryPresetCase { "Toms_Natural_Decay_vyx", "853.7921142578125", "30.36406326293945", "50.0", "3.0", "10.0", "20000.0" },
        FactoryPresetCase { "Toms_Starting_Point_vyx", "100.0", "50.0", "50.0", "3.0", "10.0", "20000.0" },
        FactoryPresetCase { "Toms_Super_Tight_vyx", "100.0", "85.49217224121094", "29.70781707763672", "3.0", "101.0", "3486.0" }));
} // namespace
