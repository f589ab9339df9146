/*
 * Pins the mapping between a threshold level in dB and a height on the scale, in both directions,
 * using the layout's ends 15.5 and 222.5. The table shows its shape: 0 dB at the top, -20 dB at 70
 * percent of the span and -60 dB at the bottom. Levels above 0 or below -60, minus infinity
 * included, are clamped. Further tests check that heights outside the scale clamp, that a sweep
 * falls strictly and round-trips, and that a scale collapsed by a tiny component still gives
 * finite values in range.
 */
#include "editor/ThresholdScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// the layout's scale: both the display and the thumb run from 15.5 to 222.5
constexpr float top = 15.5f;
constexpr float bottom = 222.5f;
// The span is 207 px, so -20 dB at 0.7 of it lands at 15.5 + 144.9 = 160.4, the split between the
// two linear parts.
constexpr float span = bottom - top;

struct ScaleCase
{
    const char* name;
    float dB;
    float y;         // where dB lands
    float backToDb;  // what y reads back as
};

class ThresholdScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P (ThresholdScaleTest, MapsLevelToHeightAndBack)
{
    const auto& c = GetParam();
    EXPECT_NEAR (thresholdDbToY (c.dB, top, bottom), c.y, 1.0e-4f);
    EXPECT_NEAR (thresholdYToDb (c.y, top, bottom), c.backToDb, 1.0e-4f);
}

// -10 dB lands halfway down the upper part, at 0.35 of the span, and -40 dB halfway down the lower
// part, at 0.85, which shows that each part is linear.
INSTANTIATE_TEST_SUITE_P (Table, ThresholdScaleTest,
    testing::Values (ScaleCase { "zero", 0.0f, top, 0.0f },
                     ScaleCase { "aboveZero", 12.0f, top, 0.0f },
                     ScaleCase { "minus10", -10.0f, top + 0.35f * span, -10.0f },
                     ScaleCase { "minus20AtSeventyPercent", -20.0f, top + 0.7f * span, -20.0f },
                     ScaleCase { "minus40", -40.0f, top + 0.85f * span, -40.0f },
                     ScaleCase { "minus60", -60.0f, bottom, -60.0f },
                     ScaleCase { "belowMinus60", -100.0f, bottom, -60.0f },
                     ScaleCase { "minusInfinity", -INFINITY, bottom, -60.0f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (ThresholdScaleTest, HeightsOutsideTheScaleClamp)
{
    EXPECT_FLOAT_EQ (thresholdYToDb (-50.0f, top, bottom), 0.0f);
    EXPECT_FLOAT_EQ (thresholdYToDb (3.0f, top, bottom), 0.0f);
    EXPECT_FLOAT_EQ (thresholdYToDb (bottom + 1.0f, top, bottom), -60.0f);
    EXPECT_FLOAT_EQ (thresholdYToDb (1.0e6f, top, bottom), -60.0f);
}

TEST (ThresholdScaleTest, RoundTripsAndFallsMonotonically)
{
    float previousY = -1.0f;
    // Steps of 0.25 dB are exact in binary floating point, so the loop reaches -60 exactly and
    // covers 241 levels.
    for (float dB = 0.0f; dB >= -60.0f; dB -= 0.25f)
    {
        const float y = thresholdDbToY (dB, top, bottom);
        // Each lower level must sit lower on screen, so y must strictly grow.
        EXPECT_GT (y, previousY) << dB;
        EXPECT_NEAR (thresholdYToDb (y, top, bottom), dB, 1.0e-3f) << dB;
        previousY = y;
    }
}

TEST (ThresholdScaleTest, ACollapsedScaleStaysFinite)
{
    // a component smaller than its margins: bottom above top
    for (const float bottomEdge : { top, top - 10.0f })
        for (const float dB : { 0.0f, -20.0f, -60.0f })
        {
            const float y = thresholdDbToY (dB, top, bottomEdge);
            EXPECT_TRUE (std::isfinite (y));
            // With the bottom equal to the top or 10 px above it, the height stays within one
            // pixel below the top and the level read back stays between -60 and 0.
            EXPECT_GE (y, top);
            EXPECT_LE (y, top + 1.0f);
            const float back = thresholdYToDb (y, top, bottomEdge);
            EXPECT_TRUE (std::isfinite (back));
            EXPECT_GE (back, -60.0f);
            EXPECT_LE (back, 0.0f);
        }
}
} // namespace
