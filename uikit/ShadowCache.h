#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <tuple>

/** The rendered card shadows of the whole process, one image per size, corner radius, blur and
    colour. A shadow is rendered the first time it is asked for and kept until the process ends, so
    repainting a card costs one image draw per shadow. Message thread only. */

/** What a cached shadow image is rendered from. */
struct ShadowKey
{
    int width = 0;
    int height = 0;
    int radiusHundredths = 0; // corner radius × 100, rounded to nearest
    int blur = 0;
    int colour = 0;           // ARGB, compared as a signed int

    bool operator< (const ShadowKey& other) const noexcept
    {
        return std::tie (width, height, radiusHundredths, blur, colour)
             < std::tie (other.width, other.height, other.radiusHundredths, other.blur, other.colour);
    }
};

/** The cached shadow of a w × h shape (each raised to at least 1) with the given corner radius,
    colour and blur (raised to at least 2), rendered on a miss. The image is larger than the shape
    by 2 × blur + 6 on every side. */
const juce::Image& getCachedShadow (int width, int height, float cornerRadius, juce::Colour colour, int blur);

/** A new ARGB image holding the rounded rectangle in the colour, blurred by blur, with a margin
    of max (6, 2 × blur + 6) on every side. */
juce::Image renderShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blur);

/** How many shadow images the cache holds (each was rendered once). */
size_t shadowCacheEntryCount();
