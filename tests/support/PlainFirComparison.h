#pragma once

// Benchmarks of per-sample filters against a plain 129-tap FIR loop timed in the same
// iterations: the counters report ns per sample for both and their ratio, which stays
// comparable across machines.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace benchsupport
{
inline constexpr double sampleRate = 48000.0;
inline constexpr int blockSize = 4096;
inline constexpr size_t firTaps = 129;

/** 200 Hz plus 6 kHz: one tone below and one above every cutoff the benchmarks use. */
inline std::vector<float> testSignal()
{
    std::vector<float> x (blockSize);
    for (size_t n = 0; n < x.size(); ++n)
    {
        const double t = static_cast<double> (n) / sampleRate;
        x[n] = static_cast<float> (0.5 * std::sin (2.0 * std::numbers::pi * 200.0 * t)
                                   + 0.3 * std::sin (2.0 * std::numbers::pi * 6000.0 * t));
    }
    return x;
}

/** The reference: a direct-form 129-tap FIR over a doubled history, one dot product per sample. */
class PlainFir
{
public:
    explicit PlainFir (const std::array<float, firTaps>& t) : taps (t) {}

    float process (float x) noexcept
    {
        pos = pos == 0 ? firTaps - 1 : pos - 1;
        history[pos] = history[pos + firTaps] = x;

        float sum = 0.0f;
        for (size_t k = 0; k < firTaps; ++k)
            sum += taps[k] * history[pos + k];
        return sum;
    }

private:
    std::array<float, firTaps> taps;
    std::array<float, 2 * firTaps> history {};
    size_t pos = 0;
};

template <typename Body>
double secondsOf (Body&& body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** Runs a block of the measured code and a block of the plain FIR alternately; the benchmark's
    own (manual) time is the measured code's. measured (input) returns a float to keep. */
template <typename Measured>
void compareWithPlainFir (benchmark::State& state, const std::array<float, firTaps>& taps, Measured&& measured)
{
    const auto input = testSignal();
    PlainFir reference (taps);
    double measuredSeconds = 0.0;
    double referenceSeconds = 0.0;
    float sink = 0.0f;

    for (auto _ : state)
    {
        const double seconds = secondsOf ([&] { sink += measured (input); });
        state.SetIterationTime (seconds);
        measuredSeconds += seconds;

        referenceSeconds += secondsOf ([&]
        {
            for (float x : input)
                sink += reference.process (x);
        });
        benchmark::DoNotOptimize (sink);
    }

    const double samples = static_cast<double> (state.iterations()) * blockSize;
    state.counters["ns_per_sample"] = measuredSeconds * 1.0e9 / samples;
    state.counters["plain_fir_ns_per_sample"] = referenceSeconds * 1.0e9 / samples;
    state.counters["ratio_to_plain_fir"] = measuredSeconds / referenceSeconds;
}
} // namespace benchsupport
