// The second pass over a chunk, sample by sample: the gate, the mixing onset schedule, the
// de-bleed envelope, the high-frequency gate, the body cut and the shell, and the band split and
// composition of the gated signal that follow from them.

#include "engine/GateEngine.h"

#include "engine/GainRamp.h"
#include "engine/GateEngineDetail.h"
#include "engine/ShapeCurves.h"
#include "engine/dsp/TptLanes.h"
#include "engine/dsp/TptPairLanes.h"

using namespace GateEngineDetail;

/** The filters of the output composition for a run of samples, both channels side by side: the
    band split, and the tone low-pass of the high band together with the 350 Hz high-pass of the
    composed signal (the two take their inputs at the same moment). */
struct GateEngine::OutputFilters
{
    explicit OutputFilters (GateEngine& e) noexcept
        : split (e.debleedSplit[0], e.debleedSplit[1]),
          toneAndAbove350 (e.modeToneLowPass[0], e.modeToneLowPass[1], e.highPass350[0], e.highPass350[1])
    {
    }

    void store (GateEngine& e, int channels) const noexcept
    {
        split.store (e.debleedSplit[0], e.debleedSplit[1], channels);
        toneAndAbove350.store (e.modeToneLowPass[0], e.modeToneLowPass[1], e.highPass350[0], e.highPass350[1], channels);
    }

    TptLanes split;
    TptPairLanes toneAndAbove350; // the tone low-pass in lanes 0-1, the 350 Hz high-pass in lanes 2-3
};


