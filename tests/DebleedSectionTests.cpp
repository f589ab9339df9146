#include "engine/DebleedSection.h"

#include "engine/DebleedBandSplit.h"

#include "engine/MixingDebleedExperiment.h"
#include "engine/dsp/FirLowPassBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <tuple>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
constexpr int lookahead = 576; // 12 ms
constexpr int attackSamples = 96;

std::array<float, DebleedSection::numValues> defaultValues()
{
    std::array<float, DebleedSection::numValues> v {};
    std::copy (mixingValueDefault.begin(), mixingValueDefault.end(), v.begin());
    return v;
}

/** The default values with body and punch on, so that the body low-pass is read. */
std::array<float, DebleedSection::numValues> bodyAndPunchValues()
{
    auto values = defaultValues();
    values[DebleedSection::bodyPct] = 60.0f;
    values[DebleedSection::punchPct] = 50.0f;
    return values;
}

/** Amplitude of the sine at hz in x[from .. from + length). */
double amplitudeAt (const std::vector<float>& x, size_t from, size_t length, double hz)
{
    std::complex<double> sum;
    for (size_t n = from; n < from + length; ++n)
        sum += static_cast<double> (x[n]) * std::polar (1.0, -2.0 * std::numbers::pi * hz * static_cast<double> (n) / fs);
    return 2.0 * std::abs (sum) / static_cast<double> (length);
}

/** 0.5 sin (200 Hz) below the mixing cutoff plus 0.5 sin (6 kHz) above it: steady "bleed". */
float twoTones (int n)
{
    const double t = static_cast<double> (n) / fs;
    return static_cast<float> (0.5 * std::sin (2.0 * std::numbers::pi * 200.0 * t)
                               + 0.5 * std::sin (2.0 * std::numbers::pi * 6000.0 * t));
}

class DebleedSectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        bank.buildFirBank (fs);
        section.prepareSection (fs);
        configure (100.0f, lookahead);
    }

    void configure (float debleedPct, int look, std::array<float, DebleedSection::numValues> values = defaultValues())
    {
        section.setParameters (values, debleedPct, 50.0f, 1500.0f, look, attackSamples,
                               std::exp (-1.0f / (0.02f * static_cast<float> (fs))), 1,
                               bank.mixingFirFor (0, 1500.0f), true);
        section.setBodyCutoff (800.0f, bank.mixingFirFor (1, 800.0f));
    }

    /** Runs samples 0 .. count - 1 of signal through the FIR path (the tap runs 64 samples ahead
        of the dry signal), calling beforeSample first; returns the left output. */
    std::vector<float> run (int count, float floorGain, float gateGain, const std::function<void (int)>& beforeSample = {})
    {
        std::vector<float> out (static_cast<size_t> (count));
        for (int n = 0; n < count; ++n)
        {
            if (beforeSample)
                beforeSample (n);

            const float tap = twoTones (n + FirLowPassBank::delaySamples);
            const float dry = twoTones (n);
            out[static_cast<size_t> (n)] = section.processSample (tap, tap, dry, dry, 2, floorGain, gateGain).left;
        }
        return out;
    }

    /** Envelopes of one hit starting at sample hit: the quick envelope jumps, the detector
        envelope follows within about a millisecond; both fall back after hitLength samples. */
    void feedLevelHit (int n, int hit, int hitLength = 2000)
    {
        const bool inHit = n >= hit && n < hit + hitLength;
        const float quick = inHit ? 1.0f : 0.01f;
        const float detector = inHit ? 1.0f - 0.99f * std::exp (-static_cast<float> (n - hit) / 48.0f) : 0.01f;
        section.trackLevelOnset (quick, detector, 0.3f, 0.2f, true);
    }

    FirLowPassBank bank;
    DebleedSection section;
};

