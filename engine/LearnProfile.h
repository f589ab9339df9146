#pragma once

#include "engine/dsp/RunningStats.h"

#include <array>

/** The per-hit features a learned profile keeps, in the order of its statistics. */
enum LearnFeature : int
{
    lowShareFeature,      // peak band-1 level / (sum of the three peak band levels)
    midShareFeature,      // peak band-2 level / the same sum
    spectralIndexFeature, // energy-weighted mean spectral index over the capture window
    attackExcessFeature,  // largest attack excess in the window
    decayDepthFeature,    // mean decay depth over the window
    highToMidFeature,     // peak band-3 level / peak band-2 level
    numLearnFeatures
};

using LearnFeatures = std::array<float, numLearnFeatures>;

/** The spectral fingerprint of one drum, learned from up to 10 of its hits: a running mean and
    spread per feature. It lives only in memory and is changed by the audio thread only. */
struct LearnProfile
{
    static constexpr int maxHits = 10;
    static constexpr int minHitsForScoring = 3;

    bool valid = false; // set once minHitsForScoring hits are stored
    int mode = 0;       // the Mode index the hits were learned in
    int hits = 0;       // 0 .. maxHits
    std::array<RunningStats, numLearnFeatures> stats {};

    void clear() noexcept;

    /** Adds one captured hit, learned in the given Mode. */
    void addHit (int modeIndex, const LearnFeatures& features) noexcept;

    /** True when hits of this Mode can be scored against the profile. */
    bool isUsableFor (int modeIndex) const noexcept { return valid && mode == modeIndex && hits >= minHitsForScoring; }
};

/** How close x lies to the learned mean: 1 at the mean, falling linearly to 0 at 1.75 standard
    deviations (never below floor) and beyond. A non-finite x counts as far away. */
float learnFeatureSimilarity (float x, const RunningStats& stats, float floor) noexcept;

/** How much a hit with these features looks like the learned drum, 0 .. 1: a weighted sum of
    feature similarities chosen per Mode. 1 when the profile cannot score this Mode. */
float learnMatchScore (const LearnProfile& profile, int mode, float lowShare, float midShare, float spectralIndex,
                       float attackExcess, float decayDepth, float highToMid) noexcept;

/** The confidence shown to the user, 0 .. 100. A valid profile mixes its hit count (70 %) with
    the consistency of its attack, spectral index and decay (30 %); otherwise it is 10 % per hit
    of the running pass while learning, else of the profile. */
float learnConfidencePct (const LearnProfile& profile, bool learning, int runHits) noexcept;

/** What the learned profile does to one sample's drum score. */
struct LearnInfluence
{
    bool active = false;       // the profile has any say (weight above 0.0001)
    bool match = true;         // false: the sample is vetoed as a hit
    float adjustedScore = 0.0f;
};

/** Applies a usable profile's match score to a drum score, weighted by the confidence and by
    the influencePct tuning value. */
LearnInfluence applyLearnProfile (float score, float matchScore, float confidencePct, float influencePct) noexcept;
