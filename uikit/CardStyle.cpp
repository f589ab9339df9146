/*
 * Builds the two preset card styles: a fixed dark one, and one derived from an accent colour by
 * lifting or scaling its channels, each derived colour with its own alpha.
 */
#include "uikit/CardStyle.h"

namespace
{
// Moves each colour byte towards white: 255 − (255 − c) × k, truncated.
juce::Colour lift (juce::Colour colour, double k, juce::uint8 alpha)
{
    // With k = 0.862069 a channel of 0 becomes 35 (255 − 219.83, truncated) and 255 stays 255.
    const auto channel = [k] (juce::uint8 c) { return static_cast<juce::uint8> (255.0 - (255.0 - c) * k); };
    return juce::Colour (channel (colour.getRed()), channel (colour.getGreen()), channel (colour.getBlue()), alpha);
}

// Moves each colour byte towards black: c × k, truncated.
juce::Colour scale (juce::Colour colour, double k, juce::uint8 alpha)
{
    // A channel of 200 with k = 0.8064516 becomes 161 (161.29 truncated).
    const auto channel = [k] (juce::uint8 c) { return static_cast<juce::uint8> (c * k); };
    return juce::Colour (channel (colour.getRed()), channel (colour.getGreen()), channel (colour.getBlue()), alpha);
}
} // namespace

CardStyle defaultCardStyle()
{
    CardStyle style;
    // Shadow fields in order: colour, blur, spread, offsetY.
    style.shadow1 = { juce::Colour (0x7a000000), 52, 8.0f, 16.0f };
    style.shadow2 = { juce::Colour (0x3b000000), 32, 4.0f, 5.0f };
    style.gradientTop = juce::Colour::fromFloatRGBA (0.06f, 0.06f, 0.07f, 0.87f);    // DE0F0F12
    style.gradientBottom = juce::Colour::fromFloatRGBA (0.01f, 0.01f, 0.02f, 0.82f); // D1030305
    style.border = juce::Colours::white.withAlpha (0.2f);
    style.highlight = juce::Colours::white.withAlpha (0.1f);
    style.shade = juce::Colour (0x3d000000);
    style.cornerRadius = 18.0f;
    style.borderWidth = 1.0f;
    return style;
}

CardStyle accentCardStyle (juce::Colour accent)
{
    CardStyle style;
    style.shadow1 = { juce::Colour (0x4c000000), 36, 5.0f, 10.0f };
    style.shadow2 = { lift (accent, 0.8064516, 0x24), 24, 2.0f, 2.0f };
    // For an accent channel of 128 the body runs from 145 at the top to 103 at the bottom (the
    // scale below).
    style.gradientTop = lift (accent, 0.862069, 0xe6);
    style.gradientBottom = scale (accent, 0.8064516, 0xd6);
    style.border = juce::Colour (0x2effffff);
    style.highlight = juce::Colour (0x08ffffff);
    style.shade = juce::Colour (0x2e000000);
    style.cornerRadius = 18.0f;
    style.borderWidth = 1.0f;
    return style;
}
