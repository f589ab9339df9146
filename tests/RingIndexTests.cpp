#include "engine/RingIndex.h"

#include <gtest/gtest.h>

namespace
{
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

TEST (RingIndex, EveryResultLiesInsideTheRing)
{
    for (int size : { 1, 3, 129, 512 })
        for (int index = -3 * size - 2; index <= 3 * size + 2; ++index)
        {
            const int wrapped = wrapRingIndex (index, size);
            ASSERT_GE (wrapped, 0);
            ASSERT_LT (wrapped, size);
            ASSERT_EQ ((index - wrapped) % size, 0);
        }
}

static_assert (wrapRingIndex (-1, 8) == 7, "usable in constant expressions");
} // namespace
