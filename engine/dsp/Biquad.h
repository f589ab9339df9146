#pragma once

#include "engine/dsp/SecondOrderCoefficients.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

/** One second-order IIR section in transposed direct form II, small enough to inline into the
    per-sample loops. It computes exactly what juce::dsp::IIR::Filter computes for the same
    coefficients (the same normalisation by a0 and the same order of operations), without the
    call, the reference-counted coefficients and the order check per sample. Mono; everything
    is audio-thread safe. Until coefficients are set it passes the signal through. */
class Biquad
{
public:
    /** { b0, b1, b2, a0, a1, a2 }; every coefficient is multiplied by 1 / a0 (0 when a0 is 0).
        The state is kept. */
    void setCoefficients (const BiquadCoefficients& c) noexcept
    {
        const float a0Inverse = c[3] != 0.0f ? 1.0f / c[3] : 0.0f;
        b0 = c[0] * a0Inverse;
        b1 = c[1] * a0Inverse;
        b2 = c[2] * a0Inverse;
        a1 = c[4] * a0Inverse;
        a2 = c[5] * a0Inverse;
    }

    /** { b0, b1, b2, a1, a2 } after the normalisation. */
    std::array<float, 5> getCoefficients() const noexcept { return { b0, b1, b2, a1, a2 }; }

    void reset() noexcept { s1 = s2 = 0.0f; }

    /** The two state variables, for code that runs several sections side by side in SIMD lanes
        with the same arithmetic. */
    std::array<float, 2> getState() const noexcept { return { s1, s2 }; }
    void setState (const std::array<float, 2>& state) noexcept
    {
        s1 = state[0];
        s2 = state[1];
    }

    /** Rounds a vanishing state to zero, as the framework's filter does after each block. */
    void snapToZero() noexcept
    {
        juce::dsp::util::snapToZero (s1);
        juce::dsp::util::snapToZero (s2);
    }

    float processSample (float x) noexcept
    {
        const float y = (b0 * x) + s1;
        s1 = (b1 * x) - (a1 * y) + s2;
        s2 = (b2 * x) - (a2 * y);
        return y;
    }

private:
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;
};