//==============================================================================
TEST_F (DebleedSectionTest, BetweenHitsTheBandsAboveTheCutoffFallByTheDepth)
{
    const auto out = run (48000, 1.0f, 1.0f);

    // Full depth (Debleed 100 % x CLEAN 125 %, limited to 1) is 28 dB; the gate stays open
    // (floor 1), so the 200 Hz tone below the cutoff passes untouched.
    EXPECT_NEAR (amplitudeAt (out, 43200, 4800, 200.0), 0.5, 0.005);
    EXPECT_NEAR (amplitudeAt (out, 43200, 4800, 6000.0), 0.5 * std::pow (10.0, -28.0 / 20.0), 0.002);
    for (int band = 0; band < DebleedSection::numBands; ++band)
        EXPECT_NEAR (section.getBandGain (band), std::pow (10.0f, -28.0f / 20.0f), 1.0e-4f);
}

TEST_F (DebleedSectionTest, StateVariableSplitAttenuatesItsHighPassPart)
{
    // Without the linear-phase path the split is a high-pass on the dry signal (the tap is
    // ignored) and the low part is what remains. Between hits all three bands sit at -28 dB, so
    // the output is dry - (1 - g) x highpass (dry) with g = 10^(-28 / 20).
    section.setParameters (defaultValues(), 100.0f, 50.0f, 1500.0f, lookahead, attackSamples, 0.999f, 1,
                           bank.mixingFirFor (0, 1500.0f), false);

    juce::dsp::StateVariableTPTFilter<float> highPass;
    highPass.setType (juce::dsp::StateVariableTPTFilterType::highpass);
    highPass.prepare ({ fs, 1, 1 });
    highPass.setCutoffFrequency (1500.0f);
    const float g = std::pow (10.0f, -28.0f / 20.0f);

    for (int n = 0; n < 48000; ++n)
    {
        const float dry = twoTones (n);
        const float out = section.processSample (0.0f, 0.0f, dry, dry, 1, 1.0f, 1.0f).left;
        const float expected = dry - (1.0f - g) * highPass.processSample (0, dry);
        if (n > 24000)
        {
            ASSERT_NEAR (out, expected, 1.0e-4f) << "sample " << n;
        }
    }
}

TEST_F (DebleedSectionTest, AnOnsetOpensTheBandsAheadOfTheHitAndTheyCloseAfterIt)
{
    const int hit = 20000;
    const int anchor = hit + lookahead; // the hit reaches the output 12 ms later
    std::vector<float> bandGainAt (60000);
    std::vector<float> gainAt (60000);

    for (int n = 0; n < 60000; ++n)
    {
        feedLevelHit (n, hit);
        const float tap = twoTones (n + FirLowPassBank::delaySamples);
        const float dry = twoTones (n);
        section.processSample (tap, tap, dry, dry, 2, 1.0f, 1.0f);
        bandGainAt[static_cast<size_t> (n)] = section.getBandGain (1);
        gainAt[static_cast<size_t> (n)] = section.getGain();
    }

    EXPECT_EQ (section.getAnchor(), anchor);
    EXPECT_EQ (section.getOverlapCount(), 0);

    const auto at = [&bandGainAt] (int n) { return bandGainAt[static_cast<size_t> (n)]; };
    EXPECT_LT (at (hit), 0.05f);                                       // bleed: pulled down
    EXPECT_LT (at (anchor - section.getMinEventSamples() - 10), 0.05f); // not yet: the window opens 3 ms ahead
    EXPECT_GT (at (anchor), 0.8f);                                     // the hit passes
    EXPECT_GT (at (anchor + 300), 0.8f);                               // through the protect time
    EXPECT_LT (at (anchor + 15000), 0.05f);                            // and the bleed is pulled down again

    for (float g : gainAt)
        ASSERT_EQ (g, 1.0f); // with the floor at 1 the section's gate never moves
}

