/*
 * Tests wrapRingIndex and writeIntoRing, the index helpers for a circular buffer. wrapRingIndex is
 * checked three ways: against a table of chosen indices, by sweeping several laps on both sides of
 * zero, and by a compile-time check. writeIntoRing is checked against a reference that writes one
 * sample at a time and steps its position with wrapRingIndex. That ties the two functions
 * together: a bulk write must leave the ring and return the end position exactly as the single
 * writes would.
 */
#include "engine/dsp/RingIndex.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace
{
// One table row. index is 64-bit so that a counter far beyond the int range can be wrapped.
struct RingCase
{
    std::int64_t index;
    int size;
    int expected;
};

class RingIndexTest : public testing::TestWithParam<RingCase> {};

TEST_P (RingIndexTest, WrapsIntoTheRing)
{
    const auto& c = GetParam();
    // Every expected value lies in [0, size). A negative index counts back from the end, so -4 in
    // a ring of 129 gives 129 - 4 = 125. A ring of size 1 maps every index to 0.
    EXPECT_EQ (wrapRingIndex (c.index, c.size), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Table, RingIndexTest,
                          testing::Values (RingCase { 0, 512, 0 },
                                           RingCase { 511, 512, 511 },
                                           RingCase { 512, 512, 0 },
                                           RingCase { 1025, 512, 1 },
                                           RingCase { -1, 512, 511 },     // "writePos - 1" at writePos 0
                                           RingCase { -512, 512, 0 },
                                           RingCase { -513, 512, 511 },   // more than one lap back
                                           RingCase { -4, 129, 125 },
                                           RingCase { 7, 1, 0 },
                                           RingCase { -7, 1, 0 },
                                           RingCase { 10000000000LL, 2408, 10000000000LL % 2408 }, // a long-running counter
                                           RingCase { -10000000001LL, 2408, 2408 - 10000000001LL % 2408 }));

// The sweep runs three laps plus two slots on each side of zero. It covers the exact multiples of
// size and the slots next to them.
TEST (RingIndex, EveryResultLiesInsideTheRing)
{
    for (int size : { 1, 3, 129, 512 })
        for (int index = -3 * size - 2; index <= 3 * size + 2; ++index)
        {
            const int wrapped = wrapRingIndex (index, size);
            ASSERT_GE (wrapped, 0);
            ASSERT_LT (wrapped, size);
            // The remainder of C++ % is zero only when the difference is a whole number of laps,
            // even for negative operands. So this checks that wrapping moved the index by whole
            // laps only.
            ASSERT_EQ ((index - wrapped) % size, 0);
        }
}

// Compilation fails if wrapRingIndex cannot be evaluated at compile time.
static_assert (wrapRingIndex (-1, 8) == 7, "usable in constant expressions");
// One bulk-write case. When zeros is true, the source passed is nullptr and zeros are expected in
// the written slots.
struct RingWriteCase
{
    const char* name;
    int size, position, count;
    bool zeros;
};

class RingWriteTest : public testing::TestWithParam<RingWriteCase> {};

TEST_P (RingWriteTest, LeavesTheRingAsSingleWritesWould)
{
    const auto& c = GetParam();
    // The source holds 1, 2, 3 and so on, so a sample landing in the wrong slot or in the wrong
    // order shows up as a wrong value.
    std::vector<float> source (static_cast<size_t> (c.count));
    std::iota (source.begin(), source.end(), 1.0f);

    // Both rings start filled with -1, which marks slots that no write touched.
    std::vector<float> expected (static_cast<size_t> (c.size), -1.0f), ring = expected;
    int position = c.position;
    // This is the reference: one slot per sample, wrapping after each step. For
    // "LongerThanTheRing" (8 slots, start 5, 21 samples), later samples overwrite earlier ones,
    // and the end is (5 + 21) mod 8 = 2.
    for (int i = 0; i < c.count; ++i)
    {
        expected[static_cast<size_t> (position)] = c.zeros ? 0.0f : source[static_cast<size_t> (i)];
        position = wrapRingIndex (position + 1, c.size);
    }

    const int end = writeIntoRing (ring.data(), c.size, c.position, c.zeros ? nullptr : source.data(), c.count);
    EXPECT_EQ (ring, expected) << c.name;
    // writeIntoRing returns the position just after the last sample written. For "Wrapping" (start
    // 6, 5 samples) that is slots 6, 7, 0, 1, 2 and an end of 3.
    EXPECT_EQ (end, position) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Table, RingWriteTest,
                          testing::Values (RingWriteCase { "Nothing", 8, 3, 0, false },
                                           RingWriteCase { "OneStretch", 8, 2, 5, false },
                                           RingWriteCase { "UpToTheEnd", 8, 3, 5, false },
                                           RingWriteCase { "Wrapping", 8, 6, 5, false },
                                           RingWriteCase { "ExactlyTheRing", 8, 5, 8, false },
                                           RingWriteCase { "LongerThanTheRing", 8, 5, 21, false },
                                           RingWriteCase { "ZerosWrapping", 8, 6, 5, true },
                                           RingWriteCase { "ZerosLongerThanTheRing", 8, 1, 19, true }),
                          [] (const testing::TestParamInfo<RingWriteCase>& caseInfo) { return std::string (caseInfo.param.name); });
} // namespace
