/*
 * Paints its whole bounds in the default card style, overriding only the corner radius.
 */
#include "uikit/InfoPanel.h"

#include "uikit/CardPainter.h"

void InfoPanel::paint (juce::Graphics& g)
{
    auto style = defaultCardStyle();
    style.cornerRadius = 12.0f;
    paintCard (g, getLocalBounds().toFloat(), style);
}
