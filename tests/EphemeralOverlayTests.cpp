/*
 * Drives the overlay's fade and flash animations tick by tick, checking their lengths, end states
 * and alpha curve, then checks the overlay's initial state and its painted shape. runToEnd calls
 * timerCallback by hand until the timer stops, which keeps tick counts exact; one test instead
 * lets the real timer run through the message loop. OverlayOnParent places the overlay below a
 * sibling, so each test can see that starting an animation brings it to the front. The shape cases
 * paint the overlay into an image and read one centre pixel and one corner pixel.
 */
#include "uikit/EphemeralOverlay.h"

#include "support/AudioTestUtils.h"
#include "support/ComponentImages.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
/** The overlay's alpha as the byte the component keeps. */
int alphaByte (const juce::Component& component)
{
    // Rounding the float alpha to a byte gives whole numbers to compare. For example, 0.8 becomes
    // 204 and 0.4 becomes 102.
    return juce::roundToInt (component.getAlpha() * 255.0f);
}

/** Runs timer ticks by hand until the animation stops; returns how many ran. */
int runToEnd (EphemeralOverlay& overlay, std::vector<int>* alphas = nullptr)
{
    int ticks = 0;
    // The 1000-tick cap stops a test from hanging if the timer never stops; such a run then fails
    // on its tick count.
    while (overlay.isTimerRunning() && ticks < 1000)
    {
        overlay.timerCallback();
        ++ticks;
        if (alphas != nullptr)
            alphas->push_back (alphaByte (overlay));
    }
    return ticks;
}

/** An overlay over a sibling, so that bringing it to the front can be seen. */
struct OverlayOnParent
{
    OverlayOnParent()
    {
        parent.setBounds (0, 0, 200, 100);
        // The overlay is added first, hidden, and the sibling after it. The overlay therefore
        // starts below the sibling and becomes the last child only if an animation brings it
        // forward.
        parent.addChildComponent (overlay);
        parent.addAndMakeVisible (sibling);
        overlay.setBounds (0, 0, 200, 100);
    }

    // The last child in the list is the frontmost one.
    bool overlayOnTop() const { return parent.getChildComponent (parent.getNumChildComponents() - 1) == &overlay; }

    juce::Component parent;
    EphemeralOverlay overlay;
    juce::Component sibling;
};

//==============================================================================
struct FadeCase
{
    const char* name;
    std::function<void (EphemeralOverlay&)> start;
    int ticks;
    bool visibleAfter;
    int alphaAfter;
};

class EphemeralOverlayFadeTest : public testing::TestWithParam<FadeCase> {};

/** A tick counts as 1/60 s: 250 ms take 15 ticks, 60 ms 4, 260 ms 16, 50 ms 3 and 300 ms 18. */
TEST_P (EphemeralOverlayFadeTest, RunsForItsTicksAndEndsInItsState)
{
    const auto& c = GetParam();
    OverlayOnParent setup;
    c.start (setup.overlay);

    // Every start, whatever state the overlay was in, must make it visible, bring it in front of
    // the sibling and start the timer.
    EXPECT_TRUE (setup.overlay.isVisible());
    EXPECT_TRUE (setup.overlayOnTop());
    EXPECT_TRUE (setup.overlay.isTimerRunning());

    EXPECT_EQ (runToEnd (setup.overlay), c.ticks);
    EXPECT_EQ (setup.overlay.isVisible(), c.visibleAfter);
    EXPECT_EQ (alphaByte (setup.overlay), c.alphaAfter);
}

// Fades fully in, so a case can begin from an overlay that is already shown.
void shownAt (EphemeralOverlay& overlay, float alpha)
{
    overlay.fadeIn (alpha);
    runToEnd (overlay);
}