//==============================================================================
template <int M, bool m>
[[gnu::always_inline]] inline void GateEngine::detectAndGate (const BlockConstants& k, SampleState& s, Decisions& d, int i, int j) noexcept
{
    const auto fs = sampleRate;
    const auto js = static_cast<size_t> (j);
    const auto& ch = chunk;

    const float env = ch.env[js];
    const float quick = ch.quick[js];
    s.env = env;
    s.mainLevel = ch.mainLevel[js];
    s.onset = ch.onset[js] > 0.0f;
    s.above = env > k.thrOpen;
    const bool aboveM2 = env > k.thrM2;
    const bool candidate = s.mainLevel > k.thrOpen || s.onset;

    float score = 1.0f;
    float openThr = 0.0f, holdThr = 0.0f, sectionThr = 0.0f;
    bool scoreHold = true;
    bool learnActive = false, learnMatch = true;

    if (M != basic)
    {
        score = ch.score[js];
        openThr = ch.openThr[js];
        holdThr = ch.holdThr[js];
        sectionThr = ch.sectionThr[js];
        scoreHold = score >= holdThr;

        const auto& profile = learn.getProfile();
        if (k.learnOn && profile.isUsableFor (M))
        {
            const float match = learnMatchScore (profile, M, ch.lowShare[js], ch.midShare[js], ch.spectralIndex[js],
                                                 ch.attackExcess[js], ch.decayDepth[js], ch.hiMid[js]);
            const auto influence = applyLearnProfile (score, match, learnStatus.confidencePct.load (std::memory_order_relaxed),
                                                      k.influencePct);
            learnActive = influence.active;
            learnMatch = influence.match;
            score = influence.adjustedScore;
            scoreHold = score >= holdThr;
        }
    }

    // Decisions
    s.score = score;
    const bool holdOk = scoreHold && score >= holdThr;
    s.openOk = scoreHold && score >= openThr;
    const bool aboveClose = env > k.thrClose;
    s.learnOk = ! learnActive || learnMatch;

    // The mixing sections (MIXING only) take their onsets from the same envelopes when the
    // output is rendered.
    if constexpr (m)
        chunk.sectionsAllowed[js] = ! (M != basic && score < sectionThr) && s.learnOk;

    // Trigger
    bool trigger = false;
    if (! m)
    {
        if (M == basic)
            trigger = candidate;
        else
            trigger = (s.above || ((quick > k.thrOpen || (s.onset && env > k.thrM6)) && aboveM2)) && s.openOk && s.learnOk;
    }
    else
    {
        const bool strongOnset = s.onset && env > k.thrM6 && holdOk && s.learnOk;
        const bool likely = M == basic ? (s.above || strongOnset) : ((s.above && holdOk && s.learnOk) || strongOnset);

        if (d.openCountdown < 0 && likely)
        {
            const int window = std::max (0, std::min (k.lookahead, k.n - i - 1));
            const int needed = std::max (1, k.eventConfirm + 1);
            float q = quick;
            int count = 0;
            int found = -1;
            for (int step = 0; step <= window; ++step)
            {
                const int ahead = i + step;
                const float level = k.stereo ? std::abs (0.5f * (k.detector[0][ahead] + k.detector[1][ahead])) : std::abs (k.detector[0][ahead]);
                follow (q, level, quickAttackCoef, quickReleaseCoef);
                count = q > k.thrM2 ? count + 1 : 0;
                if (q > k.thrOpen && count >= needed)
                {
                    found = std::max (0, step - k.eventConfirm);
                    break;
                }
            }

            if (found >= 0)
            {
                d.pendingOnset = false;
                d.confirmCountdown = 0;
                d.openCountdown = std::max (0, found - k.lead);
            }
            else
            {
                d.pendingOnset = true;
                d.openCountdown = std::max (1, k.lookahead - window);
                d.confirmCountdown = roundToSamples (fs * 0.004);
            }
        }

        const bool firedNow = d.openCountdown == 0;
        trigger = firedNow && (M == basic || ! learnActive || (s.openOk && learnMatch));

        if (d.openCountdown >= 0)
            --d.openCountdown;

        if (d.pendingOnset && d.confirmCountdown > 0)
        {
            if (env < k.thrCloseM6)
            {
                d.pendingOnset = false;
                d.openCountdown = -1;
                d.confirmCountdown = 0;
            }
            else
            {
                --d.confirmCountdown;
            }
        }

        if (trigger && firedNow)
        {
            d.pendingOnset = false;
            d.confirmCountdown = 0;
        }
    }
    s.trigger = trigger;

    // Learn capture (only a learn run looks at the candidate and the features)
    if (learn.isLearning())
    {
        const bool captureCandidate = M != basic && score >= std::min (openThr + 0.1f, 0.95f)
                                      && k.thrM10 < s.mainLevel + 1e-20f && s.mainLevel + 1e-20f < 0.98f
                                      && ch.cymbalEnv[js] < 0.35f && learn.getRefractoryCountdown() <= 0
                                      && (quick > k.thrM2 || s.above || s.onset);
        LearnSampleFeatures features;
        if (M != basic)
        {
            const float e1 = ch.e1[js], e2 = ch.e2[js], e3 = ch.e3[js];
            features = { e1, e2, e3, e1 + e2 + e3, ch.spectralIndex[js], ch.attackExcess[js], ch.decayDepth[js] };
        }
        learn.learnCapture (M, captureCandidate, features);
    }

    // Gate
    auto& g = d.gate;
    s.wasOpen = ! g.closed;
    s.openNow = trigger && g.closed;

    if (! g.closed)
        g.peakSinceOpen = std::max (g.peakSinceOpen, env);

    if (g.minOpenCountdown > 0)
    {
        g.closed = false;
        if (g.holdCountdown > 0)
            --g.holdCountdown;
    }
    else if (trigger)
    {
        if (g.closed)
        {
            const float extraMs = (env > 2.0f * k.thrOpen || s.mainLevel > 2.0f * k.thrOpen) ? 4.0f : 0.0f;
            const float baseMs = M == kick ? 2.5f : (M == toms ? 6.0f : 4.0f);
            const int minOpen = std::max (1, roundToSamples (samplesForMs (baseMs + extraMs)));
            g.openRampLength = std::max (1, roundToSamples (fs * 0.002));
            g.openRampRemaining = g.openRampLength;
            g.openRampStart = std::max (1e-6f, g.gain);
            g.peakSinceOpen = env;
            g.minOpenCountdown = minOpen;
            g.closeRampRemaining = 0;
            g.risingCount = 0;
        }
        g.closed = false;
        g.holdCountdown = k.attackSamples;
    }
    else if (! g.closed && aboveClose)
    {
        g.holdCountdown = k.attackSamples;
    }
    else if (g.holdCountdown > 0)
    {
        --g.holdCountdown;
    }
    else
    {
        bool staysOpen = false;
        if (k.tailBlend > 0.0f && ! g.closed && env > std::max (k.onsetLevel, k.tailPeakFactor * g.peakSinceOpen))
        {
            g.risingCount = env >= g.lastLevel - 1e-5f ? g.risingCount + 1 : 0;
            staysOpen = g.risingCount < k.ringSamples;
        }

        if (! staysOpen)
        {
            if (! g.closed && g.closeRampRemaining <= 0)
            {
                g.closeRampLength = k.closeRampSamples;
                g.closeRampRemaining = g.closeRampLength;
                g.closeRampStart = std::max (1e-6f, g.gain);
            }

            const float target = s.floor + (g.gain - s.floor) * k.releaseCoef;
            if (g.closeRampRemaining > 0)
            {
                const float progress = std::clamp (static_cast<float> (g.closeRampLength - g.closeRampRemaining + 1)
                                                       / static_cast<float> (std::max (g.closeRampLength, 1)),
                                                   0.0f, 1.0f);
                --g.closeRampRemaining;
                g.gain = g.closeRampRemaining > 0 ? g.closeRampStart + (target - g.closeRampStart) * raisedCosineCurve (progress)
                                                  : target;
            }
            else
            {
                g.gain = target;
            }
            g.openRampRemaining = 0;
            g.closed = true;
        }
    }

    if (g.minOpenCountdown > 0)
        --g.minOpenCountdown;
    g.lastLevel = env;
    GainRamp::advance (g.closed, g.gain, g.openRampRemaining, g.openRampLength, g.openRampStart);
}

