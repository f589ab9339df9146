/*
 * Checks the second-order filter design functions by evaluating each design's magnitude response
 * at one frequency and comparing it in dB. This is done at 44.1, 48 and 96 kHz. Each table row
 * pairs a design function with a frequency and an expected level, so one check covers high-pass,
 * band-pass, mode EQ and peak filters. Two more tests check how out-of-range frequencies are
 * treated: peaks below 2 Hz and corners above half the sample rate.
 */
#include "engine/dsp/SecondOrderCoefficients.h"

#include "support/FrequencyResponse.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using testsupport::biquadMagnitude;
using testsupport::toDb;

struct ResponseCase
{
    const char* name;
    // The design takes the sample rate, so the same row is checked at each rate in the loop.
    std::function<BiquadCoefficients (double)> design;
    double hz;
    double expectedDb;
    double toleranceDb;
};

class SecondOrderCoefficientsTest : public testing::TestWithParam<ResponseCase> {};

TEST_P (SecondOrderCoefficientsTest, HasTheExpectedResponse)
{
    const auto& c = GetParam();
    for (double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        const auto coefficients = c.design (sampleRate);
        // Index 3 must be exactly 1, so every design is returned already normalised. The comment
        // at the Nyquist test places a2 at index 5.
        EXPECT_EQ (coefficients[3], 1.0f);
        EXPECT_NEAR (toDb (biquadMagnitude (coefficients, sampleRate, c.hz)), c.expectedDb, c.toleranceDb)
            << c.name << " at " << sampleRate << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (
    Table, SecondOrderCoefficientsTest,
    testing::Values (
        ResponseCase { "high-pass 1400 Q 0.7 at its corner", [] (double fs) { return secondOrderHighPass (fs, 1400.0f, 0.7f); }, 1400.0, toDb (0.7), 0.01 },
        ResponseCase { "high-pass 1400 Q 0.7 far above", [] (double fs) { return secondOrderHighPass (fs, 1400.0f, 0.7f); }, 15000.0, 0.0, 0.05 },
        ResponseCase { "high-pass 2000 Q 0.707 two octaves below", [] (double fs) { return secondOrderHighPass (fs, 2000.0f, 0.707f); }, 500.0, -24.1, 0.2 },
        ResponseCase { "band-pass 72 Q 0.55 at its centre", [] (double fs) { return secondOrderBandPass (fs, 72.0f, 0.55f); }, 72.0, 0.0, 0.01 },
        ResponseCase { "band-pass 220 Q 0.6 at its centre", [] (double fs) { return secondOrderBandPass (fs, 220.0f, 0.6f); }, 220.0, 0.0, 0.01 },
        ResponseCase { "band-pass 220 Q 0.6 far above", [] (double fs) { return secondOrderBandPass (fs, 220.0f, 0.6f); }, 8000.0, -27.0, 1.0 },
        ResponseCase { "mode high-pass at its corner", [] (double fs) { return modeEqHighPass (fs, 30.0f); }, 30.0, toDb (0.707), 0.01 },
        ResponseCase { "mode low-pass at its corner", [] (double fs) { return modeEqLowPass (fs, 5000.0f); }, 5000.0, toDb (0.707), 0.01 },
        ResponseCase { "mode low-pass in its pass band", [] (double fs) { return modeEqLowPass (fs, 5000.0f); }, 50.0, 0.0, 0.01 },
        ResponseCase { "peak +12 dB at its centre", [] (double fs) { return peakFilter (fs, 56.0f, 1.0f, 12.0f); }, 56.0, 12.0, 0.01 },
        ResponseCase { "peak -16 dB at its centre", [] (double fs) { return peakFilter (fs, 1800.0f, 1.0f, -16.0f); }, 1800.0, -16.0, 0.01 },
        ResponseCase { "peak far from its centre", [] (double fs) { return peakFilter (fs, 1800.0f, 1.0f, -16.0f); }, 20.0, 0.0, 0.05 }));

TEST (SecondOrderCoefficients, PeakBelowTwoHertzActsAtTwoHertz)
{
    // Comparing whole coefficient sets shows that 0 Hz and negative frequencies are raised to 2 Hz
    // before the design.
    EXPECT_EQ (peakFilter (48000.0, 0.0f, 1.0f, 6.0f), peakFilter (48000.0, 2.0f, 1.0f, 6.0f));
    EXPECT_EQ (peakFilter (48000.0, -50.0f, 1.0f, 6.0f), peakFilter (48000.0, 2.0f, 1.0f, 6.0f));
}

TEST (SecondOrderCoefficients, CornerAboveNyquistStaysStable)
{
    // A corner beyond half the sample rate is kept just below it: the poles stay inside the
    // unit circle (|a2| < 1) instead of turning the filter unstable.
    const auto c = modeEqLowPass (8000.0, 8000.0f);
    // At 8 kHz the Nyquist frequency is 4 kHz, so the 8 kHz corner lies well beyond it.
    EXPECT_LT (std::abs (c[5]), 1.0f);
    EXPECT_TRUE (std::isfinite (c[0]));
}
} // namespace
