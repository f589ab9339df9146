#include "engine/dsp/InlineMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace
{
/** How far a float lies from an exact value, in units of the last place of the float nearest
    to that value. */
double ulpsFrom (float value, double exact)
{
    const auto nearest = std::abs (static_cast<float> (exact));
    const double ulp = static_cast<double> (std::nextafter (nearest, std::numeric_limits<float>::infinity())) - static_cast<double> (nearest);
    return std::abs (static_cast<double> (value) - exact) / ulp;
}

struct AccuracyCase
{
    std::string name;
    float from, to;                             // the arguments tried: every stride-th float from one to the other, away from 0
    std::uint32_t stride;
    std::function<float (float)> compute;       // the function under test
    std::function<double (double)> reference;   // the same in double precision
};

class InlineMathAccuracyTest : public testing::TestWithParam<AccuracyCase>
{
};

TEST_P (InlineMathAccuracyTest, StaysWithinHalfAnUlpAndAlmostAlwaysRoundsCorrectly)
{
    // Worked out in double and rounded once, the results are off by at most a hair over half a
    // unit in the last place, and differ from the correctly rounded float only where the exact
    // value lies within about 1e-10 of a rounding boundary.
    const auto& c = GetParam();
    double worst = 0.0;
    long tried = 0, misrounded = 0;
    // Floats of one sign are ordered by magnitude as their bits are.
    const auto first = std::bit_cast<std::uint32_t> (c.from), last = std::bit_cast<std::uint32_t> (c.to);
    for (std::uint64_t bits = first; bits <= last; bits += c.stride)
    {
        const float x = std::bit_cast<float> (static_cast<std::uint32_t> (bits));
        const double exact = c.reference (x);
        if (exact == 0.0)
            continue;

        const float result = c.compute (x);
        worst = std::max (worst, ulpsFrom (result, exact));
        misrounded += result != static_cast<float> (exact) ? 1 : 0;
        ++tried;
    }

    EXPECT_GT (tried, 100000);
    EXPECT_LT (worst, 0.51) << c.name;
    EXPECT_LT (static_cast<double> (misrounded) / static_cast<double> (tried), 1e-3) << c.name << ": " << misrounded << " of " << tried;
}

INSTANTIATE_TEST_SUITE_P (
    Table, InlineMathAccuracyTest,
    testing::Values (
        AccuracyCase { "Log10OverEveryNormalFloat", std::numeric_limits<float>::min(), std::numeric_limits<float>::max(), 997,
                       [] (float x) { return InlineMath::log10Of (x); }, [] (double x) { return std::log10 (x); } },
        AccuracyCase { "Log10OfLevels", 1e-9f, 10.0f, 37, [] (float x) { return InlineMath::log10Of (x); },
                       [] (double x) { return std::log10 (x); } },
        AccuracyCase { "Exp10OfDecibelsOver20", 0.0f, 15.0f, 101, [] (float y) { return InlineMath::exp10Of (y); },
                       [] (double y) { return std::pow (10.0, y); } },
        AccuracyCase { "Exp10OfNegativeDecibelsOver20", -0.0f, -15.0f, 101, [] (float y) { return InlineMath::exp10Of (y); },
                       [] (double y) { return std::pow (10.0, y); } },
        AccuracyCase { "PowerOfARatio", 1e-6f, 1.0f, 101, [] (float x) { return InlineMath::powerOf (x, 3.5f * 0.37f); },
                       [] (double x) { return std::pow (x, static_cast<double> (3.5f * 0.37f)); } },
        AccuracyCase { "PowerWithALargeExponent", 0.5f, 2.0f, 31, [] (float x) { return InlineMath::powerOf (x, 5.25f); },
                       [] (double x) { return std::pow (x, 5.25); } }),
    [] (const testing::TestParamInfo<AccuracyCase>& caseInfo) { return caseInfo.param.name; });

TEST (InlineMath, ExactCasesComeOutExact)
{
    EXPECT_EQ (InlineMath::log10Of (1.0f), 0.0f);
    EXPECT_EQ (InlineMath::log10Of (10.0f), 1.0f);
    EXPECT_EQ (InlineMath::log10Of (1000.0f), 3.0f);
    EXPECT_EQ (InlineMath::exp10Of (0.0f), 1.0f);
    EXPECT_EQ (InlineMath::exp10Of (1.0f), 10.0f);
    EXPECT_EQ (InlineMath::exp10Of (-1.0f), 0.1f);
    EXPECT_EQ (InlineMath::exp10Of (3.0f), 1000.0f);
    EXPECT_EQ (InlineMath::powerOf (2.0f, 10.0f), 1024.0f);
    EXPECT_EQ (InlineMath::powerOf (0.3f, 1.0f), 0.3f);
    EXPECT_EQ (InlineMath::powerOf (0.3f, 0.0f), 1.0f);

    // The same arithmetic at compile time
    static_assert (InlineMath::exp10Of (0.0f) == 1.0f);
    static_assert (InlineMath::log10Of (100.0f) == 2.0f);
}

TEST (InlineMath, PowersBeyondTheFloatRangeSaturate)
{
    // Too small for a float gives 0, too large infinity, and arguments far outside never
    // reach the double's exponent field: no NaN.
    EXPECT_EQ (InlineMath::exp10Of (-60.0f), 0.0f);
    EXPECT_EQ (InlineMath::exp10Of (-1.0e30f), 0.0f);
    EXPECT_EQ (InlineMath::exp10Of (50.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ (InlineMath::exp10Of (1.0e30f), std::numeric_limits<float>::infinity());
    EXPECT_EQ (InlineMath::powerOf (1.0e-6f, 1.0e6f), 0.0f);
    EXPECT_NEAR (InlineMath::exp10Of (-40.0f), 1.0e-40f, 1.0e-45f); // below the normal range
}
} // namespace
