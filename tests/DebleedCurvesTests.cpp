/*
 * Checks the two curves that turn a debleed percentage into a cutoff in Hz and a depth in dB,
 * using a table of points, a sweep of whole percents, and out-of-range and NaN input.
 */
#include "engine/DebleedCurves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct DebleedCase
{
    float percent;
    float cutoffHz;
    float depthDb;
};

class DebleedCurvesTest : public testing::TestWithParam<DebleedCase> {};

TEST_P (DebleedCurvesTest, MapsThePercentage)
{
    const auto& c = GetParam();
    EXPECT_NEAR (debleedCutoffHz (c.percent), c.cutoffHz, 1.0e-3f) << c.percent << " %";
    EXPECT_NEAR (debleedDepthDb (c.percent), c.depthDb, 1.0e-4f) << c.percent << " %";
}

// The cutoff falls 30 Hz per percent from 3000 Hz until it reaches 750 Hz at 75 %, then stays
// flat; for example, 62.5 % gives 3000 - 1875 = 1125. The depth rises 0.28 dB per percent. Inputs
// are clamped to 0 .. 100.
INSTANTIATE_TEST_SUITE_P (Table, DebleedCurvesTest,
                          testing::Values (DebleedCase { 0.0f, 3000.0f, 0.0f },
                                           DebleedCase { 25.0f, 2250.0f, 7.0f },
                                           DebleedCase { 50.0f, 1500.0f, 14.0f },
                                           DebleedCase { 62.5f, 1125.0f, 17.5f },
                                           DebleedCase { 75.0f, 750.0f, 21.0f },
                                           DebleedCase { 90.0f, 750.0f, 25.2f },
                                           DebleedCase { 100.0f, 750.0f, 28.0f },
                                           DebleedCase { -10.0f, 3000.0f, 0.0f }, // negative counts as 0
                                           DebleedCase { 110.0f, 750.0f, 28.0f },
                                           DebleedCase { 150.0f, 750.0f, 28.0f }));

// The depth must stay on one straight line through 75 %, even though the cutoff bends there.
TEST (DebleedCurves, DepthIsLinearAcrossTheSegments)
{
    for (int pct = 0; pct <= 100; ++pct)
        ASSERT_NEAR (debleedDepthDb (static_cast<float> (pct)), 0.28f * static_cast<float> (pct), 1.0e-4f);
}

// A NaN percentage must fall back to the 0 % end of both curves.
TEST (DebleedCurves, NaNCountsAsZero)
{
    EXPECT_EQ (debleedCutoffHz (std::nanf ("")), 3000.0f);
    EXPECT_EQ (debleedDepthDb (std::nanf ("")), 0.0f);
}
} // namespace
