// The first pass over a chunk: the lookahead taps, every filter and follower that hears only the
// input, the band measures and the drum score.

#include "engine/GateEngine.h"

#include "engine/FeatureRamps.h"
#include "engine/GateEngineDetail.h"
#include "engine/dsp/BiquadEightLanes.h"
#include "engine/dsp/FollowerLanes.h"
#include "engine/dsp/LaneMagnitude.h"
#include "engine/dsp/RingIndex.h"
#include "engine/dsp/TptLanes.h"

#include <algorithm>
#include <cstring>

using namespace GateEngineDetail;

void GateEngine::analyseChunk (const BlockConstants& k, int start, int length, const float* const* channels) noexcept
{
    analyseInput (k, start, length, channels);

    // How far the quick envelope runs ahead of the detector's, for the drum score and the shell
    // (the compiler runs this loop on several samples at once).
    if (k.mode != basic || k.shellActive)
    {
        auto& ch = chunk;
        for (int j = 0; j < length; ++j)
        {
            const auto js = static_cast<size_t> (j);
            ch.attackExcess[js] = std::clamp (std::max (0.0f, ch.quick[js] - ch.env[js]) / std::max (1e-6f, k.thrM2), 0.0f, 1.0f);
        }
    }

    if (k.mode != basic)
    {
        measureBands (k, length);
        scoreDrum (k, length);
    }
}

void GateEngine::readDelayTaps (const BlockConstants& k, int start, int length, const float* const* channels) noexcept
{
    // The current input enters the delay line before the taps are read, so that without
    // lookahead the dry tap is the current sample.
    const int delayLength = lookaheadDelay.getNumSamples();
    for (int c = 0; c < 2; ++c)
    {
        auto& dry = chunk.dry[(size_t) c];
        auto& tap = chunk.tap[(size_t) c];
        if (c >= k.channels)
        {
            dry.fill (0.0f);
            tap.fill (0.0f);
            continue;
        }

        // The chunk is written whole before it is read: no tap reaches back far enough to see
        // a position the same chunk writes later (the line is much longer than the lookahead).
        auto* delay = lookaheadDelay.getWritePointer (c);

        // Calls copy (offset in the chunk, position in the line, count) for the one or two
        // stretches of the line that a tap's samples occupy from a starting position on.
        const auto forEachStretch = [delayLength, length] (int position, auto&& copy)
        {
            const int first = std::min (length, delayLength - position);
            copy (0, position, first);
            if (first < length)
                copy (first, 0, length - first);
        };

        // The taps are read from where their samples were first stored: without lookahead they
        // are the input just written, and reading back what was stored a moment ago stalls
        // the processor.
        const float* input = channels[c] + start;
        writeIntoRing (delay, delayLength, wrapRingIndex (lookaheadWritePos + start, delayLength), input, length);
        const auto readTap = [&] (int readPosition, ChunkSamples& destination)
        {
            if (k.lookahead == 0)
                std::copy_n (input, length, destination.data());
            else
                forEachStretch (wrapRingIndex (readPosition + start, delayLength),
                                [&] (int offset, int position, int count) { std::copy_n (delay + position, count, destination.data() + offset); });
        };
        readTap (k.readA, dry);
        if (k.mixPath) // otherwise the second tap is the dry one, read from there
            readTap (k.readB, tap);
    }
}

namespace
{
using Quad = float __attribute__ ((vector_size (4 * sizeof (float))));
using Eight = BiquadEightLanes::Vector;

/** The filters and followers of the analysis, in vector lanes for a run of samples. */
struct InputLanes
{
    // Lanes 0-2: the bands of the main mix; 3: the left 2 kHz high-pass of the detector;
    // 4-6: the tilt of the main mix; 7: the right 2 kHz high-pass.
    BiquadEightLanes mainAndHighs;
    BiquadLanes detectorBands; // lanes 0-2
    TptLanes bodyHighPass;     // the delayed signal above 1 kHz, left and right
    FollowerLanes followers;   // the body envelope, the detector's envelope, its quick one, the HF envelope
};

/** What the first loop of the analysis hands to the others, for a chunk of up to size samples. */
template <size_t size>
struct InputLevels
{
    std::array<float, size> detectorMono, detectorLevel;
    std::array<float, size + 1> mainLevels; // the previous chunk's last level first

