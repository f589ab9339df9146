/*
 * Header and panel toggles both take their colours from one palette that depends only on the on
 * state; the text is white either way.
 */
#include "uikit/ToggleColours.h"

namespace
{
ToggleColours productToggleColours (bool on)
{
    if (on)
        return { juce::Colour (0xffd368ac), juce::Colours::white, juce::Colour (0xffdc91c2) };
    return { juce::Colour (0xff2d2d2d), juce::Colours::white, juce::Colour (0xff4c4c4c) };
}
} // namespace

ToggleColours headerToggleColours (bool on)
{
    return productToggleColours (on);
}

ToggleColours panelToggleColours (bool on)
{
    return productToggleColours (on);
}