// The memory weight after the protect time is exp (-4.6 x^power) with x the time past it over
// hold + wire; values worked out for one release shape must not outlive a change of it.
TEST_F (DebleedSectionTest, MemoryWeightFollowsTheReleaseShapeAfterAChange)
{
    const int hit = 2000;
    const int anchor = hit + lookahead;
    auto values = defaultValues();
    const int protect = static_cast<int> (std::lround (fs * 0.001 * static_cast<double> (values[DebleedSection::protectMs])));
    const int decaySpan = static_cast<int> (std::lround (fs * 0.05)) + static_cast<int> (std::lround (fs * 0.012 * static_cast<double> (values[DebleedSection::wirePct]) * 0.01));

    const auto expectedWeight = [&] (int n, float shapePct)
    {
        const float power = static_cast<float> (static_cast<double> (shapePct) * 0.01 * 1.5 + 0.5);
        const float x = static_cast<float> (n - anchor - protect) / static_cast<float> (decaySpan);
        return std::exp (-4.6051702f * std::pow (x, power));
    };

    for (float shapePct : { 50.0f, 90.0f, 50.0f })
    {
        // Each pass replays the same hit from a reset, so the second 50 % pass reads what the
        // first kept only if it was not forgotten at the 90 % pass.
        section.resetSection();
        values[DebleedSection::shapePct] = shapePct;
        configure (100.0f, lookahead, values);

        for (int n = 0; n < anchor + protect + 3 * decaySpan; ++n)
        {
            feedLevelHit (n, hit);
            const float tap = twoTones (n + FirLowPassBank::delaySamples);
            const float dry = twoTones (n);
            section.processSample (tap, tap, dry, dry, 2, 1.0f, 1.0f);

            if (n > anchor + protect)
            {
                ASSERT_EQ (section.getMemoryWeight(), expectedWeight (n, shapePct)) << "shape " << shapePct << ", sample " << n;
            }
        }
    }
}

TEST_F (DebleedSectionTest, GateOpensOnTheEventWindowAndReleasesToTheFloor)
{
    const int hit = 20000;
    const int anchor = hit + lookahead;
    const int minEvent = section.getMinEventSamples();
    std::vector<float> gainAt (40000);

    for (int n = 0; n < 40000; ++n)
    {
        feedLevelHit (n, hit, 1000);
        section.processSample (0.0f, 0.0f, 0.0f, 0.0f, 1, 0.1f, 1.0f);
        gainAt[static_cast<size_t> (n)] = section.getGain();
    }

    const auto at = [&gainAt] (int n) { return gainAt[static_cast<size_t> (n)]; };
    EXPECT_NEAR (at (hit), 0.1f, 1.0e-4f);                    // released to the floor
    EXPECT_NEAR (at (anchor - minEvent), 0.1f, 1.0e-4f);      // the window starts from there
    EXPECT_NEAR (at (anchor - minEvent / 2), 0.55f, 1.0e-3f); // halfway up the smoothstep
    EXPECT_EQ (at (anchor), 1.0f);
    EXPECT_EQ (at (anchor + 900), 1.0f);                      // held while the detector is above
    EXPECT_NEAR (at (39999), 0.1f, 1.0e-3f);                  // then released again
}

TEST_F (DebleedSectionTest, LateOnsetStartsItsWindowNowAndIsCounted)
{
    configure (100.0f, 0); // no lookahead: every window would start in the past
    const int hit = 5000;
    float gainAtWindowEnd = 0.0f;

    for (int n = 0; n < hit + 400; ++n)
    {
        feedLevelHit (n, hit);
        section.processSample (0.0f, 0.0f, 0.0f, 0.0f, 1, 0.1f, 1.0f);
        if (n == hit + section.getMinEventSamples())
            gainAtWindowEnd = section.getGain();
    }

    EXPECT_EQ (section.getOverlapCount(), 1);
    EXPECT_EQ (section.getAnchor(), hit + section.getMinEventSamples());
    EXPECT_EQ (gainAtWindowEnd, 1.0f);
}

