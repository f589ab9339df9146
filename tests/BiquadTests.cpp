/*
 * Checks the engine's Biquad against the framework's IIR filter, sample for sample, over a table
 * of coefficient sets. Three sets come from the engine's design functions and one has an a0 other
 * than 1. It also checks that a Biquad without coefficients passes its input through unchanged.
 */
#include "engine/dsp/Biquad.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <random>

namespace
{
struct BiquadCase
{
    const char* name;
    BiquadCoefficients coefficients;
};

class BiquadTest : public testing::TestWithParam<BiquadCase> {};

// The engine's results are pinned sample for sample, so the inlined section must compute the
// very same floats as the framework's filter, not merely close ones.
TEST_P (BiquadTest, MatchesTheFrameworkFilterBitForBit)
{
    const auto& c = GetParam().coefficients;
    juce::dsp::IIR::Filter<float> reference;
    // c[3] goes to the framework as a0, which its Coefficients constructor divides out, so in the
    // "unnormalised" case (a0 = 2) the Biquad must normalise the same way to give the same floats.
    reference.coefficients = new juce::dsp::IIR::Coefficients<float> (c[0], c[1], c[2], c[3], c[4], c[5]);
    reference.reset();

    Biquad biquad;
    biquad.setCoefficients (c);

    // A fixed seed gives every run and every case the same noise.
    std::mt19937 random (9);
    std::uniform_real_distribution<float> signal (-1.0f, 1.0f);
    for (int n = 0; n < 5000; ++n)
    {
        // Each 1000 samples hold 500 of noise, then 500 zeros in which only the feedback path
        // produces output, so both the driven and the decaying state are compared.
        const float x = n % 1000 < 500 ? signal (random) : 0.0f; // noise, then ringing out
        ASSERT_EQ (biquad.processSample (x), reference.processSample (x)) << "sample " << n;
    }

    // After a reset both filters start from silence. An impulse followed by a zero compares the
    // first two samples of the impulse response, which would differ if any old state survived.
    biquad.reset();
    reference.reset();
    ASSERT_EQ (biquad.processSample (1.0f), reference.processSample (1.0f));
    ASSERT_EQ (biquad.processSample (0.0f), reference.processSample (0.0f));
}

INSTANTIATE_TEST_SUITE_P (Table, BiquadTest,
                          testing::Values (BiquadCase { "bandPass72", secondOrderBandPass (48000.0, 72.0f, 0.55f) },
                                           BiquadCase { "highPass2k", secondOrderHighPass (44100.0, 2000.0f, 0.707f) },
                                           BiquadCase { "peak", peakFilter (96000.0, 3000.0f, 1.2f, 6.0f) },
                                           BiquadCase { "unnormalised", BiquadCoefficients { 0.5f, 0.2f, 0.1f, 2.0f, -0.6f, 0.3f } }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// Until setCoefficients is called the output equals the input, even 3.0, which lies outside ±1.
TEST (Biquad, PassesTheSignalThroughUntilCoefficientsAreSet)
{
    Biquad biquad;
    for (float x : { 0.25f, -1.0f, 3.0f })
        EXPECT_EQ (biquad.processSample (x), x);
}
} // namespace
