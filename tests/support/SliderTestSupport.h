#pragma once

#include "uikit/InteractiveSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Helpers for driving interactive sliders as a user would. */
namespace SliderTestSupport
{
/** The text setup of a knob: range, suffix and the component properties it reads. */
struct KnobSetup
{
    double minimum = 0.0;
    double maximum = 1.0;
    const char* suffix = "";
    bool integerDisplay = false;
    bool percentDisplay = false;
    bool showSecondsAt1000ms = false;
    bool showMaxAtMinimum = false;
    bool allowSecondSuffixInput = false;
};

inline void configure (juce::Slider& slider, const KnobSetup& setup)
{
    slider.setRange (setup.minimum, setup.maximum, 0.0);
    slider.setTextValueSuffix (setup.suffix);

    auto& properties = slider.getProperties();
    const auto setFlag = [&properties] (const char* name, bool on)
    {
        if (on)
            properties.set (name, true);
        else
            properties.remove (name);
    };
    setFlag ("integerDisplay", setup.integerDisplay);
    setFlag ("percentDisplay", setup.percentDisplay);
    setFlag ("showSecondsAt1000ms", setup.showSecondsAt1000ms);
    setFlag ("showMaxAtMinimum", setup.showMaxAtMinimum);
    setFlag ("allowSecondSuffixInput", setup.allowSecondSuffixInput);
}

/** A slider whose fade reads a clock the test sets. */
class ClockedSlider : public InteractiveSlider
{
public:
    double clockMs = 1000.0;

protected:
    double fadeClockMs() const override { return clockMs; }
};

/** Types the text into the editor one key at a time, through its own key handling. */
inline void typeInto (juce::TextEditor& editor, const juce::String& text)
{
    for (const auto character : text)
        editor.keyPressed (juce::KeyPress (static_cast<int> (character), juce::ModifierKeys(), character));
}

inline bool pressReturn (juce::TextEditor& editor)
{
    return editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
}
} // namespace SliderTestSupport
