// The waveform display's cost per frame at 60 frames a second with audio running: one refresh
// (taking 1/60 s of records from the FIFO, which is fed at the real-time rate) and one paint of
// the 304 x 224 display into an image. The reference, timed in the same iterations, is a plain
// component of the same size painting one filled rounded rectangle. Counters: microseconds per
// frame for both (the display's also split into refresh and paint), their ratio, and the share
// of one core the display takes at 60 frames a second.

#include "editor/WaveformDisplay.h"
#include "support/DrumTracks.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int hostBlock = 512;
constexpr int recordsPerFrame = 800; // 1/60 s at 48 kHz

/** The plain reference: what the cheapest custom component of the same size paints. */
struct PlainComponent : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colour (0xff231f1f));
        g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (1.5f), 12.0f);
    }
};

/** The records the engine produces for a kick track in Mode Kick, as the display would receive them. */
std::vector<WaveformPoint> kickRecords (TORBAPAudioProcessor& processor)
{
    const auto track = DrumTracks::makeTrack ({ DrumTracks::Target::Kick, sampleRate, 2, 1, {} });
    std::vector<WaveformPoint> records (static_cast<size_t> (track.audio.getNumSamples()));
    juce::AudioBuffer<float> block (2, hostBlock);
    juce::MidiBuffer midi;
    int collected = 0;

    for (int start = 0; start + hostBlock <= track.audio.getNumSamples(); start += hostBlock)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, track.audio, ch, start, hostBlock);
        processor.processBlock (block, midi);
        collected += processor.getWaveformFifo().read (records.data() + collected, hostBlock);
    }

    records.resize (static_cast<size_t> (collected));
    return records;
}

template <typename Body>
double secondsOf (Body&& body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void waveformDisplayFrame (benchmark::State& state)
{
    if (! DrumTracks::isKitInstalled())
    {
        state.SkipWithError ("the drum kit (Debian package hydrogen-data) is not installed");
        return;
    }

    TORBAPAudioProcessor processor;
    auto& tree = processor.getValueTreeState();
    tree.getParameter ("Mode")->setValueNotifyingHost (tree.getParameter ("Mode")->convertTo0to1 (1.0f));
    processor.setRateAndBufferSizeDetails (sampleRate, hostBlock);
    processor.prepareToPlay (sampleRate, hostBlock);
    processor.editorOpened();
    const auto records = kickRecords (processor);

    double now = 1000.0;
    WaveformDisplay display (processor, [&now] { return now; });
    display.setSize (304, 224);
    PlainComponent plain;
    plain.setSize (304, 224);

    juce::Image displayImage (juce::Image::ARGB, 304, 224, true, juce::SoftwareImageType());
    juce::Image plainImage (juce::Image::ARGB, 304, 224, true, juce::SoftwareImageType());
    size_t next = 0;

    const auto feedOneFrame = [&]
    {
        for (int remaining = recordsPerFrame; remaining > 0;)
        {
            const int count = std::min (remaining, static_cast<int> (records.size() - next));
            processor.getWaveformFifo().push (records.data() + next, count);
            next = (next + static_cast<size_t> (count)) % records.size();
            remaining -= count;
        }
        now += 1000.0 / 60.0;
    };

    // fill the plot (5 s) before measuring
    for (int frame = 0; frame < 400; ++frame)
    {
        feedOneFrame();
        display.refresh();
    }

    double refreshSeconds = 0.0, paintSeconds = 0.0, plainSeconds = 0.0;

    for (auto _ : state)
    {
        feedOneFrame();
        const double refresh = secondsOf ([&] { display.refresh(); });
        const double paint = secondsOf ([&]
        {
            juce::Graphics g (displayImage);
            display.paintEntireComponent (g, false);
        });
        state.SetIterationTime (refresh + paint);
        refreshSeconds += refresh;
        paintSeconds += paint;

        plainSeconds += secondsOf ([&]
        {
            juce::Graphics g (plainImage);
            plain.paintEntireComponent (g, false);
        });
        benchmark::DoNotOptimize (displayImage.getPixelAt (150, 100));
        benchmark::DoNotOptimize (plainImage.getPixelAt (150, 100));
    }

    processor.editorClosed();

    const double frames = static_cast<double> (state.iterations());
    const double displaySeconds = refreshSeconds + paintSeconds;
    state.counters["display_us_per_frame"] = displaySeconds * 1.0e6 / frames;
    state.counters["refresh_us_per_frame"] = refreshSeconds * 1.0e6 / frames;
    state.counters["paint_us_per_frame"] = paintSeconds * 1.0e6 / frames;
    state.counters["plain_us_per_frame"] = plainSeconds * 1.0e6 / frames;
    state.counters["ratio_to_plain"] = displaySeconds / plainSeconds;
    state.counters["core_percent_at_60fps"] = displaySeconds / frames * 60.0 * 100.0;
}
} // namespace

BENCHMARK (waveformDisplayFrame)->UseManualTime()->Unit (benchmark::kMicrosecond);
