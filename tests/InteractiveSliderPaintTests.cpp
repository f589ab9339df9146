/*
 * Paints the slider's value text into images and checks which font it picks, whether it shows,
 * where it lands and how its fade scales its alpha. ValueFontTest reads getValueFont under each
 * knob_type value and the fixed-font switch. ValueTextPaintTest renders through a look-and-feel
 * that draws no knob, so every painted pixel is text. KnobPictureTest renders with the editor's
 * knob look-and-feel and finds the text by comparing against a render without it. Fade cases set
 * ClockedSlider's clockMs by hand and call timerCallback directly instead of waiting on a real
 * timer.
 */
#include "support/ComponentImages.h"
#include "support/SliderTestSupport.h"
#include "uikit/Fonts.h"
#include "uikit/InteractiveSlider.h"
#include "uikit/VempLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using ComponentImages::mouseEvent;
using SliderTestSupport::ClockedSlider;

const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };

// One row of the font table: knobType is written to the knob_type property, fixedFont goes to
// useFixedValueFont, and medium says which of the two typefaces the result must have.
struct FontCase
{
    const char* name;
    const char* knobType; // null: no property
    bool fixedFont;
    bool medium;
};

class ValueFontTest : public testing::TestWithParam<FontCase> {};

// The height set before the call must come back unchanged whichever typeface is chosen, so the
// typeface choice never touches the height.
TEST_P (ValueFontTest, FollowsTheKnobType)
{
    const auto& c = GetParam();
    InteractiveSlider slider;
    if (c.knobType != nullptr)
        slider.getProperties().set ("knob_type", juce::String (c.knobType));
    slider.useFixedValueFont (c.fixedFont);
    slider.setValueFontHeight (26.0f);

    const auto font = slider.getValueFont();
    EXPECT_EQ (font.getTypeface(), c.medium ? montserratMediumTypeface() : jostBlackTypeface());
    EXPECT_FLOAT_EQ (font.getHeight(), 26.0f);
}

