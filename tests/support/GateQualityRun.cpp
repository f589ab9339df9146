// The product's side of GateQuality: the processor run over a track. The measurements in
// GateQuality.cpp need nothing of the product, so the host tests share them.

#include "support/GateQuality.h"

#include "engine/TORBAPAudioProcessor.h"
#include "support/StateTestSupport.h"

namespace GateQuality
{
Result process (const DrumTracks::Track& track, const Settings& settings)
{
    TORBAPAudioProcessor processor;
    // A mono track gets a mono-in, mono-out layout; other tracks keep the processor's own layout.
    if (track.audio.getNumChannels() == 1)
        processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } });
    // The settings are written through the parameter tree in real units before the processor is
    // prepared.
    StateTestSupport::setRealValue (processor, "Mode", static_cast<float> (settings.mode));
    StateTestSupport::setRealValue (processor, "Mixing", settings.mixing ? 1.0f : 0.0f);
    StateTestSupport::setRealValue (processor, "Threshold", settings.threshold);
    StateTestSupport::setRealValue (processor, "Reduction", settings.reduction);
    StateTestSupport::setRealValue (processor, "Debleed", settings.debleed);
    processor.setRateAndBufferSizeDetails (track.sampleRate, settings.blockSize);
    processor.prepareToPlay (track.sampleRate, settings.blockSize);

    Result result;
    // The latency comes from GateEngine's lookahead for this rate and mixing setting, so measure
    // can shift its output ranges by it.
    result.latency = GateEngine::lookaheadSamplesFor (track.sampleRate, settings.mixing);
    // The output starts as a copy of the input and is processed in place.
    result.output.makeCopyOf (track.audio);

    juce::MidiBuffer midi;
    for (int start = 0; start < result.output.getNumSamples(); start += settings.blockSize)
    {
        // The last block may be shorter: 1000 samples at 512 give blocks of 512 and 488.
        const int length = std::min (settings.blockSize, result.output.getNumSamples() - start);
        // The view points into result.output's channels at offset start, so processBlock writes
        // straight into the result.
        juce::AudioBuffer<float> view (result.output.getArrayOfWritePointers(), result.output.getNumChannels(), start, length);
        processor.processBlock (view, midi);
    }
    return result;
}
} // namespace GateQuality
