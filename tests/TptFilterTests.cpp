/*
 * Checks that TptFilter gives exactly the floats of the framework's state-variable TPT filter for
 * high-, low- and band-pass settings, including a cutoff near the Nyquist frequency. The check
 * runs over a random signal, a cutoff change midway and a reset.
 */
#include "engine/dsp/TptFilter.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
struct TptCase
{
    const char* name;
    TptFilter::Type type;
    double sampleRate;
    float cutoffHz;
    float resonance; // 0: keep the default
};

class TptFilterTest : public testing::TestWithParam<TptCase> {};

// The engine's results are pinned sample for sample, so the inlined filter must compute the
// very same floats as the framework's, through cutoff changes too.
TEST_P (TptFilterTest, MatchesTheFrameworkFilterBitForBit)
{
    const auto& c = GetParam();
    juce::dsp::StateVariableTPTFilter<float> reference;
    TptFilter filter;

    // Both get the same spec: the case's sample rate, a block of at most 512 samples and one
    // channel.
    reference.prepare ({ c.sampleRate, 512, 1 });
    filter.prepare ({ c.sampleRate, 512, 1 });
    reference.setType (c.type);
    filter.setType (c.type);
    reference.setCutoffFrequency (c.cutoffHz);
    filter.setCutoffFrequency (c.cutoffHz);
    if (c.resonance > 0.0f)
    {
        reference.setResonance (c.resonance);
        filter.setResonance (c.resonance);
    }

    // A fixed seed makes the signal the same on every run, so a mismatch can be repeated at the
    // reported sample.
    std::mt19937 random (4);
    std::uniform_real_distribution<float> signal (-1.0f, 1.0f);
    for (int n = 0; n < 6000; ++n)
    {
        if (n == 3000)
        {
            // Changing the cutoff while the filters hold state checks that both recompute their
            // coefficients the same way.
            reference.setCutoffFrequency (c.cutoffHz * 0.37f);
            filter.setCutoffFrequency (c.cutoffHz * 0.37f);
        }
        const float x = signal (random);
        // Exact float equality, stopping at the first sample that differs.
        ASSERT_EQ (filter.processSample (0, x), reference.processSample (0, x)) << "sample " << n;
    }

    filter.reset();
    reference.reset();
    // After reset one impulse must match too, so both clear their state alike.
    ASSERT_EQ (filter.processSample (0, 1.0f), reference.processSample (0, 1.0f));
}

// The nearNyquist cutoff of 23500 Hz lies just below half of 48000 Hz.
INSTANTIATE_TEST_SUITE_P (Table, TptFilterTest,
                          testing::Values (TptCase { "highPass", TptFilter::Type::highpass, 48000.0, 1500.0f, 0.0f },
                                           TptCase { "lowPass", TptFilter::Type::lowpass, 44100.0, 2400.0f, 0.707f },
                                           TptCase { "bandPass", TptFilter::Type::bandpass, 96000.0, 350.0f, 2.5f },
                                           TptCase { "nearNyquist", TptFilter::Type::lowpass, 48000.0, 23500.0f, 0.0f }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