    // Per sample { left dry, right dry, left detector, right detector } (the detector twice in
    // mono), and a quad of zeros after the last one, so that eight floats can be read from it.
    alignas (32) std::array<float, 4 * (size + 1)> quads;
};

/** A one-pole follower (see follow) with 1 - c chosen together with c rather than worked out
    after the choice: the same floats, with a shorter wait from one sample to the next. */
struct ChosenWeightFollower
{
    float risingCoef, fallingCoef;
    float risingInput = 1.0f - risingCoef, fallingInput = 1.0f - fallingCoef;

    void follow (float& y, float x) const noexcept
    {
        const bool rising = x > y;
        const float c = rising ? risingCoef : fallingCoef;
        const float inputWeight = rising ? risingInput : fallingInput;
        y = c * y + inputWeight * x;
    }
};

/** Every filter and follower of one chunk, sample by sample. */
template <bool stereo, bool bands, bool shell, typename Chunk, typename Levels>
[[gnu::always_inline]] inline void runInputLanes (InputLanes& lanes, Chunk& ch, const Levels& levels, float& cymbal,
                                                  float cymbalDecay, int length) noexcept
{
    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);

        // This sample's quad (and the next one, unused)
        Eight pairs;
        std::memcpy (&pairs, levels.quads.data() + 4 * js, sizeof (pairs));
        const Quad quad = __builtin_shufflevector (pairs, pairs, 0, 1, 2, 3);

        const float u = ch.mono[js];
        const Eight mono { u, u, u, u, u, u, u, u };
        Eight main = __builtin_shufflevector (mono, pairs, 0, 1, 2, 10, 4, 5, 6, 11);
        lanes.mainAndHighs.processSample (main);
        Eight mainMagnitude = main;
        takeLaneMagnitude (mainMagnitude);
        if constexpr (bands)
        {
            ch.a1[js] = main[0];
            ch.a2[js] = main[1];
            ch.a3[js] = main[2];
        }
        if constexpr (shell) // only the shell asks for the tilt
        {
            ch.tiltLow[js] = mainMagnitude[4];
            ch.tiltMid[js] = mainMagnitude[5];
            ch.tiltHigh[js] = mainMagnitude[6];
        }

        if constexpr (bands)
        {
            const float w = levels.detectorMono[js];
            const auto bandsDetector = lanes.detectorBands.processSample (BiquadLanes::Vector { w, w, w, 0.0f });
            ch.b1[js] = bandsDetector[0];
            ch.b2[js] = bandsDetector[1];
            ch.b3[js] = bandsDetector[2];
        }
        else
        {
            // Basic listens to the level alone; the cymbal estimate only decays.
            cymbal *= cymbalDecay;
            ch.cymbalEnv[js] = cymbal;
        }

        // The delayed signal above 1 kHz, for the body cut (lane 0), and the high frequencies of
        // the detector, for the high-frequency gate (lane 3)
        Quad above1k = lanes.bodyHighPass.highPass (quad);
        takeLaneMagnitude (above1k);
        const Quad lowHalf = __builtin_shufflevector (mainMagnitude, mainMagnitude, 0, 1, 2, 3);
        const Quad highHalf = __builtin_shufflevector (mainMagnitude, mainMagnitude, 4, 5, 6, 7);
        Quad inputs;
        if constexpr (stereo)
        {
            const Quad bodySum = above1k + __builtin_shufflevector (above1k, above1k, 1, 0, 3, 2);
            inputs = 0.5f * __builtin_shufflevector (bodySum, lowHalf + highHalf, 0, 1, 2, 7);
        }
        else
        {
            const Quad highest = lowHalf < highHalf ? highHalf : lowHalf;
            inputs = __builtin_shufflevector (above1k, highest, 0, 1, 2, 7);
        }

        const float detLevel = levels.detectorLevel[js];
        const Quad detector { detLevel, detLevel, detLevel, detLevel };
        const auto envelopes = lanes.followers.process (__builtin_shufflevector (inputs, detector, 0, 5, 6, 3));
        ch.bodyEnv[js] = envelopes[0];
        ch.env[js] = envelopes[1];
        ch.quick[js] = envelopes[2];
        ch.hfEnv[js] = envelopes[3];
    }
}

/** runInputLanes with the shell's choice made at run time. */
template <bool stereo, bool bands, typename... Args>
[[gnu::always_inline]] inline void runInputLanesFor (bool shell, Args&... args) noexcept
{
    if (shell)
        runInputLanes<stereo, bands, true> (args...);
    else
        runInputLanes<stereo, bands, false> (args...);
}
} // namespace

