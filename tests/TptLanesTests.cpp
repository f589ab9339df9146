/*
 * Checks that TptLanes and TptPairLanes, which run several TptFilter states side by side in one
 * vector of four floats, give exactly the floats of the scalar filters they stand for. Each lanes
 * object is built from filters, whose state it picks up, and processes samples. Its store call
 * writes the state back, with a count saying how many lanes of each pair to write. The tests split
 * the signal into runs that each rebuild the lanes from the stored filters, and check that a count
 * of one leaves the right-hand filters untouched.
 */
#include "engine/dsp/TptLanes.h"
#include "engine/dsp/TptPairLanes.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Prepares a filter at 48 kHz with a block of at most 512 samples and one channel, so the test
// filters differ only in type and cutoff.
TptFilter makeFilter (TptFilter::Type type, float cutoffHz)
{
    TptFilter filter;
    filter.prepare ({ 48000.0, 512, 1 });
    filter.setType (type);
    filter.setCutoffFrequency (cutoffHz);
    return filter;
}

// A stereo pair run side by side must give the very floats of the two scalar filters, also when
// it picks up their state mid-signal and hands it back for them to go on.
TEST (TptLanes, BothLanesMatchTheScalarFiltersBitForBit)
{
    for (const auto type : { TptFilter::Type::highpass, TptFilter::Type::lowpass })
    {
        auto left = makeFilter (type, 350.0f), right = makeFilter (type, 350.0f);
        // Copies taken before any processing; they run the whole signal alone and serve as the
        // reference.
        auto scalarLeft = left, scalarRight = right;

        std::mt19937 random (9);
        std::uniform_real_distribution<float> signal (-1.0f, 1.0f);
        for (int run = 0; run < 4; ++run)
        {
            // Each run builds fresh lanes from left and right, which hold what the previous run
            // stored, so four runs of 700 samples cover three hand-offs between runs.
            TptLanes lanes (left, right);
            for (int n = 0; n < 700; ++n)
            {
                // The right channel is silent for the second half of every 300 samples, so a lane
                // running on zero input is covered too. Lanes 2 and 3 are unused and fed zero.
                const float l = signal (random), r = n % 300 < 150 ? signal (random) : 0.0f;
                const auto y = type == TptFilter::Type::highpass ? lanes.highPass (TptLanes::Vector { l, r, 0.0f, 0.0f })
                                                                 : lanes.lowPass (TptLanes::Vector { l, r, 0.0f, 0.0f });
                ASSERT_EQ (y[0], scalarLeft.processSample (0, l)) << "run " << run << ", sample " << n;
                ASSERT_EQ (y[1], scalarRight.processSample (0, r)) << "run " << run << ", sample " << n;
            }
            // Writes both lanes back; after the last run the states must equal the scalar
            // filters'.
            lanes.store (left, right, 2);
        }

        EXPECT_EQ (left.getState(), scalarLeft.getState());
        EXPECT_EQ (right.getState(), scalarRight.getState());
    }
}

TEST (TptLanes, AMonoRunLeavesTheRightFilterAsItWas)
{
    auto left = makeFilter (TptFilter::Type::highpass, 1000.0f), right = makeFilter (TptFilter::Type::highpass, 1000.0f);
    // Gives the right filter non-zero state, so a store that overwrote it would show.
    right.processSample (0, 0.75f);
    const auto rightBefore = right.getState();

    TptLanes lanes (left, right);
    for (int n = 0; n < 64; ++n)
        lanes.highPass (TptLanes::Vector { 0.5f, 0.0f, 0.0f, 0.0f });
    // With a count of one, only the left filter is written back.
    lanes.store (left, right, 1);

    EXPECT_EQ (right.getState(), rightBefore);
    // The left state is no longer zero, so the store did write lane 0.
    EXPECT_NE (left.getState()[0], 0.0f);
}

// Two pairs with different settings, run side by side, must give the very floats of their four
// scalar filters (the low-pass output of pair A, the high-pass output of pair B), also when they
// pick up the filters' state mid-signal and hand it back.
TEST (TptPairLanes, EachLaneMatchesItsScalarFilterBitForBit)
{
    auto lowLeft = makeFilter (TptFilter::Type::lowpass, 2400.0f), lowRight = lowLeft;
    auto highLeft = makeFilter (TptFilter::Type::highpass, 350.0f), highRight = highLeft;
    // Lanes 0 and 1 hold the low-pass pair and lanes 2 and 3 the high-pass pair, the order in
    // which the constructor takes them.
    auto scalar = std::array { lowLeft, lowRight, highLeft, highRight };

    std::mt19937 random (5);
    std::uniform_real_distribution<float> signal (-1.0f, 1.0f);
    for (int run = 0; run < 4; ++run)
    {
        TptPairLanes lanes (lowLeft, lowRight, highLeft, highRight);
        for (int n = 0; n < 500; ++n)
        {
            // Lane 1 is silent for 110 of every 200 samples.
            const TptPairLanes::Vector x { signal (random), n % 200 < 90 ? signal (random) : 0.0f, signal (random), signal (random) };
            const auto y = lanes.process (x);
            // Only the low outputs of lanes 0 and 1 and the high outputs of lanes 2 and 3 are
            // compared.
            ASSERT_EQ (y.low[0], scalar[0].processSample (0, x[0])) << "run " << run << ", sample " << n;
            ASSERT_EQ (y.low[1], scalar[1].processSample (0, x[1])) << "run " << run << ", sample " << n;
            ASSERT_EQ (y.high[2], scalar[2].processSample (0, x[2])) << "run " << run << ", sample " << n;
            ASSERT_EQ (y.high[3], scalar[3].processSample (0, x[3])) << "run " << run << ", sample " << n;
        }
        lanes.store (lowLeft, lowRight, highLeft, highRight, 2);
    }

    EXPECT_EQ (lowLeft.getState(), scalar[0].getState());
    EXPECT_EQ (lowRight.getState(), scalar[1].getState());
    EXPECT_EQ (highLeft.getState(), scalar[2].getState());
    EXPECT_EQ (highRight.getState(), scalar[3].getState());
}

TEST (TptPairLanes, AMonoRunLeavesBothRightFiltersAsTheyWere)
{
    auto lowLeft = makeFilter (TptFilter::Type::lowpass, 2400.0f), lowRight = lowLeft;
    auto highLeft = makeFilter (TptFilter::Type::highpass, 350.0f), highRight = highLeft;
    // Both right filters get non-zero state first, so an overwrite by the store would show.
    lowRight.processSample (0, 0.75f);
    highRight.processSample (0, -0.5f);
    const auto lowRightBefore = lowRight.getState(), highRightBefore = highRight.getState();

    TptPairLanes lanes (lowLeft, lowRight, highLeft, highRight);
    for (int n = 0; n < 64; ++n)
        lanes.process (TptPairLanes::Vector { 0.5f, 0.0f, 0.5f, 0.0f });
    lanes.store (lowLeft, lowRight, highLeft, highRight, 1);

    EXPECT_EQ (lowRight.getState(), lowRightBefore);
    EXPECT_EQ (highRight.getState(), highRightBefore);
    EXPECT_NE (lowLeft.getState()[0], 0.0f);
    EXPECT_NE (highLeft.getState()[0], 0.0f);
}
} // namespace
