/*
 * Tests VyxsenPanelToggleHitboxButton, whose fade amount eases between 0 and 1 over 250 ms on
 * enter, press and leave, and the hit-box look that draws it as a dark rounded box without text.
 * SteppedHitbox overrides currentTimeMs so the test can move the clock and call timerCallback by
 * hand, which makes each fade step exact; one test lets the real timer finish instead. The look
 * tests paint fixed fade amounts and expect a box alpha of 0.8 times the fade times 255. Under
 * VyxsenHitboxLNF, an ordinary TextButton shows the full box only while hovered or pressed.
 */
#include "uikit/VyxsenHitboxLNF.h"
#include "uikit/VyxsenPanelToggleHitboxButton.h"

#include "support/AudioTestUtils.h"
#include "support/ComponentImages.h"

#include <gtest/gtest.h>

namespace
{
using ComponentImages::argbAt;

/** A hit-box button whose fade clock the test moves by hand. */
class SteppedHitbox : public VyxsenPanelToggleHitboxButton
{
public:
    // A 128 x 64 visible button. Its "INFO" text must never appear in the paintings.
    SteppedHitbox() : VyxsenPanelToggleHitboxButton ("INFO")
    {
        setBounds (0, 0, 128, 64);
        setVisible (true);
    }

    // Moves the fake clock before firing the timer callback, so each call is one timer step of
    // exactly ms milliseconds.
    void tickAfter (juce::uint32 ms)
    {
        now += ms;
        timerCallback();
    }

    juce::uint32 now = 100;

protected:
    // Replaces the clock the fade reads, so only tickAfter moves time.
    juce::uint32 currentTimeMs() const override { return now; }
};

/** True when the image shows the dark box at the given alpha and nothing else (no text). */
testing::AssertionResult showsOnlyTheBox (const juce::Image& image, int alpha)
{
    // Records whether anything was painted, so a blank image fails instead of passing with no
    // pixel checked.
    bool anyInk = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getAlpha() == 0)
                continue;
            anyInk = true;
            // The rounded corners and the outermost ring (where JUCE's rasteriser leaves the right
            // and bottom edges a little short of full cover) may be partly covered.
            const bool corner = (x < 12 || x >= image.getWidth() - 12) && (y < 12 || y >= image.getHeight() - 12);
            const bool edge = x == 0 || y == 0 || x == image.getWidth() - 1 || y == image.getHeight() - 1;
            if (corner || edge)
                continue;
            // Every painted inner pixel must have exactly the box's alpha; text would show up as a
            // different alpha or colour.
            if (p.getAlpha() != alpha)
                return testing::AssertionFailure() << std::hex << p.getARGB() << " at " << std::dec << x << ", " << y;
            // Faint pixels lose their colour to premultiplication; strong ones must be the box's.
            if (alpha >= 100 && ! ComponentImages::closeTo (p, juce::Colour (0xFF1C1C1C).withAlpha (p.getAlpha()), 2))
                return testing::AssertionFailure() << std::hex << p.getARGB() << " at " << std::dec << x << ", " << y;
        }
    return anyInk ? testing::AssertionSuccess() : testing::AssertionFailure() << "nothing drawn";
}

//==============================================================================
TEST (VyxsenPanelToggleHitboxButton, EasesItsFadeOnEnterPressAndLeave)
{
    SteppedHitbox button;
    // A new button starts with no fade.
    EXPECT_EQ (button.getFadeAmount(), 0.0f);

    button.mouseEnter (ComponentImages::noButton (button));
    // Entering starts the timer. Halfway through the 250 ms fade, the eased value is exactly 0.5.
    EXPECT_TRUE (button.isTimerRunning());
    button.tickAfter (125);
    EXPECT_FLOAT_EQ (button.getFadeAmount(), 0.5f);
    button.tickAfter (125);
    EXPECT_EQ (button.getFadeAmount(), 1.0f);
    // The timer stops once the target is reached.
    EXPECT_FALSE (button.isTimerRunning());

    button.mouseExit (ComponentImages::noButton (button));
    button.tickAfter (50);
    // 50 ms into a 250 ms fade-out is t = 0.2, and 3t^2 - 2t^3 = 0.12 - 0.016 = 0.104, which
    // matches the drop expected here.
    EXPECT_NEAR (button.getFadeAmount(), 1.0f - 0.104f, 1.0e-5f);
    button.tickAfter (200);
    EXPECT_EQ (button.getFadeAmount(), 0.0f);

    // A press fades in fully over 250 ms, starting from 0 after the leave.
    button.mouseDown (ComponentImages::leftButton (button));
    button.tickAfter (250);
    EXPECT_EQ (button.getFadeAmount(), 1.0f);
}