//==============================================================================
template <int M, bool m>
[[gnu::always_inline]] inline void GateEngine::steerDebleed (const BlockConstants& k, SampleState& s, Decisions& d, int j) noexcept
{
    const auto js = static_cast<size_t> (j);
    auto& ch = chunk;
    const float env = s.env;
    const float cymbal = ch.cymbalEnv[js];

    // 1. Event flags (the shell's and the de-bleed's events are taken where they are used)
    const bool debleedActive = k.debleedActive;
    const bool cross = ! d.aboveFlag && env > k.thrOpen;
    d.aboveFlag = env > k.thrOpen;
    if (d.debleedRetriggerLock > 0)
        --d.debleedRetriggerLock;
    const auto hitEvidence = [&] // asked only where the cheaper conditions before it hold
    {
        return s.onset && s.mainLevel + 1e-20f > k.onsetLevel && (ch.quick[js] > k.thrM2 || env > k.thrM6 || s.mainLevel > k.thrOpen);
    };
    const bool drumOk = M == basic || ((s.openOk || s.score >= (m ? 0.35f : 0.25f)) && s.learnOk);

    // 2. Shell (while it is inactive its state rests at zero, see decideChunkFor)
    float boostDb = 0.0f;
    if (k.shellActive)
    {
        if (d.shellLock > 0)
            --d.shellLock;
        const bool shellEvent = s.openNow || (cross && drumOk) || (s.wasOpen && d.shellLock <= 0 && hitEvidence() && drumOk);
        if (shellEvent)
        {
            const float a = ch.tiltLow[js], b = ch.tiltMid[js], c = ch.tiltHigh[js];
            const float lowTilt = std::clamp (((a + b) / (a + b + c + 1e-9f) - 0.1f) / 0.38f, 0.0f, 1.0f);
            const float highPenalty = 1.0f - std::clamp ((c / (a + b + 1e-9f) - 1.15f) * 0.5f, 0.0f, 1.0f);
            const float attackWeight = std::clamp ((ch.attackExcess[js] - 0.01f) / 0.15f, 0.0f, 1.0f);
            const float w1 = M == basic ? 1.0f : std::clamp (s.score, 0.35f, 1.0f);
            const float amount = std::clamp ((1.0f - std::clamp (cymbal, 0.0f, 1.0f)) * lowTilt * attackWeight * highPenalty * w1, 0.0f, 1.0f);
            if (amount > 0.01f)
            {
                d.shellAmount = std::max (d.shellAmount, amount);
                d.shellDelay = k.tapOffset;
                d.shellLock = std::max (1, roundToSamples (sampleRate * 0.003));
            }
        }
        if (d.shellAmount > 0.0f)
        {
            if (d.shellDelay > 0)
                --d.shellDelay;
            if (d.shellDelay == 0)
            {
                d.shellEnv = std::max (d.shellEnv, d.shellAmount);
                d.shellAmount = 0.0f;
            }
        }
        boostDb = k.t25 * k.shellDb * d.shellEnv;
        d.shellEnv *= featureCoef[0];
    }

    // 3. De-bleed trigger
    if (! debleedActive)
    {
        d.debleedEnv = 1.0f;
        d.hfGain = 1.0f;
        d.debleedHold = d.debleedStep = d.debleedLength = d.debleedPostCount = 0;
    }
    else if (s.openNow || (cross && drumOk)
             || (s.wasOpen && d.debleedRetriggerLock <= 0 && hitEvidence() && drumOk && k.t25 < 0.9999f
                 && (k.t25 <= 0.0f || 0.65f - 0.45f * k.t25 > cymbal)))
    {
        d.debleedHold = k.tapOffset + k.holdScaled;
        d.debleedLength = k.releaseSamples;
        d.debleedStep = d.debleedPostCount = 0;
        d.hfGain = d.debleedEnv = k.partialGain;
        d.debleedRetriggerLock = std::max (1, roundToSamples (samplesForMs (tuning.getRetriggerMs())));
    }

    // 4. Keep factor (what the level keeps while the gate is open is ready in the chunk)
    float keep = 0.0f;
    bool strongHit = false;
    float attGain = k.keepNothing.attGain;
    if (drumOk && (s.trigger || s.openNow || ! d.gate.closed))
    {
        keep = ch.keepIfOpen[js];
        strongHit = ch.aboveSixIfOpen[js] > 0.0f && d.gate.gain > 0.98f;
        attGain = ch.attGainIfOpen[js];
    }
    const float xKeep = 1.0f - keep;
    // Nothing kept, or all of it: then the block's constants hold.
    const KeepGains* known = keep == 0.0f ? &k.keepNothing : (keep == k.keepAll.keep ? &k.keepAll : nullptr);
    const float hfAmountNow = k.hfAmount * xKeep;

    // 6. De-bleed envelope
    const auto partialNow = [&] { return 1.0f + (attGain - 1.0f) * k.t25; }; // while held or releasing
    float value = 1.0f;
    if (! debleedActive)
    {
        d.debleedStep = d.debleedLength = 0;
    }
    else if (d.debleedHold > 0)
    {
        --d.debleedHold;
        value = partialNow();
    }
    else if (d.debleedStep < d.debleedLength)
    {
        const float t = std::clamp (static_cast<float> (d.debleedStep) / static_cast<float> (std::max (d.debleedLength - 1, 1)), 0.0f, 1.0f);
        const float shape = smootherStepCurve (t);
        ++d.debleedStep;
        const float partial = partialNow();
        value = partial - (shape + (t - shape) * k.releaseShape) * (partial - attGain);
    }
    else
    {
        if (d.debleedPostCount > 0)
            --d.debleedPostCount;
        value = attGain;
    }
    d.debleedEnv = value;

    // 7. High-frequency gate (its envelope follows the detector's highs, measured with the input)
    if (d.debleedHold <= 0)
    {
        const float hfLevel = ch.hfEnv[js];
        float target = 1.0f;
        if (hfAmountNow > 1e-5f)
        {
            const float limit = known != nullptr ? known->hfLimit : hfGateLimit (k.threshold, hfAmountNow);
            if (limit > hfLevel)
            {
                const float ratio = std::clamp (hfLevel / std::max (limit, 1e-6f), 1e-6f, 1.0f);
                const float floor = known != nullptr ? known->hfFloor : hfGateFloor (hfAmountNow);
                // A ratio below hfFloorRatio gives a power under the floor.
                target = known != nullptr && ratio < known->hfFloorRatio ? floor
                                                                         : std::max (floor, InlineMath::powerOf (ratio, 3.5f * hfAmountNow));
            }
        }
        d.hfGain = target + (d.hfGain - target) * (target > d.hfGain ? k.c2ms : k.cHold);
    }

    // 8. Strong hits keep a floor
    if (strongHit)
    {
        d.hfGain = std::max (d.hfGain, k.keepFloor);
        d.debleedEnv = std::max (d.debleedEnv, k.keepFloor);
    }

    // 9. Cymbal duck (its gain for the sample is ready in the chunk; no duck while the hold runs
    //    without partial de-bleed)
    const float cymGain = (d.debleedHold > 0 && k.t25 <= 0.0f) ? 1.0f : ch.duckGain[js];

    // 10. Body cut: a function of its envelope alone, worked out for the whole chunk before
    //     the decisions (decideChunkFor).

    // 11. What the output composition takes from this sample
    const float highGain = std::clamp (d.hfGain * d.debleedEnv * cymGain, 0.0f, 1.0f);
    ch.gateGain[js] = d.gate.gain;
    ch.highGain[js] = highGain;
    if (k.shellActive)
        ch.shellAdd[js] = boostDb > 1e-5f ? std::max (0.0f, std::min (highGain * InlineMath::exp10Of (boostDb / 20.0f), 1.0f) - highGain) : 0.0f;
}

