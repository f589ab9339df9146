#include "engine/GateEngine.h"

#include "engine/DebleedCurves.h"
#include "engine/FeatureRamps.h"
#include "engine/GainRamp.h"
#include "engine/GateTimes.h"
#include "engine/RingIndex.h"
#include "engine/SecondOrderCoefficients.h"
#include "engine/TptLanes.h"
#include "engine/VectorClones.h"
#include "engine/ShapeCurves.h"

#include <cmath>
#include <limits>

namespace
{
enum Mode
{
    basic = 0,
    kick = 1,
    snare = 2,
    toms = 3
};

/** The one-pole follower y = c y + (1 - c) x, with c chosen by the direction of x. */
inline void follow (float& y, float x, float risingCoef, float fallingCoef) noexcept
{
    const float c = x > y ? risingCoef : fallingCoef;
    y = c * y + (1.0f - c) * x;
}

inline int roundToSamples (double samples) noexcept
{
    return static_cast<int> (std::lround (samples));
}

inline float onePoleCoef (double sampleRate, double seconds) noexcept
{
    return static_cast<float> (std::exp (-1.0 / (sampleRate * seconds)));
}

/** The de-bleed envelope's floor for the part of the depth not kept (xKeep 0..1). */
inline float attenuationGain (float xKeep, float depthDb) noexcept
{
    return std::clamp (-(xKeep * depthDb) > -100.0f ? std::pow (10.0f, -xKeep * depthDb / 20.0f) : 0.0f, 0.0f, 1.0f);
}

/** The high-frequency gate's level limit and floor for the amount applied now. */
inline float hfGateLimit (float threshold, float hfAmountNow) noexcept
{
    return GateEngine::decibelsToGain (threshold - (7.0f * hfAmountNow + 4.0f));
}

inline float hfGateFloor (float hfAmountNow) noexcept
{
    return GateEngine::decibelsToGain (-18.0f * hfAmountNow);
}

/** A ratio r such that every ratio below it has r^exponent below floor, checked with the same
    power the gate uses; 0 where no margin is safe (a tiny exponent or no floor). */
inline float hfFloorRatio (float floor, float exponent) noexcept
{
    if (! (floor > 0.0f && exponent > 1e-3f))
        return 0.0f;

    const float candidate = 0.99f * std::pow (floor, 1.0f / exponent);
    return std::pow (candidate, exponent) < floor ? candidate : 0.0f;
}

/** A gain just below the one at dB, so that any level under it lies below dB even after the
    rounding of a logarithm; 0 (nothing lies below it) when the decibel scale's -100 dB floor is
    near. */
inline float safelyBelow (float dB) noexcept
{
    return dB > -90.0f ? 0.999f * std::pow (10.0f, dB / 20.0f) : 0.0f;
}

/** A gain just above the one at dB, so that any level over it lies above dB even after the
    rounding of a logarithm; infinity (nothing lies above it) where the gain would overflow. */
inline float safelyAbove (float dB) noexcept
{
    return dB > -90.0f && dB < 300.0f ? 1.001f * std::pow (10.0f, dB / 20.0f) : std::numeric_limits<float>::infinity();
}
} // namespace

//==============================================================================
namespace
{
/** What a keep factor sets for one sample: the de-bleed floor and the high-frequency gate's
    amount, level limit and floor. */
struct KeepGains
{
    float keep = 0.0f;
    float attGain = 1.0f;
    float hfLimit = 0.0f, hfFloor = 0.0f;
    float hfFloorRatio = 0.0f; // ratios below it take the HF gate to its floor (0: never assumed)
};

/** The same arithmetic as the per-sample path, worked out once for a keep factor that recurs. */
KeepGains keepGainsFor (float keep, float threshold, float depthDb, float hfAmount) noexcept
{
    const float xKeep = 1.0f - keep;
    const float hfAmountNow = hfAmount * xKeep;
    KeepGains g;
    g.keep = keep;
    g.attGain = attenuationGain (xKeep, depthDb);
    g.hfLimit = hfGateLimit (threshold, hfAmountNow);
    g.hfFloor = hfGateFloor (hfAmountNow);
    g.hfFloorRatio = hfFloorRatio (g.hfFloor, 3.5f * hfAmountNow);
    return g;
}
} // namespace

/** The per-call values of one sub-block. */
struct GateEngine::BlockConstants
{
    int n = 0;
    int channels = 0; // C: 1 or 2
    bool stereo = false;
    int mode = basic;
    bool mixing = false;
    bool runs = true;
    bool collect = false;
    bool shellOn = false;
    float shellDb = 0.0f;

    float threshold = 0.0f;
    int attackSamples = 1;
    float releaseCoef = 0.0f;
    int closeRampSamples = 1;
    float tailBlend = 0.0f, tailPeakFactor = 0.0f;
    int ringSamples = 1;
    float thrOpen = 0.0f, thrClose = 0.0f, thrM2 = 0.0f, thrM6 = 0.0f, thrM10 = 0.0f, thrCloseM6 = 0.0f;
    float floorStart = 0.0f, floorStep = 0.0f;

    float t25 = 0.0f, t50 = 0.0f, depthDb = 0.0f, depthGain = 1.0f, partialGain = 1.0f;
    KeepGains keepNothing, keepAll; // for a keep factor of 0 and for a hit well above the threshold
    float keepLevelFloor = 0.0f, keepLevelCeiling = 0.0f, bodyCutFloor = 0.0f;
    float bodyDepthDb = 0.0f, bodyThresholdDb = 0.0f, keepFloor = 0.0f, bodyFactor = 0.0f;
    int holdScaled = 0, releaseSamples = 1;
    float hfAmount = 0.0f, c2ms = 0.0f, cHold = 0.0f, c1ms = 0.0f, cDebRel = 0.0f;
    float releaseShape = 0.0f, cymbalBias = 0.0f, retainReject = 0.0f, sidechainBias = 0.0f;
    float snareBody = 0.0f, snareCrack = 0.0f, subVeto = 0.0f, onsetReq = 0.0f, decayWeight = 0.0f;
    float influencePct = 0.0f;
    int eventConfirm = 0;
    bool learnOn = false;
    float onsetSlope = 0.0f, onsetLevel = 0.0f;
    float periodicWeight = 1.0f; // how periodic the last measurement found the drum, as a score

    int lookahead = 0, lead = 0, tapOffset = 0;
    bool mixPath = false;
    int readA = 0, readB = 0;

    float outStart = 1.0f, outStep = 0.0f;

    const float* detector[2] = { nullptr, nullptr };
};

/** What the detection half of a sample hands to the de-bleed half. */
struct GateEngine::SampleState
{
    float m[2] = { 0.0f, 0.0f };
    float d[2] = { 0.0f, 0.0f };
    float u = 0.0f;
    float mainLevel = 0.0f;
    float env = 0.0f;
    bool above = false;
    bool onset = false;
    float score = 1.0f;
    bool openOk = true;
    bool learnOk = true;
    bool trigger = false;
    bool openNow = false;
    bool wasOpen = false;
    float lowTilt = 0.0f, highPenalty = 0.0f, attackWeight = 0.0f;
    float floor = 0.0f;
};

//==============================================================================
GateEngine::GateEngine (EngineHost& hostToUse, const EngineTuning& tuningToRead,
                        const MixingDebleedExperiment& experimentToRead, WaveformFifo& waveformFifo)
    : host (hostToUse),
      tuning (tuningToRead),
      experiment (experimentToRead),
      fifo (waveformFifo),
      learn (learnStatus, [this] { host.requestUiRefresh(); })
{
}

float GateEngine::decibelsToGain (float dB) noexcept
{
    return dB <= -100.0f ? 0.0f : std::pow (10.0f, dB / 20.0f);
}

int GateEngine::lookaheadSamplesFor (double rate, bool mixing) noexcept
{
    return mixing ? roundToSamples (rate * lookaheadSeconds) : 0;
}

double GateEngine::samplesForMs (float ms) const noexcept
{
    return static_cast<double> (ms) * 0.001 * sampleRate;
}