TEST_F (DebleedSectionTest, WithoutDepthTheOutputIsTheDrySignalTimesTheGate)
{
    for (float debleed : { 0.0f, 60.0f })
    {
        auto values = defaultValues();
        if (debleed > 0.0f)
            values[DebleedSection::cleanupPct] = 0.0f; // CLEAN 0 % removes the depth just as well

        configure (debleed, lookahead, values);
        section.resetSection(); // starts from the new depth instead of gliding to it

        for (int n = 0; n < 5000; ++n)
        {
            const float tap = twoTones (n + FirLowPassBank::delaySamples);
            const float dry = twoTones (n);
            const auto out = section.processSample (tap, tap, dry, dry, 2, 0.5f, 1.0f);
            ASSERT_EQ (out.left, dry * section.getGain()) << "sample " << n;
            ASSERT_EQ (out.right, dry * section.getGain()) << "sample " << n;
        }
        EXPECT_NEAR (section.getGain(), 0.5f, 5.0e-3f); // released most of the way to the floor
    }
}

struct DepthCase
{
    float gateGain;
    float bandGain;
    float reductionDb;
};

class DebleedSectionDepthTest : public DebleedSectionTest, public testing::WithParamInterface<DepthCase> {};

TEST_P (DebleedSectionDepthTest, WithoutMemoryTheBandsTakeTheFullDepthOrTheGateIfLower)
{
    const auto& c = GetParam();
    for (int n = 0; n < 20000; ++n)
    {
        const float tap = twoTones (n + FirLowPassBank::delaySamples);
        const float dry = twoTones (n);
        section.processSample (tap, tap, dry, dry, 2, 1.0f, c.gateGain);
    }

    EXPECT_EQ (section.getMemoryWeight(), 0.0f);
    for (int band = 0; band < DebleedSection::numBands; ++band)
        EXPECT_NEAR (section.getBandGain (band), c.bandGain, c.bandGain * 1.0e-3f);
    EXPECT_NEAR (section.getReductionDb(), c.reductionDb, 0.01f);
}

INSTANTIATE_TEST_SUITE_P (Table, DebleedSectionDepthTest,
                          testing::Values (DepthCase { 1.0f, 0.039810717f, 28.0f },      // 28 dB
                                           DepthCase { 0.1f, 0.039810717f, 28.0f },      // 0.1^1.25 = 0.056 is not lower
                                           DepthCase { 0.01f, 0.0031622777f, 50.0f },    // 0.01^1.25: 50 dB
                                           DepthCase { 0.001f, 1.7782794e-4f, 60.0f })); // 75 dB, shown as at most 60

//==============================================================================
class DebleedSharedSplitTest : public testing::TestWithParam<bool> {};

