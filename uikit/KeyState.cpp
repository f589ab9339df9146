/*
 * Answers KeyState::current() with a replacement set through install when there is one, otherwise
 * with one function-local SystemKeyState. On Windows that state asks GetAsyncKeyState about each
 * key as it is needed; elsewhere it reads JUCE's real-time modifiers once per call and answers
 * from that snapshot.
 */
#include "uikit/KeyState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #ifndef WIN32_LEAN_AND_MEAN
  #define WIN32_LEAN_AND_MEAN
 #endif
 #include <windows.h>
#endif

namespace vyxAaxAutomation
{
namespace
{
/** The system's key state. */
class SystemKeyState final : public KeyState
{
public:
    bool isDown (GestureKey key) const override
    {
       #if JUCE_WINDOWS
        // The high bit of the answer (a negative value) says the key is down now.
        const auto down = [] (int virtualKey) { return GetAsyncKeyState (virtualKey) < 0; };

        switch (key)
        {
            case GestureKey::control:      return down (VK_CONTROL);
            case GestureKey::shift:        return down (VK_SHIFT);
            case GestureKey::alt:          return down (VK_MENU);
            // Either Windows key counts as the key being down.
            case GestureKey::windows:      return down (VK_LWIN) || down (VK_RWIN);
            case GestureKey::leftButton:   return down (VK_LBUTTON);
            case GestureKey::rightButton:  return down (VK_RBUTTON);
            case GestureKey::middleButton: return down (VK_MBUTTON);
        }
        // Reached only for a value outside the enumeration.
        return false;
       #else
        const auto modifiers = juce::ModifierKeys::getCurrentModifiersRealtime();

        switch (key)
        {
            case GestureKey::control:      return modifiers.isCtrlDown();
            case GestureKey::shift:        return modifiers.isShiftDown();
            case GestureKey::alt:          return modifiers.isAltDown();
            // Outside Windows this key is reported as always up.
            case GestureKey::windows:      return false;
            case GestureKey::leftButton:   return modifiers.isLeftButtonDown();
            case GestureKey::rightButton:  return modifiers.isRightButtonDown();
            case GestureKey::middleButton: return modifiers.isMiddleButtonDown();
        }
        return false;
       #endif
    }
};

// Written by install and read by current. It is not owned here, so whoever installs it keeps it
// alive.
const KeyState* installedKeyState = nullptr;
} // namespace

const KeyState& KeyState::current()
{
    // Built on the first call and shared by every later call that finds no replacement.
    static const SystemKeyState system;
    return installedKeyState != nullptr ? *installedKeyState : system;
}

void KeyState::install (const KeyState* replacement) noexcept
{
    installedKeyState = replacement;
}
} // namespace vyxAaxAutomation
