/*
 * Checks the card look: the colours of the preset styles, what paintCard draws for each of its
 * layers, and how shadow images are cached. Each painting test draws onto an opaque grey software
 * image and reads pixels back. Most use a style whose colours are all transparent with one layer
 * switched on, so a changed pixel can only come from that layer. The shadow cache is shared by
 * every test, so its tests compare entry counts with the count taken on entry rather than with
 * fixed numbers.
 */
#include "uikit/CardPainter.h"
#include "uikit/CardStyle.h"
#include "uikit/ShadowCache.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Opaque grey with 128 in every channel, so a layer's effect shows as a move up towards 255 or
// down towards 0 in the red channel.
constexpr juce::uint32 grey = 0xff808080;

// The image is filled with the background before painting, so untouched pixels keep its exact
// value and getPixelAt reads only what the painting changed.
juce::Image paintOnto (int width, int height, juce::Colour background, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    image.clear (image.getBounds(), background);
    juce::Graphics g (image);
    paint (g);
    return image;
}

/** A style that draws nothing, to switch on one part of the card at a time. */
CardStyle invisibleStyle()
{
    CardStyle style;
    style.shadow1.colour = {};
    style.shadow2.colour = {};
    return style;
}

// Compares channel by channel with a tolerance, for pixels inside gradients where rounding moves
// values by a few steps; where labels the failure.
void expectColourNear (juce::Colour actual, juce::Colour expected, int tolerance, const char* where)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << where;
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << where;
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << where;
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance) << where;
}

TEST (CardStyles, DefaultCardHasItsColours)
{
    const auto style = defaultCardStyle();
    EXPECT_EQ (style.shadow1.colour.getARGB(), 0x7a000000u);
    EXPECT_EQ (style.shadow2.colour.getARGB(), 0x3b000000u);
    EXPECT_EQ (style.gradientTop.getARGB(), 0xde0f0f12u);
    EXPECT_EQ (style.gradientBottom.getARGB(), 0xd1030305u);
    EXPECT_EQ (style.border.getARGB(), 0x33ffffffu);
    EXPECT_EQ (style.highlight.getARGB(), 0x1affffffu);
    EXPECT_EQ (style.shade.getARGB(), 0x3d000000u);
    // The second shadow's blur 32 and growth of 4 are the sizes the cache test below looks up.
    EXPECT_EQ (style.shadow2.blur, 32);
    EXPECT_FLOAT_EQ (style.shadow2.spread, 4.0f);
    EXPECT_FLOAT_EQ (style.shadow2.offsetY, 5.0f);
    EXPECT_FLOAT_EQ (style.cornerRadius, 18.0f);
}

// A default-constructed style has all seven colours zero, so it paints nothing of its own. It
// still keeps blurs of 52 and 28 and a 1 px border, so a test that sets only a colour gets usable
// sizes.
TEST (CardStyles, DefaultConstructedStyleIsTransparent)
{
    const CardStyle style;
    for (auto colour : { style.shadow1.colour, style.shadow2.colour, style.gradientTop, style.gradientBottom,
                         style.border, style.highlight, style.shade })
        EXPECT_EQ (colour.getARGB(), 0u);
    EXPECT_EQ (style.shadow1.blur, 52);
    EXPECT_EQ (style.shadow2.blur, 28);
    EXPECT_FLOAT_EQ (style.borderWidth, 1.0f);
}

struct AccentCase
{
    const char* name;
    // accent is the input; the other three are the ARGB values expected for the colours derived
    // from it.
    juce::uint32 accent, shadow2, gradientTop, gradientBottom;
};

class AccentStyleTest : public testing::TestWithParam<AccentCase> {};

TEST_P (AccentStyleTest, DerivesItsColoursFromTheAccent)
{
    const auto& c = GetParam();
    // For grey, 0x4c lifts to 0x6e for the second shadow and 0x64 for the gradient top, and scales
    // to 0x3d for the bottom. Black lifts to 0x31 and 0x23 and scales to 0; white lifts to itself
    // and scales to 0xcd. The alphas 0x24, 0xe6 and 0xd6 are the same in every case.
    const auto style = accentCardStyle (juce::Colour (c.accent));
    EXPECT_EQ (style.shadow2.colour.getARGB(), c.shadow2);
    EXPECT_EQ (style.gradientTop.getARGB(), c.gradientTop);
    EXPECT_EQ (style.gradientBottom.getARGB(), c.gradientBottom);

    // These colours and both blur widths do not depend on the accent, so every case checks the
    // same values.
    EXPECT_EQ (style.shadow1.colour.getARGB(), 0x4c000000u);
    EXPECT_EQ (style.border.getARGB(), 0x2effffffu);
    EXPECT_EQ (style.highlight.getARGB(), 0x08ffffffu);
    EXPECT_EQ (style.shade.getARGB(), 0x2e000000u);
    EXPECT_EQ (style.shadow1.blur, 36);
    EXPECT_EQ (style.shadow2.blur, 24);
}

