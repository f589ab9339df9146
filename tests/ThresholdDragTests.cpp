/*
 * Checks that the threshold can be set by a click or a drag on either the thumb slider or the
 * waveform display, and that both map the same height to the same level. ThresholdControls places
 * the two side by side with a shared top edge, so one y value means the same place in both. It
 * also reads the processor's Threshold parameter back in dB. ParameterWatcher counts value changes
 * and gestures. Other tests find the painted thumb and threshold bar in rendered images to see
 * that they line up, and shrink the components below their margins to see the mapping stays
 * finite.
 */
#include "editor/ThresholdScale.h"
#include "editor/ThresholdThumbSlider.h"
#include "editor/WaveformDisplay.h"
#include "support/ComponentImages.h"
#include "support/ParameterWatcher.h"

#include <gtest/gtest.h>

namespace
{
using TestUtils::ParameterWatcher;

/** A press (or a drag) of the left button at a point in the component. */
juce::MouseEvent mouseAt (juce::Component& component, float x, float y)
{
    return ComponentImages::mouseEvent (component, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), { x, y });
}

/** The editor's main panel, as far as the threshold goes: the thumb and the display side by
    side with the same top edge, at the layout's sizes. */
struct ThresholdControls
{
    ThresholdControls()
    {
        // Both components start at y 144, which lets the tests use one component-relative y for
        // both.
        panel.setSize (880, 416);
        panel.addAndMakeVisible (thumb);
        panel.addAndMakeVisible (display);
        thumb.setBounds (392, 144, 32, 240);
        display.setBounds (432, 144, 304, 224);
    }

    // Dereferences the lookup, so the processor must define a parameter with the ID Threshold.
    juce::RangedAudioParameter& threshold() { return *processor.getValueTreeState().getParameter ("Threshold"); }
    // The raw value is in dB, not normalised 0 to 1.
    float thresholdDb() { return processor.getValueTreeState().getRawParameterValue ("Threshold")->load(); }

    // Declared before the thumb and the display, which are built from it, so it is constructed
    // first and destroyed last.
    TORBAPAudioProcessor processor;
    juce::Component panel;
    ThresholdThumbSlider thumb { processor };
    WaveformDisplay display { processor };
};

struct ClickCase
{
    const char* name;
    float y;  // in the component, both components sharing the top edge
    float dB;
};

class ThresholdClickTest : public testing::TestWithParam<ClickCase> {};

TEST_P (ThresholdClickTest, DisplayAndThumbSetTheSameThreshold)
{
    const auto& c = GetParam();
    ThresholdControls controls;

    controls.display.mouseDown (mouseAt (controls.display, 100.0f, c.y));
    EXPECT_NEAR (controls.thresholdDb(), c.dB, 0.01f) << "display";

    // Moves the threshold back to the middle of its range between the two clicks, so the thumb's
    // result cannot be the display's click left over.
    controls.threshold().setValueNotifyingHost (0.5f);
    controls.thumb.mouseDown (mouseAt (controls.thumb, 16.0f, c.y));
    EXPECT_NEAR (controls.thresholdDb(), c.dB, 0.01f) << "thumb";
}