//==============================================================================
[[gnu::always_inline]] inline void GateEngine::composeOutput (const BlockConstants& k, OutputFilters& filters, int j) noexcept
{
    // 5. Band split of the gated signal
    using Vector = TptLanes::Vector;
    auto& ch = chunk;
    const auto js = static_cast<size_t> (j);
    Vector lo {}, hi {};
    if (k.mixPath)
    {
        // The linear-phase split: the high band is the gated signal, delayed as much as the
        // low-pass delays it, minus the low-pass.
        const Vector y = ch.gateGain[js] * Vector { ch.tap[0][js], ch.tap[1][js], 0.0f, 0.0f };
        auto& fir = firBank.lowPassFir;
        const float low0 = fir[0].processSample (y[0]);
        const float low1 = k.stereo ? fir[1].processSample (y[1]) : 0.0f;
        lo = Vector { low0, low1, 0.0f, 0.0f };
        hi = Vector { fir[0].delayedInput(), k.stereo ? fir[1].delayedInput() : 0.0f, 0.0f, 0.0f } - lo;
    }
    else
    {
        // Without the linear-phase split the gated signal is the dry tap (see readDelayTaps).
        const Vector y = ch.gateGain[js] * Vector { ch.dry[0][js], ch.dry[1][js], 0.0f, 0.0f };
        hi = filters.split.highPass (y);
        lo = y - hi;
    }

    // 11. Output composition: the tone low-pass takes the high band, the 350 Hz high-pass the
    //     recombined bands (lanes 0-1 of out carry the channels)
    Vector out = lo + ch.highGain[js] * hi;
    if (k.shellActive || k.bodyCutOn)
    {
        const auto filtered = filters.toneAndAbove350.process (__builtin_shufflevector (hi, out, 0, 1, 4, 5));
        const Vector tone = filtered.low;
        const Vector above350 = __builtin_shufflevector (filtered.high, filtered.high, 2, 3, 2, 3);
        if (k.bodyCutOn && ch.bodyAtt[js] < 0.9999f)
            out += (ch.bodyAtt[js] - 1.0f) * above350;
        if (k.shellActive)
            out += ch.shellAdd[js] * tone;
    }
    ch.out[0][js] = out[0];
    ch.out[1][js] = out[1];
}

