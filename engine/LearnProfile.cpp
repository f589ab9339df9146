/*
 * Scores one hit against a learned drum profile. addHit feeds each feature into its own
 * RunningStats. learnMatchScore sums per-feature similarities, weighted by the Mode's term table.
 * learnConfidencePct turns the profile's spread and hit count into a percentage, and
 * applyLearnProfile combines that with the match score to scale a drum score down or veto it.
 */
#include "engine/LearnProfile.h"

#include <algorithm>
#include <cmath>

namespace
{
// One scored feature: floor is the smallest spread its similarity window may use, and weight is
// its share of the match score.
struct MatchTerm
{
    LearnFeature feature;
    float floor;
    float weight;
};

using MatchTerms = std::array<MatchTerm, 5>;

// The weights in each table add up to 1, so a hit at the mean of every scored feature scores
// exactly 1.
constexpr MatchTerms kickTerms { { { lowShareFeature, 0.06f, 0.34f },
                                   { spectralIndexFeature, 90.0f, 0.28f },
                                   { decayDepthFeature, 0.05f, 0.18f },
                                   { attackExcessFeature, 0.04f, 0.10f },
                                   { highToMidFeature, 0.12f, 0.10f } } };

constexpr MatchTerms snareTerms { { { midShareFeature, 0.06f, 0.26f },
                                    { spectralIndexFeature, 130.0f, 0.24f },
                                    { attackExcessFeature, 0.04f, 0.18f },
                                    { lowShareFeature, 0.06f, 0.16f },
                                    { highToMidFeature, 0.14f, 0.16f } } };

constexpr MatchTerms tomTerms { { { lowShareFeature, 0.07f, 0.22f },
                                  { midShareFeature, 0.07f, 0.22f },
                                  { spectralIndexFeature, 120.0f, 0.24f },
                                  { decayDepthFeature, 0.06f, 0.18f },
                                  { highToMidFeature, 0.14f, 0.14f } } };

const MatchTerms& termsForMode (int mode) noexcept
{
    if (mode == 1)
        return kickTerms;

    if (mode == 2)
        return snareTerms;

    // Any mode other than 1 or 2 gets the tom terms.
    return tomTerms;
}
} // namespace

void LearnProfile::clear() noexcept
{
    valid = false;
    mode = 0;
    hits = 0;

    for (auto& s : stats)
        s.clear();
}

void LearnProfile::addHit (int modeIndex, const LearnFeatures& features) noexcept
{
    for (size_t i = 0; i < stats.size(); ++i)
        stats[i].add (features[i]);

    mode = modeIndex;
    // hits saturates at maxHits, but the statistics still take every call.
    hits = std::min (maxHits, hits + 1);
    valid = hits >= minHitsForScoring;
}

float learnFeatureSimilarity (float x, const RunningStats& stats, float floor) noexcept
{
    // Example: with mean 100 and standard deviation 20, w is 35; x = 121 then scores (35 - 21) /
    // 35 = 0.4.
    const float w = 1.75f * stats.standardDeviation (floor);
    const float distance = std::abs (x - static_cast<float> (stats.mean));

    // A NaN or infinite feature gives a non-finite distance and counts as no match at all.
    if (! std::isfinite (distance))
        return 0.0f;

    return std::clamp ((w - distance) / std::max (w, 1.0e-6f), 0.0f, 1.0f);
}

float learnMatchScore (const LearnProfile& profile, int mode, float lowShare, float midShare, float spectralIndex,
                       float attackExcess, float decayDepth, float highToMid) noexcept
{
    // Returns a full match, so a profile that cannot score this Mode never lowers a drum score.
    if (! profile.isUsableFor (mode))
        return 1.0f;

    const LearnFeatures features { lowShare, midShare, spectralIndex, attackExcess, decayDepth, highToMid };
    float sum = 0.0f;

    for (const auto& term : termsForMode (mode))
    {
        const auto index = static_cast<size_t> (term.feature);
        sum += term.weight * learnFeatureSimilarity (features[index], profile.stats[index], term.floor);
    }

    return std::clamp (sum, 0.0f, 1.0f);
}

float learnConfidencePct (const LearnProfile& profile, bool learning, int runHits) noexcept
{
    if (profile.valid)
    {
        const float sdAttack = profile.stats[attackExcessFeature].standardDeviation (0.1f);
        const float sdIndex = profile.stats[spectralIndexFeature].standardDeviation (160.0f);
        const float sdDecay = profile.stats[decayDepthFeature].standardDeviation (0.1f);

        // Each q is 1 for a tight spread and 0 for a loose one. Example: five hits with all q at 1
        // give 0.3 + 0.35, which is 65 %.
        const float q1 = std::clamp ((0.35f - sdAttack) / 0.27f, 0.0f, 1.0f);
        const float q2 = std::clamp ((650.0f - sdIndex) / 510.0f, 0.0f, 1.0f);
        const float q3 = std::clamp ((0.3f - sdDecay) / 0.24f, 0.0f, 1.0f);
        const float hitShare = std::clamp (static_cast<float> (profile.hits) / 10.0f, 0.0f, 1.0f);

        return 100.0f * std::clamp (0.3f * (q1 + q2 + q3) / 3.0f + 0.7f * hitShare, 0.0f, 1.0f);
    }

    // This branch only sees 0 to 2 profile hits, so it reads 0, 10 or 20 %.
    const int n = learning ? runHits : profile.hits;
    return 100.0f * std::clamp (static_cast<float> (n) / 10.0f, 0.0f, 1.0f);
}

LearnInfluence applyLearnProfile (float score, float matchScore, float confidencePct, float influencePct) noexcept
{
    // The 0.5 halves the influence: full confidence and 100 % influence give w = 0.5.
    const float w = std::clamp (confidencePct / 100.0f, 0.0f, 1.0f)
                    * std::clamp (influencePct / 100.0f * 0.5f, 0.0f, 1.0f);

    LearnInfluence result;
    result.active = w > 0.0001f;
    result.match = ! (result.active && matchScore < 0.6f * w);
    // Example: with w = 0.5 and matchScore 0.2, the sample is vetoed (0.2 < 0.3) and its score is
    // multiplied by 1 - 0.8 * 0.275 = 0.78.
    result.adjustedScore = std::clamp (score * (1.0f - (1.0f - matchScore) * 0.55f * w), 0.0f, 1.0f);
    return result;
}
