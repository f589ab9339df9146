/*
 * Drives LearnController one sample at a time at 1 kHz to check how it captures drum hits into a
 * profile and what it publishes to LearnStatus. A command arrives as an int in an atomic that
 * takeLearnCommand reads and resets to 0. learnCapture is then called once per sample with the
 * current Mode, a flag for a capture candidate and that sample's features. Each stored hit and
 * each end of learning calls the refresh callback given at construction. Tests cover commands,
 * automatic ends after ten hits or ten seconds, Mode changes, the pause after a hit and the
 * confidence figure.
 */
#include "engine/LearnController.h"

#include <gtest/gtest.h>

namespace
{
// Mode numbers as passed to the controller; the tests show that starting in 0 learns nothing.
constexpr int basic = 0;
constexpr int kick = 1;
constexpr int snare = 2;

// At 1 kHz one sample is one millisecond: a capture window is 60 samples, the pause after a
// stored hit 50 samples and a learning pass 10000 samples.
constexpr double sampleRate = 1000.0;

struct HitShape
{
    float band1 = 0.6f;
    float band2 = 0.3f;
    float band3 = 0.1f;
    float spectralIndex = 300.0f;
    float attackExcess = 0.2f;
    float decayDepth = 0.4f;

    // The fourth field is the sum of the three bands; the controller forms band shares against it,
    // so the defaults give a low share of 0.6 / 1.0.
    LearnSampleFeatures sample() const
    {
        return { band1, band2, band3, band1 + band2 + band3, spectralIndex, attackExcess, decayDepth };
    }
};

class LearnControllerTest : public testing::Test
{
protected:
    LearnControllerTest() { learn.prepare (sampleRate); }

    // Writes the command word to the shared atomic and checks that takeLearnCommand consumed it by
    // resetting it to 0.
    void command (LearnCommand c, int mode)
    {
        pending = static_cast<int> (c);
        learn.takeLearnCommand (pending, mode);
        EXPECT_EQ (pending.load(), 0); // every command is taken once
    }

    /** n samples of the given Mode; the first one is a capture candidate when asked. */
    void feed (int n, int mode, bool candidateFirst = false, const HitShape& shape = {})
    {
        // Every sample passes through learnCapture, whether or not a pass is running, as the tests
        // after a stop rely on.
        for (int i = 0; i < n; ++i)
            learn.learnCapture (mode, candidateFirst && i == 0, shape.sample());
    }

    /** One hit: a candidate, the rest of its 60 ms window and a 100 ms gap. */
    void hit (int mode, const HitShape& shape = {})
    {
        feed (60, mode, true, shape);
        feed (100, mode);
    }

