/*
 * Checks by rendering that the transparent button look and the transparent call-out look paint
 * nothing of their own. Each test paints a component to an image with ComponentImages::paint and
 * counts the pixels with non-zero alpha. The same control under the framework's look first shows a
 * large count, so a zero or content-only count under the custom look really comes from that look.
 * Tests clear the look and feel they installed before the look goes out of scope.
 */
#include "support/ComponentImages.h"
#include "uikit/Fonts.h"
#include "uikit/TransparentButtonLNF.h"
#include "uikit/TransparentCalloutLaf.h"

#include <gtest/gtest.h>

namespace
{
// Counts pixels with any non-zero alpha, so partly covered anti-aliased edge pixels count as
// painted too. An empty image gives 0.
int paintedPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
    return count;
}

/** A text button with an opaque background and text colour, as a visible button would have. */
struct ColouredButton : juce::TextButton
{
    ColouredButton() : juce::TextButton ("CLOSE")
    {
        setColour (juce::TextButton::buttonColourId, juce::Colours::red);
        setColour (juce::TextButton::buttonOnColourId, juce::Colours::red);
        setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        setSize (120, 40);
    }

    // Clears the look and feel the test set, so the button no longer refers to the shared instance
    // once it is gone.
    ~ColouredButton() override { setLookAndFeel (nullptr); }
};

TEST (TransparentButtonLook, DrawsNothingInAnyState)
{
    auto& lookAndFeel = TransparentButtonLNF::getInstance();
    // getInstance hands out one shared object: a second call gives the same address.
    EXPECT_EQ (&TransparentButtonLNF::getInstance(), &lookAndFeel);

    ColouredButton framework;
    // The same button under the framework's default look paints over 1000 of its 120 x 40 = 4800
    // pixels. So the zero counts below come from the transparent look and not from a paint that
    // does nothing.
    ASSERT_GT (paintedPixels (ComponentImages::paint (framework)), 1000) << "the framework's look paints it";

    ColouredButton button;
    button.setLookAndFeel (&lookAndFeel);
    for (auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        button.setState (state);
        // The down state is also toggled on, so the on-colour is exercised as well as the pressed
        // state.
        button.setToggleState (state == juce::Button::buttonDown, juce::dontSendNotification);
        EXPECT_EQ (paintedPixels (ComponentImages::paint (button)), 0) << "state " << (int) state;
    }
}

/** Call-out content that fills itself with one colour. */
struct FilledContent : juce::Component
{
    FilledContent() { setSize (100, 60); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff2080c0)); }
};

TEST (TransparentCalloutLook, ShowsOnlyTheContentWithoutBorder)
{
    TransparentCalloutLaf_Global lookAndFeel;
    juce::Component parent;
    parent.setLookAndFeel (&lookAndFeel);
    parent.setSize (500, 400);

    FilledContent content;
    // Given the parent, the call-out takes the parent's look and feel. The 20 x 20 target at (200,
    // 150) leaves room on every side within 500 x 400.
    juce::CallOutBox box (content, { 200, 150, 20, 20 }, &parent);
    // With no arrow and a border of 0, the box is exactly the 100 x 60 content, which the bounds
    // checks below rely on.
    box.setArrowSize (0.0f);
    box.updatePosition ({ 200, 150, 20, 20 }, parent.getLocalBounds());

    EXPECT_EQ (lookAndFeel.getCallOutBoxBorderSize (box), 0);
    EXPECT_EQ (box.getBounds().getWidth(), 100);
    EXPECT_EQ (box.getBounds().getHeight(), 60);

    // Only the content's pixels: no background, arrow or outline around it.
    const auto image = ComponentImages::paint (box);
    // 100 * 60 = 6000 painted pixels means the content alone was drawn.
    EXPECT_EQ (paintedPixels (image), 100 * 60);
    EXPECT_EQ (image.getPixelAt (50, 30).getARGB(), 0xff2080c0u);

    parent.setLookAndFeel (nullptr);
}

TEST (TransparentCalloutLook, LeavesAnArrowedBoxTransparentAroundItsContent)
{
    TransparentCalloutLaf_Global lookAndFeel;
    juce::LookAndFeel_V4 frameworkLook;

    // Paints the same arrowed box under both looks. The framework look shows that the box draws a
    // background by default, and the transparent look must leave only the content's 6000 pixels.
    for (auto* look : { static_cast<juce::LookAndFeel*> (&frameworkLook), static_cast<juce::LookAndFeel*> (&lookAndFeel) })
    {
        juce::Component parent;
        parent.setLookAndFeel (look);
        parent.setSize (500, 400);
        FilledContent content;
        juce::CallOutBox box (content, { 200, 300, 20, 20 }, &parent);

        const auto painted = paintedPixels (ComponentImages::paint (box));
        if (look == &lookAndFeel)
            EXPECT_EQ (painted, 100 * 60);
        else
            EXPECT_GT (painted, 100 * 60 + 500) << "the framework's look draws a background";

        parent.setLookAndFeel (nullptr);
    }
}

TEST (TransparentCalloutLook, KeepsTheFrameworksCornerAndTheProductsTypefaces)
{
    TransparentCalloutLaf_Global lookAndFeel;
    juce::LookAndFeel_V4 frameworkLook;
    juce::Component parent;
    parent.setSize (300, 300);
    FilledContent content;
    juce::CallOutBox box (content, { 100, 100, 20, 20 }, &parent);

    // Only the background is removed: the corner size is the LookAndFeel_V4 value unchanged.
    EXPECT_EQ (lookAndFeel.getCallOutBoxCornerSize (box), frameworkLook.getCallOutBoxCornerSize (box));

    // A bold Jost font must resolve to the embedded Jost Black typeface, compared as the same
    // typeface pointer.
    const juce::Font jost (juce::FontOptions ("Jost", 12.0f, juce::Font::bold));
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (jost), jostBlackTypeface());
}
} // namespace
