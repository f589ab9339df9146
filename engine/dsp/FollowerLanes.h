#pragma once

#include <array>

/** Four one-pole followers side by side in the lanes of one vector, each with its own pair of
    coefficients: y = c y + (1 - c) x, with the rising coefficient where x > y and the falling
    one elsewhere. Lane by lane it computes exactly what the scalar follower does (the same
    choice and the same two products and sum), so four followers that run every sample cost
    one vector follower. Everything is audio-thread safe. */
class FollowerLanes
{
public:
    using Vector = float __attribute__ ((vector_size (4 * sizeof (float))));

    FollowerLanes (const std::array<float, 4>& risingCoefs, const std::array<float, 4>& fallingCoefs,
                   const std::array<float, 4>& state) noexcept
        : rising (toVector (risingCoefs)), falling (toVector (fallingCoefs)),
          risingInput (1.0f - rising), fallingInput (1.0f - falling), y (toVector (state))
    {
    }

    /** One input per lane; returns the followers' new values. */
    Vector process (Vector x) noexcept
    {
        const auto up = x > y;
        const Vector c = up ? rising : falling;
        const Vector inputWeight = up ? risingInput : fallingInput;
        y = c * y + inputWeight * x;
        return y;
    }

    float getValue (int lane) const noexcept { return y[lane]; }

private:
    static Vector toVector (const std::array<float, 4>& values) noexcept { return Vector { values[0], values[1], values[2], values[3] }; }

    Vector rising, falling, risingInput, fallingInput;
    Vector y;
};
