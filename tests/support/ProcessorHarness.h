#pragma once

#include "engine/TORBAPAudioProcessor.h"
#include "support/AudioTestUtils.h"
#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

namespace TestUtils
{
/** A processor driven as a host would: parameters through the real tree, audio in host blocks. */
struct ProcessorHarness
{
    void set (const char* id, float value) { StateTestSupport::setRealValue (processor, id, value); }

    /** Prepares the processor and waits until the message thread has reported its latency to
        the host, as a host would see it before playing. */
    void prepare (double sampleRate, int blockSize = 512)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        const auto lookahead = GateEngine::lookaheadSamplesFor (sampleRate, StateTestSupport::realValue (processor, "Mixing") > 0.5f);
        EXPECT_TRUE (pumpUntil ([this, lookahead] { return processor.getLatencySamples() == lookahead; }))
            << "the latency report never came";
    }

    /** Processes a copy of the input in host blocks of the given size and returns it. */
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, int blockSize)
    {
        juce::AudioBuffer<float> output (input);
        juce::MidiBuffer midi;
        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            const int length = std::min (blockSize, output.getNumSamples() - start);
            juce::AudioBuffer<float> view (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
            processor.processBlock (view, midi);
        }
        return output;
    }

    TORBAPAudioProcessor processor;
};

/** A sine of the given amplitude and frequency. */
inline juce::AudioBuffer<float> sine (int channels, int length, double sampleRate, float frequency, float amplitude)
{
    juce::AudioBuffer<float> buffer (channels, length);
    for (int i = 0; i < length; ++i)
    {
        const auto value = amplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * static_cast<double> (frequency) * i / sampleRate));
        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, i, value);
    }
    return buffer;
}

/** Deterministic white noise of the given peak amplitude. */
inline juce::AudioBuffer<float> noise (int channels, int length, float amplitude, juce::int64 seed = 7)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}
} // namespace TestUtils