TORB_VECTOR_CLONES void GateEngine::analyseInput (const BlockConstants& k, int start, int length, const float* const* channels) noexcept
{
    // Every filter and follower here hears only the input (and its delayed copy), so the whole
    // chunk runs before any decision is taken: first the levels (on several samples at once),
    // then the filters and followers in order, then what follows from their envelopes.
    const bool stereo = k.stereo;
    const bool bands = k.mode != basic;
    const float* main0 = channels[0] + start;
    const float* main1 = stereo ? channels[1] + start : main0;
    const float* det0 = k.detector[0] + start;
    const float* det1 = stereo ? k.detector[1] + start : det0;
    auto& ch = chunk;

    InputLevels<chunkSize> levels;
    levels.mainLevels[0] = prevMainLevel;
    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);
        const float m0 = main0[j], m1 = main1[j], d0 = det0[j], d1 = det1[j];
        const float u = stereo ? 0.5f * (m0 + m1) : m0;
        const float w = stereo ? 0.5f * (d0 + d1) : d0;
        const float mainLevel = stereo ? std::abs (u) : std::max (0.0f, std::abs (m0));
        ch.mono[js] = u;
        ch.mainLevel[js] = mainLevel;
        levels.mainLevels[js + 1] = mainLevel;
        levels.detectorMono[js] = w;
        levels.detectorLevel[js] = std::abs (w);
    }

    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);
        levels.quads[4 * js] = ch.dry[0][js];
        levels.quads[4 * js + 1] = ch.dry[1][js];
        levels.quads[4 * js + 2] = det0[j];
        levels.quads[4 * js + 3] = det1[j];
    }
    std::fill_n (levels.quads.data() + 4 * length, 4, 0.0f);

    InputLanes lanes { BiquadEightLanes (bandFiltersMain, tiltFilters), bandFiltersDetector,
                       TptLanes (highPass1k[0], highPass1k[1]),
                       FollowerLanes ({ k.c1ms, envAttackCoef, quickAttackCoef, k.c2ms }, { k.cDebRel, envReleaseCoef, quickReleaseCoef, k.cHold },
                                      { bodyEnv, detectorEnv, quickEnv, hfEnv }) };
    lanes.mainAndHighs.loadLane (3, highPass2k[0]);
    lanes.mainAndHighs.loadLane (7, highPass2k[1]);

    float cymbal = cymbalEnv;
    const float cymbalDecay = featureCoef[6];
    if (stereo)
    {
        bands ? runInputLanesFor<true, true> (k.shellActive, lanes, ch, levels, cymbal, cymbalDecay, length)
              : runInputLanesFor<true, false> (k.shellActive, lanes, ch, levels, cymbal, cymbalDecay, length);
    }
    else
    {
        bands ? runInputLanesFor<false, true> (k.shellActive, lanes, ch, levels, cymbal, cymbalDecay, length)
              : runInputLanesFor<false, false> (k.shellActive, lanes, ch, levels, cymbal, cymbalDecay, length);
    }

    // Basic runs the lanes of the main mix's bands too, but neither reads nor keeps them.
    for (int lane = 0; lane < 3; ++lane)
    {
        if (bands)
            lanes.mainAndHighs.storeLane (lane, bandFiltersMain, lane);
        lanes.mainAndHighs.storeLane (lane + 4, tiltFilters, lane);
    }
    lanes.mainAndHighs.storeLane (3, highPass2k[0]);
    lanes.mainAndHighs.storeLane (7, highPass2k[1]);
    if (bands)
        bandFiltersDetector = lanes.detectorBands;
    lanes.bodyHighPass.store (highPass1k[0], highPass1k[1], k.channels);
    bodyEnv = lanes.followers.getValue (0);
    detectorEnv = lanes.followers.getValue (1);
    quickEnv = lanes.followers.getValue (2);
    hfEnv = lanes.followers.getValue (3);
    prevMainLevel = levels.mainLevels[static_cast<size_t> (length)];
    cymbalEnv = cymbal;

    // Onsets, and the periodicity's weight for strong samples
    const bool weighPeriodicity = bands;
    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);
        const float mainLevel = levels.mainLevels[js + 1];
        const float slope = mainLevel - levels.mainLevels[js];
        const bool onset = (slope > k.onsetSlope) & (mainLevel + 1e-20f > k.onsetLevel);
        ch.onset[js] = onset ? 1.0f : 0.0f;
        if (weighPeriodicity)
        {
            const float detector = ch.env[js], quick = ch.quick[js];
            const bool strong = (detector > k.thrOpen) | (onset & (detector > k.thrM6)) | (quick > k.thrM2);
            ch.periodicWeight[js] = strong ? k.periodicWeight : 1.0f;
        }
    }

    if (bands)
    {
        periodicityRing.push (ch.a1.data(), length);
        if (k.collect)
            for (int j = 0; j < length; ++j)
                pendingPoints[(size_t) (start + j)].detector = ch.env[(size_t) j];
    }
}

