#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Calls process(view) on consecutive views of at most maxSize samples that together cover the
    buffer. A view refers to the buffer's own channel memory (no copy, no allocation), so the
    callee processes in place. maxSize is read through the callable getter before each view. */
template <typename MaxSizeGetter, typename Process>
void forEachSubBlock (juce::AudioBuffer<float>& buffer, MaxSizeGetter&& maxSize, Process&& process)
{
    const int numSamples = buffer.getNumSamples();

    for (int start = 0; start < numSamples;)
    {
        const int length = std::min (std::max (1, maxSize()), numSamples - start);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        process (view);
        start += length;
    }
}
