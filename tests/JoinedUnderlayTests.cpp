/*
 * Checks that JoinedUnderlay paints a two-pixel strip in the given colour across the seam of each
 * adjacent pair of components handed to setPairs, and paints nothing for pairs that do not meet
 * exactly. Each test places components in a parent and passes up to three first/second pairs plus
 * a colour to setPairs. It then sizes the underlay to the parent, renders it with
 * ComponentImages::paint and reads pixels back. The table test uses only the middle pair, the
 * header test fills all three pairs and checks the click settings, and the last test destroys one
 * component after setPairs.
 */
#include "uikit/JoinedUnderlay.h"

#include "support/ComponentImages.h"

#include <gtest/gtest.h>

namespace
{
using ComponentImages::argbAt;

// Compared as a raw ARGB word by argbAt, so a seam pixel must come out as exactly this opaque
// value.
constexpr juce::uint32 joinColour = 0xFF383838;

// One table row: two rectangles as x, y, width and height in parent coordinates, and whether they
// count as a touching pair; the name also becomes the test's suffix.
struct PairCase
{
    const char* name;
    juce::Rectangle<int> left;
    juce::Rectangle<int> right;
    bool joined;
};

class JoinedUnderlayTest : public testing::TestWithParam<PairCase> {};

/** One pair in the middle slot; the join is two pixels across the seam, the full height. */
TEST_P (JoinedUnderlayTest, FillsTheSeamOfTouchingPairsOnly)
{
    const auto& c = GetParam();
    juce::Component parent, left, right;
    parent.setBounds (0, 0, 200, 60);
    parent.addAndMakeVisible (left);
    parent.addAndMakeVisible (right);
    left.setBounds (c.left);
    right.setBounds (c.right);

    vyxRescale::JoinedUnderlay underlay;
    // The first pair is empty and the third has only a second member, so any ink must come from
    // the middle pair; a half-set pair is expected to paint nothing.
    underlay.setPairs (nullptr, nullptr, &left, &right, nullptr, &right, juce::Colour (joinColour));
    underlay.setBounds (parent.getLocalBounds());

    const auto image = ComponentImages::paint (underlay);
    // The bounding box of every pixel with non-zero alpha, so one comparison checks both where the
    // join is and that nothing else was painted.
    const auto ink = ComponentImages::boundsOf (image, [] (juce::Colour p) { return p.getAlpha() != 0; });

    if (c.joined)
    {
        // In the "touching" row the left box ends at x = 10 + 40 = 50, so the expected strip is
        // Rectangle (49, 10, 2, 34): one pixel on each side of the seam, over the full height.
        EXPECT_EQ (ink, juce::Rectangle<int> (c.left.getRight() - 1, c.left.getY(), 2, c.left.getHeight()));
        EXPECT_EQ (argbAt (image, c.left.getRight() - 1, c.left.getCentreY()), joinColour);
        EXPECT_EQ (argbAt (image, c.left.getRight(), c.left.getCentreY()), joinColour);
    }
    else
    {
        EXPECT_TRUE (ink.isEmpty()) << ink.toString();
    }
}

// Each row changes one thing from "touching": a gap, an overlap, a height, a top, or the order.
// Only edge-to-edge contact with equal top and height joins. In "rightBeforeLeft" the edges still
// meet at x = 50, but the second box lies to the left.
INSTANTIATE_TEST_SUITE_P (Table, JoinedUnderlayTest,
    testing::Values (PairCase { "touching", { 10, 10, 40, 34 }, { 50, 10, 60, 34 }, true },
                     PairCase { "onePixelGap", { 10, 10, 40, 34 }, { 51, 10, 60, 34 }, false },
                     PairCase { "overlapping", { 10, 10, 40, 34 }, { 49, 10, 60, 34 }, false },
                     PairCase { "heightOneShorter", { 10, 10, 40, 34 }, { 50, 10, 60, 33 }, false },
                     PairCase { "topOneLower", { 10, 10, 40, 34 }, { 50, 11, 60, 34 }, false },
                     PairCase { "rightBeforeLeft", { 50, 10, 60, 34 }, { 10, 10, 40, 34 }, false }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// The seams are 172 + 34 = 206 and 206 + 404 = 610 for the first two pairs and 656 + 34 = 690 for
// the slots; next ends at 644, twelve pixels short of slotA, and is not paired with it.
TEST (JoinedUnderlay, JoinsAllThreePairsOfTheHeaderAndTakesNoClicks)
{
    juce::Component parent, previous, display, next, slotA, slotB;
    parent.setBounds (0, 0, 880, 64);
    for (auto* c : { &previous, &display, &next, &slotA, &slotB })
        parent.addAndMakeVisible (c);
    previous.setBounds (172, 15, 34, 34);
    display.setBounds (206, 15, 404, 34);
    next.setBounds (610, 15, 34, 34);
    slotA.setBounds (656, 15, 34, 34);
    slotB.setBounds (690, 15, 34, 34);

    vyxRescale::JoinedUnderlay underlay;
    bool self = true, children = true;
    // Both flags must come back false, so neither the underlay nor any child takes clicks meant
    // for the components it is drawn under.
    underlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);

    underlay.setPairs (&previous, &display, &display, &next, &slotA, &slotB, juce::Colour (joinColour));
    underlay.setBounds (parent.getLocalBounds());
    const auto image = ComponentImages::paint (underlay);

    // At y = 30, inside 15..48, pixels seam - 1 and seam carry the join while seam - 2 and seam +
    // 1 stay empty, which pins the strip to exactly two pixels.
    for (const int seam : { 206, 610, 690 })
    {
        EXPECT_EQ (argbAt (image, seam - 1, 30), joinColour) << seam;
        EXPECT_EQ (argbAt (image, seam, 30), joinColour) << seam;
        EXPECT_EQ (argbAt (image, seam + 1, 30), 0u) << seam;
        EXPECT_EQ (argbAt (image, seam - 2, 30), 0u) << seam;
    }
}

TEST (JoinedUnderlay, AButtonThatIsGoneIsSkipped)
{
    juce::Component parent;
    parent.setBounds (0, 0, 200, 60);
    auto left = std::make_unique<juce::Component>();
    juce::Component right;
    left->setBounds (10, 10, 40, 34);
    right.setBounds (50, 10, 40, 34);

    vyxRescale::JoinedUnderlay underlay;
    underlay.setPairs (left.get(), &right, nullptr, nullptr, nullptr, nullptr, juce::Colour (joinColour));
    underlay.setBounds (parent.getLocalBounds());
    // Destroying the first component after setPairs but before painting must leave the image
    // without any ink, even though the two bounds touched at x = 50.
    left.reset();

    const auto image = ComponentImages::paint (underlay);
    EXPECT_TRUE (ComponentImages::boundsOf (image, [] (juce::Colour p) { return p.getAlpha() != 0; }).isEmpty());
}
} // namespace
