// Short deadlines on the 32-bit millisecond counter, which wraps after 49.7 days: they must read
// the same on either side of the wrap.

#include "uikit/MillisecondClock.h"

#include <gtest/gtest.h>

namespace
{
// This is the window passed as the third argument to both functions under test.
constexpr juce::uint32 window = 200;
constexpr juce::uint32 top = 0xffffffffu; // the counter's last value before it wraps to 0

struct DeadlineCase
{
    const char* what;
    juce::uint32 deadline;
    juce::uint32 now;
    bool before;
};

class DeadlineTable : public ::testing::TestWithParam<DeadlineCase>
{
};

TEST_P (DeadlineTable, IsBeforeDeadlineReadsTheUnsignedDistance)
{
    const auto& c = GetParam();
    // The cases expect the deadline to count as ahead when deadline minus now, taken as unsigned,
    // is above zero and at most the window. For example, 100 - (top - 50) wraps to 151, which is
    // inside 200, so the result is true. By the same rule, 999 - 1000 wraps to a huge value, so
    // the result is false.
    EXPECT_EQ (Vyxsen::ui::isBeforeDeadline (c.deadline, c.now, window), c.before) << c.what;
}

// A deadline of 0 reads as never set, whether now is early or late in the counter's run.
INSTANTIATE_TEST_SUITE_P (Cases, DeadlineTable, ::testing::Values (
    DeadlineCase { "just set", 1200, 1000, true },
    DeadlineCase { "one millisecond left", 1001, 1000, true },
    DeadlineCase { "reached", 1000, 1000, false },
    DeadlineCase { "just passed", 999, 1000, false },
    DeadlineCase { "never set, early in the counter's run", 0, 5, false },
    DeadlineCase { "never set, late in the counter's run", 0, 0x90000000u, false },
    DeadlineCase { "set before the wrap, ending after it", 100, top - 50, true },
    DeadlineCase { "set before the wrap, now after it", 100, 50, true },
    DeadlineCase { "ended just before the wrap, now after it", top - 10, 10, false },
    DeadlineCase { "ended long ago, a day after the wrap", top - 10, 86400000u, false }));

struct ExtendCase
{
    const char* what;
    juce::uint32 current;
    juce::uint32 now;
    bool extends;
};

class ExtendTable : public ::testing::TestWithParam<ExtendCase>
{
};

TEST_P (ExtendTable, ANewDeadlineReplacesOnlyAnEarlierOne)
{
    const auto& c = GetParam();
    // By the cases, a new deadline of now plus the window replaces the current one only if the
    // current one is earlier in wrap-aware terms. For example, with now at top - 1, now plus 200
    // wraps to 198, which lies before window + 3 = 203, so there is no extension.
    EXPECT_EQ (Vyxsen::ui::extendsDeadline (c.current, c.now, window), c.extends) << c.what;
}

// An equal end, or one a few milliseconds later, keeps the current deadline.
INSTANTIATE_TEST_SUITE_P (Cases, ExtendTable, ::testing::Values (
    ExtendCase { "never set", 0, 1000, true },
    ExtendCase { "still running, ends earlier", 1100, 1000, true },
    ExtendCase { "ends at the same time", 1200, 1000, false },
    ExtendCase { "set a moment later on another thread", 1203, 1000, false },
    ExtendCase { "ended before the wrap, now after it", top - 10, 10, true },
    ExtendCase { "running across the wrap, ends earlier", 50, top - 10, true },
    ExtendCase { "running across the wrap, set later", window + 3, top - 1, false }));
} // namespace
