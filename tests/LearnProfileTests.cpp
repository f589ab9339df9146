/*
 * Tests the pure functions behind a learned profile: learnFeatureSimilarity for one value against
 * RunningStats, learnMatchScore for a whole LearnProfile in a Mode, and LearnProfile's hit
 * counting and clearing. It also tests applyLearnProfile, which combines a detector score with a
 * match score, confidence and influence. Profiles are built by adding the same features several
 * times, so every feature sits at its mean with no spread. Tests then move features far away to
 * read off each Mode's weights.
 */
#include "engine/LearnProfile.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr int kick = 1;
constexpr int snare = 2;
constexpr int toms = 3;

// A drum's features, far enough from each other that moving one does not touch the others.
constexpr LearnFeatures typicalHit { 0.6f, 0.3f, 300.0f, 0.2f, 0.4f, 0.33f };

// Adds hitCount identical hits, so each feature's mean is its value in features and its spread is
// zero.
LearnProfile profileOf (int mode, int hitCount, const LearnFeatures& features = typicalHit)
{
    LearnProfile profile;

    for (int i = 0; i < hitCount; ++i)
        profile.addHit (mode, features);

    return profile;
}

// Unpacks the six features in LearnFeatures order into learnMatchScore's separate arguments.
float matchAt (const LearnProfile& profile, int mode, const LearnFeatures& f)
{
    return learnMatchScore (profile, mode, f[0], f[1], f[2], f[3], f[4], f[5]);
}

//==============================================================================
struct SimilarityCase
{
    float x;
    float floor;
    float expected;
};

class LearnFeatureSimilarityTest : public testing::TestWithParam<SimilarityCase> {};

TEST_P (LearnFeatureSimilarityTest, FallsLinearlyToZeroAtOnePointSevenFiveDeviations)
{
    const auto& c = GetParam();
    // The sample deviation of 1, 2, 3 uses n - 1: √((1 + 0 + 1) / 2) = 1.
    RunningStats stats; // mean 2, standard deviation 1
    stats.add (1.0f);
    stats.add (2.0f);
    stats.add (3.0f);

    EXPECT_NEAR (learnFeatureSimilarity (c.x, stats, c.floor), c.expected, 1.0e-5f);
}

// With a deviation of 1, similarity is 1 at the mean, 0.5 at 0.875 away and 0 from 1.75 away; a
// floor of 5 widens the deviation, so 4.375 away is half of 1.75 × 5. NaN and infinity give 0.
INSTANTIATE_TEST_SUITE_P (Table, LearnFeatureSimilarityTest,
                          testing::Values (SimilarityCase { 2.0f, 0.1f, 1.0f },
                                           SimilarityCase { 2.875f, 0.1f, 0.5f },
                                           SimilarityCase { 1.125f, 0.1f, 0.5f },
                                           SimilarityCase { 3.75f, 0.1f, 0.0f },
                                           SimilarityCase { 10.0f, 0.1f, 0.0f },
                                           SimilarityCase { 6.375f, 5.0f, 0.5f }, // the floor widens the band
                                           SimilarityCase { std::numeric_limits<float>::quiet_NaN(), 0.1f, 0.0f },
                                           SimilarityCase { std::numeric_limits<float>::infinity(), 0.1f, 0.0f }));

//==============================================================================
TEST (LearnMatchScore, IsOneAtTheLearnedMeanInEveryMode)
{
    // Every feature at its learned mean scores full similarity, so the weighted sum is 1 in each
    // Mode.
    for (const int mode : { kick, snare, toms })
        EXPECT_NEAR (matchAt (profileOf (mode, 3), mode, typicalHit), 1.0f, 1.0e-5f) << mode;
}

TEST (LearnMatchScore, IsZeroFarFromEveryFeature)
{
    // Every feature lies far beyond 1.75 deviations, so each similarity is 0 and so is the score.
    const LearnFeatures far { 100.0f, 100.0f, 90000.0f, 100.0f, 100.0f, 100.0f };

    for (const int mode : { kick, snare, toms })
        EXPECT_EQ (matchAt (profileOf (mode, 3), mode, far), 0.0f) << mode;
}

struct NotUsableCase
{
    int profileMode;
    int hits;
    int askedMode;
};

class LearnMatchScoreNotUsableTest : public testing::TestWithParam<NotUsableCase> {};

TEST_P (LearnMatchScoreNotUsableTest, ScoresOne)
{
    const auto& c = GetParam();
    const LearnFeatures far { 100.0f, 100.0f, 90000.0f, 100.0f, 100.0f, 100.0f };
    // No hits, two hits, a different Mode, or a toms profile asked about kick all leave the
    // profile unusable for that Mode, and the score is 1 even for far features.
    EXPECT_EQ (matchAt (profileOf (c.profileMode, c.hits), c.askedMode, far), 1.0f);
}

INSTANTIATE_TEST_SUITE_P (Table, LearnMatchScoreNotUsableTest,
                          testing::Values (NotUsableCase { kick, 0, kick },
                                           NotUsableCase { kick, 2, kick },
                                           NotUsableCase { kick, 3, snare },
                                           NotUsableCase { toms, 10, kick }));

