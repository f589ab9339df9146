#include "support/ComponentImages.h"
#include "support/SliderTestSupport.h"
#include "uikit/InteractiveSlider.h"

#include <gtest/gtest.h>

namespace
{
using ComponentImages::mouseEvent;
using SliderTestSupport::ClockedSlider;

const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
const juce::ModifierKeys shiftLeftButton { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier };

/** A knob as the editor sets it up: rotary, dragged up or right, 0..1 at 0.5. */
void setUpKnob (InteractiveSlider& slider)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setRange (0.0, 1.0, 0.0);
    slider.setValue (0.5, juce::dontSendNotification);
    slider.setBounds (0, 0, 100, 100);
}

struct DragCase
{
    const char* name;
    bool shift;
    juce::Point<float> movement;
    int sensitivity;
    double expected;
};

class ShiftDragTest : public testing::TestWithParam<DragCase> {};

TEST_P (ShiftDragTest, MovesByTheDragDistance)
{
    const auto& c = GetParam();
    InteractiveSlider slider;
    setUpKnob (slider);

    const auto mods = c.shift ? shiftLeftButton : leftButton;
    const juce::Point<float> start { 50.0f, 50.0f };
    slider.mouseDown (mouseEvent (slider, mods, start));
    slider.mouseDrag (mouseEvent (slider, mods, start + c.movement));

    EXPECT_EQ (slider.getMouseDragSensitivity(), c.sensitivity);
    EXPECT_NEAR (slider.getValue(), c.expected, 1.0e-9);
    slider.mouseUp (mouseEvent (slider, mods, start + c.movement));
}

