#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

/** Running mean and variance of a stream of floats (Welford's method, in double precision).
    A cleared record is all zero; adding never allocates, so it is safe on the audio thread. */
struct RunningStats
{
    std::int32_t count = 0;
    double mean = 0.0;
    double m2 = 0.0; // sum of squared deviations from the running mean

    void clear() noexcept
    {
        count = 0;
        mean = 0.0;
        m2 = 0.0;
    }

    void add (float x) noexcept
    {
        const auto value = static_cast<double> (x);
        ++count;
        const double delta = value - mean;
        mean += delta / static_cast<double> (count);
        m2 += (value - mean) * delta;
    }

    /** The sample standard deviation, never below floor; with one sample or none it is floor. */
    float standardDeviation (float floor) const noexcept
    {
        if (count <= 1)
            return floor;

        const double variance = m2 / static_cast<double> (count - 1);
        return std::max (static_cast<float> (std::sqrt (variance)), floor);
    }
};
