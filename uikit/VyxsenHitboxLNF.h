#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The look of invisible hit-box buttons: nothing until the mouse is over or presses them, then
    a dark rounded box; never any text. For a VyxsenPanelToggleHitboxButton the box follows the
    button's own eased fade instead of switching on and off. */
class VyxsenHitboxLNF : public juce::LookAndFeel_V4
{
public:
    VyxsenHitboxLNF() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyxsenHitboxLNF)
};

/** A new hit-box look-and-feel, for an editor to own. */
std::unique_ptr<VyxsenHitboxLNF> makeHitboxLookAndFeel();