INSTANTIATE_TEST_SUITE_P (Table, ShiftDragTest,
    testing::Values (DragCase { "upward", false, { 0.0f, -50.0f }, 500, 0.6 },
                     DragCase { "upwardFine", true, { 0.0f, -50.0f }, 4000, 0.5125 },
                     DragCase { "rightward", false, { 25.0f, 0.0f }, 500, 0.55 },
                     DragCase { "downwardFine", true, { 0.0f, 200.0f }, 4000, 0.45 },
                     DragCase { "halfRangeIsFullTravel", false, { 0.0f, -250.0f }, 500, 1.0 },
                     DragCase { "fineNeedsEightTimesTheWay", true, { 0.0f, -2000.0f }, 4000, 1.0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

/** Counts the drag gestures a slider reports, as a parameter attachment sees them. */
struct GestureCounter : juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override { ++started; }
    void sliderDragEnded (juce::Slider*) override { ++ended; }

    int started = 0;
    int ended = 0;
};

// Pressing or releasing Shift during a drag changes the sensitivity from there on, without
// a jump: the way already travelled keeps the sensitivity it was travelled with.
TEST (InteractiveSliderDragTest, ShiftDuringADragContinuesFromTheCurrentValue)
{
    InteractiveSlider slider;
    setUpKnob (slider);
    GestureCounter gestures;
    slider.addListener (&gestures);

    slider.mouseDown (mouseEvent (slider, leftButton, { 50.0f, 50.0f }));
    slider.mouseDrag (mouseEvent (slider, leftButton, { 50.0f, 0.0f }));
    EXPECT_NEAR (slider.getValue(), 0.6, 1.0e-9);

    slider.mouseDrag (mouseEvent (slider, shiftLeftButton, { 50.0f, 0.0f }));
    EXPECT_EQ (slider.getMouseDragSensitivity(), 4000);
    EXPECT_NEAR (slider.getValue(), 0.6, 1.0e-9);

    slider.mouseDrag (mouseEvent (slider, shiftLeftButton, { 50.0f, -40.0f }));
    EXPECT_NEAR (slider.getValue(), 0.61, 1.0e-9);

    slider.mouseDrag (mouseEvent (slider, leftButton, { 50.0f, -40.0f }));
    EXPECT_EQ (slider.getMouseDragSensitivity(), 500);
    EXPECT_NEAR (slider.getValue(), 0.61, 1.0e-9);

    slider.mouseDrag (mouseEvent (slider, leftButton, { 50.0f, -90.0f }));
    EXPECT_NEAR (slider.getValue(), 0.71, 1.0e-9);

    slider.mouseUp (mouseEvent (slider, leftButton, { 50.0f, -90.0f }));
    EXPECT_GE (gestures.started, 1);
    EXPECT_EQ (gestures.started, gestures.ended);
    EXPECT_EQ (slider.getThumbBeingDragged(), -1);
    slider.removeListener (&gestures);
}

TEST (InteractiveSliderDragTest, ADisabledKnobDoesNotMove)
{
    InteractiveSlider slider;
    setUpKnob (slider);
    slider.setEnabled (false);

    slider.mouseDown (mouseEvent (slider, leftButton, { 50.0f, 50.0f }));
    slider.mouseDrag (mouseEvent (slider, shiftLeftButton, { 50.0f, 0.0f }));
    slider.mouseDrag (mouseEvent (slider, leftButton, { 50.0f, -50.0f }));
    slider.mouseUp (mouseEvent (slider, leftButton, { 50.0f, -50.0f }));
    EXPECT_EQ (slider.getValue(), 0.5);
}

// Ctrl and Alt select JUCE's velocity drag, which has no drag distance; Alt alone on a fresh
// press would reset the knob to its default, so the drag is never restarted there.
TEST (InteractiveSliderDragTest, ShiftDuringAnAltDragDoesNotResetTheKnob)
{
    InteractiveSlider slider;
    setUpKnob (slider);
    slider.setDoubleClickReturnValue (true, 0.0);

    const juce::ModifierKeys altLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier };
    const auto altShiftLeft = altLeft.withFlags (juce::ModifierKeys::shiftModifier);

    slider.mouseDown (mouseEvent (slider, altShiftLeft, { 50.0f, 50.0f }));
    slider.mouseDrag (mouseEvent (slider, altLeft, { 50.0f, 50.0f }));
    EXPECT_EQ (slider.getValue(), 0.5);
    slider.mouseUp (mouseEvent (slider, altLeft, { 50.0f, 50.0f }));
}

//==============================================================================
TEST (InteractiveSliderFadeTest, TheValueTextShowsOnlyFromTheFirstClick)
{
    ClockedSlider slider;
    setUpKnob (slider);
    EXPECT_EQ (slider.getValueAlpha(), 0.0f);

    slider.mouseDown (mouseEvent (slider, leftButton, { 50.0f, 50.0f }));
    EXPECT_EQ (slider.getValueAlpha(), 1.0f);
    EXPECT_FALSE (slider.isTimerRunning());
}

// After release the text waits 2500 ms, then fades linearly to nothing over 500 ms in 33 ms
// ticks; the fade measures its time on the slider's clock, not by counting ticks.
TEST (InteractiveSliderFadeTest, WaitsThenFadesLinearly)
{
    ClockedSlider slider;
    setUpKnob (slider);
    slider.mouseDown (mouseEvent (slider, leftButton, { 50.0f, 50.0f }));
    slider.mouseUp (mouseEvent (slider, leftButton, { 50.0f, 50.0f }));

    ASSERT_TRUE (slider.isTimerRunning());
    EXPECT_EQ (slider.getTimerInterval(), 2500);
    EXPECT_EQ (slider.getValueAlpha(), 1.0f);

    slider.clockMs = 5000.0;
    slider.timerCallback(); // the wait is over: the fade begins now
    EXPECT_EQ (slider.getTimerInterval(), 33);
    EXPECT_EQ (slider.getValueAlpha(), 1.0f);

    const std::pair<double, float> timeline[] { { 33.0, 1.0f - 33.0f / 500.0f }, { 100.9, 0.8f },
                                                { 250.0, 0.5f }, { 499.0, 0.002f } };
    for (const auto& [elapsed, alpha] : timeline)
    {
        slider.clockMs = 5000.0 + elapsed;
        slider.timerCallback();
        EXPECT_NEAR (slider.getValueAlpha(), alpha, 1.0e-6) << elapsed;
        EXPECT_TRUE (slider.isTimerRunning());
    }

    slider.clockMs = 5500.0;
    slider.timerCallback();
    EXPECT_EQ (slider.getValueAlpha(), 0.0f);
    EXPECT_FALSE (slider.isTimerRunning());
}

TEST (InteractiveSliderFadeTest, AClickDuringTheFadeShowsTheTextAgain)
{
    ClockedSlider slider;
    setUpKnob (slider);
    slider.mouseDown (mouseEvent (slider, leftButton, { 50.0f, 50.0f }));
    slider.mouseUp (mouseEvent (slider, leftButton, { 50.0f, 50.0f }));
    slider.timerCallback();
    slider.clockMs += 300.0;
    slider.timerCallback();
    ASSERT_NEAR (slider.getValueAlpha(), 0.4f, 1.0e-6);

    slider.mouseDown (mouseEvent (slider, leftButton, { 50.0f, 50.0f }));
    EXPECT_EQ (slider.getValueAlpha(), 1.0f);
    EXPECT_FALSE (slider.isTimerRunning());

    // The next release waits the full time again before a new fade.
    slider.mouseUp (mouseEvent (slider, leftButton, { 50.0f, 50.0f }));
    EXPECT_EQ (slider.getTimerInterval(), 2500);
    slider.timerCallback();
    slider.clockMs += 100.0;
    slider.timerCallback();
    EXPECT_NEAR (slider.getValueAlpha(), 0.8f, 1.0e-6);
}

TEST (InteractiveSliderFadeTest, AlwaysShownValueNeverFades)
{
    ClockedSlider slider;
    setUpKnob (slider);
    slider.alwaysShowValue = true;

    slider.mouseDown (mouseEvent (slider, leftButton, { 50.0f, 50.0f }));
    slider.mouseUp (mouseEvent (slider, leftButton, { 50.0f, 50.0f }));
    EXPECT_FALSE (slider.isTimerRunning());
    EXPECT_EQ (slider.getValueAlpha(), 1.0f);
}

/** Reads the clock the product's sliders use. */
struct ProductClockSlider : InteractiveSlider
{
    double productClock() const { return InteractiveSlider::fadeClockMs(); }
};

// The fade runs on the monotonic high-resolution counter, which a change of the system time
// does not move.
TEST (InteractiveSliderFadeTest, TheProductClockIsTheMonotonicCounter)
{
    ProductClockSlider slider;
    const auto before = juce::Time::getMillisecondCounterHiRes();
    const auto reading = slider.productClock();
    const auto after = juce::Time::getMillisecondCounterHiRes();
    EXPECT_GE (reading, before);
    EXPECT_LE (reading, after);
}
} // namespace
