#pragma once

#include <array>
#include <complex>
#include <numbers>

namespace testsupport
{
/** |H| of a biquad { b0, b1, b2, a1, a2 } (a0 = 1) at hz. */
inline double biquadMagnitude (const std::array<float, 5>& c, double sampleRate, double hz)
{
    const auto z1 = std::polar (1.0, -2.0 * std::numbers::pi * hz / sampleRate);
    const auto z2 = z1 * z1;
    const auto num = static_cast<double> (c[0]) + static_cast<double> (c[1]) * z1 + static_cast<double> (c[2]) * z2;
    const auto den = 1.0 + static_cast<double> (c[3]) * z1 + static_cast<double> (c[4]) * z2;
    return std::abs (num / den);
}

/** The same for the { b0, b1, b2, a0, a1, a2 } layout. */
inline double biquadMagnitude (const std::array<float, 6>& c, double sampleRate, double hz)
{
    return biquadMagnitude (std::array<float, 5> { c[0] / c[3], c[1] / c[3], c[2] / c[3], c[4] / c[3], c[5] / c[3] },
                            sampleRate, hz);
}

inline double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}
} // namespace testsupport
