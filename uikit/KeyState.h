#pragma once

namespace vyxAaxAutomation
{
/** The keys and mouse buttons the automation gesture looks at. */
enum class GestureKey
{
    control,
    shift,
    alt,
    windows,
    leftButton,
    rightButton,
    middleButton
};

/** The live, physical state of the keys and mouse buttons, read at the moment of asking rather
    than the state queued with the event being handled.

    On Windows it asks the system for each key; elsewhere it reads JUCE's real-time modifiers and
    mouse buttons, and the Windows key counts as always up there. Tests install a replacement. */
class KeyState
{
public:
    KeyState() = default;
    virtual ~KeyState() = default;

    virtual bool isDown (GestureKey key) const = 0;

    /** The state in use: the installed replacement, else the system's. Message thread only. */
    static const KeyState& current();

    /** Installs a replacement for the system's state (nullptr restores the system's); the
        caller keeps it alive while installed. Message thread only. */
    static void install (const KeyState* replacement) noexcept;
};
} // namespace vyxAaxAutomation
