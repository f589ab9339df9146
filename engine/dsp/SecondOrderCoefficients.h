#pragma once

#include <array>

/** Second-order (biquad) coefficient sets of the engine's filters, computed in single precision
    with pi as the float 3.1415927. Each returns { b0, b1, b2, a0, a1, a2 } with a0 = 1, the
    layout juce::dsp::IIR::Coefficients takes by assignment, so an existing coefficient object
    is updated in place without allocating. Frequencies are kept at or below 0.49 x fs. */
using BiquadCoefficients = std::array<float, 6>;

/** High-pass with quality q: n = tan (pi f / fs), c = 1 / (1 + n / q + n^2). */
BiquadCoefficients secondOrderHighPass (double sampleRate, float hz, float q) noexcept;

/** Band-pass with quality q: n = 1 / tan (pi f / fs), unity gain at the centre. */
BiquadCoefficients secondOrderBandPass (double sampleRate, float hz, float q) noexcept;

/** The mode EQ's high-pass and low-pass stages: damping 1.4144272 (1 / 0.707). */
BiquadCoefficients modeEqHighPass (double sampleRate, float hz) noexcept;
BiquadCoefficients modeEqLowPass (double sampleRate, float hz) noexcept;

/** Peak (bell) filter: gainDb at hz with quality q, unity far from it. */
BiquadCoefficients peakFilter (double sampleRate, float hz, float q, float gainDb) noexcept;
