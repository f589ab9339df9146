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
} // namespace Vyxsen::ui
