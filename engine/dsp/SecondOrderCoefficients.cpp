/*
 * Builds biquad coefficient sets by the bilinear transform: each filter prewarps its frequency
 * with tan, divides everything by the leading denominator term c, and returns six values with a0
 * fixed at 1. The high-pass and low-pass shapes share one formula, the low-pass taking the
 * reciprocal of the prewarped value; the mode EQ stages pass a fixed damping where the public
 * filters use 1 / q. The peak filter works from the sine and cosine of the angular frequency
 * instead.
 */
#include "engine/dsp/SecondOrderCoefficients.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pi = 3.1415927f;
constexpr float modeEqDamping = 1.4144272f; // 1 / 0.707, not sqrt 2

/** tan (pi f / fs) with f kept inside 0 .. 0.49 fs: at Nyquist the bilinear transform blows up. */
float prewarp (double sampleRate, float hz) noexcept
{
    const auto fs = static_cast<float> (sampleRate);
    // At or above 0.49 fs the angle stops at 0.49 pi, so tan stays finite; a negative hz is raised
    // to 0.
    return std::tan (pi * std::clamp (hz, 0.0f, 0.49f * fs) / fs);
}

BiquadCoefficients highPassWithDamping (double sampleRate, float hz, float damping) noexcept
{
    const float n = prewarp (sampleRate, hz);
    const float c = 1.0f / (1.0f + damping * n + n * n);
    return { c, -2.0f * c, c, 1.0f, 2.0f * c * (n * n - 1.0f), c * (1.0f - damping * n + n * n) };
}

BiquadCoefficients lowPassWithDamping (double sampleRate, float hz, float damping) noexcept
{
    // The reciprocal flips the sign of a1 against the high-pass form. Example: at hz = fs / 4, tan
    // (pi / 4) = 1, so n = 1 and c = 1 / (2 + damping).
    const float n = 1.0f / prewarp (sampleRate, hz);
    const float c = 1.0f / (1.0f + damping * n + n * n);
    return { c, 2.0f * c, c, 1.0f, 2.0f * c * (1.0f - n * n), c * (1.0f - damping * n + n * n) };
}
} // namespace

BiquadCoefficients secondOrderHighPass (double sampleRate, float hz, float q) noexcept
{
    const float n = prewarp (sampleRate, hz);
    const float c = 1.0f / (1.0f + n / q + n * n);
    return { c, -2.0f * c, c, 1.0f, 2.0f * c * (n * n - 1.0f), c * (1.0f - n / q + n * n) };
}

BiquadCoefficients secondOrderBandPass (double sampleRate, float hz, float q) noexcept
{
    const float n = 1.0f / prewarp (sampleRate, hz);
    const float c = 1.0f / (1.0f + n / q + n * n);
    return { c * n / q, 0.0f, -c * n / q, 1.0f, 2.0f * c * (1.0f - n * n), c * (1.0f - n / q + n * n) };
}

BiquadCoefficients modeEqHighPass (double sampleRate, float hz) noexcept
{
    return highPassWithDamping (sampleRate, hz, modeEqDamping);
}

BiquadCoefficients modeEqLowPass (double sampleRate, float hz) noexcept
{
    return lowPassWithDamping (sampleRate, hz, modeEqDamping);
}

BiquadCoefficients peakFilter (double sampleRate, float hz, float q, float gainDb) noexcept
{
    const float gain = std::pow (10.0f, gainDb / 20.0f);
    // The floor keeps a from reaching zero for a very negative gainDb, since alpha / a divides by
    // it; gainDb 6 gives gain about 2 and a about 1.41.
    const float a = std::sqrt (std::max (gain, 1.0e-15f));
    // The 2 Hz floor keeps w, and so sin (w) and alpha, above zero.
    const float w = 2.0f * pi * std::max (hz, 2.0f) / static_cast<float> (sampleRate);
    const float alpha = std::sin (w) / (2.0f * q);
    const float cosW = std::cos (w);

    const float a0 = 1.0f + alpha / a;
    // b1 equals a1; at gainDb 0, a is 1, so b0, b2 match a0, a2 and the filter passes the signal
    // unchanged.
    return { (1.0f + alpha * a) / a0, -2.0f * cosW / a0, (1.0f - alpha * a) / a0,
             1.0f, -2.0f * cosW / a0, (1.0f - alpha / a) / a0 };
}
