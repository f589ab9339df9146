#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

/** Logarithms and powers of floats for the per-sample paths, as plain inline arithmetic.

    Each is worked out in double precision, with a relative error near 1e-10, and rounded to
    float once at the end: the result is the correctly rounded one except where the exact value
    lies within that error of a rounding boundary. The library's float functions are calls
    with their own rounding, which differs between platforms; these give the same bits
    everywhere, cost a fraction of a call, and have no branch, so that a loop of them runs on
    several samples at once.

    The logarithms take positive, finite, normal floats (from about 1.2e-38 up). The powers are
    clamped to the range of a double, well beyond that of a float. */
namespace InlineMath
{
/** The natural logarithm of a positive, finite, normal float. */
constexpr double logOf (float x) noexcept
{
    // x = m * 2^e with m in [sqrt(1/2), sqrt(2)): the bits of x minus those of sqrt(1/2)
    // carry e in their exponent field.
    constexpr std::uint32_t sqrtHalfBits = 0x3f3504f3u;
    const auto bits = std::bit_cast<std::uint32_t> (x);
    const auto e = std::bit_cast<std::int32_t> (bits - sqrtHalfBits) >> 23;
    const double m = std::bit_cast<float> (bits - (std::bit_cast<std::uint32_t> (e) << 23));

    // log (m) = 2 atanh (s) with s = (m - 1) / (m + 1), |s| <= 0.1716: the odd series to s^11
    // leaves an error below s^13 / 6.5, about 2e-11. Its terms are summed in pairs, which keeps
    // the chain of dependent operations short.
    const double s = (m - 1.0) / (m + 1.0);
    const double t = s * s;
    const double t2 = t * t;
    const double series = (1.0 + t * (1.0 / 3.0)) + t2 * ((1.0 / 5.0 + t * (1.0 / 7.0)) + t2 * (1.0 / 9.0 + t * (1.0 / 11.0)));
    constexpr double ln2 = 0.69314718055994530942;
    return static_cast<double> (e) * ln2 + 2.0 * s * series;
}

/** 2 to the power y, for any double y (clamped to [-1022, 1023]). */
constexpr double exp2Of (double y) noexcept
{
    y = std::clamp (y, -1022.0, 1023.0);

    // y = n + f with n the nearest integer and |f| <= 0.5: adding 1.5 * 2^52 rounds y to an
    // integer, which is then the difference between the bits of the sum and those of 1.5 * 2^52.
    constexpr double shifter = 6755399441055744.0; // 1.5 * 2^52
    const double shifted = y + shifter;
    const double f = y - (shifted - shifter);

    // 2^f = e^x with x = f ln 2, |x| <= 0.347: the Taylor series to x^8 leaves an error below
    // x^9 / 9!, about 2e-10. Its terms are summed in pairs, which keeps the chain of dependent
    // operations short.
    constexpr double ln2 = 0.69314718055994530942;
    const double x = f * ln2;
    const double x2 = x * x;
    const double x4 = x2 * x2;
    const double low = (1.0 + x) + x2 * (1.0 / 2.0 + x * (1.0 / 6.0));
    const double high = (1.0 / 24.0 + x * (1.0 / 120.0)) + x2 * (1.0 / 720.0 + x * (1.0 / 5040.0));
    const double p = low + x4 * (high + x4 * (1.0 / 40320.0));

    // 2^n, built from its exponent field n + 1023
    constexpr std::uint64_t shifterBits = std::bit_cast<std::uint64_t> (shifter);
    const double scale = std::bit_cast<double> ((std::bit_cast<std::uint64_t> (shifted) - shifterBits + 1023u) << 52);
    return p * scale;
}

/** log10 (x) for a positive, finite, normal float. */
constexpr float log10Of (float x) noexcept
{
    constexpr double log10OfE = 0.43429448190325182765;
    return static_cast<float> (logOf (x) * log10OfE);
}

/** 10 to the power y. */
constexpr float exp10Of (float y) noexcept
{
    constexpr double log2Of10 = 3.32192809488736234787;
    return static_cast<float> (exp2Of (static_cast<double> (y) * log2Of10));
}

/** base to the power exponent, for a positive, finite, normal base. */
constexpr float powerOf (float base, float exponent) noexcept
{
    constexpr double log2OfE = 1.44269504088896340736;
    return static_cast<float> (exp2Of (static_cast<double> (exponent) * (logOf (base) * log2OfE)));
}
} // namespace InlineMath
