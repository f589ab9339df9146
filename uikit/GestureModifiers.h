#pragma once

namespace vyxAaxAutomation
{
/** Which automation gesture the live keys form: 0 for none; otherwise Ctrl and a Windows key are
    down, Shift is up and neither the right nor the middle mouse button is down, and the answer
    is 2 with Alt down, else 1. */
int queryGestureModifiers();
} // namespace vyxAaxAutomation
