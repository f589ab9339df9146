// The whole engine, stereo at 48 kHz in blocks of 512 samples, per Mode in LIVE and in MIXING.
// Counters: the real-time factor (audio seconds processed per second of CPU) and the ratio of
// the engine's time to that of a plain copy of the same block, measured in the same run.

#include "engine/TORBAPAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// One second of stereo test input: a decaying sine burst every 12000 samples (250 ms at 48 kHz)
// plus ±0.02 noise. The fixed seed gives the same input on each run.
juce::AudioBuffer<float> drumLikeInput()
{
    juce::AudioBuffer<float> buffer (2, static_cast<int> (sampleRate));
    juce::Random random (3);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const int sinceHit = i % 12000;
        // The envelope falls by e every 2400 samples: at sinceHit = 2400 the peak is 0.8 × 0.37 ≈
        // 0.29.
        const float hit = 0.8f * std::exp (-static_cast<float> (sinceHit) / 2400.0f)
                          * std::sin (0.012f * static_cast<float> (sinceHit));
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, i, hit + 0.02f * (2.0f * random.nextFloat() - 1.0f));
    }
    return buffer;
}

double copyNanosecondsPerBlock()
{
    // The static lambda measures the copy cost once per process, and every engine benchmark shares
    // it.
    static const double measured = [] {
        juce::AudioBuffer<float> source (2, blockSize), destination (2, blockSize);
        source.clear();
        const int rounds = 200000;
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < rounds; ++r)
        {
            for (int ch = 0; ch < 2; ++ch)
                destination.copyFrom (ch, 0, source, ch, 0, blockSize);
            // These keep the compiler from removing the copies, which are never read.
            benchmark::DoNotOptimize (destination.getReadPointer (0));
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
        return elapsed.count() / rounds;
    }();
    return measured;
}

void engine (benchmark::State& state)
{
    const int mode = static_cast<int> (state.range (0));
    const bool mixing = state.range (1) != 0;

    TORBAPAudioProcessor processor;
    auto& tree = processor.getValueTreeState();
    // setValueNotifyingHost takes a normalised value, so the mode index is converted to the 0 to 1
    // range first.
    tree.getParameter ("Mode")->setValueNotifyingHost (tree.getParameter ("Mode")->convertTo0to1 (static_cast<float> (mode)));
    tree.getParameter ("Mixing")->setValueNotifyingHost (mixing ? 1.0f : 0.0f);
    // Rate and block size are set before prepareToPlay, which prepares the engine for them.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto input = drumLikeInput();
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    int position = 0;

    std::chrono::duration<double, std::nano> elapsed {};
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, input, ch, position, blockSize);
        // The modulus is 48000 − 512 = 47488, so position stays below it and the next 512-sample
        // copy always fits in the input.
        position = (position + blockSize) % (input.getNumSamples() - blockSize);
        // Only processBlock is timed; the copy into the block is left out.
        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (block, midi);
        elapsed += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    static const char* modeNames[] = { "Basic", "Kick", "Snare", "Toms" };
    const double nanosecondsPerBlock = elapsed.count() / static_cast<double> (state.iterations());
    state.SetLabel (std::string (modeNames[mode]) + (mixing ? " MIXING" : " LIVE"));
    state.counters["nsPerSample"] = nanosecondsPerBlock / blockSize;
    // A block's audio lasts 512 / 48000 s ≈ 10,666,667 ns; at 100,000 ns per block the engine runs
    // about 107 times faster than real time.
    state.counters["realTimeFactor"] = (blockSize / sampleRate * 1.0e9) / nanosecondsPerBlock;
    state.counters["timesCopy"] = nanosecondsPerBlock / copyNanosecondsPerBlock();
}

// Eight runs, each mode 0 to 3 in LIVE and in MIXING; the mode is also an index into modeNames, so
// it must stay within 0 to 3.
BENCHMARK (engine)->ArgsProduct ({ { 0, 1, 2, 3 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
} // namespace