TORB_VECTOR_CLONES void GateEngine::measureBands (const BlockConstants& k, int length) noexcept
{
    auto& ch = chunk;
    const float bias = k.sidechainBias;

    // Pure functions of the band levels: the compiler runs this loop on several samples at once.
    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);
        const float a1 = std::abs (ch.a1[js]), a2 = std::abs (ch.a2[js]), a3 = std::abs (ch.a3[js]);
        const float e1 = a1 + (std::abs (ch.b1[js]) - a1) * bias;
        const float e2 = a2 + (std::abs (ch.b2[js]) - a2) * bias;
        const float e3 = a3 + (std::abs (ch.b3[js]) - a3) * bias;
        const float total = e1 + e2 + e3 + 1e-9f;
        ch.e1[js] = e1;
        ch.e2[js] = e2;
        ch.e3[js] = e3;
        ch.spectralIndex[js] = (72.0f * e1 + 220.0f * e2 + 3200.0f * e3) / total;
        ch.hiMid[js] = e3 / (e2 + 1e-9f);
        ch.lowShare[js] = e1 / total;
        ch.midShare[js] = e2 / total;
        ch.hiDominance[js] = std::clamp ((e3 - 0.85f * e2) / (e3 + e2 + 1e-9f), 0.0f, 1.0f);
    }

    // Decay depth and the cymbal estimate follow the samples in order.
    const ChosenWeightFollower depthFollower { featureCoef[2], featureCoef[3] }, cymbalFollower { featureCoef[5], featureCoef[6] };
    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);
        const float a1 = std::abs (ch.a1[js]);
        band1Peak = std::max (band1Peak * featureCoef[1], a1);
        const float depthNow = band1Peak > 1e-9f ? std::clamp (1.0f - a1 / band1Peak, 0.0f, 1.0f) : 0.0f;
        depthFollower.follow (decayDepth, depthNow);
        hiMidSmooth = featureCoef[4] * hiMidSmooth + (1.0f - featureCoef[4]) * ch.hiMid[js];

        const float hiMidScore = std::clamp ((hiMidSmooth - 1.15f) / 1.2f, 0.0f, 1.0f);
        const float cym = k.mode == kick ? 0.0f : hiMidScore * ch.hiDominance[js];
        cymbalFollower.follow (cymbalEnv, cym);
        ch.decayDepth[js] = decayDepth;
        ch.hiMidSmooth[js] = hiMidSmooth;
        ch.cymbalEnv[js] = cymbalEnv;
    }
}