// As the rows show, only the exact lowercase types blue, white and black pick the medium typeface.
// A missing, empty, differently cased or unknown type falls back to the black one, and the fixed
// font wins both over pink and with no type at all.
INSTANTIATE_TEST_SUITE_P (Table, ValueFontTest,
    testing::Values (FontCase { "pink", "pink", false, false },
                     FontCase { "blue", "blue", false, true },
                     FontCase { "white", "white", false, true },
                     FontCase { "black", "black", false, true },
                     FontCase { "missing", nullptr, false, false },
                     FontCase { "empty", "", false, false },
                     FontCase { "caseMatters", "Blue", false, false },
                     FontCase { "otherType", "green", false, false },
                     FontCase { "fixedOverPink", "pink", true, true },
                     FontCase { "fixedWithoutType", nullptr, true, true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// No setValueFontHeight call here, so 18 is the height a new slider starts with.
TEST (ValueFontTest, IsReadAtEveryUseAndDefaultsToEighteen)
{
    InteractiveSlider slider;
    EXPECT_FLOAT_EQ (slider.getValueFont().getHeight(), 18.0f);
    // Changing knob_type between two getValueFont calls, with nothing in between, shows the
    // typeface is looked up again rather than kept from the first call.
    slider.getProperties().set ("knob_type", "white");
    EXPECT_EQ (slider.getValueFont().getTypeface(), montserratMediumTypeface());
    slider.getProperties().set ("knob_type", "pink");
    EXPECT_EQ (slider.getValueFont().getTypeface(), jostBlackTypeface());
}

//==============================================================================
/** Draws no knob, so that only the value text reaches the image. */
struct TextOnlyLookAndFeel : juce::LookAndFeel_V4
{
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override {}
};

class ValueTextPaintTest : public testing::Test
{
protected:
    // With integerDisplay on and the dB suffix, the value -12 formats as -12dB, the string the
    // centring test measures. White text at full alpha makes an opaque glyph pixel read as 255.
    void SetUp() override
    {
        slider.setLookAndFeel (&lookAndFeel);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setRange (-60.0, 0.0, 0.0);
        slider.setValue (-12.0, juce::dontSendNotification);
        slider.getProperties().set ("integerDisplay", true);
        slider.setTextValueSuffix ("dB");
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
        slider.setBounds (0, 0, 128, 128);
    }

    // Detaches the look-and-feel before the fixture's members are destroyed, so the slider is
    // never left pointing at one that has gone.
    void TearDown() override { slider.setLookAndFeel (nullptr); }

    /** The strongest alpha of any pixel the slider paints over a transparent image. */
    int strongestAlpha (float scale = 1.0f)
    {
        const auto image = ComponentImages::paint (slider, scale);
        // Keeps the maximum over every pixel: 0 means nothing was drawn, and 255 means some pixel
        // is fully opaque. Between those, the result follows the text colour's alpha times the
        // fade.
        int strongest = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                strongest = juce::jmax (strongest, static_cast<int> (image.getPixelAt (x, y).getAlpha()));
        return strongest;
    }

    void showValue()
    {
        // A press and release with no drag: the press shows the text at full alpha, and the
        // release starts the timer that leads to the fade. The value stays where it was.
        slider.mouseDown (mouseEvent (slider, leftButton, { 64.0f, 64.0f }));
        slider.mouseUp (mouseEvent (slider, leftButton, { 64.0f, 64.0f }));
    }

    TextOnlyLookAndFeel lookAndFeel;
    ClockedSlider slider;
};

TEST_F (ValueTextPaintTest, NothingBeforeTheFirstClick)
{
    // Before any click nothing is painted; alwaysShowValue alone brings the text up at full
    // opacity.
    EXPECT_EQ (strongestAlpha(), 0);
    slider.alwaysShowValue = true;
    EXPECT_EQ (strongestAlpha(), 255);
}

// The text sits in the middle of the knob at every scale the editor is shown at.
TEST_F (ValueTextPaintTest, IsCentredInTheKnob)
{
    showValue();
    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto image = ComponentImages::paint (slider, scale);
        // Bounding box of pixels above half alpha, so faint antialiased edges do not widen it. The
        // tolerances grow with scale because the image has that many more pixels per unit.
        const auto text = ComponentImages::boundsOf (image, [] (juce::Colour c) { return c.getAlpha() > 128; });
        ASSERT_FALSE (text.isEmpty());
        const auto centre = image.getBounds().getCentre().toFloat();
        EXPECT_NEAR (text.toFloat().getCentreX(), centre.x, 2.0f * scale) << scale;
        EXPECT_NEAR (text.toFloat().getCentreY(), centre.y, 2.0f * scale) << scale;
        EXPECT_GT (text.getWidth(), text.getHeight()) << "\"-12dB\" is wider than it is tall";
        EXPECT_NEAR (text.getHeight(), 13.0f * scale, 4.0f * scale) << "cap height of an 18 px font";
    }
}

// The fade scales the colour's own alpha: a half-transparent colour at half fade gives a
// quarter.
TEST_F (ValueTextPaintTest, TheFadeScalesTheTextColoursAlpha)
{
    showValue();
    EXPECT_EQ (strongestAlpha(), 255);

    // The first callback ends the wait and starts the fade at the current clock. 250 ms later is
    // half of the 500 ms fade, so white text peaks near 255 × 0.5 ≈ 128.
    slider.timerCallback();
    slider.clockMs += 250.0;
    slider.timerCallback();
    EXPECT_NEAR (strongestAlpha(), 128, 2);

    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white.withAlpha (juce::uint8 (128)));
    // At the same fade point, a colour alpha of 128 gives 128 × 0.5 = 64.
    EXPECT_NEAR (strongestAlpha(), 64, 2);

    slider.clockMs += 250.0;
    slider.timerCallback();
    EXPECT_EQ (strongestAlpha(), 0);
}

TEST_F (ValueTextPaintTest, HiddenWhileTheInlineEditorIsOpen)
{
    // alwaysShowValue rules out the fade as the reason the text is missing; only the open inline
    // editor hides it here.
    slider.alwaysShowValue = true;
    slider.mouseDoubleClick (mouseEvent (slider, leftButton, { 64.0f, 64.0f }));
    ASSERT_TRUE (slider.isInlineEditing());
    EXPECT_EQ (strongestAlpha(), 0);

    slider.dismissInlineEditor();
    EXPECT_EQ (strongestAlpha(), 255);
}

// The typed text sits where the value text sat: centred in the knob, in the value font.
TEST_F (ValueTextPaintTest, TypedTextIsCentredLikeTheValue)
{
    // A pink knob with a 26 px value font, so the typed text must come out at that size. Typing
    // goes through the label's TextEditor, so the image shows the typed characters, not the
    // formatted value.
    slider.getProperties().set ("knob_type", "pink");
    slider.setValueFontHeight (26.0f);
    slider.mouseDoubleClick (mouseEvent (slider, leftButton, { 64.0f, 64.0f }));
    auto* label = slider.getInlineEditor();
    ASSERT_NE (label, nullptr);
    SliderTestSupport::typeInto (*label->getCurrentTextEditor(), "250ms");

    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto image = ComponentImages::paint (slider, scale);
        ComponentImages::saveForViewing (image, "slider-typing-" + juce::String (juce::roundToInt (scale)) + "x");
        const auto text = ComponentImages::boundsOf (image, [] (juce::Colour c) { return c.getAlpha() > 128; });
        ASSERT_FALSE (text.isEmpty());
        const auto centre = image.getBounds().getCentre().toFloat();
        EXPECT_NEAR (text.toFloat().getCentreX(), centre.x, 3.0f * scale) << scale;
        EXPECT_NEAR (text.toFloat().getCentreY(), centre.y, 3.0f * scale) << scale;
        EXPECT_NEAR (text.getHeight(), 13.5f * scale, 2.0f * scale) << "digit height of a 26 px font";
    }
}