TEST (VyxsenPanelToggleHitboxButton, ClicksLikeAnyButton)
{
    SteppedHitbox button;
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };
    button.mouseDown (ComponentImages::leftButton (button));
    button.mouseUp (ComponentImages::leftButton (button));
    EXPECT_EQ (clicks, 1);
}

TEST (VyxsenPanelToggleHitboxButton, TheRealTimerRunsTheFade)
{
    // Uses the real timer: messages are pumped in 20 ms slices until the timer stops or the limit
    // from waitLimit passes, and then the fade must be complete.
    VyxsenPanelToggleHitboxButton button ("");
    button.animateFadeTo (1.0f);
    const auto deadline = juce::Time::getMillisecondCounter() + TestUtils::waitLimit (2000);
    while (button.isTimerRunning() && juce::Time::getMillisecondCounter() < deadline)
        TestUtils::pumpMessages (20);
    EXPECT_EQ (button.getFadeAmount(), 1.0f);
    EXPECT_FALSE (button.isTimerRunning());
}

//==============================================================================
struct FadeCase
{
    const char* name;
    float fade;
    int alpha; // of the box; 0 = nothing drawn
};

class VyxsenHitboxLookTest : public testing::TestWithParam<FadeCase> {};

TEST_P (VyxsenHitboxLookTest, DrawsADarkBoxAtFourFifthsOfTheFadeAndNoText)
{
    const auto& c = GetParam();
    // The look is owned here and handed to the button by pointer; the button detaches it before
    // painting results are checked.
    const auto lookAndFeel = makeHitboxLookAndFeel();
    SteppedHitbox button;
    button.setLookAndFeel (lookAndFeel.get());
    button.animateFadeTo (c.fade);
    // A single 250 ms tick reaches the target exactly, which the ASSERT confirms before painting.
    button.tickAfter (250);
    ASSERT_EQ (button.getFadeAmount(), c.fade);

    const auto image = ComponentImages::paint (button);
    ComponentImages::saveForViewing (image, juce::String ("hitbox-") + c.name);
    button.setLookAndFeel (nullptr);

    if (c.alpha == 0)
    {
        // At or below the threshold, nothing may be painted anywhere, not even faint edge pixels.
        EXPECT_TRUE (ComponentImages::boundsOf (image, [] (juce::Colour p) { return p.getAlpha() != 0; }).isEmpty());
        return;
    }

    // The centre (64, 32) carries the box alpha, for example 0.8 * 0.5 * 255 = 102 at half fade.
    EXPECT_EQ (image.getPixelAt (64, 32).getAlpha(), c.alpha);
    EXPECT_TRUE (showsOnlyTheBox (image, c.alpha));
    // The top-left pixel lies outside the rounded corner, so it stays fully transparent.
    EXPECT_EQ (argbAt (image, 0, 0), 0u); // rounded
}

INSTANTIATE_TEST_SUITE_P (Table, VyxsenHitboxLookTest,
    testing::Values (FadeCase { "idle", 0.0f, 0 },
                     FadeCase { "atTheThreshold", 0.001f, 0 },
                     FadeCase { "justAboveIt", 0.0025f, 1 }, // 0.8 x 0.0025 x 255 = 0.51
                     FadeCase { "half", 0.5f, 102 },
                     FadeCase { "full", 1.0f, 204 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (VyxsenHitboxLook, AnOrdinaryButtonShowsTheBoxOnlyWhileHoveredOrPressed)
{
    VyxsenHitboxLNF lookAndFeel;
    juce::TextButton button ("HIDDEN TEXT");
    button.setBounds (0, 0, 128, 64);
    button.setVisible (true);
    button.setLookAndFeel (&lookAndFeel);

    const auto clear = [] (const juce::Image& image)
    {
        return ComponentImages::boundsOf (image, [] (juce::Colour p) { return p.getAlpha() != 0; }).isEmpty();
    };

    EXPECT_TRUE (clear (ComponentImages::paint (button)));
    // The look follows the button state alone here: the full alpha 204 = 0.8 * 255 when over or
    // down.
    for (const auto state : { juce::Button::buttonOver, juce::Button::buttonDown })
    {
        button.setState (state);
        EXPECT_TRUE (showsOnlyTheBox (ComponentImages::paint (button), 204));
    }
    // Back in the normal state, the box must disappear again.
    button.setState (juce::Button::buttonNormal);
    EXPECT_TRUE (clear (ComponentImages::paint (button)));
    button.setLookAndFeel (nullptr);
}
} // namespace
