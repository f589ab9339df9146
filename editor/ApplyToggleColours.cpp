/*
 * Sets a button's fill and text, stores the outline as its hover colour, and repaints it.
 */
#include "editor/ApplyToggleColours.h"

void applyToggleColours (BarButton& button, const ToggleColours& colours)
{
    button.setCustomColours (colours.fill, colours.text);
    button.repaint();
    button.getProperties().set ("hoverARGB", static_cast<int> (colours.outline.getARGB()));
    button.repaint();
}
