/*
 * Tests for ModalMessageLabel. The label reports an ideal height for wrapped text, including a 4
 * px margin. It centres text that fits and draws it clipped 14 px short of its right edge. When
 * the text is taller than the label, it shows a 10 px scroll bar on the right and scrolls with the
 * wheel. Each test sets up a label with setUp, then either paints it or reads its scroll bar's
 * range.
 */
#include "uikit/ModalMessageLabel.h"

#include "support/ComponentImages.h"
#include "support/DialogTestSupport.h"
#include "uikit/Fonts.h"

#include <gtest/gtest.h>

namespace
{
using Vyxsen::ui::ModalMessageLabel;
using namespace DialogTestSupport;

// Thirty long sentences wrap to far more than 100 px at width 452.
juce::String longMessage()
{
    juce::String text;
    for (int i = 0; i < 30; ++i)
        text << "This sentence is one of many that make the message far taller than its label. ";
    return text;
}

// The font is 16 px, so a single line is about 16 to 24 px tall.
void setUp (ModalMessageLabel& label, const juce::String& text, juce::Rectangle<int> bounds)
{
    label.setFont (juce::Font (makeMediumFont (16.0f)));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setText (text, juce::dontSendNotification);
    label.setBounds (bounds);
}

/** A mouse event at the centre of the component, as the wheel handler receives it. */
juce::MouseEvent mouseEventAtCentre (juce::Component& component)
{
    return ComponentImages::mouseEvent (component, {}, component.getLocalBounds().getCentre().toFloat());
}

/** The area's smallest rectangle holding every pixel that shows; empty when none does. */
juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area)
{
    // Pixels with alpha 40 or less are ignored, so faint anti-aliased fringes do not widen the
    // bounds.
    return ComponentImages::boundsOf (image, [] (juce::Colour c) { return c.getAlpha() > 40; }, area);
}

/** A parent that notes every wheel event that reaches it. */
struct WheelRecorder : public juce::Component
{
    // It counts wheel events that reach the parent, which shows whether the label consumed them.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

TEST (ModalMessageLabelTest, AnEmptyTextNeedsOnlyTheMargin)
{
    ModalMessageLabel label;
    // Empty text needs only the 4 px margin, even at width 0.
    EXPECT_EQ (label.getIdealHeight (452), 4);
    EXPECT_EQ (label.getIdealHeight (0), 4);
}

TEST (ModalMessageLabelTest, TheIdealHeightGrowsByALineForEveryLine)
{
    ModalMessageLabel label;
    setUp (label, "One line", { 0, 0, 452, 100 });
    const auto one = label.getIdealHeight (452);
    label.setText ("One\nTwo\nThree", juce::dontSendNotification);
    const auto three = label.getIdealHeight (452);

    // One 16 px line plus the 4 px margin falls between 20 and 28.
    EXPECT_GE (one, 4 + 16);
    EXPECT_LE (one, 4 + 24);
    // Once the margin is removed, three lines measure about three times one line, within 3 px.
    EXPECT_NEAR (three - 4, 3 * (one - 4), 3);

    // A narrower label wraps the same words onto more lines.
    label.setText (longMessage().substring (0, 200), juce::dontSendNotification);
    EXPECT_GT (label.getIdealHeight (200), label.getIdealHeight (452));
}

TEST (ModalMessageLabelTest, ShortTextIsCentredWithoutAScrollBar)
{
    ModalMessageLabel label;
    setUp (label, "Three short lines\nof a message\nin a tall label", { 0, 0, 452, 200 });
    EXPECT_FALSE (label.getScrollBar().isVisible());

    const auto image = ComponentImages::paint (label);
    ComponentImages::saveForViewing (image, "message-label-short", juce::Colour (DarkParent::background));
    const auto ink = inkBounds (image, label.getLocalBounds());
    ASSERT_FALSE (ink.isEmpty());

    // Centred on the text area, which keeps 14 px free at the right for the bar.
    EXPECT_NEAR (ink.getX(), 438 - ink.getRight(), 3);
    // The text is centred vertically over the full 200 px height, within 6 px.
    EXPECT_NEAR (ink.getY(), 200 - ink.getBottom(), 6);
    // A top gap of over 50 px shows the text is not top-aligned.
    EXPECT_GT (ink.getY(), 50);
}

TEST (ModalMessageLabelTest, LongTextScrollsFromTheTopBesideATenPixelBar)
{
    ModalMessageLabel label;
    setUp (label, longMessage(), { 0, 0, 452, 100 });
    const auto& bar = label.getScrollBar();

    ASSERT_TRUE (bar.isVisible());
    // The bar sits at 452 - 10 = 442 and spans the full height.
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (442, 0, 10, 100));
    EXPECT_EQ (bar.getCurrentRangeStart(), 0.0);
    // The visible range equals the label's 100 px height, and its upper limit is the ideal height.
    EXPECT_EQ (bar.getCurrentRangeSize(), 100.0);
    EXPECT_EQ (bar.getMinimumRangeLimit(), 0.0);
    EXPECT_NEAR (bar.getMaximumRangeLimit(), label.getIdealHeight (452), 1.0);
    EXPECT_GT (bar.getMaximumRangeLimit(), 400.0);

