/*
 * Tests BarButton's styles, hover animation, mouse and key handling, corner rounding and text
 * placement. SteppedBarButton replaces the millisecond clock with a counter the test moves by
 * hand, so each timer tick lands at an exact point on the hover ease. Most tests paint the button
 * into an image with ComponentImages and check chosen pixels against expected colours. Tables of
 * cases drive the style, corner and text-area tests through parameterised fixtures, and each
 * case's name becomes its test name. Some images are also saved for viewing under that name.
 */
#include "uikit/BarButton.h"
#include "uikit/Fonts.h"

#include "support/AudioTestUtils.h"
#include "support/ComponentImages.h"

#include <gtest/gtest.h>

namespace
{
using ComponentImages::argbAt;

/** A bar button whose animation clock the test moves by hand. */
class SteppedBarButton : public BarButton
{
public:
    // A large bold "I" gives a solid stem in the middle of the button, where the text colour can
    // be read from whole pixels.
    explicit SteppedBarButton (const juce::String& buttonText = "I", const juce::Font& buttonFont = juce::Font (makeBoldFont (64.0f)))
        : BarButton (buttonText, buttonFont)
    {
        setVisible (true);
    }

    /** Moves the clock on and runs one animation tick. */
    void tickAfter (juce::uint32 ms)
    {
        // The clock is advanced before the tick, so timerCallback reads the new time through
        // currentTimeMs.
        now += ms;
        timerCallback();
    }

    /** Brings the hover amount to exactly 0.5 (half-way through the ease) or 1. */
    void hoverTo (float amount)
    {
        // The target is always 1. A 125 ms tick is half of the 250 ms ease, which gives 0.5, so
        // any amount below 1 ends at 0.5.
        animateHoverTo (1.0f);
        tickAfter (amount >= 1.0f ? 250 : 125);
    }

