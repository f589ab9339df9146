#pragma once

#include "uikit/CardStyle.h"

#include <juce_graphics/juce_graphics.h>

/** Paints a card into the bounds: its two shadows, the gradient body, the top and bottom bands
    and the border, all clipped to the card's rounded shape, so only the part of each shadow under
    the card shows through the translucent body. Callers pass their own local bounds. */
void paintCard (juce::Graphics& g, juce::Rectangle<float> bounds, const CardStyle& style);

/** Draws one shadow of a card with the given bounds and corner radius from the shadow cache. */
void drawCachedShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius, const CardShadow& shadow);
