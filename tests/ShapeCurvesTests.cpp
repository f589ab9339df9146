/*
 * Checks two easing curves and the lookup tables behind them. Each curve is read at a few points,
 * including points below zero and above one, against known values. Each table is checked for its
 * end points, for never falling, and for straight-line reading between neighbouring entries.
 * Points outside the range and the end points must match exactly, while the tolerances on the
 * middle points allow for the table step.
 */
#include "engine/ShapeCurves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Curve = float (*) (float) noexcept;

struct CurveCase
{
    const char* name;
    Curve curve;
    float x;
    float expected;
    float tolerance;
};

class ShapeCurvesTest : public testing::TestWithParam<CurveCase> {};

TEST_P (ShapeCurvesTest, ReadsTheTable)
{
    const auto& c = GetParam();
    EXPECT_NEAR (c.curve (c.x), c.expected, c.tolerance) << c.name << " at " << c.x;
}

// The middle values follow the formulas: raised cosine 0.5 − 0.5·cos(π·0.25) ≈ 0.146447, and
// smoother step 6x⁵ − 15x⁴ + 10x³ at 0.25 = 0.103515625. Inputs of −0.5 and 2 must give the end
// values 0 and 1 exactly.
INSTANTIATE_TEST_SUITE_P (Table, ShapeCurvesTest,
                          testing::Values (CurveCase { "raised cosine", raisedCosineCurve, -0.5f, 0.0f, 0.0f },
                                           CurveCase { "raised cosine", raisedCosineCurve, 0.0f, 0.0f, 0.0f },
                                           CurveCase { "raised cosine", raisedCosineCurve, 0.5f, 0.5f, 1.0e-6f },
                                           CurveCase { "raised cosine", raisedCosineCurve, 0.25f, 0.14644661f, 2.0e-5f },
                                           CurveCase { "raised cosine", raisedCosineCurve, 1.0f, 1.0f, 0.0f },
                                           CurveCase { "raised cosine", raisedCosineCurve, 2.0f, 1.0f, 0.0f },
                                           CurveCase { "smoother step", smootherStepCurve, -0.5f, 0.0f, 0.0f },
                                           CurveCase { "smoother step", smootherStepCurve, 0.5f, 0.5f, 1.0e-6f },
                                           CurveCase { "smoother step", smootherStepCurve, 0.25f, 0.103515625f, 2.0e-5f },
                                           CurveCase { "smoother step", smootherStepCurve, 2.0f, 1.0f, 0.0f }));

TEST (ShapeCurves, TablesRunFromZeroToOneAndInterpolateBetweenEntries)
{
    for (const auto* table : { &raisedCosineTable(), &smootherStepTable() })
    {
        EXPECT_EQ ((*table)[0], 0.0f);
        EXPECT_NEAR ((*table)[shapeTableSize - 1], 1.0f, 1.0e-7f);

        for (int i = 1; i < shapeTableSize; ++i)
            ASSERT_GE ((*table)[static_cast<size_t> (i)], (*table)[static_cast<size_t> (i - 1)]) << "monotonic at " << i;

        // Halfway between entries 100 and 101 lies halfway between their values.
        const float x = 100.5f / 511.0f;
        // Reading scales x by 511, so x = 100.5 / 511 falls halfway between entries 100 and 101,
        // and the result must be their average.
        EXPECT_NEAR (readShapeTable (*table, x), 0.5f * ((*table)[100] + (*table)[101]), 1.0e-6f);
    }
}

TEST (ShapeCurves, SmootherStepIsSymmetricAboutOneHalf)
{
    const auto& table = smootherStepTable();
    for (int i = 0; i < shapeTableSize; ++i)
        ASSERT_NEAR (table[static_cast<size_t> (i)] + table[static_cast<size_t> (shapeTableSize - 1 - i)], 1.0f, 1.0e-6f);
}

TEST (ShapeCurves, NaNReadsTheFirstEntry)
{
    // A NaN input must give the first entry, 0, rather than a NaN.
    EXPECT_EQ (raisedCosineCurve (std::nanf ("")), 0.0f);
    EXPECT_EQ (smootherStepCurve (std::nanf ("")), 0.0f);
}
} // namespace