namespace
{
/** How much the features of one sample look like a kick, snare or tom (before the periodicity
    and the cymbal penalty). */
template <bool m>
inline float kickScore (float e1, float e2, float e3, float lowShare, float spectralIndex, float attackExcess,
                        float decayDepth, float decayWeight) noexcept
{
    return 0.34f * (m ? ratioRisingRamp (e1, e2 + e3, 0.95f, 1.5f) : ratioRisingRamp (e1, e2 + e3, 0.85f, 1.35f))
           + 0.18f * (m ? ratioFallingRamp (e2, e1, 0.95f, 0.65f) : ratioFallingRamp (e2, e1, 1.1f, 0.9f))
           + 0.14f * (m ? ratioFallingRamp (e3, e1, 0.75f, 0.5f) : ratioFallingRamp (e3, e1, 0.95f, 0.7f))
           + 0.18f * (m ? risingRamp (lowShare, 0.4f, 0.55f) : risingRamp (lowShare, 0.34f, 0.48f))
           + 0.10f * (m ? trapezoidWeight (spectralIndex, 40.0f, 70.0f, 260.0f, 420.0f)
                        : trapezoidWeight (spectralIndex, 40.0f, 70.0f, 320.0f, 520.0f))
           + 0.02f * risingRamp (attackExcess, 0.02f, 0.16f)
           + 0.04f * decayWeight * risingRamp (decayDepth, 0.06f, 0.22f);
}

struct SnareWeights
{
    float body = 0.0f, crack = 0.0f, subVeto = 0.0f, onsetReq = 0.0f, decayWeight = 0.0f;
};

template <bool m>
inline float snareScore (const SnareWeights& k, float e1, float e2, float e3, float midShare, float hiMid,
                         float spectralIndex, float attackExcess, float decayDepth) noexcept
{
    const float body = std::max (0.0f, k.body);
    const float crack = std::max (0.0f, k.crack);
    const float weights[] = { 0.18f * body, 0.12f * crack, 0.18f * body, 0.08f, 0.24f * k.subVeto,
                              0.12f * body, 0.08f * k.onsetReq, 0.06f * k.decayWeight };
    const float subHi = m ? juce::jmap (k.subVeto, 0.0f, 2.0f, 1.3f, 0.9f) : juce::jmap (k.subVeto, 0.0f, 2.0f, 1.4f, 1.0f);
    const float terms[] = {
        m ? trapezoidWeight (spectralIndex, 130.0f, 190.0f, 1200.0f, 2300.0f) : trapezoidWeight (spectralIndex, 130.0f, 190.0f, 1500.0f, 2800.0f),
        m ? trapezoidWeight (hiMid, 0.2f, 0.38f, 1.1f, 1.9f) : trapezoidWeight (hiMid, 0.2f, 0.38f, 1.25f, 2.2f),
        m ? ratioRisingRamp (e2, e1, 0.95f, 1.45f) : ratioRisingRamp (e2, e1, 0.9f, 1.3f),
        m ? ratioFallingRamp (e3, e2, 1.7f, 1.35f) : ratioFallingRamp (e3, e2, 1.9f, 1.55f),
        ratioFallingRamp (e1, e2, subHi, m ? 0.7f : 0.9f),
        m ? risingRamp (midShare, 0.22f, 0.36f) : risingRamp (midShare, 0.18f, 0.32f),
        risingRamp (attackExcess, 0.03f * k.onsetReq, 0.16f * k.onsetReq),
        risingRamp (decayDepth, 0.05f, 0.16f)
    };
    float sum = 0.0f, weightSum = 0.0f;
    for (size_t t = 0; t < std::size (terms); ++t)
    {
        sum += weights[t] * terms[t];
        weightSum += weights[t];
    }
    return sum / std::max (1e-6f, weightSum);
}

template <bool m>
inline float tomScore (float e1, float e2, float e3, float lowShare, float midShare, float spectralIndex,
                       float attackExcess, float decayDepth, float decayWeight) noexcept
{
    return 0.18f * (m ? ratioRisingRamp (e1, e3, 0.55f, 0.95f) : ratioRisingRamp (e1, e3, 0.45f, 0.8f))
           + 0.16f * (m ? ratioRisingRamp (e2, e3, 0.35f, 0.75f) : ratioRisingRamp (e2, e3, 0.25f, 0.6f))
           + 0.18f * (m ? ratioFallingRamp (e1, e2 + e3, 1.15f, 0.88f) : ratioFallingRamp (e1, e2 + e3, 1.3f, 0.96f))
           + 0.10f * (m ? ratioFallingRamp (e3, e2, 1.5f, 1.0f) : ratioFallingRamp (e3, e2, 1.75f, 1.18f))
           + 0.14f * (m ? risingRamp (lowShare + midShare, 0.52f, 0.65f) : risingRamp (lowShare + midShare, 0.46f, 0.58f))
           + 0.12f * (m ? trapezoidWeight (spectralIndex, 90.0f, 150.0f, 700.0f, 1400.0f)
                        : trapezoidWeight (spectralIndex, 90.0f, 150.0f, 900.0f, 1800.0f))
           + 0.04f * risingRamp (attackExcess, 0.03f, 0.14f)
           + 0.08f * decayWeight * fallingRamp (decayDepth, 0.05f, 0.22f);
}

/** The raw drum score of every sample of the chunk, for one Mode and Mixing setting. */
template <int mode, bool m, typename Chunk>
[[gnu::always_inline]] inline void rawDrumScores (Chunk& ch, int length, const SnareWeights& weights) noexcept
{
    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);
        const float e1 = ch.e1[js], e2 = ch.e2[js], e3 = ch.e3[js];
        const float attackExcess = ch.attackExcess[js], depth = ch.decayDepth[js];
        if constexpr (mode == kick)
            ch.score[js] = kickScore<m> (e1, e2, e3, ch.lowShare[js], ch.spectralIndex[js], attackExcess, depth, weights.decayWeight);
        else if constexpr (mode == snare)
            ch.score[js] = snareScore<m> (weights, e1, e2, e3, ch.midShare[js], ch.hiMid[js], ch.spectralIndex[js], attackExcess, depth);
        else
            ch.score[js] = tomScore<m> (e1, e2, e3, ch.lowShare[js], ch.midShare[js], ch.spectralIndex[js], attackExcess, depth, weights.decayWeight);
    }
}
} // namespace

