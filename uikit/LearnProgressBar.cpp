#include "uikit/LearnProgressBar.h"

#include <algorithm>

namespace
{
const juce::Colour trackColour { 0xFF2D2D2D };
const juce::Colour barColour { 0xFFD368AC };
constexpr float cornerSize = 12.0f;
} // namespace

void LearnProgressBar::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());

    g.setColour (trackColour);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, cornerSize);

    // A sliver narrower than a thousandth would only smudge the track's left end.
    if (progress > 0.001f)
    {
        g.setColour (barColour);
        g.fillRoundedRectangle (0.0f, 0.0f, std::max (0.0f, width * progress), height, cornerSize);
    }
}
