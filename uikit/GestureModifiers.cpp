/*
 * Reads KeyState::current() afresh on each call and keeps no state. Any missing or disqualifying
 * key or button returns 0 before Alt is checked.
 */
#include "uikit/GestureModifiers.h"

#include "uikit/KeyState.h"

namespace vyxAaxAutomation
{
int queryGestureModifiers()
{
    const auto& keys = KeyState::current();

    if (! keys.isDown (GestureKey::control) || ! keys.isDown (GestureKey::windows)
        || keys.isDown (GestureKey::shift)
        || keys.isDown (GestureKey::rightButton) || keys.isDown (GestureKey::middleButton))
        return 0;

    return keys.isDown (GestureKey::alt) ? 2 : 1;
}
} // namespace vyxAaxAutomation