// With the scale at 15.5 to 222.5, the split lies at 15.5 + 144.9 = 160.4. A click at 67 gives -20
// × 51.5 / 144.9, about -7.11 dB, while 3 and 400 lie outside the scale and clamp to 0 and -60 dB.
INSTANTIATE_TEST_SUITE_P (Table, ThresholdClickTest,
    testing::Values (ClickCase { "inTheTopMargin", 3.0f, 0.0f },
                     ClickCase { "atTheTopOfTheScale", 15.0f, 0.0f },
                     // 0 to -20 dB over the upper 144.9 px, -20 to -60 dB over the lower 62.1 px
                     ClickCase { "inTheUpperPart", 67.0f, -20.0f * (67.0f - 15.5f) / 144.9f },
                     ClickCase { "justAboveTheSplit", 160.0f, -20.0f * (160.0f - 15.5f) / 144.9f },
                     ClickCase { "inTheLowerPart", 191.0f, -20.0f - 40.0f * (191.0f - 160.4f) / 62.1f },
                     ClickCase { "atTheBottomOfTheScale", 223.0f, -60.0f },
                     ClickCase { "belowTheDisplay", 400.0f, -60.0f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (ThresholdDragTest, BothScalesRunFrom15_5To222_5)
{
    ThresholdControls controls;
    // The thumb and the display geometry must agree on both ends of the scale, or one height would
    // set different levels in the two.
    EXPECT_FLOAT_EQ (controls.thumb.getScaleTop(), 15.5f);
    EXPECT_FLOAT_EQ (controls.thumb.getScaleBottom(), 222.5f);
    const auto geometry = WaveformGeometry::forSize (304, 224);
    EXPECT_FLOAT_EQ (geometry.top, 15.5f);
    EXPECT_FLOAT_EQ (geometry.bottom, 222.5f);
}

TEST (ThresholdDragTest, TheDisplaySetsTheThresholdWithoutAGesture)
{
    ThresholdControls controls;
    ParameterWatcher watcher (controls.threshold());

    controls.display.mouseDown (mouseAt (controls.display, 50.0f, 40.0f));
    // One press and six drags, to 45, 60, 75, 90, 105 and 120, give the seven value changes
    // expected below.
    for (int y = 45; y <= 120; y += 15)
        controls.display.mouseDrag (mouseAt (controls.display, 50.0f, static_cast<float> (y)));

    // The display changes the value without any begin or end gesture calls.
    EXPECT_EQ (watcher.valueChanges, 7);
    EXPECT_EQ (watcher.gestureBegins, 0);
    EXPECT_EQ (watcher.gestureEnds, 0);
    EXPECT_NEAR (controls.thresholdDb(), thresholdYToDb (120.0f, 15.5f, 222.5f), 0.01f);
}

TEST (ThresholdDragTest, TheThumbWrapsEveryMouseEventInOneGesture)
{
    ThresholdControls controls;
    ParameterWatcher watcher (controls.threshold());

    // A press alone already opens and closes one gesture.
    controls.thumb.mouseDown (mouseAt (controls.thumb, 16.0f, 40.0f));
    EXPECT_EQ (watcher.gestureBegins, 1);
    EXPECT_EQ (watcher.gestureEnds, 1);

    for (int y = 45; y <= 120; y += 15)
        controls.thumb.mouseDrag (mouseAt (controls.thumb, 16.0f, static_cast<float> (y)));

    EXPECT_EQ (watcher.valueChanges, 7);
    // Each of the six drags wraps its change in one more gesture, so begins and ends stay equal
    // and no change falls outside a gesture.
    EXPECT_EQ (watcher.gestureBegins, 7);
    EXPECT_EQ (watcher.gestureEnds, 7);
    EXPECT_FALSE (watcher.changedOutsideGesture);
    EXPECT_NEAR (controls.thresholdDb(), thresholdYToDb (120.0f, 15.5f, 222.5f), 0.01f);
}

/** The middle row of the thumb picture's opaque pixels in a strip painted alone. */
float thumbCentreY (ThresholdThumbSlider& thumb)
{
    const auto image = ComponentImages::paint (thumb);
    // Rows holding a pixel with alpha above 128 count as the thumb. The result is the midpoint
    // between the top edge of the first such row and the bottom edge of the last, so rows 10 to 19
    // give 15. It is -1 when no row is found.
    int first = -1, last = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 128)
            {
                first = first < 0 ? y : first;
                last = y;
            }
    return first < 0 ? -1.0f : 0.5f * static_cast<float> (first + last + 1);
}

/** The middle row of the display's threshold bar, read where no label or curve lies. */
float thresholdBarCentreY (WaveformDisplay& display)
{
    const auto image = ComponentImages::paint (display);
    const auto accent = juce::Colour (0xffd368ad);
    int first = -1, last = -1;
    // Only column 40 is scanned, skipping the top eight rows and the last three. A pixel counts as
    // the bar when its red and blue are within 40 of the accent colour and its green is below 140.
    for (int y = 8; y < image.getHeight() - 3; ++y)
    {
        const auto pixel = image.getPixelAt (40, y);
        if (std::abs (pixel.getRed() - accent.getRed()) < 40 && std::abs (pixel.getBlue() - accent.getBlue()) < 40
            && pixel.getGreen() < 140)
        {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    return first < 0 ? -1.0f : 0.5f * static_cast<float> (first + last + 1);
}

TEST (ThresholdDragTest, TheThumbStaysLevelWithTheThresholdBar)
{
    ThresholdControls controls;
    for (const float dB : { 0.0f, -6.0f, -24.0f, -45.0f, -60.0f })
    {
        // The level is converted to the parameter's normalised range before it is set.
        controls.threshold().setValueNotifyingHost (controls.threshold().convertTo0to1 (dB));
        const float thumbY = thumbCentreY (controls.thumb);
        const float barY = thresholdBarCentreY (controls.display);
        // A -1 from either finder means nothing was found, which would make the comparisons below
        // meaningless.
        ASSERT_GT (thumbY, 0.0f) << dB;
        ASSERT_GT (barY, 0.0f) << dB;
        // the bar sits 2.5 px above the scale's line; the thumb is centred on it
        EXPECT_NEAR (thumbY, thresholdDbToY (dB, 15.5f, 222.5f), 1.0f) << dB;
        EXPECT_NEAR (barY, thumbY, 3.5f) << dB;
    }
}

TEST (ThresholdDragTest, TinyComponentsStillWork)
{
    // smaller than their margins: the scale collapses to its top, nothing divides by zero
    ThresholdControls controls;
    // Sizes below the margins put the scale's bottom at or above its top.
    controls.thumb.setSize (4, 4);
    controls.display.setSize (6, 6);

    // At 4 px high the thumb's scale has collapsed to its top, so even a click near the bottom
    // gives 0 dB.
    controls.thumb.mouseDown (mouseAt (controls.thumb, 1.0f, 3.0f));
    EXPECT_FLOAT_EQ (controls.thresholdDb(), 0.0f);
    controls.display.mouseDown (mouseAt (controls.display, 1.0f, 5.0f));
    EXPECT_TRUE (std::isfinite (controls.thresholdDb()));

    controls.display.refresh();
    // The display must still paint at its tiny size, and the geometry must give zero inner width
    // for an empty component.
    const auto image = ComponentImages::paint (controls.display);
    EXPECT_EQ (image.getWidth(), 6);
    EXPECT_EQ (WaveformGeometry::forSize (6, 6).columnCount, 2);
    EXPECT_TRUE (WaveformGeometry::forSize (0, 0).innerWidth == 0);
}

} // namespace
