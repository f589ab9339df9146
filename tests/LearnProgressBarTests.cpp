/*
 * Pixel tests for LearnProgressBar. Each test paints a fresh 64 by 32 bar at one progress value,
 * then reads single pixels to find the track colour, the accent colour, or full transparency at
 * the corners.
 */
#include "uikit/LearnProgressBar.h"

#include "support/ComponentImages.h"

#include <gtest/gtest.h>

namespace
{
using ComponentImages::argbAt;

constexpr juce::uint32 track = 0xFF2D2D2D;
constexpr juce::uint32 accent = 0xFFD368AC;

// Each call builds a new bar, so no state carries from one test to the next.
juce::Image paintAt (float progress)
{
    LearnProgressBar bar;
    bar.setBounds (0, 0, 64, 32);
    bar.progress = progress;
    return ComponentImages::paint (bar);
}

TEST (LearnProgressBar, AlmostNoProgressShowsOnlyTheTrack)
{
    // 0.0005 of the width is far less than one pixel, so the middle row must show no accent at
    // all.
    const auto image = paintAt (0.0005f);
    for (int x = 1; x < 63; ++x)
        EXPECT_EQ (argbAt (image, x, 16), track) << "x " << x;
    // The top-left corner lies outside the track's shape and stays fully transparent.
    EXPECT_EQ (argbAt (image, 0, 0), 0u);
}

TEST (LearnProgressBar, HalfProgressIsAHalfWidthAccentBarWithRoundedEnds)
{
    const auto image = paintAt (0.5f);
    ComponentImages::saveForViewing (image, "learn-progress-half");

    EXPECT_EQ (argbAt (image, 1, 16), accent);
    // Half of 64 is 32, so the accent covers x 0 to 31 and the track starts at x 32.
    EXPECT_EQ (argbAt (image, 31, 16), accent);
    EXPECT_EQ (argbAt (image, 32, 16), track);
    EXPECT_EQ (argbAt (image, 62, 16), track);

    // The bar's right end is rounded: the track shows at its corners.
    EXPECT_EQ (argbAt (image, 31, 1), track);
    EXPECT_EQ (argbAt (image, 31, 30), track);
    EXPECT_EQ (argbAt (image, 0, 0), 0u);
}

TEST (LearnProgressBar, FullProgressCoversTheTrack)
{
    const auto image = paintAt (1.0f);
    for (int x = 1; x < 63; ++x)
        EXPECT_EQ (argbAt (image, x, 16), accent) << "x " << x;
    // The top-right corner stays transparent even at full progress.
    EXPECT_EQ (argbAt (image, 63, 0), 0u);
}
} // namespace
