#pragma once

#include "uikit/BarButton.h"
#include "uikit/ToggleColours.h"

/** Colours a toggle-like button for one state: its fill and text, and the colour it moves to
    on hover (the "hoverARGB" property), repainting it. */
void applyToggleColours (BarButton& button, const ToggleColours& colours);