TORB_VECTOR_CLONES void GateEngine::scoreDrum (const BlockConstants& k, int length) noexcept
{
    auto& ch = chunk;
    const int M = k.mode;
    const bool m = k.mixing;

    // Pure functions of the features, one loop per Mode and Mixing setting: the compiler runs
    // them on several samples at once.
    const SnareWeights weights { k.snareBody, k.snareCrack, k.subVeto, k.onsetReq, k.decayWeight };
    if (M == kick)
        m ? rawDrumScores<kick, true> (ch, length, weights) : rawDrumScores<kick, false> (ch, length, weights);
    else if (M == snare)
        m ? rawDrumScores<snare, true> (ch, length, weights) : rawDrumScores<snare, false> (ch, length, weights);
    else
        m ? rawDrumScores<toms, true> (ch, length, weights) : rawDrumScores<toms, false> (ch, length, weights);

    const float blend = M == kick ? 0.08f : (M == snare ? 0.1f : 0.12f);
    const float penalty = M == kick ? (m ? 0.35f : 0.15f) : (M == snare ? (m ? 0.75f : 0.45f) : (m ? 0.9f : 0.55f));
    const float smoothLo = m ? 1.1f : 1.25f, smoothHi = m ? 2.1f : 2.5f;
    const float nowLo = m ? 1.0f : 1.1f, nowHi = m ? 2.2f : 2.6f;
    const float baseThr = M == kick ? (m ? 0.54f : 0.3f) : (M == snare ? (m ? 0.6f : 0.34f) : (m ? 0.57f : 0.32f));
    const float thrSlope = M == kick ? 0.04f : (M == snare ? 0.1f : 0.07f);
    const float adj = 0.15f * k.retainReject - 0.05f;
    const float holdMargin = m ? 0.08f : 0.05f, holdAdj = adj * (m ? 0.85f : 0.65f);

    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);

        // Periodicity blend (the periodicity counts for strong samples only)
        const float score = (1.0f - blend) * ch.score[js] + blend * ch.periodicWeight[js];

        // Cymbal penalty
        const float c1 = risingRamp (ch.hiMidSmooth[js], smoothLo, smoothHi);
        const float c2 = risingRamp (ch.hiMid[js], nowLo, nowHi);
        ch.score[js] = std::clamp (score * (1.0f - penalty * c1 * c2), 0.0f, 1.0f);

        // Thresholds on the score
        const float t = std::clamp ((ch.attackExcess[js] - 0.02f) / 0.16f, 0.0f, 1.0f);
        const float thr1 = std::clamp (baseThr - thrSlope * t, 0.2f, 0.9f);
        ch.openThr[js] = std::clamp (thr1 + adj, 0.18f, 0.95f);
        ch.holdThr[js] = std::clamp (std::max (thr1 - holdMargin, 0.18f) + holdAdj, 0.15f, 0.9f);
    }

    // The sections (MIXING only) open at the same threshold, except for a snare's.
    if (M == snare && m)
    {
        for (int j = 0; j < length; ++j)
        {
            const auto js = static_cast<size_t> (j);
            const float t = std::clamp ((ch.attackExcess[js] - 0.02f) / 0.16f, 0.0f, 1.0f);
            ch.sectionThr[js] = std::clamp (std::clamp (0.4f - 0.1f * t, 0.2f, 0.9f) + adj, 0.18f, 0.95f);
        }
    }
    else if (m)
    {
        ch.sectionThr = ch.openThr;
    }

    // In MIXING the score is smoothed, in order. (LIVE never reads the smoothed score: a change
    // of Mixing starts it afresh.)
    if (m)
    {
        for (int j = 0; j < length; ++j)
        {
            const auto js = static_cast<size_t> (j);
            follow (scoreEnv, ch.score[js], featureCoef[7], featureCoef[8]);
            ch.score[js] = scoreEnv;
        }
    }
}

