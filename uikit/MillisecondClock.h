#pragma once

#include <juce_core/juce_core.h>

namespace Vyxsen::ui
{
/** The interface's millisecond clock: JUCE's 32-bit millisecond counter, which never runs
    backwards unless the system clock jumps back by more than a second. It wraps after 49.7 days,
    so deadlines are compared through the unsigned difference, never with < on raw values. */
inline juce::uint32 nowMs() noexcept
{
    return juce::Time::getMillisecondCounter();
}

/** Milliseconds from start to now, correct across the counter's wrap (for spans under 24 days). */
inline juce::uint32 elapsedMs (juce::uint32 start, juce::uint32 now) noexcept
{
    return now - start;
}

/** Whether a deadline that was set at most windowMs ahead of its time is still to come at now.
    Compared through the unsigned distance to the deadline, which no such deadline puts further
    ahead than windowMs: one long past (or never set) never counts as ahead, however the counter
    has wrapped since. */
inline bool isBeforeDeadline (juce::uint32 deadline, juce::uint32 now, juce::uint32 windowMs) noexcept
{
    const auto ahead = deadline - now;
    return ahead != 0 && ahead <= windowMs;
}

/** Whether the deadline now + windowMs ends later than current, a deadline set the same way.
    Only another thread that read the counter a moment after now can have set one that ends
    later, and by less than windowMs; every other current has ended, or was never set. */
inline bool extendsDeadline (juce::uint32 current, juce::uint32 now, juce::uint32 windowMs) noexcept
{
    return current - (now + windowMs) > windowMs;
}
} // namespace Vyxsen::ui
