#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vyxRescale
{
/** Fills the seam between buttons that sit edge to edge (the preset bar's arrows and display,
    the A and B buttons), so that their rounded-off inner corners read as one bar.

    It lies behind the pairs and covers their parent from the parent's origin, because it uses
    the pairs' bounds in the parent unchanged. A pair whose members do not touch exactly, or
    differ in top or height, is left alone. Clicks pass through. */
class JoinedUnderlay : public juce::Component
{
public:
    JoinedUnderlay();

    /** Stores the three pairs (any pointer may be null) and the colour of the joins; does not
        repaint. */
    void setPairs (juce::Component* left1, juce::Component* right1,
                   juce::Component* left2, juce::Component* right2,
                   juce::Component* left3, juce::Component* right3,
                   juce::Colour colour);

    void paint (juce::Graphics& g) override;

private:
    struct Pair
    {
        juce::Component::SafePointer<juce::Component> left;
        juce::Component::SafePointer<juce::Component> right;
    };

    std::array<Pair, 3> pairs;
    juce::Colour joinColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JoinedUnderlay)
};
} // namespace vyxRescale