float GateEngine::clampCutoff (float hz) const noexcept
{
    // A state-variable filter at or above Nyquist diverges: keep every cutoff below it.
    return std::clamp (hz, 1.0f, static_cast<float> (0.49 * sampleRate));
}

void GateEngine::setSvfCutoff (Svf& filter, float hz) noexcept
{
    filter.setCutoffFrequency (clampCutoff (hz));
}

//==============================================================================
void GateEngine::prepare (double newSampleRate, int samplesPerBlock, const EngineParameters& p)
{
    raisedCosineTable();

    sampleRate = newSampleRate;
    const double fs = sampleRate;
    subBlockSize = std::max (samplesPerBlock, minimumSubBlockSize);
    const auto mode = std::clamp (static_cast<int> (std::lround (p.mode)), 0, 3);
    const bool mixing = p.mixing;

    const juce::dsp::ProcessSpec monoSpec { fs, static_cast<juce::uint32> (subBlockSize), 1 };

    modeEqChain.prepare (fs, subBlockSize);
    modeEqChain.reset();

    for (int c = 0; c < 2; ++c)
    {
        for (auto* svf : { &sidechainHighPass[(size_t) c], &sidechainLowPass[(size_t) c], &debleedSplit[(size_t) c],
                           &modeToneLowPass[(size_t) c], &highPass1k[(size_t) c], &highPass350[(size_t) c] })
            svf->prepare (monoSpec);

        sidechainHighPass[(size_t) c].setType (juce::dsp::StateVariableTPTFilterType::highpass);
        sidechainLowPass[(size_t) c].setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    }
    transientEnv = {};
    lastSidechainHpfHz = lastSidechainLpfHz = -1.0f;

    const std::array<BiquadCoefficients, 3> bandSets { secondOrderBandPass (fs, 72.0f, 0.55f),
                                                       secondOrderBandPass (fs, 220.0f, 0.6f),
                                                       secondOrderHighPass (fs, 1400.0f, 0.7f) };
    for (auto* lanes : { &tiltFilters, &bandFiltersMain, &bandFiltersDetector })
    {
        for (int k = 0; k < 3; ++k)
            lanes->setCoefficients (k, bandSets[(size_t) k]);
        lanes->reset();
    }

    const float debleedPct = std::clamp (p.debleed, 0.0f, 100.0f);
    const float cutScale = std::clamp (tuning.getCutHz() / 1500.0f, 0.15f, 4.0f);
    const float debleedCutoff = std::clamp (debleedCutoffHz (debleedPct) * cutScale, 20.0f, 20000.0f);

    for (auto& section : sections)
        section.prepareSection (fs);
    for (auto& filter : sectionTapFir)
    {
        filter.setTaps (LinearPhaseFir::pureDelay());
        filter.reset();
    }

    const float mixingCutoff = experiment.getMixingCutoffForMode (p.mode);
    snarePlusSmoother.reset (fs, 0.02);
    snarePlusSmoother.setCurrentAndTargetValue (mode == snare && ! experiment.isSnarePlusEnabled() ? 0.0f : 1.0f);
    mixingCutoffSmoother.reset (fs, 0.03);
    mixingCutoffSmoother.setCurrentAndTargetValue (mixingCutoff);
    bodyCutoffSmoother.reset (fs, 0.03);
    bodyCutoffSmoother.setCurrentAndTargetValue (std::min (experiment.getMixingValue (8), mixingCutoff));
    mixingWeightSmoother.reset (fs, 0.02);
    mixingWeightSmoother.setCurrentAndTargetValue (mixing && experiment.isMixingExperimentEnabled() ? 1.0f : 0.0f);
    debleedCutoffSmoother.reset (fs, 0.03);
    debleedCutoffSmoother.setCurrentAndTargetValue (debleedCutoff);

    const auto highPass2kCoefficients = secondOrderHighPass (fs, 2000.0f, 0.707f);

    for (size_t c = 0; c < 2; ++c)
    {
        debleedSplit[c].setType (juce::dsp::StateVariableTPTFilterType::highpass);
        setSvfCutoff (debleedSplit[c], debleedCutoff);
        modeToneLowPass[c].setType (juce::dsp::StateVariableTPTFilterType::lowpass);
        setSvfCutoff (modeToneLowPass[c], 2400.0f);
        modeToneLowPass[c].setResonance (0.707f);
        highPass1k[c].setType (juce::dsp::StateVariableTPTFilterType::highpass);
        setSvfCutoff (highPass1k[c], 1000.0f);
        highPass350[c].setType (juce::dsp::StateVariableTPTFilterType::highpass);
        setSvfCutoff (highPass350[c], 350.0f);
        for (auto* svf : { &debleedSplit[c], &modeToneLowPass[c], &highPass1k[c], &highPass350[c] })
            svf->reset();

        highPass2k[c].setCoefficients (highPass2kCoefficients);
        highPass2k[c].reset();
    }
    lastDebleedSplitHz = debleedCutoff;
    lastModeToneHz = 2400.0f;

    gate = {};
    gate.gain = std::pow (10.0f, -0.3f);

    envAttackCoef = onePoleCoef (fs, 0.001);
    envReleaseCoef = onePoleCoef (fs, 0.06);
    quickAttackCoef = onePoleCoef (fs, 0.00025);
    quickReleaseCoef = onePoleCoef (fs, 0.01);
    detectorEnv = quickEnv = 0.0f;

    scratchBuffer.setSize (2, subBlockSize);
    scratchBuffer.clear();
    pendingPoints.assign (static_cast<size_t> (subBlockSize), WaveformPoint {});

    sidechainHpfSmoother.reset (fs, 0.03);
    sidechainHpfSmoother.setCurrentAndTargetValue (std::clamp (p.scHpfFreq, 10.0f, 2000.0f));
    sidechainLpfSmoother.reset (fs, 0.03);
    sidechainLpfSmoother.setCurrentAndTargetValue (std::clamp (p.scLpfFreq, 20.0f, 20000.0f));
    transientSmoother.reset (fs, 0.03);
    transientSmoother.setCurrentAndTargetValue (std::clamp (p.scTransientDesigner, 0.0f, 100.0f));

    transientCoef = std::clamp (static_cast<float> (std::exp (-2.0 * juce::MathConstants<double>::pi * 180.0 / fs)), 0.0f, 0.9999f);
    const double featureTimes[] = { 0.006, 0.18, 0.008, 0.05, 0.01, 0.004, 0.07, 0.003, 0.01 };
    for (size_t k = 0; k < featureCoef.size(); ++k)
        featureCoef[k] = onePoleCoef (fs, featureTimes[k]);

    resetFollowers();

    firBank.buildFirBank (fs);
    firBank.selectLowPassFir (debleedCutoff);
    firBank.resetFilters();
    for (auto& ring : firDelayRing)
        ring.fill (0.0f);
    firRingPos = 0;

    periodicityRing.clear();
    periodicity = 0.0f;
    periodicityMode = -1;
    periodicityCountdown = 0;
    scoreModeKey = -1;
    scoreMixingKey = false;
    learn.prepare (fs);

    lastDebMixForReset = p.debMix;
    eqChainModeKey = mode;
    modeEqChain.updateModeEq (mode, fs, mixing, tuning);
    modeEqChain.reset();
    lastMixingForReset = mixing;

    lookaheadDelay.setSize (2, std::max (64, roundToSamples (fs) + subBlockSize + 64));
    lookaheadDelay.clear();
    lookaheadWritePos = 0;

    const int lookahead = lookaheadSamplesFor (fs, mixing);
    host.requestLatency (lookahead);
    engineLookahead = lookahead;
    openCountdown = -1;
    confirmCountdown = 0;
    pendingOnset = false;

    bypassSmoother.reset (fs, 0.01);
    bypassSmoother.setCurrentAndTargetValue (p.bypass ? 0.0f : 1.0f);
    lastInGain = decibelsToGain (p.in);
    lastOutGain = decibelsToGain (p.out);
    lastFloorGain = decibelsToGain (p.reduction);
}

void GateEngine::resetFollowers() noexcept
{
    prevMainLevel = band1Peak = decayDepth = hiMidSmooth = cymbalEnv = 0.0f;
    scoreEnv = 0.0f;
    resetDebleedState();
}

