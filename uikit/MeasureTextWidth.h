#pragma once

#include <juce_graphics/juce_graphics.h>

/** The width in pixels, rounded up, of the text's glyphs laid out on a single line in the font. */
int measureTextWidth (const juce::String& text, const juce::Font& font);
