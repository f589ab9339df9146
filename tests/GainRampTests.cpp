/*
 * Drives GainRamp by hand through its public fields and its static advance overload. Each advance
 * moves value one step from start toward exactly 1, following raisedCosineCurve of the fraction
 * already done, and counts remaining down to 0. After that, and while the ramp is held, value is
 * left untouched.
 */
#include "engine/GainRamp.h"

#include "engine/ShapeCurves.h"

#include <gtest/gtest.h>

namespace
{
TEST (GainRamp, RisesOnTheRaisedCosineToExactlyOne)
{
    GainRamp ramp;
    ramp.value = 0.2f;
    ramp.start = 0.2f;
    ramp.length = 4;
    ramp.remaining = 4;

    // With length 4 the steps use fractions 0, 0.25 and 0.5, and the fourth step lands on 1 itself
    // rather than on the curve's value at 0.75.
    const float expected[] = { 0.2f + 0.8f * raisedCosineCurve (0.0f),
                               0.2f + 0.8f * raisedCosineCurve (0.25f),
                               0.2f + 0.8f * raisedCosineCurve (0.5f),
                               1.0f };

    for (int step = 0; step < 4; ++step)
    {
        ramp.advance();
        EXPECT_FLOAT_EQ (ramp.value, expected[step]) << "step " << step;
        EXPECT_EQ (ramp.remaining, 3 - step);
    }

    EXPECT_EQ (ramp.value, 1.0f);

    ramp.value = 0.7f; // a finished ramp leaves the gain alone
    ramp.advance();
    EXPECT_EQ (ramp.value, 0.7f);
    EXPECT_EQ (ramp.remaining, 0);
}

TEST (GainRamp, HeldRampDoesNotMove)
{
    GainRamp ramp { true, 0.2f, 4, 4, 0.2f };
    for (int step = 0; step < 10; ++step)
        ramp.advance();

    EXPECT_EQ (ramp.value, 0.2f);
    EXPECT_EQ (ramp.remaining, 4);
}

TEST (GainRamp, ZeroLengthRampJumpsToOne)
{
    GainRamp ramp { false, 0.3f, 1, 0, 0.3f }; // a length of 0 must not divide by zero
    ramp.advance();
    EXPECT_EQ (ramp.value, 1.0f);
}

TEST (GainRamp, AdvancesFieldsKeptElsewhere)
{
    float gain = 0.0f;
    int remaining = 2;
    GainRamp::advance (false, gain, remaining, 2, 0.0f);
    EXPECT_FLOAT_EQ (gain, raisedCosineCurve (0.0f));
    GainRamp::advance (false, gain, remaining, 2, 0.0f);
    EXPECT_EQ (gain, 1.0f);
    EXPECT_EQ (remaining, 0);
}
} // namespace