//==============================================================================
/** One knob of the editor, drawn as the editor draws it. */
struct KnobPicture
{
    const char* name;
    const char* knobType;
    int size;
    float fontHeight;
    bool fixedFont;
    juce::Colour textColour;
    double minimum, maximum, value;
    const char* suffix;
    bool showMaxAtMinimum;
    bool showSeconds;
};

class KnobPictureTest : public testing::TestWithParam<KnobPicture> {};

// Painted with the knob look-and-feel at 1x and 2x, saved for viewing when TORB_TEST_PICTURES
// names a folder. The value text must land on the knob, in the middle, in its colour.
TEST_P (KnobPictureTest, DrawsTheValueOverTheKnob)
{
    const auto& c = GetParam();
    VempLookAndFeel lookAndFeel;
    InteractiveSlider slider;
    slider.setLookAndFeel (&lookAndFeel);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // Every display property is set before painting, so the drawn string follows the row's value,
    // suffix and flags.
    slider.getProperties().set ("knob_type", c.knobType);
    slider.getProperties().set ("integerDisplay", true);
    slider.getProperties().set ("showMaxAtMinimum", c.showMaxAtMinimum);
    slider.getProperties().set ("showSecondsAt1000ms", c.showSeconds);
    slider.setValueFontHeight (c.fontHeight);
    slider.useFixedValueFont (c.fixedFont);
    slider.setTextValueSuffix (c.suffix);
    slider.setColour (juce::Slider::textBoxTextColourId, c.textColour);
    slider.setRange (c.minimum, c.maximum, 0.0);
    slider.setValue (c.value, juce::dontSendNotification);
    slider.setBounds (0, 0, c.size, c.size);

    for (const auto scale : { 1.0f, 2.0f })
    {
        // The same opaque background lies under both renders, so any pixel that differs between
        // them was changed by the value text.
        const juce::Colour background (0xff1c1c1c);
        slider.alwaysShowValue = true;
        const auto image = ComponentImages::paint (slider, scale, background);
        slider.alwaysShowValue = false; // never clicked: no value text
        const auto knobOnly = ComponentImages::paint (slider, scale, background);
        ComponentImages::saveForViewing (image, juce::String ("slider-") + c.name + "-" + juce::String (juce::roundToInt (scale)) + "x");

        // The text is what the value adds to the knob; its core has the text colour.
        juce::Rectangle<int> text;
        bool coreHasTextColour = false;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (! ComponentImages::closeTo (image.getPixelAt (x, y), knobOnly.getPixelAt (x, y), 64))
                {
                    text = text.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : text.getUnion ({ x, y, 1, 1 });
                    coreHasTextColour = coreHasTextColour || ComponentImages::closeTo (image.getPixelAt (x, y), c.textColour, 8);
                }

        ASSERT_FALSE (text.isEmpty()) << scale;
        EXPECT_TRUE (coreHasTextColour) << scale;
        const auto centre = image.getBounds().getCentre().toFloat();
        EXPECT_NEAR (text.toFloat().getCentreX(), centre.x, 2.0f * scale) << scale;
        EXPECT_NEAR (text.toFloat().getCentreY(), centre.y, 2.0f * scale) << scale;
        EXPECT_LT (text.getWidth(), image.getWidth()) << "the text fits the knob";
    }

    slider.setLookAndFeel (nullptr);
}

// Rows cover both knob sizes with their font heights, dark and light text, a value at the minimum
// with showMaxAtMinimum, a value of 1000 with showSecondsAt1000ms, and an empty suffix.
INSTANTIATE_TEST_SUITE_P (Editor, KnobPictureTest,
    testing::Values (KnobPicture { "reductionMax", "pink", 128, 26.0f, false, juce::Colours::white, -120.0, 0.0, -120.0, "dB", true, false },
                     KnobPicture { "reduction", "pink", 128, 26.0f, false, juce::Colours::white, -120.0, 0.0, -24.0, "dB", true, false },
                     KnobPicture { "tail", "pink", 128, 26.0f, false, juce::Colours::white, 5.0, 1000.0, 100.0, "ms", false, true },
                     KnobPicture { "tailSeconds", "pink", 128, 26.0f, false, juce::Colours::white, 5.0, 1000.0, 1000.0, "ms", false, true },
                     KnobPicture { "in", "white", 64, 14.0f, true, juce::Colours::black, -24.0, 24.0, -12.0, "dB", false, false },
                     KnobPicture { "hold", "blue", 64, 14.0f, true, juce::Colours::white, 0.0, 500.0, 250.0, "ms", false, false },
                     KnobPicture { "hpf", "white", 64, 14.0f, false, juce::Colours::black, 10.0, 2000.0, 120.0, "", false, false }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
