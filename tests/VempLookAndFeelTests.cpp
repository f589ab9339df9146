/*
 * Checks how VempLookAndFeel draws rotary sliders. A slider whose knob_type property is exactly
 * pink, white or blue is drawn as the matching embedded knob image, turned with its value; any
 * other type gets the framework's rotary look. The expected picture is rebuilt separately from the
 * same embedded image with an affine transform and compared pixel by pixel within a small
 * tolerance, at scales 1 and 2. Further tests check that the cached knob image data is shared and
 * that the look's typeface choice agrees with chooseTypefaceForName.
 */
#include "state/EmbeddedResources.h"
#include "support/ComponentImages.h"
#include "uikit/Fonts.h"
#include "uikit/VempLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// The rotary sweep runs from 1.25 pi to 2.75 pi, a span of 1.5 pi (270 degrees). The expected
// angle is interpolated linearly across it.
constexpr float startAngle = juce::MathConstants<float>::pi * 1.25f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.75f;

/** A bare rotary knob of the given size and type, set to a value between 0 and 1. */
struct Knob
{
    // The range is fixed to 0..1, so the value equals the fraction of the sweep. knob_type is set
    // only for a non-empty type, so the "none" case leaves the property absent.
    Knob (juce::LookAndFeel& lookAndFeel, const juce::String& type, int width, int height, double value)
    {
        slider.setLookAndFeel (&lookAndFeel);
        slider.setRange (0.0, 1.0);
        // The true argument makes the knob stop at its ends instead of wrapping a drag across the
        // gap.
        slider.setRotaryParameters (startAngle, endAngle, true);
        slider.setValue (value, juce::dontSendNotification);
        slider.setBounds (0, 0, width, height);
        if (type.isNotEmpty())
            slider.getProperties().set ("knob_type", type);
    }

    // Clears the look and feel so the slider no longer refers to it when the look is destroyed.
    ~Knob() { slider.setLookAndFeel (nullptr); }

    juce::Image paint (float scale) { return ComponentImages::paint (slider, scale); }

    // NoTextBox leaves the whole bounds to the knob, so the centred-square check sees only the
    // knob's drawing.
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
};

juce::Image embeddedImage (const char* name)
{
    const auto resource = findEmbeddedResource (name);
    // ImageCache returns the same cached image for the same resource data. The sharing test below
    // relies on this.
    return juce::ImageCache::getFromMemory (resource.data, (int) resource.size);
}

/** Pixels of the two images whose channels differ by more than the tolerance. */
int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance)
{
    // Compares the premultiplied channels of each pixel and counts the pixel once if any channel
    // differs by more than tolerance. It walks a's size, so b must be at least as large.
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y).getPixelARGB();
            const auto q = b.getPixelAt (x, y).getPixelARGB();
            const bool differs = std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance
                              || std::abs (p.getBlue() - q.getBlue()) > tolerance || std::abs (p.getAlpha() - q.getAlpha()) > tolerance;
            count += differs ? 1 : 0;
        }
    return count;
}

struct KnobCase
{
    const char* name;
    const char* type;
    const char* resource;
    int width, height;
    double value;
    float scale;
};

class KnobImageTest : public testing::TestWithParam<KnobCase> {};

// The expected picture: the image's centre moved to the origin, turned by the value's angle,
// scaled to the knob's shorter side and moved to the knob's centre.
TEST_P (KnobImageTest, DrawsItsImageTurnedScaledAndCentred)
{
    const auto& c = GetParam();
    VempLookAndFeel lookAndFeel;
    Knob knob (lookAndFeel, c.type, c.width, c.height, c.value);
    const auto painted = knob.paint (c.scale);

    const auto image = embeddedImage (c.resource);
    ASSERT_TRUE (image.isValid());
    // For example, a value of 0.25 gives 1.25 pi + 0.25 * 1.5 pi = 1.625 pi.
    const auto angle = startAngle + (float) c.value * (endAngle - startAngle);
    // Scales the image's width to the knob's shorter side: a 200 x 100 knob uses 100 divided by
    // the image width.
    const auto fit = (float) std::min (c.width, c.height) / (float) image.getWidth();

    // A cleared software image of the painted size, drawn at the same scale, so only the knob
    // transform decides the result.
    juce::Image expected (juce::Image::ARGB, painted.getWidth(), painted.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (expected);
        g.addTransform (juce::AffineTransform::scale (c.scale));
        // The order matters. Centring on the origin first makes the rotation turn about the image
        // centre; the image is then scaled and moved to the knob's centre, such as (64, 64) for a
        // 128 x 128 knob.
        g.drawImageTransformed (image, juce::AffineTransform::translation (-0.5f * (float) image.getWidth(), -0.5f * (float) image.getHeight())
                                           .rotated (angle)
                                           .scaled (fit)
                                           .translated (0.5f * (float) c.width, 0.5f * (float) c.height));
    }

    // Allows one pixel in a thousand to differ by more than 2 per channel. A 128 x 128 knob at
    // scale 2 has 65536 pixels, so up to 65 may differ.
    EXPECT_LE (differingPixels (painted, expected, 2), painted.getWidth() * painted.getHeight() / 1000);

    // Nothing lies outside the centred square of the shorter side.
    const int side = juce::roundToInt ((float) std::min (c.width, c.height) * c.scale);
    const auto square = juce::Rectangle<int> (side, side).withCentre (painted.getBounds().getCentre()).expanded (1);
    int outside = 0;
    for (int y = 0; y < painted.getHeight(); ++y)
        for (int x = 0; x < painted.getWidth(); ++x)
            outside += ! square.contains (x, y) && painted.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
    EXPECT_EQ (outside, 0);
}