void GateEngine::resetDebleedState() noexcept
{
    debleedEnv = 1.0f;
    debleedHold = debleedStep = debleedLength = debleedPostCount = debleedRetriggerLock = 0;
    hfEnv = 0.0f;
    hfGain = 1.0f;
    bodyEnv = 0.0f;
    aboveFlag = false;
    cymbalEnv = 0.0f;
    shellAmount = shellEnv = 0.0f;
    shellDelay = shellLock = 0;
}

void GateEngine::fullReset (int mode) noexcept
{
    openCountdown = -1;
    confirmCountdown = 0;
    pendingOnset = false;
    resetDebleedState();

    tiltFilters.reset();
    firRingPos = 0;
    periodicityCountdown = 0;
    periodicityMode = -1;
    periodicity = 0.0f;
    scoreEnv = mode == basic ? 1.0f : 0.0f;
    band1Peak = 0.0f;

    for (size_t c = 0; c < 2; ++c)
    {
        firDelayRing[c].fill (0.0f);
        highPass1k[c].reset();
        highPass350[c].reset();
        modeToneLowPass[c].reset();
    }
    firBank.resetFilters();

    for (auto& section : sections)
        section.resetSection();
    for (auto& filter : sectionTapFir)
        filter.reset();

    eqChainModeKey = mode;
    snarePlusSmoother.setCurrentAndTargetValue (mode == snare && ! experiment.isSnarePlusEnabled() ? 0.0f : 1.0f);
}

//==============================================================================
void GateEngine::runSidechain (juce::AudioBuffer<float>& buffer, int n, int channels, int mode, bool mixing) noexcept
{
    modeEqChain.updateModeEq (mode, sampleRate, mixing, tuning);

    const auto transientGainFor = [] (float td) { return decibelsToGain ((td - 50.0f) * 0.02f * 12.0f); };
    float transientGain = transientGainFor (transientSmoother.getCurrentValue());

    // In stereo both channels run side by side, left in lane 0 and right in lane 1 (lanes 2 and
    // 3 stay zero), with the filters' own arithmetic; their state lives in these vectors for the
    // block. Both channels' filters always share their settings.
    using Quad = ModeSidechainEq::StereoSample;
    const bool stereo = channels == 2;
    float* left = scratchBuffer.getWritePointer (0);
    float* right = stereo ? scratchBuffer.getWritePointer (1) : nullptr;

    struct Lanes
    {
        Quad g {}, h {}, r2 {}, s1 {}, s2 {};

        void load (const Svf& l, const Svf& r) noexcept
        {
            loadCoefficients (l);
            const auto a = l.getState(), b = r.getState();
            s1 = Quad { a[0], b[0], 0.0f, 0.0f };
            s2 = Quad { a[1], b[1], 0.0f, 0.0f };
        }

        void loadCoefficients (const Svf& filter) noexcept
        {
            const auto c = filter.getCoefficients();
            g = Quad {} + c[0];
            h = Quad {} + c[1];
            r2 = Quad {} + c[2];
        }

        void store (Svf& l, Svf& r) const noexcept
        {
            l.setState ({ s1[0], s2[0] });
            r.setState ({ s1[1], s2[1] });
        }
    };

    /** The transient shaper and the high-pass and low-pass, per stereo sample. */
    struct StereoStages
    {
        Quad transientCoefs, transientInput, transient;
        float transientGain;
        Lanes highPass, lowPass;
        float* left;
        float* right;

        Quad process (Quad x) noexcept
        {
            transient = transientInput * x + transientCoefs * transient;
            const Quad y = transient + (x - transient) * transientGain;

            // The high-pass output of the first filter feeds the low-pass output of the second.
            const Quad yHP = highPass.h * (y - highPass.s1 * (highPass.g + highPass.r2) - highPass.s2);
            const Quad hpBP = yHP * highPass.g + highPass.s1;
            highPass.s1 = yHP * highPass.g + hpBP;
            const Quad hpLP = hpBP * highPass.g + highPass.s2;
            highPass.s2 = hpBP * highPass.g + hpLP;

            const Quad lpHP = lowPass.h * (yHP - lowPass.s1 * (lowPass.g + lowPass.r2) - lowPass.s2);
            const Quad lpBP = lpHP * lowPass.g + lowPass.s1;
            lowPass.s1 = lpHP * lowPass.g + lpBP;
            const Quad yLP = lpBP * lowPass.g + lowPass.s2;
            lowPass.s2 = lpBP * lowPass.g + yLP;
            return yLP;
        }

        void operator() (int i, Quad x) noexcept
        {
            const Quad y = process (x);
            left[i] = y[0];
            right[i] = y[1];
        }
    };

    const Quad transientCoefs = Quad {} + transientCoef, transientInput = Quad {} + (1.0f - transientCoef);

    const bool settled = ! (sidechainHpfSmoother.isSmoothing() || sidechainLpfSmoother.isSmoothing() || transientSmoother.isSmoothing());
    if (stereo && settled)
    {
        // Nothing moves: every sample would see the smoothers' targets, so one cutoff check does,
        // and the EQ hands each sample straight on to the next stages in the same loop.
        const float hp = sidechainHpfSmoother.getTargetValue();
        const float lp = sidechainLpfSmoother.getTargetValue();
        const bool hpMoved = std::abs (hp - lastSidechainHpfHz) > 0.01f;
        const bool lpMoved = std::abs (lp - lastSidechainLpfHz) > 0.01f;
        if (hpMoved || lpMoved)
        {
            for (int c = 0; c < 2; ++c)
            {
                if (hpMoved)
                    setSvfCutoff (sidechainHighPass[(size_t) c], hp);
                if (lpMoved)
                    setSvfCutoff (sidechainLowPass[(size_t) c], lp);
            }
            lastSidechainHpfHz = hp;
            lastSidechainLpfHz = lp;
        }

        StereoStages next { transientCoefs, transientInput, Quad { transientEnv[0], transientEnv[1], 0.0f, 0.0f },
                            transientGain, {}, {}, left, right };
        next.highPass.load (sidechainHighPass[0], sidechainHighPass[1]);
        next.lowPass.load (sidechainLowPass[0], sidechainLowPass[1]);

        next = modeEqChain.processStereo (buffer.getReadPointer (0), buffer.getReadPointer (1), n, next);

        next.highPass.store (sidechainHighPass[0], sidechainHighPass[1]);
        next.lowPass.store (sidechainLowPass[0], sidechainLowPass[1]);
        transientEnv = { next.transient[0], next.transient[1] };
        return;
    }

    for (int c = 0; c < channels; ++c)
        scratchBuffer.copyFrom (c, 0, buffer, c, 0, n);

    auto block = juce::dsp::AudioBlock<float> (scratchBuffer).getSubsetChannelBlock (0, (size_t) channels).getSubBlock (0, (size_t) n);
    modeEqChain.process (juce::dsp::ProcessContextReplacing<float> (block));

    StereoStages next { transientCoefs, transientInput, Quad {}, transientGain, {}, {}, left, right };
    if (stereo)
    {
        next.highPass.load (sidechainHighPass[0], sidechainHighPass[1]);
        next.lowPass.load (sidechainLowPass[0], sidechainLowPass[1]);
        next.transient = Quad { transientEnv[0], transientEnv[1], 0.0f, 0.0f };
    }

    for (int i = 0; i < n; ++i)
    {
        const float hp = sidechainHpfSmoother.getNextValue();
        const float lp = sidechainLpfSmoother.getNextValue();
        if (transientSmoother.isSmoothing())
            transientGain = next.transientGain = transientGainFor (transientSmoother.getNextValue());

        if (i % 8 == 0 || i == n - 1)
        {
            const bool hpMoved = std::abs (hp - lastSidechainHpfHz) > 0.01f;
            const bool lpMoved = std::abs (lp - lastSidechainLpfHz) > 0.01f;
            if (hpMoved || lpMoved)
            {
                for (int c = 0; c < 2; ++c)
                {
                    if (hpMoved)
                        setSvfCutoff (sidechainHighPass[(size_t) c], hp);
                    if (lpMoved)
                        setSvfCutoff (sidechainLowPass[(size_t) c], lp);
                }
                lastSidechainHpfHz = hp;
                lastSidechainLpfHz = lp;
                next.highPass.loadCoefficients (sidechainHighPass[0]);
                next.lowPass.loadCoefficients (sidechainLowPass[0]);
            }
        }

        if (stereo)
        {
            next (i, Quad { left[i], right[i], 0.0f, 0.0f });
        }
        else
        {
            const float x = left[i];
            auto& te = transientEnv[0];
            te = (1.0f - transientCoef) * x + transientCoef * te;
            float y = te + (x - te) * transientGain;
            y = sidechainHighPass[0].processSample (0, y);
            y = sidechainLowPass[0].processSample (0, y);
            left[i] = y;
        }
    }

    if (stereo)
    {
        next.highPass.store (sidechainHighPass[0], sidechainHighPass[1]);
        next.lowPass.store (sidechainLowPass[0], sidechainLowPass[1]);
        transientEnv = { next.transient[0], next.transient[1] };
    }
}

