#include "engine/Periodicity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr int sampleRate = 48000;

PeriodicityRing ringOf (int samples, float (*signal) (int))
{
    PeriodicityRing ring;
    for (int i = 0; i < samples; ++i)
        ring.push (signal (i));
    return ring;
}

float sine100Hz (int i)
{
    return std::sin (2.0f * 3.1415927f * 100.0f * static_cast<float> (i) / static_cast<float> (sampleRate));
}


TEST (Periodicity, RingWrapsAndSaturates)
{
    PeriodicityRing ring;
    for (int i = 0; i < 600; ++i)
        ring.push (static_cast<float> (i));

    EXPECT_EQ (ring.filled, 512);
    EXPECT_EQ (ring.writePos, 600 - 512);
    EXPECT_EQ (ring.ring[static_cast<size_t> (ring.writePos - 1)], 599.0f);

    ring.clear();
    EXPECT_EQ (ring.filled, 0);
    EXPECT_EQ (ring.writePos, 0);
}

TEST (Periodicity, RunsOfSamplesFillTheRingAsSinglePushesDo)
{
    // Runs that end at the ring's end, wrap across it, or are longer than the ring.
    PeriodicityRing single, runs;
    std::vector<float> samples (3000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float> (i) * 0.5f;

    size_t done = 0;
    for (const int count : { 1, 127, 384, 200, 0, 128, 700, 3 })
    {
        runs.push (samples.data() + done, count);
        for (int i = 0; i < count; ++i)
            single.push (samples[done + (size_t) i]);
        done += (size_t) count;

        ASSERT_EQ (runs.ring, single.ring) << "after " << done;
        ASSERT_EQ (runs.writePos, single.writePos) << "after " << done;
        ASSERT_EQ (runs.filled, single.filled) << "after " << done;
    }
}

TEST (Periodicity, TooFewSamplesScoreZero)
{
    const auto ring = ringOf (63, sine100Hz);
    EXPECT_EQ (periodicityScore (sampleRate, 60, 250, ring), 0.0f);
}

TEST (Periodicity, ConstantSignalScoresZero)
{
    const auto ring = ringOf (512, [] (int) { return 0.25f; });
    EXPECT_EQ (periodicityScore (sampleRate, 60, 250, ring), 0.0f);
}

// At 4 kHz the decimated rate is 1 kHz and the band 60..250 Hz covers lags 4..16. A 100 Hz tone
// repeats every 10 decimated values, so r (10) = (64 - 10) / 64 of the energy of the 64 values.
float tone100HzAt4k (int i)
{
    return std::sin (2.0f * 3.1415927f * 100.0f * static_cast<float> (i) / 4000.0f);
}

TEST (Periodicity, ToneInsideTheBandScoresItsOverlap)
{
    const auto ring = ringOf (1000, tone100HzAt4k);
    EXPECT_NEAR (periodicityScore (4000, 60, 250, ring), 54.0f / 64.0f, 0.03f);
}

TEST (Periodicity, NoiseScoresLow)
{
    // A fixed pseudo-random sequence, so the test is deterministic. Chance correlations of 64
    // values stay around 1 / sqrt (64).
    std::minstd_rand random (1234);
    PeriodicityRing ring;
    for (int i = 0; i < 1000; ++i)
        ring.push (static_cast<float> (random()) / static_cast<float> (std::minstd_rand::max()) - 0.5f);

    EXPECT_LT (periodicityScore (4000, 60, 250, ring), 0.5f);
}

TEST (Periodicity, ReadsTheNewestSamplesAcrossTheWrap)
{
    // Old content is a different tone; only the last 256 samples (written across the ring's
    // wrap point) count.
    PeriodicityRing ring;
    for (int i = 0; i < 700; ++i)
        ring.push (i < 444 ? 0.0f : tone100HzAt4k (i));

    EXPECT_NEAR (periodicityScore (4000, 60, 250, ring), 54.0f / 64.0f, 0.03f);
}

TEST (Periodicity, ScoreStaysInRangeForAnyBand)
{
    const auto ring = ringOf (512, sine100Hz);
    for (int low : { 0, 1, 50, 80, 1000 })
        for (int high : { 0, 1, 200, 300, 100000 })
        {
            const float score = periodicityScore (sampleRate, low, high, ring);
            ASSERT_GE (score, 0.0f);
            ASSERT_LE (score, 1.0f);
        }
}
} // namespace
