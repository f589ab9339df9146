#include "engine/dsp/FollowerLanes.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
void followScalar (float& y, float x, float rising, float falling)
{
    const float c = x > y ? rising : falling;
    y = c * y + (1.0f - c) * x;
}

// Each lane must follow exactly as a scalar follower with its own coefficients does: on noise,
// on steps, and where the input equals the value (the falling coefficient holds there).
TEST (FollowerLanes, EveryLaneMatchesTheScalarFollowerBitForBit)
{
    const std::array<float, 4> rising { 0.979f, 0.5f, 0.0f, 0.999f };
    const std::array<float, 4> falling { 0.9997f, 0.9f, 0.25f, 0.0f };
    std::array<float, 4> scalars { 0.0f, 0.3f, 1.0f, -0.5f };
    FollowerLanes lanes (rising, falling, scalars);

    std::mt19937 random (7);
    std::uniform_real_distribution<float> signal (0.0f, 1.0f);
    for (int n = 0; n < 4000; ++n)
    {
        FollowerLanes::Vector x {};
        for (size_t lane = 0; lane < 4; ++lane)
        {
            if (n % 1000 < 400)
                x[lane] = signal (random);
            else if (n % 1000 < 700)
                x[lane] = n % 100 < 50 ? 1.0f : 0.0f;
            else
                x[lane] = scalars[lane]; // the input meets the value
        }

        const auto y = lanes.process (x);
        for (size_t lane = 0; lane < 4; ++lane)
        {
            followScalar (scalars[lane], x[lane], rising[lane], falling[lane]);
            ASSERT_EQ (y[lane], scalars[lane]) << "lane " << lane << ", sample " << n;
            ASSERT_EQ (lanes.getValue ((int) lane), scalars[lane]);
        }
    }
}
} // namespace
