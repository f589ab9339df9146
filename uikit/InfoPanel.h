#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A panel that paints itself as a card with rounded corners of 12 px: the info, advanced and
    tuning panels, whose controls are its children. */
class InfoPanel : public juce::Component
{
public:
    InfoPanel() = default;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanel)
};
