/*
 * Checks the FIR low-pass bank. It covers building the bank for a sample rate, mapping a cutoff to
 * the nearest entry on a log scale, and pointing both channel filters and the mixing slots at
 * shared entries. It also checks the taps and real responses: unit DC gain, symmetric taps that
 * give a 64-sample delay, and sines passing below the cutoff and stopping above it. buildFirBank
 * runs before any selection and clears the previous one.
 */
#include "engine/dsp/FirLowPassBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float pi = 3.1415927f;

/** Peak output amplitude of the filter for a sine, after the filter has filled. */
float sineGain (FirLowPassBank::Filter& filter, double sampleRate, float hz)
{
    // Resetting clears the delay line so an earlier sine cannot leak in. Skipping the first 1000
    // samples keeps only the filled, steady output.
    filter.reset();
    float peak = 0.0f;
    for (int n = 0; n < 4000; ++n)
    {
        const float x = std::sin (2.0f * pi * hz * static_cast<float> (n) / static_cast<float> (sampleRate));
        const float y = filter.processSample (x);
        if (n >= 1000)
            peak = std::max (peak, std::abs (y));
    }
    return peak;
}

//==============================================================================
struct IndexCase
{
    double sampleRate;
    float cutoffHz;
    int index;
};

class FirLowPassBankIndexTest : public testing::TestWithParam<IndexCase> {};

TEST_P (FirLowPassBankIndexTest, PicksTheNearestEntry)
{
    const auto& c = GetParam();
    FirLowPassBank bank;
    bank.buildFirBank (c.sampleRate);
    EXPECT_EQ (bank.indexForCutoff (c.cutoffHz), c.index);

    bank.selectLowPassFir (c.cutoffHz);
    // Selecting points both channel filters at the bank's own entry, confirmed by address, and
    // copies its taps into the design scratch.
    EXPECT_EQ (bank.getSelectedIndex(), c.index);
    EXPECT_EQ (&bank.lowPassFir[0].getTaps(), &bank.getBankTaps (c.index));
    EXPECT_EQ (&bank.lowPassFir[1].getTaps(), &bank.getBankTaps (c.index));
    EXPECT_EQ (bank.getDesignScratch(), bank.getBankTaps (c.index));
}

// Indices step in log frequency from 20 Hz up to the top of the band: 20 Hz gives 0, 200 Hz gives
// 85, 2 kHz gives 170 and 20 kHz gives 255, so each decade spans 85 entries. Cutoffs outside the
// band clamp to an end.
INSTANTIATE_TEST_SUITE_P (Table, FirLowPassBankIndexTest,
                          testing::Values (IndexCase { 48000.0, 10.0f, 0 },
                                           IndexCase { 48000.0, 20.0f, 0 },
                                           IndexCase { 48000.0, 200.0f, 85 }, // a third of the way in log steps
                                           IndexCase { 48000.0, 2000.0f, 170 },
                                           IndexCase { 48000.0, 20000.0f, 255 },
                                           IndexCase { 48000.0, 30000.0f, 255 },
                                           IndexCase { 44100.0, 19845.0f, 255 },
                                           IndexCase { 44100.0, 10.0f, 0 },
                                           IndexCase { 8000.0, 3600.0f, 255 })); // 0.45 x fs is the top

struct RangeCase
{
    double sampleRate;
    float maxHz;
};

class FirLowPassBankRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P (FirLowPassBankRangeTest, TopOfTheBandFollowsTheSampleRate)
{
    const auto& c = GetParam();
    FirLowPassBank bank;
    bank.buildFirBank (c.sampleRate);
    EXPECT_FLOAT_EQ (bank.getMinHz(), 20.0f);
    EXPECT_FLOAT_EQ (bank.getMaxHz(), c.maxHz);
}

// The top of the band is the lower of 20 kHz and 0.45 x fs. That gives 0.45 x 44100 = 19845 and
// 0.45 x 22050 = 9922.5, while 48 and 96 kHz reach 20 kHz.
INSTANTIATE_TEST_SUITE_P (Table, FirLowPassBankRangeTest,
                          testing::Values (RangeCase { 44100.0, 19845.0f },
                                           RangeCase { 48000.0, 20000.0f },
                                           RangeCase { 96000.0, 20000.0f },
                                           RangeCase { 22050.0, 9922.5f }));

//==============================================================================
TEST (FirLowPassBank, EveryFilterHasUnitDcGainAndIsLinearPhase)
{
    for (double sampleRate : { 44100.0, 48000.0 })
    {
        FirLowPassBank bank;
        bank.buildFirBank (sampleRate);

        for (int i = 0; i < FirLowPassBank::numFilters; ++i)
        {
            const auto& taps = bank.getBankTaps (i);
            double sum = 0.0;
            for (auto tap : taps)
                sum += static_cast<double> (tap);
            // Taps that sum to 1 pass a constant input at gain 1; the tolerance allows for float
            // rounding across 129 taps.
            ASSERT_NEAR (sum, 1.0, 2.0e-6) << "filter " << i;

            // Symmetric about tap 64: a pure 64-sample delay in the pass band.
            for (int k = 0; k < FirLowPassBank::delaySamples; ++k)
                ASSERT_EQ (taps[static_cast<size_t> (k)], taps[static_cast<size_t> (FirLowPassBank::numTaps - 1 - k)]) << "filter " << i;
        }
    }
}