// Covers wide and tall knobs, where the shorter side limits the size, both scales, and both ends
// of the range.
INSTANTIATE_TEST_SUITE_P (Table, KnobImageTest,
    testing::Values (KnobCase { "pinkAtMinimum", "pink", "TORB_KNOB_PINK_png", 128, 128, 0.0, 1.0f },
                     KnobCase { "pinkQuarterWay", "pink", "TORB_KNOB_PINK_png", 128, 128, 0.25, 1.0f },
                     KnobCase { "pinkQuarterWayAt2x", "pink", "TORB_KNOB_PINK_png", 128, 128, 0.25, 2.0f },
                     KnobCase { "pinkInAWideKnob", "pink", "TORB_KNOB_PINK_png", 200, 100, 0.7, 1.0f },
                     KnobCase { "pinkInATallKnobAt2x", "pink", "TORB_KNOB_PINK_png", 60, 90, 1.0, 2.0f },
                     KnobCase { "whiteHalfWay", "white", "TORB_KNOB_WHITE_png", 64, 64, 0.5, 1.0f },
                     KnobCase { "whiteAt2x", "white", "TORB_KNOB_WHITE_png", 64, 64, 0.9, 2.0f },
                     KnobCase { "blueAtMaximum", "blue", "TORB_KNOB_BLUE_png", 64, 64, 1.0, 1.0f },
                     KnobCase { "blueEnlarged", "blue", "TORB_KNOB_BLUE_png", 150, 150, 0.3, 1.0f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (KnobImages, TurnWithTheValue)
{
    VempLookAndFeel lookAndFeel;
    Knob low (lookAndFeel, "pink", 128, 128, 0.1);
    Knob high (lookAndFeel, "pink", 128, 128, 0.9);
    // Values 0.1 and 0.9 are 1.2 pi apart, so more than 50 pixels must differ by over 8 per
    // channel. A knob that did not turn would give none.
    EXPECT_GT (differingPixels (low.paint (1.0f), high.paint (1.0f), 8), 50);
}

struct OtherTypeCase
{
    const char* name;
    const char* type;
};

class DefaultKnobTest : public testing::TestWithParam<OtherTypeCase> {};

TEST_P (DefaultKnobTest, OtherKnobTypesGetTheFrameworksRotaryLook)
{
    VempLookAndFeel lookAndFeel;
    juce::LookAndFeel_V4 frameworkLook;
    // The reference slider is set up the same way but drawn by LookAndFeel_V4, so any pixel
    // difference means the custom look drew something else.
    Knob knob (lookAndFeel, GetParam().type, 80, 80, 0.6);
    Knob reference (frameworkLook, GetParam().type, 80, 80, 0.6);

    for (float scale : { 1.0f, 2.0f })
    {
        const auto painted = knob.paint (scale);
        const juce::Image blank (juce::Image::ARGB, painted.getWidth(), painted.getHeight(), true, juce::SoftwareImageType());
        // The non-blank check keeps the equality below from passing when neither look draws
        // anything.
        EXPECT_GT (differingPixels (painted, blank, 0), 100) << "scale " << scale;
        EXPECT_EQ (differingPixels (painted, reference.paint (scale), 0), 0) << "scale " << scale;
    }
}

// Type matching is exact: "Pink" and "pink " get the framework look.
INSTANTIATE_TEST_SUITE_P (Table, DefaultKnobTest,
    testing::Values (OtherTypeCase { "black", "black" }, OtherTypeCase { "none", "" },
                     OtherTypeCase { "capitalised", "Pink" }, OtherTypeCase { "trailingSpace", "pink " }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (KnobImages, AreSharedBetweenLookAndFeels)
{
    const auto pink = embeddedImage ("TORB_KNOB_PINK_png");
    VempLookAndFeel first;
    VempLookAndFeel second;
    Knob a (first, "pink", 50, 50, 0.5);
    Knob b (second, "pink", 50, 50, 0.5);
    EXPECT_EQ (differingPixels (a.paint (1.0f), b.paint (1.0f), 0), 0);
    // The cache hands back the same pixel data object, so every look and feel draws from one
    // decoded copy.
    EXPECT_EQ (embeddedImage ("TORB_KNOB_PINK_png").getPixelData(), pink.getPixelData());
}

TEST (KnobLookAndFeel, ChoosesTheProductTypefaces)
{
    VempLookAndFeel lookAndFeel;
    // Covers the product families plus a serif family. The look must agree with
    // chooseTypefaceForName for each.
    for (auto [family, style] : { std::pair { "Montserrat", juce::Font::bold }, { "Jost", juce::Font::plain },
                                  { "Montserrat Light", juce::Font::plain }, { "Liberation Serif", juce::Font::italic } })
    {
        const juce::Font font (juce::FontOptions (family, 14.0f, style));
        EXPECT_EQ (lookAndFeel.getTypefaceForFont (font), chooseTypefaceForName (font)) << family;
    }
}
} // namespace
