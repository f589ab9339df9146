#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The learn function's flat progress bar: a dark rounded track with an accent bar over it.
    The owner writes progress (0 … 1) and repaints; a value above 1 draws past the track. */
class LearnProgressBar : public juce::Component
{
public:
    LearnProgressBar() = default;

    void paint (juce::Graphics& g) override;

    float progress = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LearnProgressBar)
};