TEST (FirLowPassBank, PassBandSignalComesOutDelayedBy64Samples)
{
    FirLowPassBank bank;
    bank.buildFirBank (48000.0);
    bank.selectLowPassFir (20000.0f);
    auto& filter = bank.lowPassFir[0];

    std::vector<float> input (2000);
    for (size_t n = 0; n < input.size(); ++n)
        input[n] = std::sin (2.0f * pi * 300.0f * static_cast<float> (n) / 48000.0f);

    for (size_t n = 0; n < input.size(); ++n)
    {
        const float y = filter.processSample (input[n]);
        // Skipping 200 samples lets the 129-tap delay line fill before each output is compared
        // with the input from 64 samples earlier.
        if (n >= 200)
        {
            ASSERT_NEAR (y, input[n - 64], 1.0e-3f) << "sample " << n;
        }
    }
}

TEST (FirLowPassBank, SelectedFilterPassesBelowAndStopsAboveItsCutoff)
{
    FirLowPassBank bank;
    bank.buildFirBank (48000.0);
    bank.selectLowPassFir (1000.0f);

    EXPECT_NEAR (sineGain (bank.lowPassFir[0], 48000.0, 100.0f), 1.0f, 0.01f);
    // 5 kHz lies well inside the stop band of the 1 kHz entry.
    EXPECT_LT (sineGain (bank.lowPassFir[0], 48000.0, 5000.0f), 0.01f); // more than 40 dB down
}

TEST (FirLowPassBank, RepeatedOrNearbyCutoffsChangeNothing)
{
    FirLowPassBank bank;
    bank.buildFirBank (48000.0);

    bank.selectLowPassFir (200.0f);
    const auto* entry = &bank.lowPassFir[0].getTaps();
    EXPECT_EQ (bank.getSelectedCutoffHz(), 200.0f);

    bank.selectLowPassFir (200.0f);
    EXPECT_EQ (&bank.lowPassFir[0].getTaps(), entry);

    // 201 Hz maps to the same entry: the stored cutoff stays the one that selected it.
    bank.selectLowPassFir (201.0f);
    EXPECT_EQ (bank.getSelectedIndex(), 85);
    EXPECT_EQ (bank.getSelectedCutoffHz(), 200.0f);

    // A NaN cutoff leaves the current selection in place.
    bank.selectLowPassFir (std::nanf (""));
    EXPECT_EQ (bank.getSelectedIndex(), 85);
}

TEST (FirLowPassBank, RebuildForgetsTheSelection)
{
    FirLowPassBank bank;
    bank.buildFirBank (48000.0);
    bank.selectLowPassFir (500.0f);
    ASSERT_NE (bank.getSelectedIndex(), -1);

    bank.buildFirBank (44100.0);
    // An index of -1 marks that no entry is selected.
    EXPECT_EQ (bank.getSelectedIndex(), -1);

    bank.selectLowPassFir (500.0f); // the same cutoff selects again in the new bank
    EXPECT_EQ (bank.getSelectedIndex(), bank.indexForCutoff (500.0f));
    EXPECT_EQ (&bank.lowPassFir[0].getTaps(), &bank.getBankTaps (bank.getSelectedIndex()));
}

TEST (FirLowPassBank, MixingSlotsShareTheBankEntries)
{
    FirLowPassBank bank;
    bank.buildFirBank (48000.0);

    const auto* a = &bank.mixingFirFor (0, 200.0f);
    const auto* b = &bank.mixingFirFor (1, 2000.0f);
    EXPECT_EQ (a, &bank.getBankTaps (85));
    EXPECT_EQ (b, &bank.getBankTaps (170));
    EXPECT_EQ (&bank.mixingFirFor (0, 200.0f), a);
    // A negative or NaN cutoff maps to entry 0, the bottom of the band.
    EXPECT_EQ (&bank.mixingFirFor (0, -5.0f), &bank.getBankTaps (0));
    EXPECT_EQ (&bank.mixingFirFor (1, std::nanf ("")), &bank.getBankTaps (0));
}

TEST (FirLowPassBank, DesignClampsTheCutoffAndNormalises)
{
    // 129 taps give 64 on either side of the centre tap.
    std::array<float, 129> taps {};
    designLowPassFir (48000.0, 100000.0f, taps); // clamped to 0.45 x fs
    std::array<float, 129> top {};
    designLowPassFir (48000.0, 21600.0f, top);
    // Both 100 kHz and 21.6 kHz (0.45 x 48000) clamp to the same top cutoff, so the two designs
    // are identical.
    EXPECT_EQ (taps, top);

    designLowPassFir (0.0, 1000.0f, taps); // a sample rate of 0 is taken as 1 Hz
    // Even with fs 0, every tap must be finite and the taps must still sum to 1.
    double sum = 0.0;
    for (auto tap : taps)
    {
        ASSERT_TRUE (std::isfinite (tap));
        sum += static_cast<double> (tap);
    }
    EXPECT_NEAR (sum, 1.0, 1.0e-5);
}
} // namespace
