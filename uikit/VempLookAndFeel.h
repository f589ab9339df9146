#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

/** The editor's knob look: a rotary slider is drawn as one of the embedded knob images, picked by
    the slider's "knob_type" property ("blue", "pink" or "white"), turned to the value's angle and
    fitted into the middle of the slider. Any other knob type gets the framework's rotary look.
    Text uses the product's typefaces. */
class VempLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VempLookAndFeel();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    // Shared through the framework's image cache, so every editor decodes each image once.
    juce::Image blueKnobImage;
    juce::Image pinkKnobImage;
    juce::Image whiteKnobImage;
    std::map<juce::String, juce::Image> knobImagesByType;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VempLookAndFeel)
};
