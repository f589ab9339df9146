/*
 * Checks WaveformFifo, a ring of WaveformPoint records read through push, skip, read and
 * getNumReady. Points carry their own sequence numbers, so the values read back show which records
 * were stored. When a block does not fit, only its newest points that fit are kept, and the ring
 * never holds more than capacity − 1 points. The cases cover pushes at different fill levels and
 * across the ring's end, empty and negative arguments, and a producer thread writing while the
 * test thread reads.
 */
#include "engine/WaveformFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
constexpr int capacity = WaveformFifo::capacity;

/** count points whose input and detector both hold firstValue + i, flagged valid. */
std::vector<WaveformPoint> numberedPoints (int count, int firstValue)
{
    std::vector<WaveformPoint> points (static_cast<size_t> (count));

    for (int i = 0; i < count; ++i)
    {
        const auto value = static_cast<float> (firstValue + i);
        points[static_cast<size_t> (i)] = { value, value, WaveformPoint::validFlag | WaveformPoint::detectorFlag };
    }

    return points;
}

struct PushCase
{
    const char* name;
    int prefill;     // points pushed (and left unread) first
    int skipped;     // of those, points the reader then skips
    int pushCount;   // the block under test
    int expectKept;  // its newest points that must be stored
};

class WaveformFifoPushTest : public testing::TestWithParam<PushCase> {};

TEST_P (WaveformFifoPushTest, KeepsTheNewestPointsThatFit)
{
    const auto& c = GetParam();
    constexpr int blockBase = 1000000;
    WaveformFifo fifo;

    const auto prefill = numberedPoints (c.prefill, 0);
    fifo.push (prefill.data(), c.prefill);
    // skip returns how many points it passed over, which must be all that was asked for here.
    ASSERT_EQ (fifo.skip (c.skipped), c.skipped);

    const auto block = numberedPoints (c.pushCount, blockBase);
    fifo.push (block.data(), c.pushCount);

    const int stillQueued = c.prefill - c.skipped;
    ASSERT_EQ (fifo.getNumReady(), stillQueued + c.expectKept);
    // Dropping the rest of the prefill leaves only the block under test in the ring.
    ASSERT_EQ (fifo.skip (stillQueued), stillQueued);

    // Read back in small pieces so that the copy runs across the ring's end as well.
    std::vector<WaveformPoint> out (static_cast<size_t> (c.expectKept) + 10);
    int total = 0;

    // At most seven points are read at a time until read returns 0. The ten spare slots keep the
    // request above zero once total reaches expectKept, so a 0 means the ring is empty.
    while (const int got = fifo.read (out.data() + total, std::min (7, static_cast<int> (out.size()) - total)))
        total += got;

    ASSERT_EQ (total, c.expectKept);

    // In LongerThanTheRing, 300,000 are pushed and capacity − 1 are kept, so the first kept point
    // is number 300,000 − capacity + 1 of the block.
    const int firstKept = c.pushCount - c.expectKept;

    for (int i = 0; i < total; ++i)
    {
        const auto& p = out[static_cast<size_t> (i)];
        const auto expected = static_cast<float> (blockBase + firstKept + i);
        ASSERT_EQ (p.input, expected) << "point " << i;
        ASSERT_EQ (p.detector, expected) << "point " << i;
        // validFlag | detectorFlag, as set by numberedPoints, must come back as 3.
        ASSERT_EQ (p.flags, 3) << "point " << i;
    }

    EXPECT_EQ (fifo.getNumReady(), 0);
}

INSTANTIATE_TEST_SUITE_P (
    Table, WaveformFifoPushTest,
    testing::Values (PushCase { "IntoEmptyRing", 0, 0, 100, 100 },
                     PushCase { "LongerThanTheRing", 0, 0, 300000, capacity - 1 },
                     PushCase { "ExactlyTheRing", 0, 0, capacity, capacity - 1 },
                     PushCase { "AcrossTheEnd", 262100, 1000, 100, 100 },
                     PushCase { "IntoFullRing", capacity - 1, 0, 5, 0 },
                     PushCase { "TenSlotsFree", capacity - 11, 0, 25, 10 },
                     PushCase { "OneSlotFreedInFullRing", capacity - 1, 1, 3, 1 },
                     PushCase { "FillsTheRingExactly", 500, 0, capacity - 501, capacity - 501 }),
    [] (const testing::TestParamInfo<PushCase>& caseInfo) { return std::string (caseInfo.param.name); });

TEST (WaveformFifo, IgnoresEmptyAndMissingBlocks)
{
    WaveformFifo fifo;
    const auto block = numberedPoints (4, 0);

    fifo.push (nullptr, 4);
    fifo.push (block.data(), 0);
    // A negative count is ignored like a zero count.
    fifo.push (block.data(), -3);

    EXPECT_EQ (fifo.getNumReady(), 0);
}

TEST (WaveformFifo, SkipAndReadNeverPassTheWritePosition)
{
    WaveformFifo fifo;
    const auto block = numberedPoints (10, 0);
    fifo.push (block.data(), 10);

    EXPECT_EQ (fifo.skip (4), 4);
    // A negative skip passes nothing and returns 0.
    EXPECT_EQ (fifo.skip (-2), 0);

    std::vector<WaveformPoint> out (20);
    EXPECT_EQ (fifo.read (out.data(), 20), 6);
    EXPECT_EQ (out[0].input, 4.0f);
    // Once the six remaining points have been read, nothing is left to skip or read.
    EXPECT_EQ (fifo.skip (100), 0);
    EXPECT_EQ (fifo.read (out.data(), 20), 0);
}

TEST (WaveformFifo, ReaderOnAnotherThreadSeesWholeRecordsInOrder)
{
    WaveformFifo fifo;
    constexpr int blocks = 2000;
    constexpr int blockSize = 512;
    std::atomic<bool> producerDone { false };

    std::thread producer ([&]
    {
        for (int b = 0; b < blocks; ++b)
        {
            // Blocks are numbered consecutively across the whole run, so every input value is
            // larger than the one before it.
            const auto block = numberedPoints (blockSize, b * blockSize);
            fifo.push (block.data(), blockSize);
        }

        producerDone = true;
    });

    std::vector<WaveformPoint> out (4096);
    float last = -1.0f;
    long received = 0;
    bool ordered = true, whole = true;

    for (;;)
    {
        // The flag is read before the read call, so an empty read after the producer has finished
        // means no more records can arrive.
        const bool finished = producerDone.load();
        const int got = fifo.read (out.data(), static_cast<int> (out.size()));

        for (int i = 0; i < got; ++i)
        {
            const auto& p = out[static_cast<size_t> (i)];
            // Order is checked with strictly rising input; records dropped while the ring was full
            // are allowed, which is why the total is only bounded above.
            ordered = ordered && p.input > last;
            // Input equal to detector with flags 3 shows that no record was read half written.
            whole = whole && p.input == p.detector && p.flags == 3;
            last = p.input;
        }

        received += got;

        if (finished && got == 0)
            break;
    }

    producer.join();
    EXPECT_TRUE (ordered);
    EXPECT_TRUE (whole);
    EXPECT_GT (received, 0);
    EXPECT_LE (received, static_cast<long> (blocks) * blockSize);
}
} // namespace