    const auto image = ComponentImages::paint (label);
    ComponentImages::saveForViewing (image, "message-label-long", juce::Colour (DarkParent::background));
    const auto text = inkBounds (image, { 0, 0, 442, 100 });
    // Long text starts at the top and runs past the bottom edge.
    EXPECT_LT (text.getY(), 6);
    EXPECT_EQ (text.getBottom(), 100);
    EXPECT_LE (text.getRight(), 438);
    EXPECT_FALSE (inkBounds (image, { 442, 0, 10, 100 }).isEmpty()); // the thumb
}

TEST (ModalMessageLabelTest, ClipsTheTextFourteenPixelsShortOfTheRightEdge)
{
    // One word longer than the label: its glyphs run past the text area and are clipped there.
    ModalMessageLabel label;
    // Eighty W's make a single word that cannot wrap.
    setUp (label, juce::String::repeatedString ("W", 80), { 0, 0, 200, 40 });
    const auto image = ComponentImages::paint (label);
    ComponentImages::saveForViewing (image, "message-label-clipped", juce::Colour (DarkParent::background));
    const auto text = inkBounds (image, { 0, 0, 200, 40 });
    // 200 - 14 = 186, which is where the clip falls.
    EXPECT_LE (text.getRight(), 186);
    EXPECT_TRUE (inkBounds (image, { 186, 0, 4, 40 }).isEmpty());
}

TEST (ModalMessageLabelTest, NewTextStartsAtTheTopAgain)
{
    ModalMessageLabel label;
    setUp (label, longMessage(), { 0, 0, 452, 100 });
    // One notch down scrolls 140 px.
    label.mouseWheelMove (mouseEventAtCentre (label), wheelOf (-1.0f, false));
    ASSERT_EQ (label.getScrollBar().getCurrentRangeStart(), 140.0);

    label.setText (longMessage() + "Again.", juce::dontSendNotification);
    // Setting new text resets the scroll to the top.
    EXPECT_EQ (label.getScrollBar().getCurrentRangeStart(), 0.0);
}

TEST (ModalMessageLabelTest, DrawsInTheLabelsTextColour)
{
    ModalMessageLabel label;
    setUp (label, "Red", { 0, 0, 200, 40 });
    label.setColour (juce::Label::textColourId, juce::Colours::red);
    const auto image = ComponentImages::paint (label);
    const auto ink = inkBounds (image, label.getLocalBounds());
    ASSERT_FALSE (ink.isEmpty());

    // Only fully opaque pixels are checked, because blended edges mix in the background.
    bool foundRed = false;
    for (int y = ink.getY(); y < ink.getBottom(); ++y)
        for (int x = ink.getX(); x < ink.getRight(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() == 255)
                foundRed = foundRed || (c.getRed() == 255 && c.getGreen() == 0);
    EXPECT_TRUE (foundRed);
}

struct WheelCase
{
    const char* name;
    float deltaY;
    bool smooth;
    double expectedStart;
};

class ModalMessageLabelWheelTest : public testing::TestWithParam<WheelCase> {};

TEST_P (ModalMessageLabelWheelTest, ScrollsByTheWheelStep)
{
    const auto& c = GetParam();
    ModalMessageLabel label;
    setUp (label, longMessage(), { 0, 0, 452, 100 });
    // The last start is the content height minus the 100 px that stay visible.
    const auto lastStart = label.getScrollBar().getMaximumRangeLimit() - 100.0;

    // Per the table, a notch moves 140 px and a quarter notch moves 35. A smooth trackpad delta of
    // -0.25 moves 128. Scrolling is clamped at 0 and at the last start.
    label.mouseWheelMove (mouseEventAtCentre (label), wheelOf (c.deltaY, c.smooth));
    EXPECT_DOUBLE_EQ (label.getScrollBar().getCurrentRangeStart(), c.expectedStart < 0.0 ? lastStart : c.expectedStart);
    EXPECT_EQ (label.getScrollBar().getCurrentRangeSize(), 100.0);
}

// An expected start of -1 stands for the last position.
INSTANTIATE_TEST_SUITE_P (Table, ModalMessageLabelWheelTest,
    testing::Values (WheelCase { "oneNotchDown", -1.0f, false, 140.0 },
                     WheelCase { "quarterNotchDown", -0.25f, false, 35.0 },
                     WheelCase { "trackpadDown", -0.25f, true, 128.0 },
                     WheelCase { "upAtTheTop", 1.0f, false, 0.0 },
                     WheelCase { "farPastTheEnd", -100.0f, false, -1.0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (ModalMessageLabelTest, TheWheelDoesNothingWithoutAScrollBarAndStaysInTheLabel)
{
    WheelRecorder parent;
    ModalMessageLabel label;
    parent.addAndMakeVisible (label);
    setUp (label, "Short", { 0, 0, 452, 100 });
    ASSERT_FALSE (label.getScrollBar().isVisible());

    // With nothing to scroll, the label keeps the wheel event and does not pass it on to the
    // parent.
    label.mouseWheelMove (mouseEventAtCentre (label), wheelOf (-1.0f, false));
    EXPECT_EQ (label.getScrollBar().getCurrentRangeStart(), 0.0);
    // The parent never sees the event.
    EXPECT_EQ (parent.wheels, 0);
}
} // namespace
