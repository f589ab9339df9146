/*
 * Checks the stack blur pixel for pixel against a plain weighted-sum version of the same filter.
 * Each neighbour is weighted by radius + 1 minus its distance, positions past an edge repeat the
 * edge pixel, and division by the total weight is replaced by a multiply and a shift taken from
 * two tables indexed by radius. The tests cover the rule the tables follow, random images in each
 * pixel format at several sizes and radii, flat images, edge handling, and inputs the blur must
 * leave unchanged.
 */
#include "uikit/StackBlur.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
TEST (StackBlurTables, FollowTheirRuleForEveryRadius)
{
    for (int r = 0; r <= maxStackBlurRadius; ++r)
    {
        // The tent weights over a window sum to (r + 1)², the divisor each table entry replaces.
        const std::uint64_t d = static_cast<std::uint64_t> ((r + 1) * (r + 1));
        int floorLog2 = 0;
        // This finds floor(log2 d) by counting shifts: for r = 2, d = 9, and 2, 4 and 8 are at
        // most 9, so floorLog2 is 3.
        while ((std::uint64_t { 2 } << floorLog2) <= d)
            ++floorLog2;

        const int shift = 9 + floorLog2;
        const std::uint64_t power = std::uint64_t { 1 } << shift;
        EXPECT_EQ (stackBlurShifts[(size_t) r], shift) << "radius " << r;
        // The multiplier is 2^shift / d rounded up. For r = 2 the shift is 12 and ceil(4096 / 9) =
        // 456; for r = 1, d = 4, the shift is 11 and 2048 / 4 = 512.
        EXPECT_EQ (stackBlurMultipliers[(size_t) r], (power + d - 1) / d) << "radius " << r;
    }
}

TEST (StackBlurTables, StartAndEndWithThePublishedValues)
{
    const std::uint16_t multipliers[] { 512, 512, 456, 512, 328, 456, 335, 512 };
    const std::uint8_t shifts[] { 9, 11, 12, 13, 13, 14, 14, 15 };
    for (size_t r = 0; r < std::size (multipliers); ++r)
    {
        EXPECT_EQ (stackBlurMultipliers[r], multipliers[r]) << "radius " << r;
        EXPECT_EQ (stackBlurShifts[r], shifts[r]) << "radius " << r;
    }

    EXPECT_EQ (stackBlurMultipliers[254], 259);
    EXPECT_EQ (stackBlurShifts[254], 24);
}

/** The blur written out plainly: every output is the tent-weighted sum of the clamped
    neighbourhood, scaled by the tables, first along rows and then along columns. */
void referenceBlur (juce::Image& image, int channels, int radius)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const auto multiplier = (std::uint64_t) stackBlurMultipliers[(size_t) radius];
    const auto shift = stackBlurShifts[(size_t) radius];

    const auto pass = [&] (int lines, int length, auto pixelAt)
    {
        // Each line is copied out first, so every output reads the unblurred line rather than
        // values already written earlier in the same pass.
        std::vector<juce::uint8> source ((size_t) (length * channels));
        for (int line = 0; line < lines; ++line)
        {
            for (int i = 0; i < length; ++i)
                for (int c = 0; c < channels; ++c)
                    source[(size_t) (i * channels + c)] = pixelAt (line, i)[c];

            for (int i = 0; i < length; ++i)
                for (int c = 0; c < channels; ++c)
                {
                    std::uint64_t sum = 0;
                    for (int k = -radius; k <= radius; ++k)
                    {
                        // Clamping repeats the first or last pixel for every window position past
                        // the line's end.
                        const int index = std::clamp (i + k, 0, length - 1);
                        sum += (std::uint64_t) (radius + 1 - std::abs (k)) * source[(size_t) (index * channels + c)];
                    }
                    // This uses the same integer multiply and shift, so the blur must match bit
                    // for bit rather than within a tolerance.
                    pixelAt (line, i)[c] = (juce::uint8) ((sum * multiplier) >> shift);
                }
        }
    };

    pass (data.height, data.width, [&] (int y, int x) { return data.getPixelPointer (x, y); });
    // The column pass reads what the row pass wrote. The lambda takes its arguments in swapped
    // order, so each line is a column and each position is a y.
    pass (data.width, data.height, [&] (int x, int y) { return data.getPixelPointer (x, y); });
}

juce::Image randomImage (juce::Image::PixelFormat format, int width, int height, unsigned seed)
{
    juce::Image image (format, width, height, true, juce::SoftwareImageType());
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    // A fixed seed makes every run fill the same bytes, across all pixelStride bytes of each
    // pixel.
    std::mt19937 random (seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < data.pixelStride; ++c)
                data.getPixelPointer (x, y)[c] = (juce::uint8) (random() & 0xff);
    return image;
}

// This compares only the first channels bytes of each pixel and reports the first difference
// through where.
bool samePixels (const juce::Image& a, const juce::Image& b, int channels, std::string& where)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < da.height; ++y)
        for (int x = 0; x < da.width; ++x)
            for (int c = 0; c < channels; ++c)
                if (da.getPixelPointer (x, y)[c] != db.getPixelPointer (x, y)[c])
                {
                    where = "x " + std::to_string (x) + " y " + std::to_string (y) + " channel " + std::to_string (c)
                          + ": " + std::to_string (da.getPixelPointer (x, y)[c]) + " against "
                          + std::to_string (db.getPixelPointer (x, y)[c]);
                    return false;
                }
    return true;
}

struct BlurCase
{
    const char* name;
    juce::Image::PixelFormat format;
    int channels;
    void (*blur) (juce::Image&, int);
    int width, height, radius;
};

