#include "engine/TptLanes.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
TptFilter makeFilter (TptFilter::Type type, float cutoffHz)
{
    TptFilter filter;
    filter.prepare ({ 48000.0, 512, 1 });
    filter.setType (type);
    filter.setCutoffFrequency (cutoffHz);
    return filter;
}

// A stereo pair run side by side must give the very floats of the two scalar filters, also when
// it picks up their state mid-signal and hands it back for them to go on.
TEST (TptLanes, BothLanesMatchTheScalarFiltersBitForBit)
{
    for (const auto type : { TptFilter::Type::highpass, TptFilter::Type::lowpass })
    {
        auto left = makeFilter (type, 350.0f), right = makeFilter (type, 350.0f);
        auto scalarLeft = left, scalarRight = right;

        std::mt19937 random (9);
        std::uniform_real_distribution<float> signal (-1.0f, 1.0f);
        for (int run = 0; run < 4; ++run)
        {
            TptLanes lanes (left, right);
            for (int n = 0; n < 700; ++n)
            {
                const float l = signal (random), r = n % 300 < 150 ? signal (random) : 0.0f;
                const auto y = type == TptFilter::Type::highpass ? lanes.highPass (TptLanes::Vector { l, r, 0.0f, 0.0f })
                                                                 : lanes.lowPass (TptLanes::Vector { l, r, 0.0f, 0.0f });
                ASSERT_EQ (y[0], scalarLeft.processSample (0, l)) << "run " << run << ", sample " << n;
                ASSERT_EQ (y[1], scalarRight.processSample (0, r)) << "run " << run << ", sample " << n;
            }
            lanes.store (left, right, 2);
        }

        EXPECT_EQ (left.getState(), scalarLeft.getState());
        EXPECT_EQ (right.getState(), scalarRight.getState());
    }
}

TEST (TptLanes, AMonoRunLeavesTheRightFilterAsItWas)
{
    auto left = makeFilter (TptFilter::Type::highpass, 1000.0f), right = makeFilter (TptFilter::Type::highpass, 1000.0f);
    right.processSample (0, 0.75f);
    const auto rightBefore = right.getState();

    TptLanes lanes (left, right);
    for (int n = 0; n < 64; ++n)
        lanes.highPass (TptLanes::Vector { 0.5f, 0.0f, 0.0f, 0.0f });
    lanes.store (left, right, 1);

    EXPECT_EQ (right.getState(), rightBefore);
    EXPECT_NE (left.getState()[0], 0.0f);
}
} // namespace