TEST_P (DebleedSharedSplitTest, SectionsOnOneSplitMatchSectionsWithTheirOwn)
{
    // Two pairs of sections, one tracking level onsets and one transients, as the engine has
    // them: one pair runs its own splits, the other shares one split and one pair of tap filters
    // run by the caller. Body and punch are on so the body low-pass is read; the cutoffs change
    // every block and the gate gain moves, holds and repeats. A fifth section on the shared split
    // skips its output until a body release is under way and must be in step with the others after it.
    const bool useFir = GetParam();
    FirLowPassBank bank;
    bank.buildFirBank (fs);

    const auto values = bodyAndPunchValues();
    const float releaseCoef = std::exp (-1.0f / (0.02f * static_cast<float> (fs)));

    // own level, own transient, shared level, shared transient, shared level skipping outputs
    std::array<DebleedSection, 5> sections;
    for (auto& s : sections)
        s.prepareSection (fs);

    DebleedBandSplit split;
    split.prepare (fs);
    std::array<LinearPhaseFir, 2> tapFilters;

    for (int block = 0; block < 12; ++block)
    {
        const float cutoff = 1000.0f + 100.0f * static_cast<float> (block);
        const auto& mixingTaps = bank.mixingFirFor (0, cutoff);
        for (auto& s : sections)
        {
            s.setParameters (values, 100.0f, 50.0f, cutoff, lookahead, attackSamples, releaseCoef, 1, mixingTaps, useFir);
            s.setBodyCutoff (0.5f * cutoff, bank.mixingFirFor (1, 0.5f * cutoff));
        }
        split.setSettings (sections[2].getSplitSettings());
        for (auto& filter : tapFilters)
            filter.setTaps (mixingTaps);

        for (int i = 0; i < 1000; ++i)
        {
            const int n = block * 1000 + i;
            const bool inHit = n % 4000 >= 1000 && n % 4000 < 2500;
            const float quick = inHit ? 1.0f : 0.01f, detector = inHit ? 0.8f : 0.01f;
            const float tapL = twoTones (n + FirLowPassBank::delaySamples), tapR = 0.5f * tapL;
            const float dryL = twoTones (n), dryR = 0.5f * dryL;
            const float gateGain = (n / 50) % 3 == 0 ? 0.5f : 0.05f + 0.0001f * static_cast<float> (n % 700);

            for (size_t s : { 0u, 2u, 4u })
                sections[s].trackLevelOnset (quick, detector, 0.3f, 0.2f, true);
            for (size_t s : { 1u, 3u })
                sections[s].trackTransientOnset (inHit ? dryL : 0.01f * dryL, quick, detector, 0.3f, 0.2f, true);

            std::array<float, 2> lowPassed {};
            if (useFir)
                lowPassed = { tapFilters[0].processSample (tapL), tapFilters[1].processSample (tapR) };
            split.processSample (tapFilters, lowPassed, dryL, dryR, 2, gateGain);

            std::array<DebleedSection::Output, 2> fromShared;
            for (size_t s : { 0u, 1u })
            {
                const auto own = sections[s].processSample (tapL, tapR, dryL, dryR, 2, 0.1f, gateGain);
                fromShared[s] = sections[s + 2].processSample (split, 0.1f);
                ASSERT_EQ (own.left, fromShared[s].left) << "section " << s << ", sample " << n;
                ASSERT_EQ (own.right, fromShared[s].right) << "section " << s << ", sample " << n;
                ASSERT_EQ (sections[s].getReductionDb(), sections[s + 2].getReductionDb()) << "section " << s << ", sample " << n;
            }

            if (n < 7500)
            {
                sections[4].advanceSample (split, 0.1f);
                ASSERT_EQ (sections[4].getReductionDb(), sections[2].getReductionDb()) << "sample " << n;
                ASSERT_EQ (sections[4].getGain(), sections[2].getGain()) << "sample " << n;
            }
            else
            {
                const auto out = sections[4].processSample (split, 0.1f);
                ASSERT_EQ (out.left, fromShared[0].left) << "sample " << n;
                ASSERT_EQ (out.right, fromShared[0].right) << "sample " << n;
            }
        }
    }

    // Both trackers saw the hits.
    EXPECT_GT (sections[0].getAnchor(), 0);
    EXPECT_GT (sections[1].getAnchor(), 0);
}

INSTANTIATE_TEST_SUITE_P (LinearPhaseAndStateVariable, DebleedSharedSplitTest, testing::Bool());

//==============================================================================
class DebleedPairRunTest : public testing::TestWithParam<std::tuple<bool, int>> {};

