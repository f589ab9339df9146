/*
 * Tests the shadow images: getCachedShadow, which builds a shadow once per key and hands back a
 * reference to the kept image, and renderShadowImage, which draws one. The cache is shared by the
 * whole test process, so every test measures shadowCacheEntryCount as a change from before. Sizes
 * match a margin of 2 × blur + 6 on each side: blur 10 gives 26, 8 gives 22, 2 gives 10 and 0
 * gives 6. Before looking up a shadow, the cache raises sizes to at least 1 and blur to at least
 * 2.
 */
#include "uikit/ShadowCache.h"

#include <gtest/gtest.h>

namespace
{
TEST (ShadowCache, RendersEachKeyOnceAndReturnsTheSameImage)
{
    const auto before = shadowCacheEntryCount();
    const auto& first = getCachedShadow (41, 27, 6.0f, juce::Colour (0x7a000000), 10);
    EXPECT_EQ (shadowCacheEntryCount(), before + 1);

    const auto& again = getCachedShadow (41, 27, 6.0f, juce::Colour (0x7a000000), 10);
    // The same key returns the same object, not an equal copy.
    EXPECT_EQ (&again, &first);
    EXPECT_EQ (shadowCacheEntryCount(), before + 1);

    EXPECT_EQ (first.getWidth(), 41 + 2 * 26);
    EXPECT_EQ (first.getHeight(), 27 + 2 * 26);
}

struct KeyCase
{
    const char* name;
    int lane;            // each case works on widths of its own, apart from the other cases' entries
    int widthChange, height;
    float radius;
    juce::uint32 colour;
    int blur;
    bool separate;       // from the base key: height 29, radius 12.004, 7A000000, blur 10
};

class ShadowKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P (ShadowKeyTest, SeparatesWhatDiffers)
{
    const auto& c = GetParam();
    // Lanes are 10 widths apart, so a width change of 1 stays inside its own lane. Entries from
    // other cases or other tests cannot make a key look already cached.
    const int width = 300 + 10 * c.lane;
    (void) getCachedShadow (width, 29, 12.004f, juce::Colour (0x7a000000), 10);

    const auto before = shadowCacheEntryCount();
    (void) getCachedShadow (width + c.widthChange, c.height, c.radius, juce::Colour (c.colour), c.blur);
    EXPECT_EQ (shadowCacheEntryCount(), before + (c.separate ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P (Table, ShadowKeyTest,
    testing::Values (KeyCase { "sameKey", 0, 0, 29, 12.004f, 0x7a000000, 10, false },
                     KeyCase { "radiusRoundsToTheSameHundredth", 1, 0, 29, 12.001f, 0x7a000000, 10, false },
                     KeyCase { "radiusOneHundredthApart", 2, 0, 29, 12.006f, 0x7a000000, 10, true },
                     KeyCase { "width", 3, 1, 29, 12.004f, 0x7a000000, 10, true },
                     KeyCase { "height", 4, 0, 30, 12.004f, 0x7a000000, 10, true },
                     KeyCase { "blur", 5, 0, 29, 12.004f, 0x7a000000, 11, true },
                     KeyCase { "colour", 6, 0, 29, 12.004f, 0x7b000000, 10, true },
                     KeyCase { "opaqueColour", 7, 0, 29, 12.004f, 0xff000000, 10, true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (ShadowCache, RaisesSizesAndBlurBeforeLookingUp)
{
    const auto& raised = getCachedShadow (1, 1, 0.0f, juce::Colour (0x11223344), 2);
    const auto before = shadowCacheEntryCount();

    // Width 0 and height −5 are raised to 1, and blur 0 is raised to 2. That lands on the key of
    // the first lookup.
    EXPECT_EQ (&getCachedShadow (0, -5, 0.0f, juce::Colour (0x11223344), 0), &raised);
    EXPECT_EQ (&getCachedShadow (1, 1, 0.0f, juce::Colour (0x11223344), -3), &raised);
    EXPECT_EQ (shadowCacheEntryCount(), before);
    // Blur 2 gives a margin of 2 × 2 + 6 = 10.
    EXPECT_EQ (raised.getWidth(), 1 + 2 * 10);
}

TEST (ShadowImage, HasTheMarginAndAFullCentreThatFadesOut)
{
    const auto colour = juce::Colour (0xc0204080);
    const auto image = renderShadowImage (120, 80, 10.0f, colour, 8);
    ASSERT_EQ (image.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (image.getWidth(), 120 + 2 * 22);
    EXPECT_EQ (image.getHeight(), 80 + 2 * 22);

    // Margin 22 plus half of 120 and half of 80 gives the centre of the shape.
    const auto centre = image.getPixelAt (22 + 60, 22 + 40);
    EXPECT_EQ (centre.getAlpha(), colour.getAlpha());
    EXPECT_NEAR (centre.getRed(), colour.getRed(), 2);
    EXPECT_NEAR (centre.getBlue(), colour.getBlue(), 2);

    // Half way across the blurred edge the shape is about half there; outside it is gone.
    EXPECT_NEAR (image.getPixelAt (22, 22 + 40).getAlpha(), colour.getAlpha() / 2, 12);
    EXPECT_EQ (image.getPixelAt (3, 22 + 40).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

TEST (ShadowImage, WithoutBlurIsTheSharpShapeInASixPixelMargin)
{
    const auto image = renderShadowImage (0, 10, 0.0f, juce::Colours::black, 0);
    // Width 0 is drawn as 1, but blur 0 is kept rather than raised, giving a 6-pixel margin on
    // each side.
    EXPECT_EQ (image.getWidth(), 1 + 12);
    EXPECT_EQ (image.getHeight(), 10 + 12);
    // The one-pixel-wide shape fills only column 6, so its neighbours at columns 5 and 7 are
    // empty.
    EXPECT_EQ (image.getPixelAt (6, 10).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (5, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (7, 10).getAlpha(), 0);
}
} // namespace
