#include "uikit/JoinedUnderlay.h"

namespace vyxRescale
{
JoinedUnderlay::JoinedUnderlay()
{
    // It covers the whole parent: it must never take a click meant for what lies above or below.
    setInterceptsMouseClicks (false, false);
}

void JoinedUnderlay::setPairs (juce::Component* left1, juce::Component* right1,
                               juce::Component* left2, juce::Component* right2,
                               juce::Component* left3, juce::Component* right3,
                               juce::Colour colour)
{
    pairs = { Pair { left1, right1 }, Pair { left2, right2 }, Pair { left3, right3 } };
    joinColour = colour;
    setInterceptsMouseClicks (false, false);
}

void JoinedUnderlay::paint (juce::Graphics& g)
{
    g.setColour (joinColour);

    for (const auto& pair : pairs)
    {
        if (pair.left == nullptr || pair.right == nullptr)
            continue;

        const auto l = pair.left->getBounds();
        const auto r = pair.right->getBounds();
        if (l.getRight() != r.getX() || l.getY() != r.getY() || l.getHeight() != r.getHeight())
            continue;

        // Two pixels across the seam, one under each button's square inner edge.
        g.fillRect (l.getRight() - 1, l.getY(), 2, l.getHeight());
    }
}
} // namespace vyxRescale