/** Moving one feature far from the profile leaves 1 minus that feature's weight in the Mode. */
struct WeightCase
{
    int mode;
    LearnFeature movedFeature;
    float expected;
};

class LearnMatchScoreWeightTest : public testing::TestWithParam<WeightCase> {};

TEST_P (LearnMatchScoreWeightTest, EachModeWeighsItsOwnFeatures)
{
    const auto& c = GetParam();
    auto features = typicalHit;
    // Adding 10000 takes that one feature far out of its band, so only its similarity drops to 0.
    features[static_cast<size_t> (c.movedFeature)] += 10000.0f;

    EXPECT_NEAR (matchAt (profileOf (c.mode, 3), c.mode, features), c.expected, 1.0e-5f);
}

// Each Mode's weights sum to 1, such as kick's 0.34 + 0 + 0.28 + 0.1 + 0.18 + 0.1; a feature with
// weight 0 in a Mode leaves the score at 1.0.
INSTANTIATE_TEST_SUITE_P (Table, LearnMatchScoreWeightTest,
                          testing::Values (WeightCase { kick, lowShareFeature, 0.66f },
                                           WeightCase { kick, midShareFeature, 1.0f },
                                           WeightCase { kick, spectralIndexFeature, 0.72f },
                                           WeightCase { kick, attackExcessFeature, 0.9f },
                                           WeightCase { kick, decayDepthFeature, 0.82f },
                                           WeightCase { kick, highToMidFeature, 0.9f },
                                           WeightCase { snare, lowShareFeature, 0.84f },
                                           WeightCase { snare, midShareFeature, 0.74f },
                                           WeightCase { snare, spectralIndexFeature, 0.76f },
                                           WeightCase { snare, attackExcessFeature, 0.82f },
                                           WeightCase { snare, decayDepthFeature, 1.0f },
                                           WeightCase { snare, highToMidFeature, 0.84f },
                                           WeightCase { toms, lowShareFeature, 0.78f },
                                           WeightCase { toms, midShareFeature, 0.78f },
                                           WeightCase { toms, spectralIndexFeature, 0.76f },
                                           WeightCase { toms, attackExcessFeature, 1.0f },
                                           WeightCase { toms, decayDepthFeature, 0.82f },
                                           WeightCase { toms, highToMidFeature, 0.86f }));

//==============================================================================
TEST (LearnProfile, BecomesValidAtThreeHitsAndCountsToTen)
{
    LearnProfile profile;

    // Validity starts at the third hit and the count stops at ten; the hits after the tenth still
    // count as added calls but not as stored hits.
    for (int i = 1; i <= 12; ++i)
    {
        profile.addHit (snare, typicalHit);
        EXPECT_EQ (profile.hits, std::min (i, 10));
        EXPECT_EQ (profile.valid, i >= 3);
    }

    EXPECT_EQ (profile.mode, snare);

    // Clearing also resets the Mode to 0 and empties the per-feature statistics.
    profile.clear();
    EXPECT_FALSE (profile.valid);
    EXPECT_EQ (profile.hits, 0);
    EXPECT_EQ (profile.mode, 0);
    EXPECT_EQ (profile.stats[spectralIndexFeature].count, 0);
}

//==============================================================================
struct InfluenceCase
{
    float score;
    float match;
    float confidencePct;
    float influencePct;
    bool active;
    bool accepted;
    float adjusted;
};

class ApplyLearnProfileTest : public testing::TestWithParam<InfluenceCase> {};

TEST_P (ApplyLearnProfileTest, WeighsTheMatchByConfidenceAndInfluence)
{
    const auto& c = GetParam();
    // Returns whether the profile had a say (active), whether the hit is accepted (match) and the
    // adjusted score.
    const auto result = applyLearnProfile (c.score, c.match, c.confidencePct, c.influencePct);
    EXPECT_EQ (result.active, c.active);
    EXPECT_EQ (result.match, c.accepted);
    EXPECT_NEAR (result.adjustedScore, c.adjusted, 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P (
    Table, ApplyLearnProfileTest,
    testing::Values (InfluenceCase { 0.8f, 0.2f, 100.0f, 100.0f, true, false, 0.624f }, // w 0.5: veto below 0.3
                     InfluenceCase { 0.8f, 0.4f, 100.0f, 100.0f, true, true, 0.668f },
                     InfluenceCase { 0.8f, 1.0f, 100.0f, 100.0f, true, true, 0.8f },
                     InfluenceCase { 0.8f, 0.2f, 50.0f, 200.0f, true, false, 0.624f }, // influence caps at 1
                     InfluenceCase { 0.8f, 0.0f, 0.0f, 100.0f, false, true, 0.8f },
                     InfluenceCase { 0.8f, 0.0f, 1.0f, 0.01f, false, true, 0.8f }, // weight 5e-7: no say
                     InfluenceCase { 0.8f, 0.0f, 150.0f, 400.0f, true, false, 0.36f }));
} // namespace
