#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of a toggle button in one state. */
struct ToggleColours
{
    juce::Colour fill;
    juce::Colour text;
    juce::Colour outline;
};

/** The header's toggles (SHORTCUTS and the other header switches): grey when off, the accent
    pink when on. */
ToggleColours headerToggleColours (bool on);

/** The panels' toggles and the Mixing selector; today the same colours as the header's. */
ToggleColours panelToggleColours (bool on);
