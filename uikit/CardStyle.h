#pragma once

#include <juce_graphics/juce_graphics.h>

/** One soft shadow under a card: a blurred copy of the card's shape, grown by `spread` on every
    side and moved down by `offsetY`. A shadow whose colour is fully transparent is skipped. */
struct CardShadow
{
    juce::Colour colour;
    int blur = 0;
    float spread = 0.0f;
    float offsetY = 0.0f;
};

/** How a card looks: two shadows, a vertical gradient body, a light band along the top, a dark
    band along the bottom and a thin border. Plain values: callers copy a preset style and change
    what they need (usually the corner radius). */
struct CardStyle
{
    CardShadow shadow1 { {}, 52, 8.0f, 16.0f };
    CardShadow shadow2 { {}, 28, 2.0f, 3.0f };
    juce::Colour gradientTop;
    juce::Colour gradientBottom;
    juce::Colour border;
    juce::Colour highlight;
    juce::Colour shade;
    float cornerRadius = 18.0f;
    float borderWidth = 1.0f;
};

/** The dark card of dialogs, overlays and the info panel. */
CardStyle defaultCardStyle();

/** A card tinted by an accent colour (its alpha ignored): the body runs from a lighter to a
    darker shade of the accent, and the inner shadow takes a light tint of it. */
CardStyle accentCardStyle (juce::Colour accent);
