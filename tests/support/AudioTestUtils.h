#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <functional>
#include <memory>

// How many times longer a wait may run before it gives up: the sanitizer build sets it (see
// cmake/TorbSanitizers.cmake), since everything there runs several times slower.
#ifndef TORB_TEST_WAIT_FACTOR
 #define TORB_TEST_WAIT_FACTOR 1
#endif

namespace juce::detail
{
// One turn of JUCE's Linux message loop: dispatches what is pending (messages, timers, file
// descriptor callbacks) and returns false when nothing was. JUCE defines it for its own loops;
// its plug-in client declares it the same way. The tests need it because JUCE is built without
// modal loops, so MessageManager::runDispatchLoopUntil does not exist.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace TestUtils
{
/** A wait's limit in this build: the given milliseconds, times TORB_TEST_WAIT_FACTOR. Limits that
    end a wait for something that never comes scale with the build, and so does a pause for a
    state a test cannot see from outside (a new editor settling its scale with the host); how long
    a test lets the message loop run for its own sake does not. */
constexpr int waitLimit (int milliseconds) noexcept { return milliseconds * TORB_TEST_WAIT_FACTOR; }

/** How long a host's audio thread in these tests takes for each block: the block's own duration
    (real time), stretched by TORB_TEST_WAIT_FACTOR. A slower build cannot paint, screenshot and
    click at the pace of real time, so its audio runs slower by the same factor: what the engine
    hears keeps its pace against what a test does on the screen. */
inline std::chrono::microseconds hostBlockDuration (int blockSize, double sampleRate) noexcept
{
    return std::chrono::microseconds (juce::roundToInt (blockSize * 1.0e6 / sampleRate) * TORB_TEST_WAIT_FACTOR);
}

/** Lets the message thread run for a while, so that timers tick and async messages arrive.
    Call it on the message thread (the test's main thread). */
inline void pumpMessages (int milliseconds = 60)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    do
    {
        if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounterHiRes() < end);
}

/** Lets the message thread run until the condition holds or timeoutMs have passed; answers the
    condition's last value. The condition is asked again after each turn of the loop, so that it
    sees every state a message or a timer leaves behind, however slowly a loaded machine runs
    them. The timeout only ends a wait for something that never comes: it is no measure of how
    fast anything is, and it scales with the build (waitLimit). */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const auto start = juce::Time::getMillisecondCounter();
    const auto limit = static_cast<juce::uint32> (waitLimit (timeoutMs));
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() - start > limit)
            return condition();
        if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

/** Turns the message loop until everything posted before this call has been handled; false when
    that took longer than pumpUntil waits. */
inline bool handleWhatIsQueued()
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    return pumpUntil ([reached] { return *reached; });
}

/** A buffer holding one impulse of height 1 at the given sample in every channel. */
inline juce::AudioBuffer<float> impulse (int channels, int length, int at)
{
    juce::AudioBuffer<float> buffer (channels, length);
    buffer.clear();
    for (int ch = 0; ch < channels; ++ch)
        buffer.setSample (ch, at, 1.0f);
    return buffer;
}

/** Index of the first sample whose magnitude exceeds the threshold, or -1. */
inline int firstAbove (const juce::AudioBuffer<float>& buffer, int channel, float threshold = 0.5f)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (std::abs (buffer.getSample (channel, i)) > threshold)
            return i;
    return -1;
}
} // namespace TestUtils