// Lift: 255 − (255 − c) × k and scale: c × k, both truncated; the accent's alpha plays no part.
INSTANTIATE_TEST_SUITE_P (Table, AccentStyleTest,
    testing::Values (AccentCase { "grey", 0xff4c4c4c, 0x246e6e6e, 0xe6646464, 0xd63d3d3d },
                     AccentCase { "pink", 0xffd368ac, 0x24db85bc, 0xe6d97cb7, 0xd6aa538a },
                     AccentCase { "pinkWithoutAlpha", 0x00d368ac, 0x24db85bc, 0xe6d97cb7, 0xd6aa538a },
                     AccentCase { "black", 0xff000000, 0x24313131, 0xe6232323, 0xd6000000 },
                     AccentCase { "white", 0xffffffff, 0x24ffffff, 0xe6ffffff, 0xd6cdcdcd }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (CardPainter, GradientRunsTopToBottomInsideTheRoundedShape)
{
    auto style = invisibleStyle();
    style.gradientTop = juce::Colour (0xffff0000);
    style.gradientBottom = juce::Colour (0xff0000ff);

    const auto image = paintOnto (200, 100, juce::Colour (grey), [&] (juce::Graphics& g)
                                  { paintCard (g, { 0.0f, 0.0f, 200.0f, 100.0f }, style); });

    // The card fills the whole image, so grey at (1, 1) and (198, 98) shows that the rounding cuts
    // the corners.
    EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), grey) << "outside the rounded corner";
    EXPECT_EQ (image.getPixelAt (198, 98).getARGB(), grey) << "outside the rounded corner";
    expectColourNear (image.getPixelAt (100, 0), juce::Colour (0xffff0000), 4, "top");
    expectColourNear (image.getPixelAt (100, 99), juce::Colour (0xff0000ff), 4, "bottom");
    // Half way down, the red-to-blue gradient gives 0x80 of each, at the very left edge too.
    expectColourNear (image.getPixelAt (0, 50), juce::Colour (0xff800080), 4, "middle of the left edge");
}

TEST (CardPainter, BandsFadeFromTheTopAndBottomEdges)
{
    auto style = invisibleStyle();
    style.highlight = juce::Colours::white;
    style.shade = juce::Colours::black;

    const auto image = paintOnto (200, 100, juce::Colour (grey), [&] (juce::Graphics& g)
                                  { paintCard (g, { 0.0f, 0.0f, 200.0f, 100.0f }, style); });

    // The top band covers 1.5 … 47.5 and the bottom band 46.5 … 98.5: they meet, each faded out.
    EXPECT_EQ (image.getPixelAt (100, 0).getARGB(), grey);
    // White over grey: just under the top the highlight is almost whole, with red above 245.
    EXPECT_GT (image.getPixelAt (100, 2).getRed(), 245);
    // At y 24, about half way through the top band's fade, the red lies half way from grey to
    // white: 128 + 63 = 191.
    EXPECT_NEAR (image.getPixelAt (100, 24).getRed(), 128 + 127 / 2, 6);
    EXPECT_NEAR (image.getPixelAt (100, 47).getRed(), 128, 8) << "where the bands meet";
    // Half way through the bottom band the black covers half the grey, leaving 128 / 2 = 64.
    EXPECT_NEAR (image.getPixelAt (100, 74).getRed(), 128 / 2, 6);
    EXPECT_LT (image.getPixelAt (100, 97).getRed(), 10);
    EXPECT_EQ (image.getPixelAt (100, 99).getARGB(), grey);
    EXPECT_EQ (image.getPixelAt (0, 50).getARGB(), grey) << "the bands stay 1.5 px inside the sides";
}

