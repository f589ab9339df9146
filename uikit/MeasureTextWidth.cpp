/*
 * Lays the text out on one practically unbounded line and rounds the width of its glyphs' bounding
 * box up to whole pixels.
 */
#include "uikit/MeasureTextWidth.h"

#include <cmath>

int measureTextWidth (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addJustifiedText (font, text, 0.0f, 0.0f, 1.0e10f, juce::Justification::left);
    return (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());
}