TEST_P (DebleedPairRunTest, ARunMatchesTheSamplesOneByOne)
{
    // The engine's pair of sections run in runs of odd lengths must give, to the bit, what the
    // per-sample calls give: the outputs that are used, and the read-outs after every run. Which
    // outputs are used changes every few hundred samples; body and punch are on, the cutoffs
    // change every block and hits come and go, so every path of the sections is taken.
    const auto [useFir, channels] = GetParam();
    FirLowPassBank bank;
    bank.buildFirBank (fs);

    const auto values = bodyAndPunchValues();
    const float releaseCoef = std::exp (-1.0f / (0.02f * static_cast<float> (fs)));

    struct Pair
    {
        std::array<DebleedSection, 2> sections; // level, transient
        DebleedBandSplit split;
        std::array<LinearPhaseFir, 2> tapFilters;
    };
    std::array<Pair, 2> pairs; // one by one, in runs
    for (auto& p : pairs)
    {
        for (auto& s : p.sections)
            s.prepareSection (fs);
        p.split.prepare (fs);
    }

    constexpr std::array<int, 7> runLengths { 1, 7, 64, 33, 5, 63, 2 };
    constexpr int maxRun = 64;
    int n = 0;

    for (int block = 0; block < 12; ++block)
    {
        const float cutoff = 1000.0f + 100.0f * static_cast<float> (block);
        const auto& mixingTaps = bank.mixingFirFor (0, cutoff);
        for (auto& p : pairs)
        {
            for (auto& s : p.sections)
            {
                s.setParameters (values, 100.0f, 50.0f, cutoff, lookahead, attackSamples, releaseCoef, 1, mixingTaps, useFir);
                s.setBodyCutoff (0.5f * cutoff, bank.mixingFirFor (1, 0.5f * cutoff));
            }
            p.split.setSettings (p.sections[0].getSplitSettings());
            for (auto& filter : p.tapFilters)
                filter.setTaps (mixingTaps);
        }

        for (int r = 0; r < 30; ++r)
        {
            const int length = runLengths[static_cast<size_t> (block + r) % runLengths.size()];
            std::array<float, maxRun> quick {}, detector {}, input {}, floorGain {}, highGain {}, bodyAtt {};
            std::array<std::array<float, maxRun>, 2> tap {}, dry {};
            std::array<bool, maxRun> allowed {}, levelUsed {}, transientUsed {};

            for (size_t j = 0; j < static_cast<size_t> (length); ++j, ++n)
            {
                const bool inHit = n % 4000 >= 1000 && n % 4000 < 2500;
                quick[j] = inHit ? 1.0f : 0.01f;
                detector[j] = inHit ? 0.8f : 0.01f;
                tap[0][j] = twoTones (n + FirLowPassBank::delaySamples);
                tap[1][j] = channels == 2 ? 0.5f * tap[0][j] : 123.0f; // a mono run never reads channel 1
                dry[0][j] = twoTones (n);
                dry[1][j] = channels == 2 ? -0.5f * dry[0][j] : 123.0f;
                input[j] = inHit ? dry[0][j] : 0.01f * dry[0][j];
                allowed[j] = n % 9000 < 8000;
                floorGain[j] = (n / 700) % 2 == 0 ? 0.1f : 0.3f;
                highGain[j] = (n / 50) % 3 == 0 ? 0.5f : 0.05f + 0.0001f * static_cast<float> (n % 700);
                bodyAtt[j] = (n / 900) % 2 == 0 ? 1.0f : 0.7f;
                levelUsed[j] = (n / 300) % 4 == 1 || (n / 300) % 4 == 3;
                transientUsed[j] = (n / 300) % 4 >= 2;
            }

            // One by one, as the engine ran them.
            auto& one = pairs[0];
            std::array<DebleedSection::Output, maxRun> levelByOne {}, transientByOne {};
            for (size_t j = 0; j < static_cast<size_t> (length); ++j)
            {
                one.sections[0].trackLevelOnset (quick[j], detector[j], 0.3f, 0.2f, allowed[j]);
                one.sections[1].trackTransientOnset (input[j], quick[j], detector[j], 0.3f, 0.2f, allowed[j]);
                std::array<float, 2> lowPassed {};
                if (useFir)
                    for (size_t c = 0; c < static_cast<size_t> (channels); ++c)
                        lowPassed[c] = one.tapFilters[c].processSample (tap[c][j]);
                one.split.processSample (one.tapFilters, lowPassed, dry[0][j], dry[1][j], channels, highGain[j] * bodyAtt[j]);

                if (levelUsed[j])
                    levelByOne[j] = one.sections[0].processSample (one.split, floorGain[j]);
                else
                    one.sections[0].advanceSample (one.split, floorGain[j]);

                if (transientUsed[j])
                    transientByOne[j] = one.sections[1].processSample (one.split, floorGain[j]);
                else
                    one.sections[1].advanceSample (one.split, floorGain[j]);
            }

            auto& inRuns = pairs[1];
            std::array<DebleedSection::Output, maxRun> levelInRun {}, transientInRun {};
            DebleedSection::PairRun run;
            run.length = length;
            run.channels = channels;
            run.useFir = useFir;
            run.openThreshold = 0.3f;
            run.closeThreshold = 0.2f;
            run.quickEnv = quick.data();
            run.detectorEnv = detector.data();
            run.transientInput = input.data();
            run.allowed = allowed.data();
            run.floorGain = floorGain.data();
            run.highGain = highGain.data();
            run.bodyAtt = bodyAtt.data();
            run.tap = { tap[0].data(), channels == 2 ? tap[1].data() : nullptr }; // one channel reads only the first
            run.dry = { dry[0].data(), channels == 2 ? dry[1].data() : nullptr };
            run.levelOutputUsed = levelUsed.data();
            run.transientOutputUsed = transientUsed.data();
            run.levelOutput = levelInRun.data();
            run.transientOutput = transientInRun.data();
            DebleedSection::runPair (inRuns.sections[0], inRuns.sections[1], inRuns.split, inRuns.tapFilters, run);

            for (size_t j = 0; j < static_cast<size_t> (length); ++j)
            {
                const int sample = n - length + static_cast<int> (j);
                ASSERT_EQ (levelInRun[j].left, levelByOne[j].left) << "sample " << sample;
                ASSERT_EQ (levelInRun[j].right, levelByOne[j].right) << "sample " << sample;
                ASSERT_EQ (transientInRun[j].left, transientByOne[j].left) << "sample " << sample;
                ASSERT_EQ (transientInRun[j].right, transientByOne[j].right) << "sample " << sample;
            }

            for (size_t s = 0; s < 2; ++s)
            {
                ASSERT_EQ (inRuns.sections[s].getReductionDb(), one.sections[s].getReductionDb()) << "section " << s << ", sample " << n;
                ASSERT_EQ (inRuns.sections[s].getGain(), one.sections[s].getGain()) << "section " << s << ", sample " << n;
                ASSERT_EQ (inRuns.sections[s].getOverlapCount(), one.sections[s].getOverlapCount()) << "section " << s;
                ASSERT_EQ (inRuns.sections[s].getAnchor(), one.sections[s].getAnchor()) << "section " << s;
            }
        }
    }

    // Both trackers saw hits, and outputs were made with the bands and the body at work.
    EXPECT_GT (pairs[1].sections[0].getAnchor(), 0);
    EXPECT_GT (pairs[1].sections[1].getAnchor(), 0);
    EXPECT_LT (pairs[1].sections[1].getReductionDb(), 60.0f);
}