//==============================================================================
void GateEngine::process (juce::AudioBuffer<float>& buffer, const EngineParameters& p) noexcept
{
    // 1-2. Frame
    const int n = buffer.getNumSamples();
    const int totalChannels = buffer.getNumChannels();
    if (subBlockSize < 1 || n < 1 || totalChannels < 1)
        return;
    if (n > subBlockSize)
    {
        buffer.clear();
        return;
    }
    const int C = std::min (totalChannels, 2);
    for (int c = C; c < totalChannels; ++c)
        buffer.clear (c, 0, n);

    const double fs = sampleRate;
    const auto fsf = static_cast<float> (fs);

    // 3. Inputs
    BlockConstants k;
    k.n = n;
    k.channels = C;
    k.stereo = C == 2;
    k.mode = std::clamp (static_cast<int> (std::lround (p.mode)), 0, 3);
    k.mixing = p.mixing;
    const int M = k.mode;
    const bool m = k.mixing;
    k.shellOn = tuning.isShellEnabled();
    k.shellDb = k.shellOn ? std::clamp (tuning.getShellDb(), 0.0f, 12.0f) : 0.0f;

    // 4. Learn command
    learn.takeLearnCommand (learnCommand, M);

    // 5. Score envelope key
    if (M != scoreModeKey || m != scoreMixingKey)
    {
        scoreEnv = M == basic ? 1.0f : 0.0f;
        scoreModeKey = M;
        scoreMixingKey = m;
    }

    // 6. Full reset when Mixing or "Deb MIX" changes
    if (m != lastMixingForReset || p.debMix != lastDebMixForReset)
    {
        fullReset (M);
        mixingWeightSmoother.setCurrentAndTargetValue (m && experiment.isMixingExperimentEnabled() ? 1.0f : 0.0f);
        lastMixingForReset = m;
        lastDebMixForReset = p.debMix;
    }

    // 7. Lookahead
    const int wanted = lookaheadSamplesFor (fs, m);
    if (wanted != engineLookahead)
    {
        host.requestLatency (wanted);
        engineLookahead = wanted;
    }
    const int delayLength = lookaheadDelay.getNumSamples();
    k.lookahead = std::clamp (host.getRequestedLatency(), 0, delayLength - 1);
    k.lead = m ? std::max (0, roundToSamples (k.lookahead * 5.0 / 12.0)) : 0;

    // 8-9. Bypass
    bypassSmoother.setTargetValue (p.bypass ? 0.0f : 1.0f);
    k.runs = ! p.bypass || bypassSmoother.isSmoothing();

    // 10. Input gain
    const float gIn = decibelsToGain (p.in);
    for (int c = 0; c < C; ++c)
        buffer.applyGainRamp (c, 0, n, lastInGain, gIn);
    lastInGain = gIn;

    // 11. Display points
    k.collect = p.waveformFeed && C >= 1 && static_cast<int> (pendingPoints.size()) >= n;
    if (k.collect)
    {
        const auto flags = static_cast<std::uint8_t> (M != basic ? WaveformPoint::validFlag | WaveformPoint::detectorFlag
                                                                 : WaveformPoint::validFlag);
        const float* input = buffer.getReadPointer (0);
        for (int i = 0; i < n; ++i)
            pendingPoints[(size_t) i] = { input[i], 0.0f, flags };
    }

    // 12. Sidechain
    k.detector[0] = buffer.getReadPointer (0);
    k.detector[1] = C > 1 ? buffer.getReadPointer (1) : nullptr;
    if (k.runs)
    {
        sidechainHpfSmoother.setTargetValue (std::clamp (p.scHpfFreq, 10.0f, 2000.0f));
        sidechainLpfSmoother.setTargetValue (std::clamp (p.scLpfFreq, 20.0f, 20000.0f));
        transientSmoother.setTargetValue (std::clamp (p.scTransientDesigner, 0.0f, 100.0f));

        if (M == basic)
        {
            sidechainHpfSmoother.skip (n);
            sidechainLpfSmoother.skip (n);
            transientSmoother.skip (n);
        }
        else
        {
            runSidechain (buffer, n, C, M, m);
            k.detector[0] = scratchBuffer.getReadPointer (0);
            k.detector[1] = C > 1 ? scratchBuffer.getReadPointer (1) : nullptr;
        }
    }

    // 13. Gate times
    const float x = std::max (5.0f, p.tail);
    const auto times = gateTimesFromTail (x, M);
    k.attackSamples = std::max (1, roundToSamples (samplesForMs (times.attackMs)));
    k.releaseCoef = releaseExp.get (-1.0 / samplesForMs (times.releaseMs));

    // 14. Close ramp
    float closeBase = M == kick ? 0.6f : (M == toms ? 1.2f : 0.9f);
    if (m)
        closeBase *= 0.65f;
    if (x <= 30.0f)
        closeBase = std::min (closeBase, m ? 0.3f : 0.45f);
    k.closeRampSamples = std::max (1, roundToSamples (samplesForMs (closeBase)));

    // 15. Tail extension
    k.tailBlend = x < 200.0f ? 0.0f : (x < 500.0f ? 0.35f + (x - 200.0f) / 300.0f * 0.35f : 1.0f);
    constexpr float tailPeak[] = { 0.11f, 0.13f, 0.11f, 0.09f };
    constexpr double ringSeconds[] = { 0.002, 0.0012, 0.002, 0.003 };
    constexpr float hysteresis[] = { 2.0f, 3.0f, 2.0f, 2.0f };
    k.tailPeakFactor = k.tailBlend * tailPeak[M];
    k.ringSamples = std::max (1, roundToSamples (fs * ringSeconds[M]));

    // 16. Thresholds and floor
    k.threshold = p.threshold;
    k.thrOpen = decibelsToGain (p.threshold);
    k.thrClose = decibelsToGain (p.threshold - hysteresis[M]);
    k.thrM2 = decibelsToGain (p.threshold - 2.0f);
    k.thrM6 = decibelsToGain (p.threshold - 6.0f);
    k.thrM10 = decibelsToGain (p.threshold - 10.0f);
    k.thrCloseM6 = decibelsToGain (p.threshold - hysteresis[M] - 6.0f);
    const float floorGain = decibelsToGain (p.reduction);
    k.floorStart = lastFloorGain;
    k.floorStep = n > 1 ? (floorGain - lastFloorGain) / static_cast<float> (n - 1) : 0.0f;
    lastFloorGain = floorGain;

    // 17. Debleed
    const float d = std::clamp (p.debleed, 0.0f, 100.0f);
    k.t25 = std::clamp ((d - 25.0f) / 75.0f, 0.0f, 1.0f);
    k.t50 = std::clamp ((d - 50.0f) / 50.0f, 0.0f, 1.0f);
    k.depthDb = debleedDepthDb (d) * std::clamp (tuning.getStrTrimPct() / 100.0f, 0.0f, 2.0f);
    const float cutScale = std::clamp (tuning.getCutHz() / 1500.0f, 0.15f, 4.0f);
    const float debleedCutoff = std::clamp (debleedCutoffHz (d) * cutScale, 20.0f, 20000.0f);
    k.bodyDepthDb = 12.0f * k.t50;
    k.bodyThresholdDb = p.threshold - (16.0f + 20.0f * k.t50);
    const float keepK = M == kick ? 0.8f : (M == snare ? 0.7f : 0.75f);
    k.keepFloor = (0.95f + (keepK - 0.95f) * k.t50) * (1.0f - k.t25);
    k.bodyFactor = M == kick ? 0.45f : (M == snare ? 1.0f : 0.75f);
    k.depthGain = decibelsToGain (-k.depthDb);
    k.partialGain = 1.0f + (k.depthGain - 1.0f) * k.t25;
    k.keepLevelFloor = safelyBelow (k.threshold + 6.0f);
    k.keepLevelCeiling = safelyAbove (k.threshold + 18.0f);
    k.bodyCutFloor = safelyBelow (k.bodyThresholdDb);

    // 18. Hold and release of the de-bleed envelope
    const float holdMs = std::max (0.0f, p.hold);
    const float r = std::clamp (tuning.getReleaseMs(), 1.0f, 300.0f);
    k.holdScaled = std::max (0, roundToSamples (samplesForMs ((1.0f - k.t25) * holdMs)));
    k.releaseSamples = std::max (1, roundToSamples (samplesForMs (r + (1.0f - r) * k.t25)));
    const int holdFull = std::max (0, roundToSamples (samplesForMs (holdMs)));

    // 19. Further tuning values
    k.hfAmount = std::clamp (d / 100.0f * std::clamp (tuning.getHfExpPct() / 100.0f, 0.0f, 2.0f), 0.0f, 1.5f);
    k.keepNothing = keepGainsFor (0.0f, k.threshold, k.depthDb, k.hfAmount);
    k.keepAll = keepGainsFor (1.0f * (1.0f - k.t25), k.threshold, k.depthDb, k.hfAmount);
    k.c2ms = c2msExp.get (-1.0 / (fs * 0.002));
    k.cHold = cHoldExp.get (-1.0 / std::max (1, holdFull));
    k.c1ms = c1msExp.get (-1.0 / (fs * 0.001));
    k.cDebRel = cDebRelExp.get (-1.0 / samplesForMs (std::clamp (tuning.getDebleedReleaseMs(), 10.0f, 300.0f)));
    k.releaseShape = std::clamp (tuning.getReleaseShapePct() / 100.0f, 0.0f, 1.0f);
    k.cymbalBias = std::clamp (tuning.getCymbalBiasPct() / 100.0f, 0.0f, 2.0f);
    k.retainReject = std::clamp (tuning.getRetainRejectPct() / 100.0f, 0.0f, 1.0f);
    k.sidechainBias = std::clamp (tuning.getSidechainBiasPct() / 100.0f, 0.0f, 1.0f);
    k.snareBody = std::clamp (tuning.getSnareBodyPct() / 100.0f, 0.0f, 2.0f);
    k.snareCrack = std::clamp (tuning.getSnareCrackPct() / 100.0f, 0.0f, 2.0f);
    k.subVeto = std::clamp (tuning.getSubVetoPct() / 100.0f, 0.0f, 2.0f);
    k.onsetReq = std::clamp (tuning.getOnsetReqPct() / 100.0f, 0.0f, 2.0f);
    k.decayWeight = std::clamp (tuning.getDecayWeightPct() / 100.0f, 0.0f, 2.0f);
    k.influencePct = tuning.getInfluencePct();
    k.eventConfirm = std::max (0, roundToSamples (samplesForMs (std::clamp (tuning.getEventConfirmMs(), 0.0f, 8.0f))));
    k.learnOn = tuning.isLearnEnabled();
    k.onsetSlope = fsf / 48000.0f * 0.02f;
    k.onsetLevel = decibelsToGain (M == kick ? -50.0f : -60.0f);

    // 20. Lookahead taps
    k.mixPath = m && ! p.debMix;
    k.tapOffset = k.mixPath ? std::max (0, k.lookahead - FirLowPassBank::delaySamples) : k.lookahead;
    k.readA = wrapRingIndex (delayLength - k.lookahead + lookaheadWritePos, delayLength);
    k.readB = wrapRingIndex (delayLength - k.tapOffset + lookaheadWritePos, delayLength);

    // 21. De-bleed cutoff
    debleedCutoffSmoother.setTargetValue (debleedCutoff);
    debleedCutoffSmoother.skip (n);
    const float splitCutoff = std::clamp (debleedCutoffSmoother.getCurrentValue(), firBank.getMinHz(), firBank.getMaxHz());
    if (splitCutoff != lastDebleedSplitHz)
    {
        for (auto& svf : debleedSplit)
            setSvfCutoff (svf, splitCutoff);
        lastDebleedSplitHz = splitCutoff;
    }
    firBank.selectLowPassFir (splitCutoff);

    // 22. Mode tone low-pass
    const float toneHz = M == kick ? 2800.0f : (M == snare ? 3200.0f : (M == toms ? 2600.0f : 2400.0f));
    if (toneHz != lastModeToneHz)
    {
        for (auto& svf : modeToneLowPass)
            setSvfCutoff (svf, toneHz);
        lastModeToneHz = toneHz;
    }

    // 23. Periodicity interval
    const int periodicityInterval = std::max (m ? 8 : 16, roundToSamples (fs * (m ? (M == toms ? 0.0008 : 0.001) : 0.0018)));
    const bool periodicityDue = M != basic && k.runs && (periodicityMode != M || periodicityCountdown <= 0);

    // The periodicity last measured, as it weighs in the score of strong samples
    if (M != basic && periodicityMode == M)
    {
        if (M == kick)
            k.periodicWeight = m ? risingRamp (periodicity, 0.18f, 0.3f) : risingRamp (periodicity, 0.14f, 0.24f);
        else if (M == snare)
            k.periodicWeight = m ? fallingRamp (periodicity, 0.2f, 0.36f) : fallingRamp (periodicity, 0.24f, 0.42f);
        else
            k.periodicWeight = m ? risingRamp (periodicity, 0.24f, 0.4f) : risingRamp (periodicity, 0.18f, 0.3f);
    }

    // 24. Mixing values and cutoffs
    std::array<float, DebleedSection::numValues> v {};
    for (unsigned idx = 0; idx < v.size(); ++idx)
        v[idx] = experiment.getMixingValue (idx);
    mixingCutoffSmoother.setTargetValue (experiment.getMixingCutoffForMode (p.mode));
    mixingCutoffSmoother.skip (n);
    const float mixingCutoff = std::clamp (mixingCutoffSmoother.getCurrentValue(), firBank.getMinHz(), firBank.getMaxHz());
    bodyCutoffSmoother.setTargetValue (std::min (mixingCutoff, v[8]));
    bodyCutoffSmoother.skip (n);
    const float bodyCutoff = std::clamp (bodyCutoffSmoother.getCurrentValue(), firBank.getMinHz(), mixingCutoff);
    const auto& firA = firBank.mixingFirFor (0, mixingCutoff);
    const auto& firB = firBank.mixingFirFor (1, bodyCutoff);

    // 25. Sections
    for (auto& section : sections)
    {
        section.setParameters (v, p.debleed, p.hold, mixingCutoff, k.lookahead, k.attackSamples, k.releaseCoef,
                               k.eventConfirm, firA, k.mixPath);
        section.setBodyCutoff (bodyCutoff, firB);
    }
    for (auto& filter : sectionTapFir)
        filter.setTaps (firA);
    if (M != eqChainModeKey)
    {
        sections[1].clearTransientTracker();
        eqChainModeKey = M;
    }

    // 26. Section smoothers
    snarePlusSmoother.setTargetValue (M == snare && ! experiment.isSnarePlusEnabled() ? 0.0f : 1.0f);
    mixingWeightSmoother.setTargetValue (m && experiment.isMixingExperimentEnabled() ? 1.0f : 0.0f);

    // 27. Output gain
    const float gOut = decibelsToGain (p.out);
    k.outStart = lastOutGain;
    k.outStep = n > 1 ? (gOut - lastOutGain) / static_cast<float> (n - 1) : 0.0f;
    lastOutGain = gOut;

    // 28. The per-sample loop, chunk by chunk
    float* const* channels = buffer.getArrayOfWritePointers();
    for (int start = 0; start < n; start += chunkSize)
    {
        const int length = std::min (chunkSize, n - start);
        readDelayTaps (k, start, length, channels);

        if (k.runs)
        {
            analyseInput (k, start, length, channels);
            if (M != basic)
            {
                measureBands (k, length);
                scoreDrum (k, length);
            }

            SampleState s;
            for (int j = 0; j < length; ++j)
            {
                const int i = start + j;
                s.floor = k.floorStart + k.floorStep * static_cast<float> (i);
                detectAndGate (k, s, i, j);
                steerDebleed (k, s, j);
            }
        }

        renderOutput (k, start, length, channels);
    }
    lookaheadWritePos = wrapRingIndex (lookaheadWritePos + n, delayLength);

    // 29. After the loop
    if (k.collect)
        fifo.push (pendingPoints.data(), n);

    if (M != basic)
    {
        if (periodicityDue)
        {
            const int lowHz = M == kick ? 50 : (M == toms ? 80 : 60);
            const int highHz = M == kick ? 200 : (M == toms ? 300 : 250);
            periodicity = periodicityScore (static_cast<int> (fs), lowHz, highHz, periodicityRing);
            periodicityMode = M;
            periodicityCountdown = periodicityInterval;
        }
        if (periodicityCountdown > 0)
            periodicityCountdown = std::max (0, periodicityCountdown - n);
    }
}

