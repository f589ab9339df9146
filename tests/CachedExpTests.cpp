#include "engine/dsp/CachedExp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST (CachedExp, FirstCallIsAlwaysComputed)
{
    // With a fresh record remembering (0, 0), exp (0) would come back as 0.
    CachedExp cached;
    EXPECT_EQ (cached.get (0.0), 1.0f);
}

TEST (CachedExp, RecomputesOnlyWhenTheArgumentChanges)
{
    CachedExp cached;
    const double a = -1.0 / (0.002 * 48000.0);
    EXPECT_EQ (cached.get (a), static_cast<float> (std::exp (a)));

    cached.lastResult = 123.0f; // a repeated argument answers from the cache
    EXPECT_EQ (cached.get (a), 123.0f);

    const double b = -1.0 / (0.002 * 44100.0);
    EXPECT_EQ (cached.get (b), static_cast<float> (std::exp (b)));
}

TEST (CachedExp, NaNNeverMatches)
{
    CachedExp cached;
    EXPECT_TRUE (std::isnan (cached.get (std::nan (""))));
    EXPECT_EQ (cached.get (-1.0), static_cast<float> (std::exp (-1.0)));
}
} // namespace
