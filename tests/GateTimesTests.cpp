/*
 * Checks gateTimesFromTail against a fixed table of attack and release times, in ms, for a Tail
 * value and a mode index, to within 1e-4.
 */
#include "engine/GateTimes.h"

#include <gtest/gtest.h>

namespace
{
struct GateTimesCase
{
    float tailMs;
    int mode;
    float attackMs;
    float releaseMs;
};

class GateTimesTest : public testing::TestWithParam<GateTimesCase> {};

TEST_P (GateTimesTest, MatchesTheTable)
{
    const auto& c = GetParam();
    const auto times = gateTimesFromTail (c.tailMs, c.mode);
    EXPECT_NEAR (times.attackMs, c.attackMs, 1.0e-4f);
    EXPECT_NEAR (times.releaseMs, c.releaseMs, 1.0e-4f);
}

// Tails below 5 ms count as 5. Up to 30 ms, attack is a fifth of the tail and release four fifths.
// From 31 ms another mapping applies. At 100 ms only modes 1 and 3 change the release, and mode 7
// gets the same release as modes 0 and 2.
INSTANTIATE_TEST_SUITE_P (Table, GateTimesTest,
                          testing::Values (GateTimesCase { 5.0f, 0, 1.0f, 4.0f },
                                           GateTimesCase { 5.0f, 3, 1.0f, 4.0f },
                                           GateTimesCase { 1.0f, 1, 1.0f, 4.0f }, // below 5 ms counts as 5
                                           GateTimesCase { 20.0f, 2, 4.0f, 16.0f },
                                           GateTimesCase { 30.0f, 1, 6.0f, 24.0f },
                                           GateTimesCase { 31.0f, 1, 16.12f, 25.478f },
                                           GateTimesCase { 100.0f, 0, 52.0f, 67.0f },
                                           GateTimesCase { 100.0f, 2, 52.0f, 67.0f },
                                           GateTimesCase { 100.0f, 1, 52.0f, 48.8f },
                                           GateTimesCase { 100.0f, 3, 52.0f, 90.4f },
                                           GateTimesCase { 100.0f, 7, 52.0f, 67.0f }, // unknown modes are neutral
                                           GateTimesCase { 1000.0f, 0, 520.0f, 535.0f }));
} // namespace
