#include "engine/dsp/BiquadEightLanes.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Two groups of four and two single sections share the eight lanes; every lane must give the
// very floats of its scalar section, and hand its state back for the section to go on with.
TEST (BiquadEightLanes, EveryLaneMatchesItsScalarSectionBitForBitAndHandsItsStateBack)
{
    const std::array<BiquadCoefficients, 4> groupSets { secondOrderBandPass (48000.0, 72.0f, 0.55f),
                                                        secondOrderBandPass (48000.0, 220.0f, 0.6f),
                                                        secondOrderHighPass (48000.0, 1400.0f, 0.7f),
                                                        BiquadCoefficients { 0.5f, 0.2f, 0.1f, 2.0f, -0.6f, 0.3f } };
    BiquadLanes low, high;
    std::array<Biquad, BiquadEightLanes::numLanes> scalars;
    for (size_t lane = 0; lane < 4; ++lane)
    {
        low.setCoefficients ((int) lane, groupSets[lane]);
        high.setCoefficients ((int) lane, groupSets[3 - lane]);
        scalars[lane].setCoefficients (groupSets[lane]);
        scalars[lane + 4].setCoefficients (groupSets[3 - lane]);
    }

    // Lanes 3 and 7 come from single sections that have already run.
    Biquad left, right;
    for (auto* section : { &left, &right, &scalars[3], &scalars[7] })
    {
        section->setCoefficients (secondOrderHighPass (44100.0, 2000.0f, 0.707f));
        section->processSample (0.75f);
    }

    std::mt19937 random (11);
    std::uniform_real_distribution<float> signal (-1.0f, 1.0f);
    for (int run = 0; run < 3; ++run)
    {
        BiquadEightLanes lanes (low, high);
        lanes.loadLane (3, left);
        lanes.loadLane (7, right);

        for (int n = 0; n < 600; ++n)
        {
            BiquadEightLanes::Vector x {};
            for (size_t lane = 0; lane < (size_t) BiquadEightLanes::numLanes; ++lane)
                x[lane] = n % 300 < 200 ? signal (random) : 0.0f; // noise, then ringing out

            const auto input = x;
            lanes.processSample (x);
            for (size_t lane = 0; lane < (size_t) BiquadEightLanes::numLanes; ++lane)
                ASSERT_EQ (x[lane], scalars[lane].processSample (input[lane])) << "run " << run << ", lane " << lane << ", sample " << n;
        }

        for (int lane = 0; lane < 3; ++lane)
        {
            lanes.storeLane (lane, low, lane);
            lanes.storeLane (lane + 4, high, lane);
        }
        lanes.storeLane (3, left);
        lanes.storeLane (7, right);
    }

    EXPECT_EQ (left.getState(), scalars[3].getState());
    EXPECT_EQ (right.getState(), scalars[7].getState());
}

// A group's lane that is not stored back keeps the state it had before the run.
TEST (BiquadEightLanes, ALaneNotStoredBackLeavesItsGroupAsItWas)
{
    BiquadLanes low, high;
    low.setCoefficients (0, secondOrderBandPass (48000.0, 72.0f, 0.55f));
    high.setCoefficients (0, secondOrderBandPass (48000.0, 72.0f, 0.55f));

    BiquadEightLanes lanes (low, high);
    for (int n = 0; n < 64; ++n)
    {
        BiquadEightLanes::Vector x {};
        x[0] = x[4] = n % 5 == 0 ? 1.0f : -0.2f;
        lanes.processSample (x);
    }
    lanes.storeLane (4, high, 0);

    // The low group never ran: from rest it answers an impulse with b0, the high one does not.
    BiquadLanes::Vector impulse { 1.0f, 0.0f, 0.0f, 0.0f };
    Biquad fresh;
    fresh.setCoefficients (secondOrderBandPass (48000.0, 72.0f, 0.55f));
    EXPECT_EQ (low.processSample (impulse)[0], fresh.processSample (1.0f));
    EXPECT_NE (high.processSample (impulse)[0], fresh.getCoefficients()[0]);
}
} // namespace