TEST (CardPainter, BorderRunsAlongTheEdgeInside)
{
    auto style = invisibleStyle();
    style.border = juce::Colours::white;

    const auto image = paintOnto (220, 120, juce::Colour (grey), [&] (juce::Graphics& g)
                                  { paintCard (g, { 10.0f, 10.0f, 200.0f, 100.0f }, style); });

    // With the default 1 px width, the border covers exactly the outermost rows and columns of a
    // card spanning 10 … 209 by 10 … 109, fully white.
    for (auto [x, y] : { std::pair { 110, 10 }, { 110, 109 }, { 10, 60 }, { 209, 60 } })
        EXPECT_EQ (image.getPixelAt (x, y).getARGB(), 0xffffffffu) << x << ", " << y;

    // One pixel outside and one inside each edge stay grey, as does the centre, so the border is
    // neither wider nor drawn outside the card.
    for (auto [x, y] : { std::pair { 110, 9 }, { 110, 11 }, { 110, 60 }, { 9, 60 }, { 11, 60 }, { 210, 60 } })
        EXPECT_EQ (image.getPixelAt (x, y).getARGB(), grey) << x << ", " << y;
}

TEST (CardPainter, ShadowsShowOnlyUnderTheCard)
{
    auto style = invisibleStyle();
    // Blur 4, grown by 6, moved down by 12. Unclipped, the shadow would cover y 26 … 138 under a
    // card spanning y 20 … 120.
    style.shadow1 = { juce::Colours::black, 4, 6.0f, 12.0f };

    const auto image = paintOnto (240, 160, juce::Colour (grey), [&] (juce::Graphics& g)
                                  { paintCard (g, { 20.0f, 20.0f, 200.0f, 100.0f }, style); });

    EXPECT_EQ (image.getPixelAt (120, 70).getARGB(), 0xff000000u) << "under the card";
    // The shadow would be dark at y 125, so grey here shows it is cut to the card's shape.
    EXPECT_EQ (image.getPixelAt (120, 125).getARGB(), grey) << "below the card, where the shadow lies";
    EXPECT_EQ (image.getPixelAt (21, 21).getARGB(), grey) << "outside the rounded corner";
    // The shadow starts 12 − 6 = 6 px below the card's top, blurred by 4.
    EXPECT_EQ (image.getPixelAt (120, 20).getARGB(), grey);
    // At y 36, well past the blurred edge near 26, the shadow is full black.
    EXPECT_EQ (image.getPixelAt (120, 36).getARGB(), 0xff000000u);
}

TEST (CardPainter, DefaultCardOverGrey)
{
    const auto image = paintOnto (480, 180, juce::Colour (grey), [] (juce::Graphics& g)
                                  { paintCard (g, { 0.0f, 0.0f, 480.0f, 180.0f }, defaultCardStyle()); });

    // Centre: grey under both shadows at full strength (× (1 − 0x7A/255) × (1 − 0x3B/255)),
    // then the body half way down its gradient (about 0C0C0E at alpha D8), a trace of the shade.
    expectColourNear (image.getPixelAt (240, 90), juce::Colour (0xff0f0f11), 3, "centre");
    EXPECT_EQ (image.getPixelAt (2, 2).getARGB(), grey) << "outside the rounded corner";

    // The border and the highlight lighten the top, the shade darkens the bottom.
    const auto top = image.getPixelAt (240, 0).getRed();
    const auto underTop = image.getPixelAt (240, 3).getRed();
    const auto bottom = image.getPixelAt (240, 177).getRed();
    EXPECT_GT (top, underTop + 20);
    // 15 is the centre's red (0x0f), so the highlight must lift the row 3 px down by more than 10
    // steps, and the shade must bring the bottom below the centre.
    EXPECT_GT (underTop, 15 + 10);
    EXPECT_LT (bottom, 15);
}

TEST (CardPainter, TinyCardsPaintOnlyTheirBodyAndBorder)
{
    // Each card is at most 2 px on one side, or empty, and the default style's two shadows must
    // leave no trace outside it.
    for (auto [w, h] : { std::pair { 2.0f, 40.0f }, { 40.0f, 2.0f }, { 0.0f, 0.0f }, { 1.0f, 1.0f } })
    {
        const auto image = paintOnto (60, 60, juce::Colour (grey), [&] (juce::Graphics& g)
                                      { paintCard (g, { 10.0f, 10.0f, w, h }, defaultCardStyle()); });
        int changedOutside = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
            {
                // Because the sizes are truncated, a 0 × 0 card counts every pixel as outside, so
                // the whole image must stay grey; a 1 × 1 card may change only (10, 10).
                const bool outside = x < 10 || y < 10 || x >= 10 + (int) w || y >= 10 + (int) h;
                changedOutside += outside && image.getPixelAt (x, y).getARGB() != grey ? 1 : 0;
            }
        EXPECT_EQ (changedOutside, 0) << w << " x " << h;
    }
}

