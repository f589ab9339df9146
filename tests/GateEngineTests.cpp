// The gate engine on signals with known answers, driven through the processor and its real
// parameter tree.

#include "engine/GateTimes.h"
#include "engine/ShapeCurves.h"
#include "support/ProcessorHarness.h"
#include "support/RealtimeProbe.h"

#include <gtest/gtest.h>

namespace
{
using TestUtils::ProcessorHarness;

// Sample counts below assume this rate: 96 samples are 2 ms, 480 are 10 ms and 576 are 12 ms.
constexpr double fs = 48000.0;

// Returns the largest absolute sample difference over length samples on every channel both buffers
// share. b is read from bStart, so a known delay can be taken out; callers must keep both ranges
// inside their buffers.
float maxDifference (const juce::AudioBuffer<float>& a, int aStart, const juce::AudioBuffer<float>& b, int bStart, int length)
{
    float worst = 0.0f;
    for (int ch = 0; ch < std::min (a.getNumChannels(), b.getNumChannels()); ++ch)
        for (int i = 0; i < length; ++i)
            worst = std::max (worst, std::abs (a.getSample (ch, aStart + i) - b.getSample (ch, bStart + i)));
    return worst;
}

//==============================================================================
struct AlignmentCase
{
    // mixing and mode are the Mixing and Mode parameter values, and delay is the latency in
    // samples the processor must report for them.
    bool mixing;
    int mode;
    int delay;
};

class GateAlignmentTest : public testing::TestWithParam<AlignmentCase> {};

TEST_P (GateAlignmentTest, WithoutReductionAndDebleedTheOutputIsTheDelayedInput)
{
    const auto& c = GetParam();
    ProcessorHarness h;
    h.set ("Mixing", c.mixing ? 1.0f : 0.0f);
    h.set ("Mode", static_cast<float> (c.mode));
    h.set ("Reduction", 0.0f);
    h.set ("Debleed", 0.0f);
    h.prepare (fs);
    // The expected latency is 576 samples whenever Mixing is on, whatever the mode, and 0 in LIVE.
    ASSERT_EQ (h.processor.getLatencySamples(), c.delay);

    const auto input = TestUtils::noise (2, static_cast<int> (fs * 2), 0.5f);
    const auto output = h.run (input, 512);

    // The gate starts half closed and settles on its floor (here unity) within the first second.
    const int from = static_cast<int> (fs);
    // Shifting the output back by the reported delay must give the input to within rounding over
    // 40000 samples, proving the path is a pure delay once the gate has settled.
    EXPECT_LT (maxDifference (output, from + c.delay, input, from, 40000), 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P (Settings, GateAlignmentTest,
                          testing::Values (AlignmentCase { true, 0, 576 }, AlignmentCase { true, 1, 576 },
                                           AlignmentCase { true, 2, 576 }, AlignmentCase { false, 0, 0 },
                                           AlignmentCase { false, 3, 0 }));

//==============================================================================
class LiveBasicGateTest : public testing::Test
{
protected:
    // Every test in this fixture runs LIVE in Basic mode, without Debleed, at a -24 dB threshold.
    // Each test then sets Reduction itself and calls prepare.
    void SetUp() override
    {
        h.set ("Mixing", 0.0f);
        h.set ("Mode", 0.0f);
        h.set ("Debleed", 0.0f);
        h.set ("Threshold", -24.0f);
    }

    /** A constant level lets the output read the gate gain directly: in LIVE with Debleed 0 the
        two bands add up to the gated input. */
    static juce::AudioBuffer<float> steps (std::initializer_list<std::pair<int, float>> segments)
    {
        // Concatenates (length, level) segments into one mono buffer; for example {{3, 0}, {2,
        // 0.5}} gives 0, 0, 0, 0.5, 0.5.
        int length = 0;
        for (const auto& s : segments)
            length += s.first;
        juce::AudioBuffer<float> buffer (1, length);
        int at = 0;
        for (const auto& s : segments)
        {
            for (int i = 0; i < s.first; ++i)
                buffer.setSample (0, at + i, s.second);
            at += s.first;
        }
        return buffer;
    }

    ProcessorHarness h;
};

TEST_F (LiveBasicGateTest, SteadySubThresholdToneSettlesAtTheReductionFloor)
{
    h.set ("Reduction", -30.0f);
    h.prepare (fs);
    const auto input = TestUtils::sine (2, static_cast<int> (fs), fs, 440.0f, 0.01f); // -40 dBFS, below -24
    const auto output = h.run (input, 512);

    // The ratio uses only the last half second, after the gate has reached its floor, so output
    // over input in dB reads the Reduction setting directly.
    const int tail = static_cast<int> (fs * 0.5);
    const float ratio = output.getRMSLevel (0, tail, tail) / input.getRMSLevel (0, tail, tail);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (ratio), -30.0f, 0.05f);
}

TEST_F (LiveBasicGateTest, OpensOnARaisedCosineOverTwoMilliseconds)
{
    h.set ("Reduction", -120.0f);
    h.prepare (fs);
    const int quiet = static_cast<int> (fs * 1.5); // long enough for the half-open start gain to die away
    const auto input = steps ({ { quiet, 0.0f }, { 4800, 0.5f } });
    const auto output = h.run (input, 512);

    const int rampLength = 96; // 2 ms at 48 kHz
    EXPECT_LT (output.getSample (0, quiet - 1), 1.0e-6f);
    for (int k = 0; k < rampLength; ++k)
    {
        // The last step of the ramp lands exactly on unity.
        const float gain = output.getSample (0, quiet + k) / 0.5f;
        // Sample k of the opening expects raisedCosineCurve(k / 96). LIVE has no latency, so the
        // ramp starts on the step's first sample.
        const float expected = k < rampLength - 1 ? raisedCosineCurve (static_cast<float> (k) / rampLength) : 1.0f;
        EXPECT_NEAR (gain, expected, 1.0e-4f) << "sample " << k << " of the opening";
    }
    // Ten samples after the ramp the 0.5 step passes unchanged.
    EXPECT_FLOAT_EQ (output.getSample (0, quiet + rampLength + 10), 0.5f);
}

TEST_F (LiveBasicGateTest, ReleasesWithTheTailTimeConstant)
{
    h.set ("Reduction", -120.0f);
    h.set ("Tail", 100.0f);
    h.set ("Hold", 0.0f);
    h.prepare (fs);

    // Open on a loud step, then drop to a level well below the close threshold: after the hold
    // and the short closing ramp the gain falls exponentially with the release time.
    const int open = static_cast<int> (fs * 0.2);
    const float low = 0.001f; // -60 dBFS
    const auto input = steps ({ { 2000, 0.0f }, { open, 0.5f }, { static_cast<int> (fs * 0.5), low } });
    const auto output = h.run (input, 512);

    // The expected release time for a 100 ms Tail in mode 0; the GateTimes table gives 67 ms.
    const auto times = gateTimesFromTail (100.0f, 0);
    const int dropAt = 2000 + open;
    // The detector needs about 140 ms to fall 20 dB, then the hold runs: measure well after both.
    const int measureAt = dropAt + static_cast<int> (fs * 0.35);
    const int span = static_cast<int> (fs * 0.02);
    const float g1 = output.getSample (0, measureAt) / low;
    const float g2 = output.getSample (0, measureAt + span) / low;
    ASSERT_GT (g2, 0.0f) << "g1 " << g1;
    // For an exponential decay g2 / g1 = exp(-t / tau), so tau = -t / ln(g2 / g1). For example, a
    // 20 ms span with a ratio of exp(-20 / 67) gives 67 ms.
    const double measuredMs = -(span / fs) * 1000.0 / std::log (static_cast<double> (g2 / g1));
    EXPECT_NEAR (measuredMs, times.releaseMs, 0.5);
}

TEST_F (LiveBasicGateTest, BypassCrossfadesToTheDrySignalInTenMilliseconds)
{
    h.set ("Reduction", -120.0f);
    h.prepare (fs);
    const auto input = TestUtils::sine (1, static_cast<int> (fs), fs, 300.0f, 0.01f); // gated away
    auto before = h.run (input, 512);
    // Before bypass, the -40 dBFS tone is gone over the last tenth of the first second.
    EXPECT_LT (before.getMagnitude (0, static_cast<int> (fs * 0.9), 1000), 1.0e-6f);

    h.set ("Bypass", 1.0f);
    const auto after = h.run (input, 512);
    // The 10 ms fade is 480 samples. Around its middle, samples 190 to 289, the output must be
    // about half the input, and from sample 481 on it must be the dry input.
    const int fade = static_cast<int> (fs * 0.01);
    EXPECT_NEAR (after.getRMSLevel (0, fade / 2 - 50, 100) / input.getRMSLevel (0, fade / 2 - 50, 100), 0.5f, 0.05f);
    EXPECT_LT (maxDifference (after, fade + 1, input, fade + 1, 10000), 1.0e-6f);
}

//==============================================================================
TEST (GateEngineTest, LiveBasicOutputDoesNotDependOnTheHostBlockSize)
{
    // Quiet noise with 120 Hz bursts added in every fourth 9000-sample stretch (9000 to 17999,
    // 45000 to 53999, ...), so the gate opens and closes repeatedly.
    const auto input = [] {
        auto signal = TestUtils::noise (2, static_cast<int> (fs * 3), 0.005f);
        const auto bursts = TestUtils::sine (2, signal.getNumSamples(), fs, 120.0f, 0.6f);
        for (int i = 0; i < signal.getNumSamples(); ++i)
            if ((i / 9000) % 4 == 1)
                for (int ch = 0; ch < 2; ++ch)
                    signal.addSample (ch, i, bursts.getSample (ch, i));
        return signal;
    }();

    std::vector<juce::AudioBuffer<float>> outputs;
    // Blocks of 1 and 37 samples split any internal chunking, and 100000 exceeds the 512 passed to
    // prepare; every output must still equal the first exactly.
    for (const int blockSize : { 1, 37, 512, 100000 })
    {
        ProcessorHarness h;
        h.set ("Mixing", 0.0f);
        h.set ("Mode", 0.0f);
        h.set ("Reduction", -40.0f);
        h.prepare (fs, 512);
        outputs.push_back (h.run (input, blockSize));
    }

    for (size_t k = 1; k < outputs.size(); ++k)
        EXPECT_EQ (maxDifference (outputs[0], 0, outputs[k], 0, input.getNumSamples()), 0.0f) << "block size index " << k;
}

class SampleRateTest : public testing::TestWithParam<double> {};

TEST_P (SampleRateTest, NoModeOrSettingProducesNaNOrInfinity)
{
    const double rate = GetParam();
    // 0.6 s at the rate under test. Every second 0.1 s stretch gets a 90 Hz hit that decays with
    // an 800-sample time constant, whatever the rate.
    const int length = static_cast<int> (rate * 0.6);
    auto input = TestUtils::noise (2, length, 0.02f);
    const auto hits = TestUtils::sine (2, length, rate, 90.0f, 0.8f);
    for (int i = 0; i < length; ++i)
        if ((i / static_cast<int> (rate * 0.1)) % 2 == 1)
            for (int ch = 0; ch < 2; ++ch)
                input.addSample (ch, i, hits.getSample (ch, i) * std::exp (-static_cast<float> (i % static_cast<int> (rate * 0.1)) / 800.0f));

    for (int mode = 0; mode < 4; ++mode)
    {
        for (const bool mixing : { false, true })
        {
            ProcessorHarness h;
            h.set ("Mode", static_cast<float> (mode));
            h.set ("Mixing", mixing ? 1.0f : 0.0f);
            h.set ("Debleed", 100.0f);
            // Debleed at 100 and the shell enabled add their processing to each of the four modes,
            // in LIVE and in MIXING.
            h.processor.setShellEnabled (true);
            h.prepare (rate, 256);
            const auto output = h.run (input, 256);
            bool finite = true;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                    finite = finite && std::isfinite (output.getSample (ch, i));
            EXPECT_TRUE (finite) << "mode " << mode << (mixing ? " MIXING" : " LIVE") << " at " << rate;
            // Nonzero output rules out a path that avoids NaN only by muting everything.
            EXPECT_GT (output.getMagnitude (0, length), 0.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, SampleRateTest, testing::Values (22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0));

//==============================================================================
TEST (GateEngineTest, ProcessingNeitherAllocatesNorLocksInAnyModeOrSetting)
{
    for (int mode = 0; mode < 4; ++mode)
    {
        for (const bool mixing : { false, true })
        {
            ProcessorHarness h;
            h.set ("Mode", static_cast<float> (mode));
            h.set ("Mixing", mixing ? 1.0f : 0.0f);
            h.processor.setShellEnabled (true);
            h.processor.setLearnEnabled (true);
            h.processor.editorOpened(); // the waveform feed runs too
            h.prepare (fs, 512);
            auto input = TestUtils::sine (2, 48000, fs, 70.0f, 0.7f);
            // Learning starts after prepare, so its processing runs inside the probed blocks.
            h.processor.startLearning();

            juce::MidiBuffer midi;
            RealtimeProbe::Counts counts;
            {
                // The probe counts allocations and lock acquisitions made while it is in scope.
                // Only block processing runs inside it, since the input and MIDI buffers are made
                // before.
                const RealtimeProbe::Scope probe;
                for (int start = 0; start < input.getNumSamples(); start += 480)
                {
                    // The view refers to the input's own channel data rather than copying it, so
                    // each 480-sample block adds no buffer of its own.
                    juce::AudioBuffer<float> view (input.getArrayOfWritePointers(), 2, start, 480);
                    h.processor.processBlock (view, midi);
                }
                counts = probe.counts();
            }
            EXPECT_EQ (counts.allocations, 0) << "mode " << mode << " mixing " << mixing;
            EXPECT_EQ (counts.locks, 0) << "mode " << mode << " mixing " << mixing;
            h.processor.editorClosed();
        }
    }
}

//==============================================================================
// While an editor is open, every processed sample reaches the display as a point: channel 0
// after the In gain, and (in every Mode but Basic) the detector level, across the chunks of a
// block and across blocks that end mid-chunk.
TEST (GateEngineTest, DisplayPointsCarryTheInputAndTheDetectorLevel)
{
    for (const int mode : { 0, 1, 3 })
    {
        for (const bool mixing : { false, true })
        {
            ProcessorHarness h;
            h.set ("Mode", static_cast<float> (mode));
            h.set ("Mixing", mixing ? 1.0f : 0.0f);
            h.set ("In", 6.0f);
            h.processor.editorOpened();
            h.prepare (fs, 300);
            auto& fifo = h.processor.getWaveformFifo();
            // Draining whatever prepare and opening the editor already queued leaves exactly the
            // points from this run.
            fifo.skip (fifo.getNumReady());

            const auto input = TestUtils::sine (2, 3000, fs, 90.0f, 0.25f);
            h.run (input, 300);

            std::vector<WaveformPoint> points (4000);
            // Asking for 4000 points but getting exactly 3000 proves one point per sample, no more
            // and no fewer.
            ASSERT_EQ (fifo.read (points.data(), 4000), 3000) << "mode " << mode << " mixing " << mixing;

            // The 6 dB In gain as a linear factor, about 1.995; each point's input is channel 0
            // times it.
            const float gain = std::pow (10.0f, 6.0f / 20.0f);
            // Basic mode (0) marks points valid only and leaves detector at 0; modes 1 and 3 add
            // the detector flag.
            const auto flags = static_cast<std::uint8_t> (mode == 0 ? WaveformPoint::validFlag
                                                                    : WaveformPoint::validFlag | WaveformPoint::detectorFlag);
            for (int i = 0; i < 3000; ++i)
            {
                const auto& p = points[(size_t) i];
                ASSERT_NEAR (p.input, gain * input.getSample (0, i), 1e-6f) << "point " << i;
                ASSERT_EQ (p.flags, flags) << "point " << i;
                if (mode == 0)
                {
                    ASSERT_EQ (p.detector, 0.0f) << "point " << i;
                }
                else if (i >= 480) // the detector has risen within 10 ms, and never drops to nothing
                {
                    ASSERT_GT (p.detector, 0.01f) << "mode " << mode << " mixing " << mixing << ", point " << i;
                }
            }
            h.processor.editorClosed();
        }
    }
}
} // namespace