    juce::uint32 now = 5000;

protected:
    // Returning the hand-moved counter makes the animation depend only on tickAfter, never on real
    // time.
    juce::uint32 currentTimeMs() const override { return now; }
};

const juce::Colour light { 0xFFF2F0E9 };
const juce::Colour dark { 0xFF1C1C1C };
const juce::Colour accent { 0xFFD368AC };
const juce::Colour white { 0xFFFFFFFF };
const juce::Colour customFill { 0xFF3A5F8C };
const juce::Colour customText { 0xFFE0C040 };

//==============================================================================
enum class Look
{
    mode,
    filled,
    hoverFill,
    plain
};

// Each case lists the button settings to apply, then the expected fill at (12, 40) and the
// expected text colour in the stem. fillTolerance allows for channel rounding when the expected
// colour is blended.
struct StyleCase
{
    const char* name;
    Look look;
    bool enabled;
    bool toggled;
    bool selected;
    bool alternate;
    bool custom;
    bool blend;
    bool hoverProperty;
    float hover;
    juce::Colour fill;
    juce::Colour text;
    int fillTolerance = 0;
};

class BarButtonStyleTest : public testing::TestWithParam<StyleCase> {};

/** A big bold "I" centred on a 120 x 80 button: its stem is solid text colour in the middle row,
    while (12, 40) shows the fill. */
TEST_P (BarButtonStyleTest, FillsAndWritesInTheStyleColours)
{
    const auto& c = GetParam();
    SteppedBarButton button;
    button.setBounds (0, 0, 120, 80);

    // Each style is set up over a lower-ranked one, so the ranking is tested as well.
    switch (c.look)
    {
        // Mode is the filled style marked with the "role" property "mode".
        case Look::mode:
            button.useFilledStyle();
            button.getProperties().set ("role", "mode");
            break;
        // Filled is set over hover-fill, so the later, higher-ranked style must win.
        case Look::filled:
            button.useHoverFillStyle();
            button.useFilledStyle();
            button.getProperties().set ("role", "manual");
            break;
        case Look::hoverFill: button.useHoverFillStyle(); break;
        case Look::plain: break;
    }

    button.setEnabled (c.enabled);
    button.setToggleState (c.toggled, juce::dontSendNotification);
    button.setSelected (c.selected);
    button.setAlternateTextColour (c.alternate);
    if (c.custom)
        button.setCustomColours (customFill, customText);
    if (c.blend)
        button.enableHoverColourBlend();
    if (c.hoverProperty)
        button.getProperties().set ("hoverARGB", static_cast<int> (0xFF4C4C4Cu));
    // Hover is applied only when the case asks for some, through hoverTo's 0.5 or 1 steps.
    if (c.hover > 0.0f)
        button.hoverTo (c.hover);

    const auto image = ComponentImages::paint (button);
    ComponentImages::saveForViewing (image, juce::String ("style-") + c.name);

    // (12, 40) lies left of the stem, so it shows the fill alone.
    EXPECT_TRUE (ComponentImages::closeTo (image.getPixelAt (12, 40), c.fill, c.fillTolerance))
        << std::hex << "fill " << argbAt (image, 12, 40) << ", expected " << c.fill.getARGB();

    // Only exact matches across the middle row are counted, because anti-aliased stem edges blend
    // with the fill. Three or more matches mean the solid stem is drawn in the text colour.
    int textPixels = 0;
    for (int x = 40; x < 80; ++x)
        textPixels += image.getPixelAt (x, 40) == c.text ? 1 : 0;
    EXPECT_GE (textPixels, 3) << std::hex << "no stem in text colour " << c.text.getARGB();
}

// The hovered mode-off fill is its base with 30 % white laid over it. Its table case allows a
// tolerance of 2 for the blend.
const auto hoveredModeOff = juce::Colour (0xFF4F6C74).overlaidWith (white.withAlpha (0.3f));

// The columns follow StyleCase order. The "IgnoresHover" rows show that a disabled button keeps
// its idle fill under full hover, and the disabled rows expect dark text.
INSTANTIATE_TEST_SUITE_P (Table, BarButtonStyleTest,
    testing::Values (
        //         name                             look             enabled toggled selected alt   custom blend  prop   hover  fill                 text
        StyleCase { "modeOff",                      Look::mode,      true,  false, false, false, false, false, false, 0.0f, juce::Colour (0xFF4F6C74), dark },
        StyleCase { "modeToggledOn",                Look::mode,      true,  true,  false, false, false, false, false, 0.0f, accent, light },
        StyleCase { "modeSelectedOn",               Look::mode,      true,  false, true,  false, false, false, false, 0.0f, accent, light },
        StyleCase { "modeOffAlternate",             Look::mode,      true,  false, false, true,  false, false, false, 0.0f, juce::Colour (0xFF4F6C74), light },
        StyleCase { "modeOnDisabled",               Look::mode,      false, true,  false, true,  false, false, false, 0.0f, accent, dark },
        StyleCase { "modeHovered",                  Look::mode,      true,  false, false, false, false, false, false, 1.0f, hoveredModeOff, dark, 2 },
        StyleCase { "modeDisabledIgnoresHover",     Look::mode,      false, false, false, false, false, false, false, 1.0f, juce::Colour (0xFF4F6C74), dark },
        StyleCase { "filled",                       Look::filled,    true,  false, false, false, false, false, false, 0.0f, juce::Colour (0xFF2D2D2D), white },
        StyleCase { "filledOnLooksTheSame",         Look::filled,    true,  true,  true,  false, false, false, false, 0.0f, juce::Colour (0xFF2D2D2D), white },
        StyleCase { "filledDisabled",               Look::filled,    false, false, false, true,  false, false, false, 0.0f, juce::Colour (0xFF2D2D2D), dark },
        StyleCase { "filledCustom",                 Look::filled,    true,  false, false, false, true,  false, false, 0.0f, customFill, customText },
        StyleCase { "filledCustomAlternate",        Look::filled,    true,  false, false, true,  true,  false, false, 0.0f, customFill, white },
        StyleCase { "filledCustomDisabled",         Look::filled,    false, false, false, false, true,  false, false, 0.0f, customFill, dark },
        StyleCase { "filledHoverWithoutBlend",      Look::filled,    true,  false, false, false, false, false, false, 1.0f, juce::Colour (0xFF2D2D2D), white },
        StyleCase { "filledHoverBlendToAccent",     Look::filled,    true,  false, false, false, false, true,  false, 1.0f, accent, white },
        StyleCase { "filledHoverEndsAtProperty",    Look::filled,    true,  false, false, false, false, false, true,  1.0f, juce::Colour (0xFF4C4C4C), white },
        StyleCase { "filledHalfHoverToProperty",    Look::filled,    true,  false, false, false, false, false, true,  0.5f, juce::Colour (0xFF2D2D2D).interpolatedWith (juce::Colour (0xFF4C4C4C), 0.5f), white },
        StyleCase { "filledCustomHoverToProperty",  Look::filled,    true,  false, false, false, true,  true,  true,  1.0f, juce::Colour (0xFF4C4C4C), customText },
        StyleCase { "filledDisabledIgnoresHover",   Look::filled,    false, false, false, false, false, true,  true,  1.0f, juce::Colour (0xFF2D2D2D), dark },
        StyleCase { "hoverFillIdle",                Look::hoverFill, true,  false, false, false, false, false, false, 0.0f, juce::Colour (0xFF383838), dark },
        StyleCase { "hoverFillOn",                  Look::hoverFill, true,  true,  false, false, false, false, false, 0.0f, juce::Colour (0xFF383838), light },
        StyleCase { "hoverFillHalf",                Look::hoverFill, true,  false, false, true,  false, false, false, 0.5f, juce::Colour (0xFF383838).interpolatedWith (juce::Colour (0xFF4C4C4C), 0.5f), light },
        StyleCase { "hoverFillFull",                Look::hoverFill, true,  false, false, false, false, false, false, 1.0f, juce::Colour (0xFF4C4C4C), dark },
        StyleCase { "hoverFillDisabledIgnoresHover",Look::hoverFill, false, true,  false, false, false, false, false, 1.0f, juce::Colour (0xFF383838), dark },
        StyleCase { "plainOff",                     Look::plain,     true,  false, false, false, false, false, false, 0.0f, juce::Colour (0xFF4C4C4C), dark },
        StyleCase { "plainSelected",                Look::plain,     true,  false, true,  false, false, false, false, 0.0f, juce::Colour (0xFF4C4C4C), light },
        StyleCase { "plainAlternate",               Look::plain,     true,  false, false, true,  false, false, false, 1.0f, juce::Colour (0xFF4C4C4C), light },
        StyleCase { "plainDisabledOn",              Look::plain,     false, true,  false, false, false, false, false, 0.0f, juce::Colour (0xFF4C4C4C), dark }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// The button itself stays enabled. Only its parent is disabled, yet the stem must still be drawn
// dark.
TEST (BarButtonStyle, ADisabledParentDisablesTheButton)
{
    juce::Component parent;
    parent.setBounds (0, 0, 120, 80);
    SteppedBarButton button;
    button.setBounds (0, 0, 120, 80);
    button.useFilledStyle();
    parent.addAndMakeVisible (button);
    // Disabling the parent after adding the child checks that the button follows its parent's
    // state as it is when painting.
    parent.setEnabled (false);

    const auto image = ComponentImages::paint (button);
    int darkPixels = 0;
    for (int x = 40; x < 80; ++x)
        darkPixels += image.getPixelAt (x, 40) == dark ? 1 : 0;
    EXPECT_GE (darkPixels, 3);
}

TEST (BarButtonStyle, HoverColourPropertyStoredAsAnyIntegerTypeReadsTheSame)
{
    // The same ARGB is stored once as a 32-bit var and once as a 64-bit var, and both must give
    // the same hover fill.
    for (const juce::var& stored : { juce::var (static_cast<int> (0xFF4C4C4Cu)), juce::var (static_cast<juce::int64> (0xFF4C4C4Cu)) })
    {
        // An empty label keeps the sampled centre pixel free of text, so it shows only the fill.
        SteppedBarButton button ("");
        button.setBounds (0, 0, 40, 40);
        button.useFilledStyle();
        button.getProperties().set ("hoverARGB", stored);
        button.hoverTo (1.0f);
        EXPECT_EQ (argbAt (ComponentImages::paint (button), 20, 20), 0xFF4C4C4Cu);
    }
}

//==============================================================================
TEST (BarButtonHover, EasesOverAQuarterSecondOnTheMillisecondCounter)
{
    // animateHoverTo starts the timer, but the amount moves only on ticks.
    SteppedBarButton button;
    button.animateHoverTo (1.0f);
    EXPECT_TRUE (button.isTimerRunning());

    struct Step
    {
        juce::uint32 afterMs;
        float amount;
    };
    // 3c² - 2c³ at c = 0, 0.2, 0.5, 0.8, 0.996, then held at 1.
    for (const auto step : { Step { 0, 0.0f }, Step { 50, 0.104f }, Step { 75, 0.5f }, Step { 75, 0.896f },
                             Step { 49, 0.999952f } })
    {
        button.tickAfter (step.afterMs);
        EXPECT_NEAR (button.getHoverAmount(), step.amount, 1.0e-5f);
        EXPECT_TRUE (button.isTimerRunning());
    }

    // At 250 ms the ease ends: the amount is exactly 1 and the timer stops itself.
    button.tickAfter (1);
    EXPECT_EQ (button.getHoverAmount(), 1.0f);
    EXPECT_FALSE (button.isTimerRunning());
}

// The reverse curve starts from the current amount and runs a full 250 ms. Halfway, the eased
// value 0.5 gives 0.5 + (0 - 0.5) * 0.5 = 0.25.
TEST (BarButtonHover, ANewTargetRestartsTheCurveFromTheCurrentAmount)
{
    SteppedBarButton button;
    button.hoverTo (0.5f);
    ASSERT_EQ (button.getHoverAmount(), 0.5f);

    button.animateHoverTo (0.0f);
    button.tickAfter (125);
    EXPECT_FLOAT_EQ (button.getHoverAmount(), 0.25f);
    button.tickAfter (125);
    EXPECT_EQ (button.getHoverAmount(), 0.0f);
    EXPECT_FALSE (button.isTimerRunning());
}

TEST (BarButtonHover, KeepsTimeAcrossTheCounterWrap)
{
    SteppedBarButton button;
    // 0xFFFFFFC0 + 125 wraps to 61. Unsigned subtraction still yields 125 ms elapsed, and so the
    // halfway amount of 0.5.
    button.now = 0xFFFFFFC0u; // 64 ms before the counter wraps
    button.animateHoverTo (1.0f);
    button.tickAfter (125);
    EXPECT_FLOAT_EQ (button.getHoverAmount(), 0.5f);
}

// This uses the plain BarButton with its real clock and timer. Messages are pumped until the timer
// stops or the deadline passes, so a timer that never stops fails the test instead of hanging it.
TEST (BarButtonHover, TheRealTimerRunsTheAnimationAndStops)
{
    BarButton button ("A", juce::Font (makeMediumFont (18.0f)));
    button.setVisible (true);
    button.mouseEnter (ComponentImages::noButton (button));
    EXPECT_TRUE (button.isTimerRunning());

    const auto deadline = juce::Time::getMillisecondCounter() + TestUtils::waitLimit (2000);
    while (button.isTimerRunning() && juce::Time::getMillisecondCounter() < deadline)
        TestUtils::pumpMessages (20);
    EXPECT_EQ (button.getHoverAmount(), 1.0f);
    EXPECT_FALSE (button.isTimerRunning());
}

// Locking the hover animates it up like a mouse enter, and a later exit neither starts the timer
// nor lowers the amount.
TEST (BarButtonHover, ALockedHoverSurvivesLeavingAndUnlockingFadesIt)
{
    SteppedBarButton button;
    button.setHoverLocked (true);
    button.tickAfter (250);
    EXPECT_EQ (button.getHoverAmount(), 1.0f);

    button.mouseExit (ComponentImages::noButton (button));
    EXPECT_FALSE (button.isTimerRunning());
    EXPECT_EQ (button.getHoverAmount(), 1.0f);

    // Unlocking after the mouse has left fades the hover back to 0 over the usual 250 ms.
    button.setHoverLocked (false);
    button.tickAfter (250);
    EXPECT_EQ (button.getHoverAmount(), 0.0f);

    // Unlocking an unlocked button starts nothing.
    button.setHoverLocked (false);
    EXPECT_FALSE (button.isTimerRunning());
}

// Enter and exit raise and lower the hover, a left press raises it too, and releaseHover lowers it
// after the press is released.
TEST (BarButtonHover, EnterPressAndLeaveDriveTheHover)
{
    SteppedBarButton button;
    button.mouseEnter (ComponentImages::noButton (button));
    button.tickAfter (250);
    EXPECT_EQ (button.getHoverAmount(), 1.0f);

    button.mouseExit (ComponentImages::noButton (button));
    button.tickAfter (250);
    EXPECT_EQ (button.getHoverAmount(), 0.0f);

    button.mouseDown (ComponentImages::leftButton (button));
    button.tickAfter (250);
    EXPECT_EQ (button.getHoverAmount(), 1.0f);
    button.mouseUp (ComponentImages::leftButton (button));

    button.releaseHover();
    button.tickAfter (250);
    EXPECT_EQ (button.getHoverAmount(), 0.0f);
}

//==============================================================================
class BarButtonRightClickTest : public testing::TestWithParam<bool> {};

// Runs with and without an onRightClick handler. In both runs the right button must never press,
// click or toggle the button.
TEST_P (BarButtonRightClickTest, NeverPressesAndTheNextLeftClickWorks)
{
    const bool withCallback = GetParam();
    SteppedBarButton button ("B");
    button.setBounds (0, 0, 40, 30);
    button.setClickingTogglesState (true);

    int clicks = 0;
    int rightClicks = 0;
    button.onClick = [&clicks] { ++clicks; };
    if (withCallback)
        button.onRightClick = [&rightClicks] (const juce::MouseEvent& e)
        {
            EXPECT_TRUE (e.mods.isRightButtonDown());
            ++rightClicks;
        };

    // A right-button down, drag and up must leave isDown false at every step and fire onClick zero
    // times.
    button.mouseDown (ComponentImages::rightButton (button));
    EXPECT_FALSE (button.isDown());
    button.mouseDrag (ComponentImages::rightButton (button));
    EXPECT_FALSE (button.isDown());
    button.mouseUp (ComponentImages::rightButton (button));
    EXPECT_EQ (clicks, 0);
    EXPECT_FALSE (button.getToggleState());
    // The handler runs once over the whole right-button sequence, and only when one is set.
    EXPECT_EQ (rightClicks, withCallback ? 1 : 0);

    // The right press still lights the button up.
    button.tickAfter (250);
    EXPECT_EQ (button.getHoverAmount(), 1.0f);

    // A left click afterwards must press, fire onClick and toggle as usual, so the right click
    // leaves no stale state.
    button.mouseDown (ComponentImages::leftButton (button));
    EXPECT_TRUE (button.isDown());
    button.mouseUp (ComponentImages::leftButton (button));
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (rightClicks, withCallback ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P (Table, BarButtonRightClickTest, testing::Bool(),
    [] (const auto& testCase) { return std::string (testCase.param ? "withCallback" : "withoutCallback"); });

// keyPressed returns false for every key tried, and no click or toggle happens. Keys are passed
// on, not used to press the button.
TEST (BarButtonKeys, PassesEveryKeyOn)
{
    SteppedBarButton button ("BYP");
    button.setClickingTogglesState (true);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    for (const auto& key : { juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::spaceKey),
                             juce::KeyPress ('b'), juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0) })
        EXPECT_FALSE (button.keyPressed (key)) << key.getTextDescription();

    EXPECT_EQ (clicks, 0);
    EXPECT_FALSE (button.getToggleState());
}

//==============================================================================
struct CornerCase
{
    // rounded is the expected hasRoundedCorners result. In the table it is true only when the
    // radius is above zero and at least one corner is flagged.
    const char* name;
    float radius;
    bool topLeft, topRight, bottomLeft, bottomRight;
    bool rounded; // hasRoundedCorners
};

class BarButtonCornerTest : public testing::TestWithParam<CornerCase> {};

/** The four corner pixels of a 60 x 40 plain button, filled and then outlined by a full hover. */
TEST_P (BarButtonCornerTest, RoundsOnlyTheFlaggedCorners)
{
    const auto& c = GetParam();
    SteppedBarButton button ("");
    button.setBounds (0, 0, 60, 40);
    button.setCornerRadius (c.radius);
    button.setRoundedCorners (c.topLeft, c.topRight, c.bottomLeft, c.bottomRight);
    EXPECT_EQ (button.hasRoundedCorners(), c.rounded);

    bool tl = false, tr = false, bl = false, br = false;
    // getRoundedCorners returns true in every case here, even with no flags set or a zero radius.
    // Only two of the four flags are compared.
    EXPECT_TRUE (button.getRoundedCorners (tl, tr, bl, br));
    EXPECT_EQ (tl, c.topLeft);
    EXPECT_EQ (br, c.bottomRight);

    const std::array<juce::Point<int>, 4> corners { { { 0, 0 }, { 59, 0 }, { 0, 39 }, { 59, 39 } } };
    // A corner pixel should be cut away only when rounding is on and that corner is flagged.
    const std::array<bool, 4> roundedCorner { c.rounded && c.topLeft, c.rounded && c.topRight,
                                              c.rounded && c.bottomLeft, c.rounded && c.bottomRight };

    // The button is painted twice: idle, which shows the plain fill, and at full hover, which adds
    // the white outline.
    const auto filled = ComponentImages::paint (button);
    button.hoverTo (1.0f);
    const auto outlined = ComponentImages::paint (button);
    ComponentImages::saveForViewing (outlined, juce::String ("corners-") + c.name);

    // JUCE's rasteriser leaves a path's right and bottom edge pixels a few steps short of full.
    const auto looksLike = [] (const juce::Image& image, juce::Point<int> p, juce::uint32 expected)
    {
        return ComponentImages::closeTo (image.getPixelAt (p.x, p.y), juce::Colour (expected), 3);
    };

    for (size_t i = 0; i < corners.size(); ++i)
    {
        const auto p = corners[i];
        // A rounded corner leaves its outermost pixel fully transparent, while a square corner
        // keeps the fill or the outline colour there.
        EXPECT_TRUE (looksLike (filled, p, roundedCorner[i] ? 0u : 0xFF4C4C4Cu))
            << "corner " << i << std::hex << ": " << argbAt (filled, p.x, p.y);
        EXPECT_TRUE (looksLike (outlined, p, roundedCorner[i] ? 0u : 0xFFFFFFFFu))
            << "corner " << i << std::hex << ": " << argbAt (outlined, p.x, p.y);
    }

    // The outline is one crisp pixel along every edge, the fill untouched inside it.
    EXPECT_TRUE (looksLike (outlined, { 30, 0 }, 0xFFFFFFFFu));
    EXPECT_TRUE (looksLike (outlined, { 30, 39 }, 0xFFFFFFFFu));
    EXPECT_TRUE (looksLike (outlined, { 0, 20 }, 0xFFFFFFFFu));
    EXPECT_TRUE (looksLike (outlined, { 59, 20 }, 0xFFFFFFFFu));
    // One pixel inside the top and left edges, the fill must be exact, so the outline is a single
    // pixel wide.
    EXPECT_EQ (argbAt (outlined, 30, 1), 0xFF4C4C4Cu);
    EXPECT_EQ (argbAt (outlined, 1, 20), 0xFF4C4C4Cu);
}

// radiusZero flags all four corners yet expects square ones, because a zero radius turns rounding
// off.
INSTANTIATE_TEST_SUITE_P (Table, BarButtonCornerTest,
    testing::Values (CornerCase { "allRounded", 12.0f, true, true, true, true, true },
                     CornerCase { "noCornerFlagged", 12.0f, false, false, false, false, false },
                     CornerCase { "radiusZero", 0.0f, true, true, true, true, false },
                     CornerCase { "topLeftOnly", 12.0f, true, false, false, false, true },
                     CornerCase { "topCorners", 12.0f, true, true, false, false, true },
                     CornerCase { "rightCorners", 12.0f, false, true, false, true, true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
struct TextAreaCase
{
    // area is the rectangle the reference text is drawn into. It is compared against the button's
    // own painting of the same text.
    const char* name;
    int width;
    bool presetDisplay;
    int textInset;
    int justification;
    juce::Rectangle<int> area; // where the text must be drawn, with an ellipsis if it does not fit
};

class BarButtonTextAreaTest : public testing::TestWithParam<TextAreaCase> {};

/** The button painted with its text must equal its shape with the text drawn into the area. */
TEST_P (BarButtonTextAreaTest, DrawsTheTextInsideItsInset)
{
    const auto& c = GetParam();
    const juce::Font font (makeMediumFontWithFallback (17.0f));
    const juce::String text ("Factory/Default");

    // The label is long enough to overflow the narrow cases. textInset is a public member and is
    // set directly.
    BarButton button (text, font);
    button.setBounds (0, 0, c.width, 34);
    button.getProperties().set ("isPresetDisplay", c.presetDisplay);
    button.textInset = c.textInset;
    button.setTextJustification (c.justification);
    const auto image = ComponentImages::paint (button);
    ComponentImages::saveForViewing (image, juce::String ("text-area-") + c.name);

    // The reference is a text-free button of the same size with the text drawn into area in dark,
    // with ellipsis on. samePixels requires every pixel to match.
    BarButton shapeOnly ("", font);
    shapeOnly.setBounds (button.getBounds());
    auto expected = ComponentImages::paint (shapeOnly);
    {
        juce::Graphics g (expected);
        g.setFont (font);
        g.setColour (dark);
        g.drawText (text, c.area, juce::Justification (c.justification), true);
    }

    EXPECT_TRUE (ComponentImages::samePixels (image, expected));
}

// A narrow preset display insets both sides by the larger of 8 and textInset: 80 - 2 * 8 = 64, or
// 80 - 2 * 16 = 48 wide. A wide display or a non-display button gets no inset. At 20 wide with an
// inset of 16, the area shrinks to zero width.
INSTANTIATE_TEST_SUITE_P (Table, BarButtonTextAreaTest,
    testing::Values (
        TextAreaCase { "narrowDisplayInsetsBy8", 80, true, 0, juce::Justification::centredLeft, { 8, 0, 64, 34 } },
        TextAreaCase { "narrowDisplayKeepsALargerInset", 80, true, 16, juce::Justification::centredLeft, { 16, 0, 48, 34 } },
        TextAreaCase { "wideDisplayHasNoInset", 300, true, 0, juce::Justification::centred, { 0, 0, 300, 34 } },
        TextAreaCase { "narrowButtonThatIsNoDisplay", 80, false, 0, juce::Justification::centredLeft, { 0, 0, 80, 34 } },
        TextAreaCase { "insetWiderThanHalfTheButton", 20, true, 16, juce::Justification::centred, { 16, 0, 0, 34 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (BarButtonTextArea, ANarrowDisplayStartsItsTextAtEightPixelsAndEndsInAnEllipsis)
{
    BarButton button ("Factory/Default", juce::Font (makeMediumFontWithFallback (17.0f)));
    button.setBounds (0, 0, 80, 34);
    button.getProperties().set ("isPresetDisplay", true);
    button.setTextJustification (juce::Justification::centredLeft);
    const auto image = ComponentImages::paint (button);

    // Ink is any opaque pixel darker than 0.2 brightness, and the bounding box of that ink is
    // measured.
    const auto ink = ComponentImages::boundsOf (image, [] (juce::Colour p) { return p.getAlpha() == 255 && p.getBrightness() < 0.2f; });
    // The text must start at the 8-pixel inset; up to 2 extra pixels allow for the glyph's own
    // side bearing. It must end inside the right inset at 80 - 8 = 72.
    EXPECT_GE (ink.getX(), 8);
    EXPECT_LE (ink.getX(), 10);
    EXPECT_LE (ink.getRight(), 72);

    // An ellipsis: three dots on the baseline, so the last few columns with ink hold little of it.
    int inkInLastColumns = 0;
    // The last 8 ink columns are scanned over the full height. Small dots on the baseline hold far
    // fewer dark pixels than letters would, so fewer than 20 means an ellipsis was drawn.
    for (int x = ink.getRight() - 8; x < ink.getRight(); ++x)
        for (int y = 0; y < 34; ++y)
            inkInLastColumns += image.getPixelAt (x, y).getBrightness() < 0.2f && image.getPixelAt (x, y).getAlpha() == 255 ? 1 : 0;
    EXPECT_LT (inkInLastColumns, 20);
}
} // namespace