TEST (CardShadows, ALargeCardRendersItsTwoShadowsOnceAtTheirSizes)
{
    const auto before = shadowCacheEntryCount();
    const auto paint = [] (float width)
    {
        (void) paintOnto (660, 400, juce::Colour (grey), [width] (juce::Graphics& g)
                          { paintCard (g, { 0.0f, 0.0f, width, 384.0f }, defaultCardStyle()); });
    };

    paint (640.0f);
    const auto afterFirst = shadowCacheEntryCount();
    // One new image for each of the two shadows.
    EXPECT_EQ (afterFirst, before + 2);

    // The images are those of the first shadow (grown by 8, margin 110) and the second (grown
    // by 4, margin 70): looking them up renders nothing new.
    EXPECT_EQ (getCachedShadow (656, 400, 18.0f, juce::Colour (0x7a000000), 52).getBounds(), juce::Rectangle<int> (876, 620));
    EXPECT_EQ (getCachedShadow (648, 392, 18.0f, juce::Colour (0x3b000000), 32).getBounds(), juce::Rectangle<int> (788, 532));
    EXPECT_EQ (shadowCacheEntryCount(), afterFirst);

    // The same size paints from the cache, while one pixel wider is a new size, so both shadows
    // are rendered again.
    paint (640.0f);
    EXPECT_EQ (shadowCacheEntryCount(), afterFirst);

    paint (641.0f);
    EXPECT_EQ (shadowCacheEntryCount(), afterFirst + 2);
}

TEST (CardShadows, ShadowLiesAtTheCardGrownAndMovedDown)
{
    // Blur 2, grown by 3 and moved down by 10, which gives the bounds below: 50 − 3 = 47 and 50 +
    // 10 − 3 = 57.
    const CardShadow shadow { juce::Colours::black, 2, 3.0f, 10.0f };
    const auto image = paintOnto (200, 200, juce::Colours::transparentBlack, [&] (juce::Graphics& g)
                                  {
                                      // A translucent colour left set by the caller must not fade the shadow.
                                      g.setColour (juce::Colours::white.withAlpha (0.1f));
                                      drawCachedShadow (g, { 50.0f, 50.0f, 100.0f, 60.0f }, 0.0f, shadow);
                                  });

    // The shape covers pixels x 47 … 152 and y 57 … 122, each edge blurred over 2 px either side.
    EXPECT_EQ (image.getPixelAt (100, 90).getARGB(), 0xff000000u);
    // x 49 and 150 lie 2 px inside the sides and are already full black, while 44 and 156 lie 3
    // and 4 px outside and are untouched. Rows 59 and 120 against 54 and 126 show the same at the
    // top and bottom.
    EXPECT_EQ (image.getPixelAt (49, 90).getARGB(), 0xff000000u);
    EXPECT_EQ (image.getPixelAt (44, 90).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (150, 90).getARGB(), 0xff000000u);
    EXPECT_EQ (image.getPixelAt (156, 90).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (100, 54).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (100, 59).getARGB(), 0xff000000u);
    EXPECT_EQ (image.getPixelAt (100, 120).getARGB(), 0xff000000u);
    EXPECT_EQ (image.getPixelAt (100, 126).getAlpha(), 0);
}

TEST (CardShadows, TransparentShadowIsNeitherDrawnNorRendered)
{
    const auto before = shadowCacheEntryCount();
    const auto image = paintOnto (100, 100, juce::Colours::transparentBlack, [] (juce::Graphics& g)
                                  { drawCachedShadow (g, { 10.0f, 10.0f, 80.0f, 80.0f }, 4.0f, { juce::Colour (0x00ff0000), 8, 0.0f, 0.0f }); });
    // A colour with zero alpha leaves the entry count unchanged, so no image was rendered for it,
    // and the centre stays transparent.
    EXPECT_EQ (shadowCacheEntryCount(), before);
    EXPECT_EQ (image.getPixelAt (50, 50).getARGB(), 0u);
}
} // namespace