INSTANTIATE_TEST_SUITE_P (PathsAndChannels, DebleedPairRunTest,
                          testing::Combine (testing::Bool(), testing::Values (1, 2)));

TEST_F (DebleedSectionTest, ValuesAreSanitised)
{
    auto values = defaultValues();
    values[DebleedSection::wirePct] = std::nanf ("");
    values[DebleedSection::protectMs] = 1000.0f;
    values[DebleedSection::bodyHz] = -std::numeric_limits<float>::infinity();
    values[DebleedSection::memoryMs] = 1.0f;
    configure (100.0f, lookahead, values);

    EXPECT_EQ (section.getValue (DebleedSection::wirePct), 75.0f);
    EXPECT_EQ (section.getValue (DebleedSection::protectMs), 100.0f);
    EXPECT_EQ (section.getValue (DebleedSection::bodyHz), 800.0f);
    EXPECT_EQ (section.getValue (DebleedSection::memoryMs), 10.0f);

    configure (100.0f, 100000); // beyond the history: limited to its last entry
    EXPECT_EQ (section.getLookaheadOffset(), section.getHistoryLength() - 1);
    EXPECT_EQ (section.getHistoryLength(), 2408); // 50 ms at 48 kHz plus 8
}

TEST_F (DebleedSectionTest, TransientTrackerSchedulesAnEventForAClick)
{
    const int hit = 10000;
    for (int n = 0; n < hit + 1000; ++n)
    {
        float x = 0.0f;
        if (n >= hit)
        {
            const auto t = static_cast<float> (n - hit);
            x = std::exp (-t / 200.0f) * (std::sin (2.0f * 3.1415927f * 5000.0f * t / 48000.0f)
                                          + std::sin (2.0f * 3.1415927f * 300.0f * t / 48000.0f));
        }
        const float env = n >= hit ? 1.0f : 0.0f;
        section.trackTransientOnset (x, env, env, 0.3f, 0.2f, true);
        section.processSample (0.0f, 0.0f, 0.0f, 0.0f, 1, 0.1f, 1.0f);
    }

    // The onset is dated to the click (at most 0.15 ms earlier) and opens the window 12 ms later.
    EXPECT_GE (section.getAnchor(), hit + lookahead - 7);
    EXPECT_LE (section.getAnchor(), hit + lookahead + 50);
    EXPECT_EQ (section.getOverlapCount(), 0);
}