    LearnStatus status;
    int refreshes = 0;
    // status is declared first and is built before the controller that publishes into it; the
    // callback only counts refreshes.
    LearnController learn { status, [this] { ++refreshes; } };
    std::atomic<int> pending { 0 };
};

TEST_F (LearnControllerTest, CapturesTheFeaturesOfAHit)
{
    command (LearnCommand::start, kick);

    // Half the window quiet and dark, half loud and bright: peaks are maxima, the spectral
    // index is weighted by level and the decay depth is the plain mean.
    const HitShape quiet { 0.5f, 0.1f, 0.05f, 100.0f, 0.1f, 0.2f }; // total 0.65
    const HitShape loud { 1.55f, 0.3f, 0.1f, 500.0f, 0.3f, 0.6f };  // total 1.95, three times as much
    feed (1, kick, true, quiet);
    feed (29, kick, false, quiet);
    feed (30, kick, false, loud);

    const auto& profile = learn.getProfile();
    ASSERT_EQ (profile.hits, 1);
    // Shares come from peaks: the low share is the largest band1 over the largest total, 1.55 /
    // 1.95, both from the loud half.
    EXPECT_NEAR (profile.stats[lowShareFeature].mean, 1.55 / 1.95, 1.0e-5);
    EXPECT_NEAR (profile.stats[midShareFeature].mean, 0.3 / 1.95, 1.0e-5);
    // Weighted by level over the window: (100 × 0.65 × 30 + 500 × 1.95 × 30) / (0.65 × 30 + 1.95 ×
    // 30) = 1040 / 2.6 = 400.
    EXPECT_NEAR (profile.stats[spectralIndexFeature].mean, 400.0, 0.01);
    EXPECT_NEAR (profile.stats[attackExcessFeature].mean, 0.3, 1.0e-6);
    EXPECT_NEAR (profile.stats[decayDepthFeature].mean, 0.4, 1.0e-5);
    EXPECT_NEAR (profile.stats[highToMidFeature].mean, 0.1 / 0.3, 1.0e-5);
    EXPECT_EQ (profile.mode, kick);
}

// Starting in Basic ends nothing that was stored: hit count, validity and the kick mode stay
// published, and a hit fed in Basic is not added.
TEST_F (LearnControllerTest, StartInBasicKeepsTheProfileAndDoesNotLearn)
{
    command (LearnCommand::start, kick);
    for (int i = 0; i < 3; ++i)
        hit (kick);
    command (LearnCommand::stop, kick);
    ASSERT_TRUE (learn.getProfile().valid);

    command (LearnCommand::start, basic);
    EXPECT_FALSE (learn.isLearning());
    EXPECT_EQ (learn.getProfile().hits, 3);
    EXPECT_TRUE (learn.getProfile().valid);
    EXPECT_FALSE (status.learning.load());
    EXPECT_EQ (status.hitCount.load(), 3);
    EXPECT_EQ (status.profileMode.load(), kick);

    hit (basic);
    EXPECT_EQ (learn.getProfile().hits, 3);
}

// A start in another drum Mode wipes the kick hits at once and publishes the new Mode before any
// snare hit arrives.
TEST_F (LearnControllerTest, StartInADrumModeClearsTheOldProfile)
{
    command (LearnCommand::start, kick);
    for (int i = 0; i < 4; ++i)
        hit (kick);

    command (LearnCommand::start, snare);
    EXPECT_TRUE (learn.isLearning());
    EXPECT_EQ (learn.getProfile().hits, 0);
    EXPECT_FALSE (status.hasProfile.load());
    EXPECT_EQ (status.profileMode.load(), snare);
    EXPECT_EQ (status.hitCount.load(), 0);
}

TEST_F (LearnControllerTest, TwoHitsShowAProfileThatCannotScoreYet)
{
    command (LearnCommand::start, snare);
    hit (snare);
    EXPECT_EQ (status.hitCount.load(), 1);
    // Below three hits each hit adds 10 points and no consistency part yet, so one hit gives 10
    // and two give 20.
    EXPECT_FLOAT_EQ (status.confidencePct.load(), 10.0f);

    hit (snare);
    EXPECT_TRUE (status.hasProfile.load());
    EXPECT_FALSE (learn.getProfile().valid);
    EXPECT_FLOAT_EQ (status.confidencePct.load(), 20.0f);
    // Two hits are stored but the profile is not yet valid, so even features far from the profile
    // score 1, which leaves a detector score unchanged.
    EXPECT_EQ (learnMatchScore (learn.getProfile(), snare, 100.0f, 100.0f, 1.0e5f, 100.0f, 100.0f, 100.0f), 1.0f);
}

TEST_F (LearnControllerTest, StopsByItselfAfterTenHits)
{
    command (LearnCommand::start, kick);

    for (int i = 1; i <= 9; ++i)
        hit (kick);

    EXPECT_TRUE (learn.isLearning());
    const int refreshesBefore = refreshes;
    hit (kick);

    EXPECT_FALSE (learn.isLearning());
    EXPECT_FALSE (status.learning.load());
    EXPECT_EQ (status.hitCount.load(), 10);
    // The tenth hit triggers two refreshes, one for the stored hit and one for the end of
    // learning; the eleventh hit with a distant shape must not change the ten stored spectral
    // indices averaging 300.
    EXPECT_EQ (refreshes, refreshesBefore + 2); // the stored hit, then the end of learning

    hit (kick, { 0.1f, 0.8f, 0.1f, 900.0f, 0.9f, 0.9f });
    EXPECT_EQ (learn.getProfile().hits, 10);
    EXPECT_EQ (learn.getProfile().stats[spectralIndexFeature].count, 10);
    EXPECT_NEAR (learn.getProfile().stats[spectralIndexFeature].mean, 300.0, 0.01);
}

TEST_F (LearnControllerTest, StopsByItselfAfterTenSeconds)
{
    command (LearnCommand::start, snare);
    refreshes = 0;

    // 9999 samples are 9.999 s at 1 kHz; the next sample reaches 10000 and ends the pass with one
    // refresh and no hits.
    feed (9999, snare);
    EXPECT_TRUE (learn.isLearning());

    feed (1, snare);
    EXPECT_FALSE (learn.isLearning());
    EXPECT_NEAR (status.learnSeconds.load(), 10.0f, 0.01f);
    EXPECT_EQ (status.hitCount.load(), 0);
    EXPECT_EQ (status.confidencePct.load(), 0.0f);
    EXPECT_EQ (refreshes, 1);
}

TEST_F (LearnControllerTest, ModeChangeStopsLearningAndKeepsTheHits)
{
    command (LearnCommand::start, kick);
    hit (kick);
    hit (kick);
    feed (1, kick, true); // a capture in progress is dropped

    // One sample in another Mode ends the pass and resets the capture countdown, so the
    // half-started kick capture is dropped; later kick hits are not added because learning has
    // stopped.
    feed (1, snare);
    EXPECT_FALSE (learn.isLearning());
    EXPECT_EQ (learn.getRun().captureCountdown, 0);
    EXPECT_EQ (learn.getProfile().hits, 2);
    EXPECT_EQ (learn.getProfile().mode, kick);
    EXPECT_EQ (status.profileMode.load(), kick);
    EXPECT_EQ (status.hitCount.load(), 2);

    hit (kick);
    EXPECT_EQ (learn.getProfile().hits, 2);
}

TEST_F (LearnControllerTest, StopKeepsTheProfileAndDropsTheOpenCapture)
{
    command (LearnCommand::start, kick);
    for (int i = 0; i < 3; ++i)
        hit (kick);
    // Half of a capture window, so the stop arrives with a capture open; the 100 samples after it
    // must not complete that capture.
    feed (30, kick, true);

    command (LearnCommand::stop, kick);
    feed (100, kick);
    EXPECT_FALSE (learn.isLearning());
    EXPECT_EQ (learn.getProfile().hits, 3);
    EXPECT_TRUE (status.hasProfile.load());
    EXPECT_EQ (status.hitCount.load(), 3);
}

TEST_F (LearnControllerTest, ClearEmptiesEverything)
{
    command (LearnCommand::start, kick);
    for (int i = 0; i < 4; ++i)
        hit (kick);

    command (LearnCommand::clear, kick);
    EXPECT_FALSE (learn.isLearning());
    EXPECT_EQ (learn.getProfile().hits, 0);
    EXPECT_FALSE (status.learning.load());
    EXPECT_FALSE (status.hasProfile.load());
    EXPECT_EQ (status.hitCount.load(), 0);
    EXPECT_EQ (status.learnSeconds.load(), 0.0f);
    // Clearing resets the published Mode to 0 as well, unlike stop, which keeps the profile's
    // Mode.
    EXPECT_EQ (status.profileMode.load(), 0);
    EXPECT_EQ (status.confidencePct.load(), 0.0f);
}

TEST_F (LearnControllerTest, EveryCommandPublishesAndRequestsARefresh)
{
    // The sequence passes through both learning states, and each command must give exactly one
    // refresh with learning true only after a start.
    for (const auto c : { LearnCommand::start, LearnCommand::stop, LearnCommand::start, LearnCommand::clear })
    {
        refreshes = 0;
        command (c, snare);
        EXPECT_EQ (refreshes, 1);
        EXPECT_EQ (status.learning.load(), c == LearnCommand::start);
    }
}

TEST_F (LearnControllerTest, UnknownCommandsChangeNothing)
{
    command (LearnCommand::start, kick);
    hit (kick);
    refreshes = 0;

    // Writes each word straight to the atomic, bypassing command(); these words leave the pass,
    // the hit count and the refresh count as they were.
    for (const int word : { 0, 4, -1 })
    {
        pending = word;
        learn.takeLearnCommand (pending, kick);
    }

    EXPECT_TRUE (learn.isLearning());
    EXPECT_EQ (learn.getProfile().hits, 1);
    EXPECT_EQ (refreshes, 0);
}

TEST_F (LearnControllerTest, PrepareClearsTheRunButNotTheProfile)
{
    command (LearnCommand::start, kick);
    for (int i = 0; i < 3; ++i)
        hit (kick);

    // A new sample rate ends the running pass but keeps the stored hits and their published count.
    learn.prepare (48000.0);
    EXPECT_FALSE (learn.isLearning());
    EXPECT_EQ (learn.getProfile().hits, 3);
    EXPECT_EQ (status.hitCount.load(), 3);
}

//==============================================================================
struct RefractoryCase
{
    int samplesAfterStoredHit;
    bool captured;
};

class LearnRefractoryTest : public LearnControllerTest, public testing::WithParamInterface<RefractoryCase> {};

TEST_P (LearnRefractoryTest, NoCaptureWithinFiftyMillisecondsOfAStoredHit)
{
    const auto& c = GetParam();
    command (LearnCommand::start, kick);
    // The hit is stored on sample 60; the next window's candidate then comes samplesAfterStoredHit
    // samples later, so 49 is refused and 50 is the first accepted.
    feed (60, kick, true); // the hit is stored on the window's last sample
    ASSERT_EQ (learn.getProfile().hits, 1);

    feed (c.samplesAfterStoredHit - 1, kick);
    feed (60, kick, true);
    EXPECT_EQ (learn.getProfile().hits, c.captured ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P (Table, LearnRefractoryTest,
                          testing::Values (RefractoryCase { 1, false }, RefractoryCase { 49, false },
                                           RefractoryCase { 50, true }, RefractoryCase { 80, true }));

//==============================================================================
/** Confidence of a pass: hits alternate between two shapes. */
struct ConfidenceCase
{
    const char* name;
    int hits;
    HitShape even;
    HitShape odd;
    float expectedPct;
};

class LearnConfidenceTest : public LearnControllerTest, public testing::WithParamInterface<ConfidenceCase> {};

// From three hits confidence is 7 points per hit plus 30 times the mean of three consistency
// qualities. Ten steady hits give 70 + 0.3 × (25/27 + 49/51 + 5/6) / 3 × 100 = 97.2004, and three
// give 21 + 27.2004.
TEST_P (LearnConfidenceTest, MixesHitCountWithConsistency)
{
    const auto& c = GetParam();
    command (LearnCommand::start, snare);

    for (int i = 0; i < c.hits; ++i)
        hit (snare, i % 2 == 0 ? c.even : c.odd);

    EXPECT_NEAR (status.confidencePct.load(), c.expectedPct, 0.01f);
}

// Steady hits leave every spread at its floor (0.1, 160, 0.1): the consistency part is then
// 0.3 x (25/27 + 49/51 + 5/6) / 3 = 0.272004.
INSTANTIATE_TEST_SUITE_P (
    Table, LearnConfidenceTest,
    testing::Values (ConfidenceCase { "ThreeSteadyHits", 3, {}, {}, 48.2004f },
                     ConfidenceCase { "FiveSteadyHits", 5, {}, {}, 62.2004f },
                     ConfidenceCase { "TenSteadyHits", 10, {}, {}, 97.2004f },
                     // Attack, index and decay all spread wider than their limits: hits only.
                     ConfidenceCase { "TenScatteredHits", 10, { 0.6f, 0.3f, 0.1f, 100.0f, 0.0f, 0.0f },
                                      { 0.6f, 0.3f, 0.1f, 2000.0f, 1.0f, 1.0f }, 70.0f },
                     // Spectral index 400 / 1000: standard deviation 316.23, q2 = 0.654455.
                     ConfidenceCase { "TenHitsWithIndexSpread", 10, { 0.6f, 0.3f, 0.1f, 400.0f, 0.2f, 0.4f },
                                      { 0.6f, 0.3f, 0.1f, 1000.0f, 0.2f, 0.4f }, 94.1371f }),
    [] (const testing::TestParamInfo<ConfidenceCase>& caseInfo) { return std::string (caseInfo.param.name); });
} // namespace
