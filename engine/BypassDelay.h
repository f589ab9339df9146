#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Writes the input into the delay ring and, when an output is given, reads the ring `delay`
    samples back into it. Input and output may be the same buffer: each sample is read before
    its slot is written. Output channels beyond the ring's are cleared. Real-time safe. */
void processBypassDelay (juce::AudioBuffer<float>& ring,
                         int& writePosition,
                         const juce::AudioBuffer<float>& input,
                         juce::AudioBuffer<float>* output,
                         int inputChannels,
                         int delay) noexcept;