TEST_F (DebleedSectionTest, ClearingTheTransientTrackerDropsScheduledEvents)
{
    const int hit = 5000;
    for (int n = 0; n < hit + 2000; ++n)
    {
        feedLevelHit (n, hit);
        if (n == hit + 10)
            section.clearTransientTracker(); // a Mode change after the onset, before its window
        section.processSample (0.0f, 0.0f, 0.0f, 0.0f, 1, 0.1f, 1.0f);
    }

    EXPECT_EQ (section.getAnchor(), -1);
}

TEST_F (DebleedSectionTest, ResetForgetsEverything)
{
    run (30000, 1.0f, 1.0f, [this] (int n) { feedLevelHit (n, 20000); });
    ASSERT_GE (section.getAnchor(), 0);

    section.resetSection();
    EXPECT_EQ (section.getCounter(), 0);
    EXPECT_EQ (section.getAnchor(), -1);
    EXPECT_EQ (section.getOverlapCount(), 0);
    EXPECT_EQ (section.getGain(), 1.0f);
    for (int band = 0; band < DebleedSection::numBands; ++band)
        EXPECT_EQ (section.getBandGain (band), 1.0f);

    // The old event does not fire again at its old counter value.
    run (30000, 1.0f, 1.0f);
    EXPECT_EQ (section.getAnchor(), -1);
}

struct RateCase
{
    double sampleRate;
    int historyLength;
    int minEventSamples;
};

class DebleedSectionRateTest : public testing::TestWithParam<RateCase> {};

TEST_P (DebleedSectionRateTest, RingsAndEventLengthFollowTheSampleRate)
{
    const auto& c = GetParam();
    DebleedSection section;
    section.prepareSection (c.sampleRate);
    EXPECT_EQ (section.getHistoryLength(), c.historyLength); // 50 ms plus 8
    EXPECT_EQ (section.getMinEventSamples(), c.minEventSamples); // 3 ms
}

INSTANTIATE_TEST_SUITE_P (Table, DebleedSectionRateTest,
                          testing::Values (RateCase { 44100.0, 2213, 132 },
                                           RateCase { 48000.0, 2408, 144 },
                                           RateCase { 96000.0, 4808, 288 },
                                           RateCase { 22050.0, 1111, 66 }));

TEST (DebleedSection, UnpreparedSectionPassesTheDrySignal)
{
    DebleedSection section;
    const auto out = section.processSample (0.3f, 0.4f, 0.5f, -0.6f, 2, 0.0f, 1.0f);
    EXPECT_EQ (out.left, 0.5f);
    EXPECT_EQ (out.right, -0.6f);
    EXPECT_EQ (section.getReductionDb(), 0.0f);
    EXPECT_EQ (section.getMinEventSamples(), 132); // 3 ms at 44.1 kHz until prepared
}
} // namespace