//==============================================================================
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

        auto* delay = lookaheadDelay.getWritePointer (c);
        const float* input = channels[c] + start;
        int writePos = wrapRingIndex (lookaheadWritePos + start, delayLength);
        int readA = wrapRingIndex (k.readA + start, delayLength);
        int readB = wrapRingIndex (k.readB + start, delayLength);
        for (int j = 0; j < length; ++j)
        {
            delay[writePos] = input[j];
            dry[(size_t) j] = delay[readA];
            tap[(size_t) j] = k.mixPath ? delay[readB] : dry[(size_t) j];
            writePos = writePos + 1 == delayLength ? 0 : writePos + 1;
            readA = readA + 1 == delayLength ? 0 : readA + 1;
            readB = readB + 1 == delayLength ? 0 : readB + 1;
        }
    }
}

void GateEngine::analyseInput (const BlockConstants& k, int start, int length, const float* const* channels) noexcept
{
    // Every filter and follower here hears only the input (and its delayed copy), so the whole
    // chunk runs before any decision is taken.
    const int M = k.mode;
    const bool stereo = k.stereo;
    const bool detectorPoints = k.collect && M != basic;
    const float* main0 = channels[0] + start;
    const float* main1 = stereo ? channels[1] + start : nullptr;
    const float* det0 = k.detector[0] + start;
    const float* det1 = stereo ? k.detector[1] + start : nullptr;
    auto& ch = chunk;

    // The filters and followers run on local copies, written back at the end: the compiler
    // keeps their state in registers instead of reloading it after every store to the chunk.
    auto tilt = tiltFilters, bandsMainFilter = bandFiltersMain, bandsDetectorFilter = bandFiltersDetector;
    auto hfHighPass = highPass2k;
    auto bodyHighPass = highPass1k;
    float detector = detectorEnv, quick = quickEnv, previousLevel = prevMainLevel;
    float cymbal = cymbalEnv, hfLevel = hfEnv, body = bodyEnv;

    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);
        const float m0 = main0[j];
        const float m1 = stereo ? main1[j] : 0.0f;
        const float d0 = det0[j];
        const float d1 = stereo ? det1[j] : 0.0f;

        // Levels and the detector's envelopes
        const float mainLevel = stereo ? std::abs (0.5f * (m0 + m1)) : std::max (0.0f, std::abs (m0));
        const float detLevel = stereo ? std::abs (0.5f * (d0 + d1)) : std::abs (d0);
        follow (detector, detLevel, envAttackCoef, envReleaseCoef);
        follow (quick, detLevel, quickAttackCoef, quickReleaseCoef);
        ch.mainLevel[js] = mainLevel;
        ch.env[js] = detector;
        ch.quick[js] = quick;
        if (detectorPoints)
            pendingPoints[(size_t) (start + j)].detector = detector;

        const float slope = mainLevel - previousLevel;
        previousLevel = mainLevel;
        const bool onset = slope > k.onsetSlope && mainLevel + 1e-20f > k.onsetLevel;
        ch.onset[js] = onset ? 1.0f : 0.0f;
        ch.attackExcess[js] = std::clamp (std::max (0.0f, quick - detector) / std::max (1e-6f, k.thrM2), 0.0f, 1.0f);
        const bool strong = detector > k.thrOpen || (onset && detector > k.thrM6) || quick > k.thrM2;
        ch.periodicWeight[js] = strong ? k.periodicWeight : 1.0f;

        // Tilt of the main mono mix
        const float u = stereo ? 0.5f * (m0 + m1) : m0;
        ch.mono[js] = u;
        const auto tilted = tilt.processSample (BiquadLanes::Vector { u, u, u, 0.0f });
        ch.tiltLow[js] = std::abs (tilted[0]);
        ch.tiltMid[js] = std::abs (tilted[1]);
        ch.tiltHigh[js] = std::abs (tilted[2]);

        // Bands of the main and of the detector signal
        if (M != basic)
        {
            const float w = stereo ? 0.5f * (d0 + d1) : d0;
            const auto bandsMain = bandsMainFilter.processSample (BiquadLanes::Vector { u, u, u, 0.0f });
            const auto bandsDetector = bandsDetectorFilter.processSample (BiquadLanes::Vector { w, w, w, 0.0f });
            ch.a1[js] = bandsMain[0];
            ch.a2[js] = bandsMain[1];
            ch.a3[js] = bandsMain[2];
            ch.b1[js] = bandsDetector[0];
            ch.b2[js] = bandsDetector[1];
            ch.b3[js] = bandsDetector[2];
            periodicityRing.push (bandsMain[0]);
        }
        else
        {
            // Basic listens to the level alone; the cymbal estimate only decays.
            cymbal *= featureCoef[6];
            ch.cymbalEnv[js] = cymbal;
        }

        // High-frequency content of the detector, for the high-frequency gate
        float hfIn;
        if (stereo)
            hfIn = 0.5f * (std::abs (hfHighPass[0].processSample (d0)) + std::abs (hfHighPass[1].processSample (d1)));
        else
            hfIn = std::max (std::abs (hfHighPass[0].processSample (d0)), std::abs (hfHighPass[1].processSample (d0)));
        follow (hfLevel, hfIn, k.c2ms, k.cHold);
        ch.hfEnv[js] = hfLevel;

        // Content of the delayed signal above 1 kHz, for the body cut
        const float bodyIn = stereo ? 0.5f * (std::abs (bodyHighPass[0].processSample (0, ch.dry[0][js])) + std::abs (bodyHighPass[1].processSample (0, ch.dry[1][js])))
                                    : std::abs (bodyHighPass[0].processSample (0, ch.dry[0][js]));
        follow (body, bodyIn, k.c1ms, k.cDebRel);
        ch.bodyEnv[js] = body;
    }

    tiltFilters = tilt;
    bandFiltersMain = bandsMainFilter;
    bandFiltersDetector = bandsDetectorFilter;
    highPass2k = hfHighPass;
    highPass1k = bodyHighPass;
    detectorEnv = detector;
    quickEnv = quick;
    prevMainLevel = previousLevel;
    cymbalEnv = cymbal;
    hfEnv = hfLevel;
    bodyEnv = body;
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
    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);
        const float a1 = std::abs (ch.a1[js]);
        band1Peak = std::max (band1Peak * featureCoef[1], a1);
        const float depthNow = band1Peak > 1e-9f ? std::clamp (1.0f - a1 / band1Peak, 0.0f, 1.0f) : 0.0f;
        follow (decayDepth, depthNow, featureCoef[2], featureCoef[3]);
        hiMidSmooth = featureCoef[4] * hiMidSmooth + (1.0f - featureCoef[4]) * ch.hiMid[js];

        const float hiMidScore = std::clamp ((hiMidSmooth - 1.15f) / 1.2f, 0.0f, 1.0f);
        const float cym = k.mode == kick ? 0.0f : hiMidScore * ch.hiDominance[js];
        follow (cymbalEnv, cym, featureCoef[5], featureCoef[6]);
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
void rawDrumScores (Chunk& ch, int length, const SnareWeights& weights) noexcept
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

    // The sections open at the same threshold, except for a snare in MIXING.
    if (M == snare && m)
    {
        for (int j = 0; j < length; ++j)
        {
            const auto js = static_cast<size_t> (j);
            const float t = std::clamp ((ch.attackExcess[js] - 0.02f) / 0.16f, 0.0f, 1.0f);
            ch.sectionThr[js] = std::clamp (std::clamp (0.4f - 0.1f * t, 0.2f, 0.9f) + adj, 0.18f, 0.95f);
        }
    }
    else
    {
        ch.sectionThr = ch.openThr;
    }

    // In MIXING the score is smoothed, in order.
    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);
        follow (scoreEnv, ch.score[js], featureCoef[7], featureCoef[8]);
        if (m)
            ch.score[js] = scoreEnv;
    }
}

