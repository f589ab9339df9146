/*
 * A per-channel circular delay. Each input sample is stored at writePosition, and the slot `delay`
 * samples behind it is copied to the output. The caller owns the ring and writePosition and passes
 * them to every call, so the delay runs on across blocks.
 */
#include "engine/BypassDelay.h"

void processBypassDelay (juce::AudioBuffer<float>& ring,
                         int& writePosition,
                         const juce::AudioBuffer<float>& input,
                         juce::AudioBuffer<float>* output,
                         int inputChannels,
                         int delay) noexcept
{
    const int ringChannels = ring.getNumChannels();
    const int copied = std::min ({ input.getNumChannels(), inputChannels, ringChannels });
    const int length = ring.getNumSamples();

    if (length <= 0)
    {
        // An empty ring only clears the output. writePosition is left as it is.
        if (output != nullptr && ! output->hasBeenCleared())
            output->clear();
        return;
    }

    // Example: length 8, write position 2, delay 5 reads slot 5. A delay of 0 reads the slot just
    // written.
    const int effectiveDelay = juce::jlimit (0, length - 1, delay);
    const int outputChannels = output != nullptr ? output->getNumChannels() : 0;

    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        if (ringChannels > 0)
        {
            const int readPosition = (writePosition - effectiveDelay + length) % length;

            for (int ch = 0; ch < ringChannels; ++ch)
            {
                auto* slots = ring.getWritePointer (ch);
                // Ring channels without an input channel are filled with zeros.
                slots[writePosition] = ch < copied ? input.getReadPointer (ch)[i] : 0.0f;

                if (ch < outputChannels)
                    output->getWritePointer (ch)[i] = slots[readPosition];
            }
        }

        if (++writePosition >= length)
            writePosition = 0;
    }

    if (output != nullptr)
        for (int ch = copied; ch < outputChannels; ++ch)
            output->clear (ch, 0, output->getNumSamples());
}
