#include "engine/dsp/BiquadLanes.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Each lane must give the very floats of a scalar section with the same coefficients, on its own
// input, whatever the other lanes do.
TEST (BiquadLanes, EveryLaneMatchesAScalarSectionBitForBit)
{
    const std::array<BiquadCoefficients, BiquadLanes::numLanes> sets {
        secondOrderBandPass (48000.0, 72.0f, 0.55f), secondOrderBandPass (48000.0, 220.0f, 0.6f),
        secondOrderHighPass (44100.0, 1400.0f, 0.7f), BiquadCoefficients { 0.5f, 0.2f, 0.1f, 2.0f, -0.6f, 0.3f }
    };

    BiquadLanes lanes;
    std::array<Biquad, BiquadLanes::numLanes> scalars;
    for (int lane = 0; lane < BiquadLanes::numLanes; ++lane)
    {
        lanes.setCoefficients (lane, sets[(size_t) lane]);
        scalars[(size_t) lane].setCoefficients (sets[(size_t) lane]);
    }

    std::mt19937 random (5);
    std::uniform_real_distribution<float> signal (-1.0f, 1.0f);
    for (int n = 0; n < 6000; ++n)
    {
        if (n == 4000)
        {
            lanes.reset();
            for (auto& scalar : scalars)
                scalar.reset();
        }

        BiquadLanes::Vector x {};
        for (size_t lane = 0; lane < (size_t) BiquadLanes::numLanes; ++lane)
            x[lane] = n % 1000 < 500 ? signal (random) : 0.0f; // noise, then ringing out

        const auto y = lanes.processSample (x);
        for (size_t lane = 0; lane < (size_t) BiquadLanes::numLanes; ++lane)
            ASSERT_EQ (y[lane], scalars[lane].processSample (x[lane])) << "lane " << lane << ", sample " << n;
    }
}

TEST (BiquadLanes, LanesPassTheSignalThroughUntilCoefficientsAreSet)
{
    BiquadLanes lanes;
    lanes.setCoefficients (1, secondOrderHighPass (48000.0, 1000.0f, 0.7f));

    for (float x : { 0.25f, -1.0f, 3.0f })
    {
        const auto y = lanes.processSample (BiquadLanes::Vector { x, x, x, x });
        EXPECT_EQ (y[0], x);
        EXPECT_EQ (y[2], x);
        EXPECT_EQ (y[3], x);
    }
}
} // namespace

namespace
{
// A lane loaded from a section carries on exactly where the section stood, and hands its state
// back for the section to go on with.
TEST (BiquadLanes, ALoadedLaneContinuesItsSectionAndHandsItsStateBack)
{
    Biquad section, reference;
    section.setCoefficients (secondOrderHighPass (48000.0, 2000.0f, 0.707f));
    reference.setCoefficients (secondOrderHighPass (48000.0, 2000.0f, 0.707f));
    for (float x : { 0.5f, -0.25f, 1.0f })
    {
        section.processSample (x);
        reference.processSample (x);
    }

    BiquadLanes lanes;
    lanes.loadLane (2, section);
    for (int n = 0; n < 100; ++n)
    {
        const float x = n % 7 == 0 ? 1.0f : -0.1f;
        ASSERT_EQ (lanes.processSample (BiquadLanes::Vector { 0.0f, 0.0f, x, 0.0f })[2], reference.processSample (x)) << n;
    }
    lanes.storeLane (2, section);
    EXPECT_EQ (section.getState(), reference.getState());
}
} // namespace