//==============================================================================
TORB_VECTOR_CLONES void GateEngine::keepWhileOpen (const BlockConstants& k, int length) noexcept
{
    // 4. Keep factor, for each sample as if its gate were open (whether it is, the decisions
    //    tell). Below keepLevelFloor the level is less than 6 dB above the threshold, so nothing
    //    is kept; above keepLevelCeiling it is more than 18 dB above, so all of it is. In between
    //    the level in decibels decides. The three loops have no branch and run on several
    //    samples at once; kept apart, each one's chain of dependent operations stays short enough
    //    for the next samples to start before it ends.
    auto& ch = chunk;
    const float threshold = k.threshold, levelFloor = k.keepLevelFloor, levelCeiling = k.keepLevelCeiling;
    const float keepShare = 1.0f - k.t25, depthDb = k.depthDb;
    const KeepGains nothing = k.keepNothing, all = k.keepAll;

    // Most chunks between hits have no level in between: then no logarithm is needed.
    int inBetween = 0;
    for (int j = 0; j < length; ++j)
    {
        const float env = ch.env[static_cast<size_t> (j)];
        inBetween += ! (env < levelFloor) && ! (env > levelCeiling) ? 1 : 0;
    }

    if (inBetween == 0)
    {
        for (int j = 0; j < length; ++j)
        {
            const auto js = static_cast<size_t> (j);
            const bool below = ch.env[js] < levelFloor;
            ch.keepIfOpen[js] = below ? 0.0f : all.keep;
            ch.aboveSixIfOpen[js] = below ? 0.0f : 1.0f;
            ch.attGainIfOpen[js] = below ? nothing.attGain : all.attGain;
        }
        return;
    }

    auto& levelDb = ch.attGainIfOpen; // until the last loop
    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);
        levelDb[js] = std::max (20.0f * InlineMath::log10Of (std::max (ch.env[js], 1e-9f)), -100.0f);
    }

    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);
        const float env = ch.env[js];
        const float relDb = levelDb[js] - threshold;
        const bool below = env < levelFloor, between = ! (env > levelCeiling);
        const float bleedness = between ? std::clamp ((relDb - 6.0f) / 12.0f, 0.0f, 1.0f) : 1.0f;
        ch.keepIfOpen[js] = below ? 0.0f : bleedness * keepShare;
        ch.aboveSixIfOpen[js] = ! below && (! between || relDb > 6.0f) ? 1.0f : 0.0f;
    }

    // Nothing kept, or all of it: then the block's constants hold.
    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);
        const float keep = ch.keepIfOpen[js];
        ch.attGainIfOpen[js] = keep == 0.0f ? nothing.attGain : (keep == all.keep ? all.attGain : attenuationGain (1.0f - keep, depthDb));
    }
}