// A fade-out after 7 ticks of fade-in still takes the full 15 ticks. A flash takes its rise ticks
// plus its fall ticks per pulse: 60 and 260 ms give 4 + 16, and two pulses double that. A pulse
// count of 0 behaves as 1, and a zero-length flash still spends one tick on each phase. A fade-in
// target of 3 clamps to full alpha, 255.
INSTANTIATE_TEST_SUITE_P (Table, EphemeralOverlayFadeTest,
    testing::Values (
        FadeCase { "fadeInFromHidden", [] (auto& o) { o.fadeIn (0.8f); }, 15, true, 204 },
        FadeCase { "fadeInDownToALowerTarget", [] (auto& o) { shownAt (o, 0.8f); o.fadeIn (0.4f); }, 15, true, 102 },
        FadeCase { "fadeInClampsTheTarget", [] (auto& o) { o.fadeIn (3.0f); }, 15, true, 255 },
        FadeCase { "fadeOutFromShown", [] (auto& o) { shownAt (o, 0.8f); o.fadeOut(); }, 15, false, 0 },
        FadeCase { "fadeOutHalfwayIn", [] (auto& o) { o.fadeIn (0.8f); for (int i = 0; i < 7; ++i) o.timerCallback(); o.fadeOut(); }, 15, false, 0 },
        FadeCase { "buttonFlashOnePulse", [] (auto& o) { o.startFlash (60, 260, 0.4f, 1); }, 4 + 16, false, 0 },
        FadeCase { "buttonFlashTwoPulses", [] (auto& o) { o.startFlash (60, 260, 0.4f, 2); }, 2 * (4 + 16), false, 0 },
        FadeCase { "presetDisplayFlash", [] (auto& o) { o.startFlash (50, 300, 0.4f, 1); }, 3 + 18, false, 0 },
        FadeCase { "flashWithNoPulseCountRunsOnce", [] (auto& o) { o.startFlash (60, 260, 0.4f, 0); }, 4 + 16, false, 0 },
        FadeCase { "flashOverAFadedInOverlay", [] (auto& o) { shownAt (o, 0.8f); o.startFlash (60, 260, 0.4f, 1); }, 4 + 16, false, 0 },
        FadeCase { "zeroLengthFlash", [] (auto& o) { o.startFlash (0, 0, 1.0f, 1); }, 1 + 1, false, 0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (EphemeralOverlayFade, TwoPulsesRiseFallRiseFall)
{
    EphemeralOverlay overlay;
    overlay.startFlash (60, 260, 0.4f, 2);
    // A flash starts from alpha 0, even before any tick.
    EXPECT_EQ (alphaByte (overlay), 0);

    std::vector<int> alphas;
    runToEnd (overlay, &alphas);
    // Two pulses of 4 + 16 ticks record 40 alphas, one per tick.
    ASSERT_EQ (alphas.size(), 40u);

    // Rising 4 ticks to the peak of 0.4 (102), falling 16 ticks to 0, then once more.
    EXPECT_EQ (alphas[0], 28);
    EXPECT_EQ (alphas[3], 102);
    EXPECT_EQ (alphas[19], 0);
    EXPECT_EQ (alphas[20], 28);
    EXPECT_EQ (alphas[23], 102);
    EXPECT_EQ (alphas[39], 0);
    // Through the fall ticks 4 to 19 the alpha never rises; with std::greater, is_sorted checks
    // for a non-increasing order.
    EXPECT_TRUE (std::is_sorted (alphas.begin() + 4, alphas.begin() + 20, std::greater<>()));
}

TEST (EphemeralOverlayFade, FadingInTwiceToTheSameTargetRestartsNothing)
{
    EphemeralOverlay overlay;
    overlay.fadeIn (0.8f);
    for (int i = 0; i < 5; ++i)
        overlay.timerCallback();
    // This test reads elapsedSeconds and startAlpha directly, so it relies on those members being
    // reachable from outside.
    const auto elapsed = overlay.elapsedSeconds;
    const auto alpha = alphaByte (overlay);

    overlay.fadeIn (0.8f);
    // Fading in again to the same target keeps the elapsed time, so only the remaining 10 of the
    // 15 ticks run.
    EXPECT_EQ (overlay.elapsedSeconds, elapsed);
    EXPECT_EQ (alphaByte (overlay), alpha);
    EXPECT_EQ (runToEnd (overlay), 10);

    // Once shown, a second fade-in starts no timer at all.
    overlay.fadeIn (0.8f);
    EXPECT_FALSE (overlay.isTimerRunning());
    EXPECT_EQ (alphaByte (overlay), 204);
}

TEST (EphemeralOverlayFade, FadingInAgainWhileFadingOutTurnsBackFromTheCurrentAlpha)
{
    EphemeralOverlay overlay;
    shownAt (overlay, 0.8f);
    overlay.fadeOut();
    for (int i = 0; i < 5; ++i)
        overlay.timerCallback();
    const auto midway = alphaByte (overlay);
    // ASSERT stops the test here if the fade-out has not lowered the alpha, because every later
    // check compares against midway.
    ASSERT_LT (midway, 204);

    overlay.fadeIn (0.8f);
    // Turning back starts from the current alpha rather than from 0, which is why one tick lifts
    // the alpha above midway.
    EXPECT_EQ (overlay.startAlpha, overlay.getAlpha());
    overlay.timerCallback();
    EXPECT_GT (alphaByte (overlay), midway);
    // The tick just run plus 14 more make a full 15-tick fade from the midway alpha up to 204.
    EXPECT_EQ (runToEnd (overlay), 14);
    EXPECT_EQ (alphaByte (overlay), 204);
}

TEST (EphemeralOverlayFade, FadingOutAHiddenOrClearOverlayHidesItAtOnce)
{
    EphemeralOverlay hidden;
    hidden.fadeOut();
    EXPECT_FALSE (hidden.isTimerRunning());
    EXPECT_FALSE (hidden.isVisible());
    EXPECT_EQ (alphaByte (hidden), 0);

    EphemeralOverlay clear;
    clear.setVisible (true);
    clear.fadeOut();
    EXPECT_FALSE (clear.isTimerRunning());
    EXPECT_FALSE (clear.isVisible());

    // A fade-in that has only just begun has nothing to fade out either.
    EphemeralOverlay starting;
    starting.fadeIn (0.8f);
    starting.fadeOut();
    EXPECT_FALSE (starting.isTimerRunning());
    EXPECT_FALSE (starting.isVisible());
}

TEST (EphemeralOverlayFade, TheRealTimerRunsAFlash)
{
    EphemeralOverlay overlay;
    overlay.startFlash (60, 260, 0.4f, 1);
    // The deadline bounds the wait if the timer never stops. Pumping messages lets the real timer
    // fire.
    const auto deadline = juce::Time::getMillisecondCounter() + TestUtils::waitLimit (2000);
    while (overlay.isTimerRunning() && juce::Time::getMillisecondCounter() < deadline)
        TestUtils::pumpMessages (20);
    EXPECT_FALSE (overlay.isTimerRunning());
    EXPECT_FALSE (overlay.isVisible());
}

//==============================================================================
TEST (EphemeralOverlay, IsBornHiddenClearAndDeafToClicks)
{
    EphemeralOverlay overlay;
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (alphaByte (overlay), 0);
    bool self = true, children = true;
    // Both flags start as true, so they can only read false if the call writes them.
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_EQ (overlay.overlayColour, juce::Colour (0x33FFFFFF));
}

struct ShapeCase
{
    const char* name;
    bool card;
    float radius;
    bool topLeft;
    bool paintsCard;
    bool roundedTopRight;
};

class EphemeralOverlayShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P (EphemeralOverlayShapeTest, PaintsACardOnlyWhenEveryCornerIsRounded)
{
    const auto& c = GetParam();
    EphemeralOverlay overlay;
    overlay.setBounds (0, 0, 120, 60);
    overlay.setOverlayColour (juce::Colour (0xFFC03020));
    if (c.card)
        overlay.enableCardStyle();
    overlay.setCornerRadius (c.radius);
    overlay.setRoundedCorners (c.topLeft, true, true, true);
    overlay.setVisible (true);
    overlay.setAlpha (1.0f);

    const auto image = ComponentImages::paint (overlay);
    ComponentImages::saveForViewing (image, juce::String ("overlay-") + c.name);

    // In card style the centre must be dark; otherwise it must be exactly the opaque colour that
    // was set.
    const auto centre = image.getPixelAt (60, 30);
    if (c.paintsCard)
        EXPECT_LT (centre.getBrightness(), 0.15f) << std::hex << centre.getARGB();
    else
        EXPECT_EQ (centre.getARGB(), 0xFFC03020u);

    // The top-right pixel is fully transparent only when that corner is rounded with a radius
    // above 0.
    EXPECT_EQ (image.getPixelAt (119, 0).getAlpha(), c.roundedTopRight ? 0 : 255);
}

// A card is painted only with card style on, all four corners rounded and a radius above 0.
// Clearing the top-left corner, or using radius 0, falls back to a plain fill.
INSTANTIATE_TEST_SUITE_P (Table, EphemeralOverlayShapeTest,
    testing::Values (ShapeCase { "card", true, 12.0f, true, true, true },
                     ShapeCase { "cardWithACornerCleared", true, 12.0f, false, false, true },
                     ShapeCase { "cardWithRadiusZero", true, 0.0f, true, false, false },
                     ShapeCase { "plainRounded", false, 12.0f, true, false, true },
                     ShapeCase { "plainSquare", false, 0.0f, true, false, false }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
