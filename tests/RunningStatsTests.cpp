/*
 * Tests RunningStats, which keeps a running count, mean and sum of squared deviations as samples
 * are added one at a time. standardDeviation(floor) is expected to return the sample (n - 1)
 * deviation or the floor, whichever is larger. With fewer than two samples it returns the floor.
 * clear() must reset all of the running state so that later adds start from nothing.
 */
#include "engine/dsp/RunningStats.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct StatsCase
{
    // These are fed to add() in order. The mean field is a double, so means are compared to 1e-9.
    std::vector<float> samples;
    float floor;
    double mean;
    float standardDeviation;
};

class RunningStatsTest : public testing::TestWithParam<StatsCase> {};

TEST_P (RunningStatsTest, MeanAndDeviationMatchTheDirectFormula)
{
    const auto& c = GetParam();
    RunningStats stats;
    for (auto x : c.samples)
        stats.add (x);

    EXPECT_EQ (stats.count, static_cast<std::int32_t> (c.samples.size()));
    EXPECT_NEAR (stats.mean, c.mean, 1.0e-9);
    EXPECT_NEAR (stats.standardDeviation (c.floor), c.standardDeviation, 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P (Table, RunningStatsTest,
                          testing::Values (StatsCase { {}, 0.1f, 0.0, 0.1f },              // empty: the floor
                                           StatsCase { { 5.0f }, 0.1f, 5.0, 0.1f },        // one sample: the floor
                                           StatsCase { { 1.0f, 2.0f, 3.0f }, 0.1f, 2.0, 1.0f },
                                           StatsCase { { 1.0f, 2.0f, 3.0f }, 3.0f, 2.0, 3.0f }, // floor wins
                                           StatsCase { { 4.0f, 4.0f, 4.0f, 4.0f }, 0.0f, 4.0, 0.0f },
                                           StatsCase { { 2.0f, 4.0f, 4.0f, 4.0f, 5.0f, 5.0f, 7.0f, 9.0f },
                                                       0.0f, 5.0, 2.1380899f })); // sample (n - 1) deviation

TEST (RunningStats, StaysAccurateOnALargeOffset)
{
    // A naive sum-of-squares variance loses every digit here; Welford's update does not.
    RunningStats stats;
    for (int i = 0; i < 1000; ++i)
        stats.add (100000.0f + static_cast<float> (i % 2)); // deviation 0.5 about 100000.5

    EXPECT_NEAR (stats.mean, 100000.5, 1.0e-6);
    // Half the samples are 100000 and half are 100001. The population variance is 0.25, and the
    // sample variance is 0.25 × 1000 / 999 ≈ 0.25025, whose square root is ≈ 0.50025.
    EXPECT_NEAR (stats.standardDeviation (0.0f), 0.50025f, 1.0e-4f);
}

TEST (RunningStats, ClearStartsOver)
{
    RunningStats stats;
    stats.add (10.0f);
    stats.add (20.0f);
    stats.clear();

    EXPECT_EQ (stats.count, 0);
    EXPECT_EQ (stats.mean, 0.0);
    EXPECT_EQ (stats.m2, 0.0);

    stats.add (1.0f);
    stats.add (3.0f);
    EXPECT_NEAR (stats.mean, 2.0, 1.0e-12);
    // Samples 1 and 3 give mean 2 and squared deviations 1 + 1 = 2 over n - 1 = 1. The deviation
    // is √2, so any value left over from before clear() would show here.
    EXPECT_NEAR (stats.standardDeviation (0.0f), 1.4142135f, 1.0e-6f);
}
} // namespace
