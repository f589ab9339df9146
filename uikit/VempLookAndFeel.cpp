/*
 * Draws rotary sliders as embedded knob images and gets text its typefaces from the product's
 * shared typeface choice. The constructor decodes the three knob images and maps each knob-type
 * name to its image. drawRotarySlider looks up the slider's "knob_type" property in that map and
 * uses the base rotary drawing when the type is unknown or its image came out empty.
 * getTypefaceForFont preloads the typefaces, then hands the choice to VyxGlobalLNF.
 */
#include "uikit/VempLookAndFeel.h"

#include "state/EmbeddedResources.h"
#include "uikit/Fonts.h"
#include "uikit/VyxGlobalLNF.h"

#include <algorithm>

namespace
{
juce::Image loadKnobImage (const char* resourceName)
{
    const auto resource = findEmbeddedResource (resourceName);
    // A missing resource gives an empty image, which drawRotarySlider then draws with the base
    // look.
    if (! resource.isValid())
        return {};
    return juce::ImageCache::getFromMemory (resource.data, static_cast<int> (resource.size));
}
} // namespace

VempLookAndFeel::VempLookAndFeel()
{
    preloadTypefaces();

    blueKnobImage = loadKnobImage ("TORB_KNOB_BLUE_png");
    pinkKnobImage = loadKnobImage ("TORB_KNOB_PINK_png");
    whiteKnobImage = loadKnobImage ("TORB_KNOB_WHITE_png");

    knobImagesByType = { { "blue", blueKnobImage }, { "pink", pinkKnobImage }, { "white", whiteKnobImage } };
}

juce::Typeface::Ptr VempLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    preloadTypefaces();
    return VyxGlobalLNF::productTypefaceFor (font);
}

void VempLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto found = knobImagesByType.find (slider.getProperties()["knob_type"].toString());
    // An empty image would make the scale below divide by zero, so it also takes the base look.
    if (found == knobImagesByType.end() || found->second.getWidth() < 1 || found->second.getHeight() < 1)
    {
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    const auto& image = found->second;
    const auto imageWidth = static_cast<float> (image.getWidth());
    const auto imageHeight = static_cast<float> (image.getHeight());

    // The whole component, not the slider's drawing area: the image is fitted and centred in it.
    const auto sliderWidth = static_cast<float> (slider.getWidth());
    const auto sliderHeight = static_cast<float> (slider.getHeight());

    // Example: with a start of -2.4 and an end of 2.4 radians, a sliderPos of 0.5 gives an angle
    // of 0.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    // The smaller ratio keeps the whole image inside the slider: a 200×100 image in a 50×50 slider
    // scales by 0.25 and becomes 50×25.
    const auto scale = std::min (sliderHeight / imageHeight, sliderWidth / imageWidth);
    // The image turns about its own centre, is scaled, then is shifted so it sits centred. With
    // the numbers above the shift is (0, 12.5).
    const auto transform = juce::AffineTransform::rotation (angle, imageWidth * 0.5f, imageHeight * 0.5f)
                               .scaled (scale)
                               .translated ((sliderWidth - scale * imageWidth) * 0.5f,
                                            (sliderHeight - scale * imageHeight) * 0.5f);

    // Nothing drawn here could show, so the image draw is skipped.
    if (g.isClipEmpty())
        return;

    // The image carries its own alpha: draw it opaque whatever colour was left set.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.drawImageTransformed (image, transform, false);
}