//==============================================================================
void GateEngine::detectAndGate (const BlockConstants& k, SampleState& s, int i, int j) noexcept
{
    const int M = k.mode;
    const bool m = k.mixing;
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
    LearnSampleFeatures features;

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

        const float e1 = ch.e1[js], e2 = ch.e2[js], e3 = ch.e3[js];
        features = { e1, e2, e3, e1 + e2 + e3, ch.spectralIndex[js], ch.attackExcess[js], ch.decayDepth[js] };
    }

    // Decisions
    s.score = score;
    const bool holdOk = scoreHold && score >= holdThr;
    s.openOk = scoreHold && score >= openThr;
    const bool aboveClose = env > k.thrClose;
    s.learnOk = ! learnActive || learnMatch;

    // The mixing sections take their onsets from the same envelopes when the output is rendered.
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

        if (openCountdown < 0 && likely)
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
                pendingOnset = false;
                confirmCountdown = 0;
                openCountdown = std::max (0, found - k.lead);
            }
            else
            {
                pendingOnset = true;
                openCountdown = std::max (1, k.lookahead - window);
                confirmCountdown = roundToSamples (fs * 0.004);
            }
        }

        const bool firedNow = openCountdown == 0;
        trigger = firedNow && (M == basic || ! learnActive || (s.openOk && learnMatch));

        if (openCountdown >= 0)
            --openCountdown;

        if (pendingOnset && confirmCountdown > 0)
        {
            if (env < k.thrCloseM6)
            {
                pendingOnset = false;
                openCountdown = -1;
                confirmCountdown = 0;
            }
            else
            {
                --confirmCountdown;
            }
        }

        if (trigger && firedNow)
        {
            pendingOnset = false;
            confirmCountdown = 0;
        }
    }
    s.trigger = trigger;

    // Learn capture
    const bool captureCandidate = M != basic && score >= std::min (openThr + 0.1f, 0.95f)
                                  && k.thrM10 < s.mainLevel + 1e-20f && s.mainLevel + 1e-20f < 0.98f
                                  && ch.cymbalEnv[js] < 0.35f && learn.getRefractoryCountdown() <= 0
                                  && (quick > k.thrM2 || s.above || s.onset);
    learn.learnCapture (M, captureCandidate, features);

    // Gate
    auto& g = gate;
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
void GateEngine::steerDebleed (const BlockConstants& k, SampleState& s, int j) noexcept
{
    const int M = k.mode;
    const bool m = k.mixing;
    const auto js = static_cast<size_t> (j);
    auto& ch = chunk;
    const float env = s.env;
    const float cymbal = ch.cymbalEnv[js];

    // 1. Event flags
    const bool debleedActive = k.depthGain < 0.9999f;
    const bool cross = ! aboveFlag && env > k.thrOpen;
    aboveFlag = env > k.thrOpen;
    if (debleedRetriggerLock > 0)
        --debleedRetriggerLock;
    if (shellLock > 0)
        --shellLock;
    const bool hitEvidence = s.onset && s.mainLevel + 1e-20f > k.onsetLevel
                             && (ch.quick[js] > k.thrM2 || env > k.thrM6 || s.mainLevel > k.thrOpen);
    const bool drumOk = M == basic || ((s.openOk || s.score >= (m ? 0.35f : 0.25f)) && s.learnOk);
    const bool shellEvent = s.openNow || (cross && drumOk) || (s.wasOpen && shellLock <= 0 && hitEvidence && drumOk);
    const bool debleedEvent = s.openNow || (cross && drumOk)
                              || (s.wasOpen && debleedRetriggerLock <= 0 && hitEvidence && drumOk && k.t25 < 0.9999f
                                  && (k.t25 <= 0.0f || 0.65f - 0.45f * k.t25 > cymbal));

    // 2. Shell
    float boostDb = 0.0f;
    if (k.shellOn && k.shellDb > 0.0f && k.t25 > 0.0f)
    {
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
                shellAmount = std::max (shellAmount, amount);
                shellDelay = k.tapOffset;
                shellLock = std::max (1, roundToSamples (sampleRate * 0.003));
            }
        }
        if (shellAmount > 0.0f)
        {
            if (shellDelay > 0)
                --shellDelay;
            if (shellDelay == 0)
            {
                shellEnv = std::max (shellEnv, shellAmount);
                shellAmount = 0.0f;
            }
        }
        boostDb = k.t25 * k.shellDb * shellEnv;
        shellEnv *= featureCoef[0];
    }
    else
    {
        shellAmount = shellEnv = 0.0f;
        shellDelay = shellLock = 0;
    }

    // 3. De-bleed trigger
    if (! debleedActive)
    {
        debleedEnv = 1.0f;
        hfGain = 1.0f;
        debleedHold = debleedStep = debleedLength = debleedPostCount = 0;
    }
    else if (debleedEvent)
    {
        debleedHold = k.tapOffset + k.holdScaled;
        debleedLength = k.releaseSamples;
        debleedStep = debleedPostCount = 0;
        hfGain = debleedEnv = k.partialGain;
        debleedRetriggerLock = std::max (1, roundToSamples (samplesForMs (tuning.getRetriggerMs())));
    }

    // 4. Keep factor. Below keepLevelFloor the level is less than 6 dB above the threshold,
    //    so nothing is kept; above keepLevelCeiling it is more than 18 dB above, so all of it
    //    is. The logarithm is only needed in between.
    float keep = 0.0f;
    bool strongHit = false;
    if (drumOk && (s.trigger || s.openNow || ! gate.closed) && ! (env < k.keepLevelFloor))
    {
        float bleedness = 1.0f;
        bool aboveSix = true;
        if (! (env > k.keepLevelCeiling))
        {
            const float levelDb = std::max (20.0f * std::log10 (std::max (env, 1e-9f)), -100.0f);
            const float relDb = levelDb - k.threshold;
            bleedness = std::clamp ((relDb - 6.0f) / 12.0f, 0.0f, 1.0f);
            aboveSix = relDb > 6.0f;
        }
        keep = bleedness * (1.0f - k.t25);
        strongHit = aboveSix && gate.gain > 0.98f;
    }
    const float xKeep = 1.0f - keep;
    // Nothing kept, or all of it: then the block's constants hold.
    const KeepGains* known = keep == 0.0f ? &k.keepNothing : (keep == k.keepAll.keep ? &k.keepAll : nullptr);
    const float attGain = known != nullptr ? known->attGain : attenuationGain (xKeep, k.depthDb);
    const float hfAmountNow = k.hfAmount * xKeep;

    // 6. De-bleed envelope
    const float partialNow = 1.0f + (attGain - 1.0f) * k.t25;
    float value = 1.0f;
    if (! debleedActive)
    {
        debleedStep = debleedLength = 0;
    }
    else if (debleedHold > 0)
    {
        --debleedHold;
        value = partialNow;
    }
    else if (debleedStep < debleedLength)
    {
        const float t = std::clamp (static_cast<float> (debleedStep) / static_cast<float> (std::max (debleedLength - 1, 1)), 0.0f, 1.0f);
        const float shape = smootherStepCurve (t);
        ++debleedStep;
        value = partialNow - (shape + (t - shape) * k.releaseShape) * (partialNow - attGain);
    }
    else
    {
        if (debleedPostCount > 0)
            --debleedPostCount;
        value = attGain;
    }
    debleedEnv = value;

    // 7. High-frequency gate (its envelope follows the detector's highs, measured with the input)
    if (debleedHold <= 0)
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
                                                                         : std::max (floor, std::pow (ratio, 3.5f * hfAmountNow));
            }
        }
        hfGain = target + (hfGain - target) * (target > hfGain ? k.c2ms : k.cHold);
    }

    // 8. Strong hits keep a floor
    if (strongHit)
    {
        hfGain = std::max (hfGain, k.keepFloor);
        debleedEnv = std::max (debleedEnv, k.keepFloor);
    }

    // 9. Cymbal duck
    const float duck = (debleedHold > 0 && k.t25 <= 0.0f) ? 0.0f : std::clamp (k.hfAmount * cymbal * 0.45f * k.cymbalBias, 0.0f, 1.0f);
    const float cymGain = 1.0f - (1.0f - decibelsToGain (-2.0f)) * duck;

    // 10. Body cut (its envelope follows the delayed signal above 1 kHz). Below bodyCutFloor the
    //     body is under its threshold and nothing is cut.
    const float body = ch.bodyEnv[js];
    float bodyAtt = 1.0f;
    if (k.t50 > 1e-5f && ! (body < k.bodyCutFloor))
    {
        const float bodyDb = std::max (20.0f * std::log10 (std::max (body, 1e-9f)), -100.0f);
        const float rBody = std::clamp (std::clamp ((bodyDb - k.bodyThresholdDb) / 18.0f, 0.0f, 1.0f) * k.bodyFactor, 0.0f, 1.0f);
        bodyAtt = rBody == 0.0f ? 1.0f : std::pow (10.0f, -k.bodyDepthDb * rBody / 20.0f);
    }

    // 11. What the output composition takes from this sample
    const float highGain = std::clamp (hfGain * debleedEnv * cymGain, 0.0f, 1.0f);
    ch.floor[js] = s.floor;
    ch.gateGain[js] = gate.gain;
    ch.highGain[js] = highGain;
    ch.bodyAtt[js] = bodyAtt;
    ch.shellAdd[js] = boostDb > 1e-5f ? std::max (0.0f, std::min (highGain * std::pow (10.0f, boostDb / 20.0f), 1.0f) - highGain) : 0.0f;
}

