#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

namespace TestUtils
{
/** Lets the message thread run for a while, so that timers tick and async messages arrive. */
inline void pumpMessages (int milliseconds = 60)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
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