template <int M, bool m>
void GateEngine::decideChunkFor (const BlockConstants& k, int start, int length) noexcept
{
    // The decisions run on a local copy of their state, which stays in registers, and
    // the gated signal is split and composed right after each sample's decisions.
    SampleState s;
    Decisions state = decisions;
    if (! k.shellActive)
    {
        state.shellAmount = state.shellEnv = 0.0f;
        state.shellDelay = state.shellLock = 0;
    }

    // The tone low-pass and the 350 Hz high-pass feed only the shell and the body cut: while
    // neither can act they rest at zero, and start afresh when one can.
    if (! (k.shellActive || k.bodyCutOn))
    {
        for (auto* filter : { &modeToneLowPass[0], &modeToneLowPass[1], &highPass350[0], &highPass350[1] })
            filter->reset();
    }
    OutputFilters filters (*this);

    // What no decision changes, for the whole chunk at once: the floor's ramp, the gain of the
    // cymbal duck, the keep factor for an open gate and the body cut.
    auto& ch = chunk;
    const float duckDepth = 1.0f - decibelsToGain (-2.0f);
    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);
        ch.floor[js] = k.floorStart + k.floorStep * static_cast<float> (start + j);
        const float duck = std::clamp (k.hfAmount * ch.cymbalEnv[js] * 0.45f * k.cymbalBias, 0.0f, 1.0f);
        ch.duckGain[js] = 1.0f - duckDepth * duck;
    }

    keepWhileOpen (k, length);

    // 10. Body cut (its envelope follows the delayed signal above 1 kHz). Below bodyCutFloor the
    //     body is under its threshold and nothing is cut.
    if (k.bodyCutOn)
    {
        for (int j = 0; j < length; ++j)
        {
            const auto js = static_cast<size_t> (j);
            const float body = ch.bodyEnv[js];
            float bodyAtt = 1.0f;
            if (! (body < k.bodyCutFloor))
            {
                const float bodyDb = std::max (20.0f * InlineMath::log10Of (std::max (body, 1e-9f)), -100.0f);
                const float rBody = std::clamp (std::clamp ((bodyDb - k.bodyThresholdDb) / 18.0f, 0.0f, 1.0f) * k.bodyFactor, 0.0f, 1.0f);
                bodyAtt = rBody == 0.0f ? 1.0f : InlineMath::exp10Of (-k.bodyDepthDb * rBody / 20.0f);
            }
            ch.bodyAtt[js] = bodyAtt;
        }
    }
    else if constexpr (m)
    {
        ch.bodyAtt.fill (1.0f); // the mixing sections take it too
    }

    for (int j = 0; j < length; ++j)
    {
        const int i = start + j;
        s.floor = ch.floor[(size_t) j];
        detectAndGate<M, m> (k, s, state, i, j);
        steerDebleed<M, m> (k, s, state, j);
        composeOutput (k, filters, j);
    }
    decisions = state;
    filters.store (*this, k.channels);
}

void GateEngine::decideChunk (const BlockConstants& k, int start, int length) noexcept
{
    // One version of the loop per Mode and Mixing setting, so that each runs only its own tests.
    switch (k.mode)
    {
        case kick:  k.mixing ? decideChunkFor<kick, true> (k, start, length) : decideChunkFor<kick, false> (k, start, length); break;
        case snare: k.mixing ? decideChunkFor<snare, true> (k, start, length) : decideChunkFor<snare, false> (k, start, length); break;
        case toms:  k.mixing ? decideChunkFor<toms, true> (k, start, length) : decideChunkFor<toms, false> (k, start, length); break;
        default:    k.mixing ? decideChunkFor<basic, true> (k, start, length) : decideChunkFor<basic, false> (k, start, length); break;
    }
}
