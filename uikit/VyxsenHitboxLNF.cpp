/*
 * Draws hit-box buttons as a dark, see-through rounded box whose strength runs from 0 to 1, and
 * never draws their text. A VyxsenPanelToggleHitboxButton supplies its own fade amount. Any other
 * button shows the full box while it is hovered or pressed.
 */
#include "uikit/VyxsenHitboxLNF.h"

#include "uikit/VyxsenPanelToggleHitboxButton.h"

namespace
{
const juce::Colour boxColour { 0xFF1C1C1C };
constexpr float boxOpacity = 0.8f;
constexpr float cornerSize = 12.0f;
} // namespace

void VyxsenHitboxLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    float amount = 0.0f;

    if (const auto* hitbox = dynamic_cast<const VyxsenPanelToggleHitboxButton*> (&button))
        amount = hitbox->getFadeAmount() > 0.001f ? hitbox->getFadeAmount() : 0.0f;
    else if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
        amount = 1.0f;

    if (amount <= 0.0f)
        return;

    // The alpha follows the fade: a half fade gives 0.8 × 0.5 = 0.4.
    g.setColour (boxColour.withAlpha (boxOpacity * amount));
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), cornerSize);
}

// Left empty so the button's text never shows.
void VyxsenHitboxLNF::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}

std::unique_ptr<VyxsenHitboxLNF> makeHitboxLookAndFeel()
{
    return std::make_unique<VyxsenHitboxLNF>();
}