//==============================================================================
void GateEngine::renderOutput (const BlockConstants& k, int start, int length, float* const* channels) noexcept
{
    const int C = k.channels;
    auto& ch = chunk;

    if (k.runs)
    {
        // 5 and 11. Band split of the gated signal and the output composition, both channels
        // side by side.
        using Vector = TptLanes::Vector;
        TptLanes split (debleedSplit[0], debleedSplit[1]);
        TptLanes toneLowPass (modeToneLowPass[0], modeToneLowPass[1]);
        TptLanes above350HighPass (highPass350[0], highPass350[1]);

        const auto compose = [&] (size_t js, Vector lo, Vector hi)
        {
            const Vector tone = toneLowPass.lowPass (hi);
            Vector out = lo + ch.highGain[js] * hi;
            const Vector above350 = above350HighPass.highPass (out);
            if (ch.bodyAtt[js] < 0.9999f)
                out += (ch.bodyAtt[js] - 1.0f) * above350;
            out += ch.shellAdd[js] * tone;
            ch.out[0][js] = out[0];
            ch.out[1][js] = out[1];
        };

        if (k.mixPath)
        {
            // The linear-phase split: the high band is the delayed signal minus its low-pass.
            for (int j = 0; j < length; ++j)
            {
                const auto js = static_cast<size_t> (j);
                const int ringPos = (firRingPos + j) % firRingSize;
                const int delayedPos = wrapRingIndex (ringPos - FirLowPassBank::delaySamples, firRingSize);
                float lo[2] = { 0.0f, 0.0f }, hi[2] = { 0.0f, 0.0f };
                for (int c = 0; c < C; ++c)
                {
                    const auto cc = static_cast<size_t> (c);
                    const float y = ch.gateGain[js] * ch.tap[cc][js];
                    lo[c] = firBank.lowPassFir[cc].processSample (y);
                    firDelayRing[cc][(size_t) ringPos] = y;
                    hi[c] = firDelayRing[cc][(size_t) delayedPos] - lo[c];
                }
                compose (js, Vector { lo[0], lo[1], 0.0f, 0.0f }, Vector { hi[0], hi[1], 0.0f, 0.0f });
            }
        }
        else
        {
            for (int j = 0; j < length; ++j)
            {
                const auto js = static_cast<size_t> (j);
                const Vector y = ch.gateGain[js] * Vector { ch.tap[0][js], ch.tap[1][js], 0.0f, 0.0f };
                const Vector hi = split.highPass (y);
                compose (js, y - hi, hi);
            }
        }

        if (! k.mixPath)
            split.store (debleedSplit[0], debleedSplit[1], C);
        toneLowPass.store (modeToneLowPass[0], modeToneLowPass[1], C);
        above350HighPass.store (highPass350[0], highPass350[1], C);
    }
    else
    {
        ch.out = ch.dry;
    }

    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);
        const int i = start + j;
        float out[2] = { ch.out[0][js], ch.out[1][js] };
        const float dry[2] = { ch.dry[0][js], ch.dry[1][js] };
        const float mixW = mixingWeightSmoother.getNextValue();

        // 12. Mixing sections
        if (k.runs && k.mixing)
        {
            const float env = ch.env[js], quick = ch.quick[js];
            const bool allowed = ch.sectionsAllowed[js];
            sections[0].trackLevelOnset (quick, env, k.thrOpen, k.thrClose, allowed);
            sections[1].trackTransientOnset (ch.mono[js], quick, env, k.thrOpen, k.thrClose, allowed);

            std::array<float, 2> lowPassed {};
            if (k.mixPath)
                for (int c = 0; c < C; ++c)
                    lowPassed[(size_t) c] = sectionTapFir[(size_t) c].processSample (ch.tap[(size_t) c][js]);

            const float gateGain = ch.highGain[js] * ch.bodyAtt[js];
            const auto rA = sections[0].processSample (sectionTapFir, lowPassed, dry[0], dry[1], C, ch.floor[js], gateGain);
            const auto rB = sections[1].processSample (sectionTapFir, lowPassed, dry[0], dry[1], C, ch.floor[js], gateGain);
            const float w = snarePlusSmoother.getNextValue();
            DebleedSection::Output r = rA;
            if (w >= 1.0f)
                r = rB;
            else if (w > 0.0f)
                r = { rA.left + (rB.left - rA.left) * w, rA.right + (rB.right - rA.right) * w };

            const float rOut[2] = { r.left, r.right };
            for (int c = 0; c < C; ++c)
            {
                if (mixW >= 1.0f)
                    out[c] = rOut[c];
                else if (mixW > 0.0f)
                    out[c] += (rOut[c] - out[c]) * mixW;
            }

            if (i == k.n - 1)
            {
                const float dbA = sections[0].getReductionDb();
                const float dbB = sections[1].getReductionDb();
                const float reductionDb = w >= 1.0f ? dbB : (w > 0.0f ? dbA + (dbB - dbA) * w : dbA);
                newEngineHfDb.store (reductionDb, std::memory_order_relaxed);
                newEngineLateCount.store (static_cast<std::uint64_t> (sections[w >= 0.5f ? 1 : 0].getOverlapCount()));
            }
        }

        // 13. Final mix
        const float bp = bypassSmoother.getNextValue();
        const float o = k.outStart + k.outStep * static_cast<float> (i);
        for (int c = 0; c < C; ++c)
            channels[c][i] = o * (bp * out[c] + (1.0f - bp) * dry[c]);
    }

    if (k.runs && k.mixing)
        firRingPos = (firRingPos + length) % firRingSize;
}