class StackBlurTest : public testing::TestWithParam<BlurCase> {};

TEST_P (StackBlurTest, MatchesThePlainWeightedSum)
{
    const auto& c = GetParam();
    // The seed mixes width and radius, so cases get different images: for argbRadius5 it is 23 *
    // 31 + 5 = 718.
    auto blurred = randomImage (c.format, c.width, c.height, (unsigned) (c.width * 31 + c.radius));
    auto expected = blurred.createCopy();

    c.blur (blurred, c.radius);
    referenceBlur (expected, c.channels, c.radius);

    std::string where;
    EXPECT_TRUE (samePixels (blurred, expected, c.channels, where)) << where;
}

// The cases include radii larger than the image and one-pixel images, where most or all of a
// window clamps onto the same pixel.
INSTANTIATE_TEST_SUITE_P (Table, StackBlurTest,
    testing::Values (BlurCase { "argbRadius1", juce::Image::ARGB, 4, stackBlurARGB, 9, 7, 1 },
                     BlurCase { "argbRadius2", juce::Image::ARGB, 4, stackBlurARGB, 13, 11, 2 },
                     BlurCase { "argbRadius5", juce::Image::ARGB, 4, stackBlurARGB, 23, 17, 5 },
                     BlurCase { "argbRadiusBeyondTheImage", juce::Image::ARGB, 4, stackBlurARGB, 6, 4, 40 },
                     BlurCase { "argbRadius254", juce::Image::ARGB, 4, stackBlurARGB, 21, 5, 254 },
                     BlurCase { "argbOnePixelWide", juce::Image::ARGB, 4, stackBlurARGB, 1, 9, 3 },
                     BlurCase { "argbOnePixel", juce::Image::ARGB, 4, stackBlurARGB, 1, 1, 7 },
                     BlurCase { "rgbRadius3", juce::Image::RGB, 3, stackBlurRGB, 15, 10, 3 },
                     BlurCase { "rgbRadius254", juce::Image::RGB, 3, stackBlurRGB, 4, 12, 254 },
                     BlurCase { "singleChannelRadius4", juce::Image::SingleChannel, 1, stackBlurSingleChannel, 17, 8, 4 },
                     BlurCase { "singleChannelRadius254", juce::Image::SingleChannel, 1, stackBlurSingleChannel, 30, 30, 254 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// The tables round the divisor's inverse up, so a flat image must come back unchanged at every
// radius; at 254 a full byte times the window's weight times the multiplier only just fits in
// 32 unsigned bits, and a signed or narrower sum would come back wrong.
TEST (StackBlur, LeavesAFlatImageUnchangedAtEveryRadius)
{
    // Starting at 1 leaves radius 0 to the test that expects it to change nothing.
    for (int radius = 1; radius <= maxStackBlurRadius; ++radius)
    {
        juce::Image image (juce::Image::ARGB, 5, 3, false, juce::SoftwareImageType());
        image.clear (image.getBounds(), juce::Colour (0xffffffff));
        stackBlurARGB (image, radius);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getARGB(), 0xffffffffu) << "radius " << radius;
    }
}

TEST (StackBlur, RepeatsTheEdgePixels)
{
    // A bright left column: its weight beyond the edge counts again, so the left edge keeps more
    // than half of it (without repetition it would keep only (r + 1) of (r + 1)²).
    juce::Image image (juce::Image::SingleChannel, 12, 1, true, juce::SoftwareImageType());
    // Colour 0xff000000 has alpha 255, the value a single-channel image keeps.
    image.setPixelAt (0, 0, juce::Colour (0xff000000));
    stackBlurSingleChannel (image, 2);

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    // Weights of the repeated first pixel at x = 0: 1 + 2 + 3 of 9.
    EXPECT_EQ (data.getPixelPointer (0, 0)[0], (255 * 6 * 456) >> 12);
    // At x = 1, the window positions k = −2 (clamped) and k = −1 land on pixel 0, with weights 1 +
    // 2 = 3, giving 85.
    EXPECT_EQ (data.getPixelPointer (1, 0)[0], (255 * 3 * 456) >> 12);
    // The window at x = 3 spans 1 to 5 and never reaches pixel 0.
    EXPECT_EQ (data.getPixelPointer (3, 0)[0], 0);
}

TEST (StackBlur, LeavesOtherFormatsAndRadiusZeroAlone)
{
    const auto original = randomImage (juce::Image::ARGB, 8, 8, 3);

    auto image = original.createCopy();
    // The RGB and single-channel versions must leave an ARGB image as it is, and radius 0 must
    // change nothing.
    stackBlurRGB (image, 3);
    stackBlurSingleChannel (image, 3);
    stackBlurARGB (image, 0);

    std::string where;
    EXPECT_TRUE (samePixels (image, original, 4, where)) << where;

    juce::Image invalid;
    // An invalid image must pass through without effect.
    stackBlurARGB (invalid, 5);
    EXPECT_FALSE (invalid.isValid());
}

TEST (StackBlur, TakesRadiiAboveTheTablesAsTheLargest)
{
    auto image = randomImage (juce::Image::ARGB, 7, 6, 11);
    auto expected = image.createCopy();
    // A radius above the tables must give exactly the blur at maxStackBlurRadius.
    stackBlurARGB (image, 1000);
    referenceBlur (expected, 4, maxStackBlurRadius);

    std::string where;
    EXPECT_TRUE (samePixels (image, expected, 4, where)) << where;
}
} // namespace
