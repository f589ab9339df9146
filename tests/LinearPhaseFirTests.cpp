#include "engine/dsp/LinearPhaseFir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace
{
using Taps = LinearPhaseFir::Taps;

/** Random taps, symmetric about the centre, of a few sizes in one set. */
Taps randomSymmetricTaps (std::mt19937& random)
{
    std::uniform_real_distribution<float> value (-0.3f, 0.3f);
    Taps taps {};
    for (int k = 0; k <= LinearPhaseFir::delaySamples; ++k)
        taps[static_cast<size_t> (k)] = taps[static_cast<size_t> (LinearPhaseFir::numTaps - 1 - k)] = value (random);
    return taps;
}

/** y[n] = sum over k of taps[k] x[n - k], straight from the definition, in double. */
double directForm (const std::vector<float>& x, size_t n, const Taps& taps)
{
    double sum = 0.0;
    for (size_t k = 0; k < taps.size() && k <= n; ++k)
        sum += static_cast<double> (taps[k]) * static_cast<double> (x[n - k]);
    return sum;
}

/** The filter's own order of adding, one float at a time: eight running sums of every eighth
    pair, taken in two interleaved halves, then a tree over the eight lanes and the centre tap. */
float inFilterOrder (const std::vector<float>& x, size_t n, const Taps& taps)
{
    const auto at = [&] (size_t k) { return k <= n ? x[n - k] : 0.0f; };
    const auto pair = [&] (size_t k) { return taps[k] * (at (k) + at (128 - k)); };

    std::array<float, 8> s {};
    for (size_t lane = 0; lane < 8; ++lane)
    {
        float sumA = pair (lane), sumB = pair (lane + 8);
        for (size_t k = 16; k < 64; k += 16)
        {
            sumA += pair (k + lane);
            sumB += pair (k + 8 + lane);
        }
        s[lane] = sumA + sumB;
    }

    return taps[64] * at (64) + (((s[0] + s[4]) + (s[2] + s[6])) + ((s[1] + s[5]) + (s[3] + s[7])));
}

TEST (LinearPhaseFir, AddsInOneFixedOrderOnEveryProcessor)
{
    std::mt19937 random (23);
    std::uniform_real_distribution<float> signal (-1.0f, 1.0f);
    const auto taps = randomSymmetricTaps (random);
    const auto other = randomSymmetricTaps (random);

    LinearPhaseFir filter;
    filter.setTaps (taps);
    std::vector<float> x;

    // Past two laps of the rings, so every position of both is met.
    for (size_t n = 0; n < 400; ++n)
    {
        x.push_back (signal (random));
        ASSERT_EQ (filter.processSample (x.back()), inFilterOrder (x, n, taps)) << "sample " << n;
        ASSERT_EQ (filter.outputWith (other), inFilterOrder (x, n, other)) << "sample " << n;
    }
}

TEST (LinearPhaseFir, MatchesTheDirectFormThroughTapSwitches)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<float> signal (-1.0f, 1.0f);

    const std::vector<Taps> sets { randomSymmetricTaps (random), randomSymmetricTaps (random), randomSymmetricTaps (random) };
    std::vector<float> x (3000);
    for (auto& v : x)
        v = signal (random);

    LinearPhaseFir filter;
    for (size_t n = 0; n < x.size(); ++n)
    {
        // Switch every 97 samples, so switches land at every phase of the rings.
        const auto& taps = sets[(n / 97) % sets.size()];
        filter.setTaps (taps);
        const float y = filter.processSample (x[n]);
        ASSERT_NEAR (y, directForm (x, n, taps), 2.0e-5) << "sample " << n;
    }
}

TEST (LinearPhaseFir, SeveralTapSetsReadOneHistory)
{
    std::mt19937 random (5);
    std::uniform_real_distribution<float> signal (-1.0f, 1.0f);
    const auto a = randomSymmetricTaps (random);
    const auto b = randomSymmetricTaps (random);

    LinearPhaseFir shared, onlyB;
    shared.setTaps (a);
    onlyB.setTaps (b);
    std::vector<float> x;

    for (int n = 0; n < 700; ++n)
    {
        x.push_back (signal (random));
        const auto i = static_cast<size_t> (n);
        ASSERT_NEAR (shared.processSample (x.back()), directForm (x, i, a), 2.0e-5);
        ASSERT_EQ (shared.output(), shared.outputWith (a));
        ASSERT_EQ (shared.outputWith (b), onlyB.processSample (x.back()));
        ASSERT_EQ (shared.delayedInput(), n >= LinearPhaseFir::delaySamples ? x[i - LinearPhaseFir::delaySamples] : 0.0f);
    }
}

TEST (LinearPhaseFir, StartsAsASilentPureDelayAndResetKeepsTheTaps)
{
    LinearPhaseFir filter;
    EXPECT_EQ (&filter.getTaps(), &LinearPhaseFir::pureDelay());

    for (int n = 0; n < 300; ++n)
    {
        const float y = filter.processSample (static_cast<float> (n + 1));
        ASSERT_EQ (y, n >= LinearPhaseFir::delaySamples ? static_cast<float> (n + 1 - LinearPhaseFir::delaySamples) : 0.0f);
    }

    std::mt19937 random (2);
    const auto taps = randomSymmetricTaps (random);
    filter.setTaps (taps);
    filter.reset();
    EXPECT_EQ (&filter.getTaps(), &taps);
    EXPECT_EQ (filter.processSample (1.0f), taps[0]); // the impulse response starts afresh
    EXPECT_EQ (filter.processSample (0.0f), taps[1]);
}
} // namespace
