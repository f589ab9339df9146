/*
 * Runs the gate and de-bleed engine for one or two channels. prepare sizes every buffer for the
 * sample rate and the largest block, and it sets filters, smoothers and coefficients to their
 * starting values; process must not run before it. Each process call first turns the parameters
 * and the tuning block into one BlockConstants record. It then updates the cutoffs and the
 * sections, and walks the block in chunks: it reads the lookahead taps, analyses and decides only
 * while the engine runs, and always mixes the output. State kept between blocks (the last gains,
 * the reset keys, the ring write position and the periodicity countdown) makes parameter changes
 * ramp, or reset only once.
 */
#include "engine/GateEngine.h"

#include "engine/DebleedCurves.h"
#include "engine/FeatureRamps.h"
#include "engine/GateEngineDetail.h"
#include "engine/GateTimes.h"
#include "engine/ShapeCurves.h"
#include "engine/dsp/RingIndex.h"
#include "engine/dsp/SecondOrderCoefficients.h"

#include <cmath>
#include <limits>

using namespace GateEngineDetail;

namespace
{
/** A ratio r such that every ratio below it has r^exponent below floor, checked with the same
    power the gate uses; 0 where no margin is safe (a tiny exponent or no floor). */
inline float hfFloorRatio (float floor, float exponent) noexcept
{
    // The negated test also sends a NaN floor or exponent to 0. Example: floor 0.1 and exponent 2
    // give a root of 0.316 and a candidate of 0.313, whose square 0.098 is below 0.1, so the
    // candidate is kept.
    if (! (floor > 0.0f && exponent > 1e-3f))
        return 0.0f;

    const float candidate = 0.99f * InlineMath::powerOf (floor, 1.0f / exponent);
    return InlineMath::powerOf (candidate, exponent) < floor ? candidate : 0.0f;
}

/** A gain just below the one at dB, so that any level under it lies below dB even after the
    rounding of a logarithm; 0 (nothing lies below it) when the decibel scale's -100 dB floor is
    near. */
inline float safelyBelow (float dB) noexcept
{
    // Example: -20 dB is a gain of 0.1, so the result is 0.0999.
    return dB > -90.0f ? 0.999f * InlineMath::exp10Of (dB / 20.0f) : 0.0f;
}

/** A gain just above the one at dB, so that any level over it lies above dB even after the
    rounding of a logarithm; infinity (nothing lies above it) where the gain would overflow. */
inline float safelyAbove (float dB) noexcept
{
    // The 300 dB bound keeps 10^(dB/20) far inside the float range.
    return dB > -90.0f && dB < 300.0f ? 1.001f * InlineMath::exp10Of (dB / 20.0f) : std::numeric_limits<float>::infinity();
}
} // namespace

//==============================================================================
namespace
{
/** The same arithmetic as the per-sample path, worked out once for a keep factor that recurs. */
KeepGains keepGainsFor (float keep, float threshold, float depthDb, float hfAmount) noexcept
{
    // xKeep is the share that is attenuated: keep 1 gives xKeep 0, which also zeroes the HF
    // amount, while keep 0 applies the full HF amount. The floor ratio then uses an exponent of
    // 3.5 times that scaled amount.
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

// Lookahead exists only in mixing mode; otherwise the latency is 0.
int GateEngine::lookaheadSamplesFor (double rate, bool mixing) noexcept
{
    return mixing ? roundToSamples (rate * lookaheadSeconds) : 0;
}

// Example: at 48 kHz the upper bound is 23520 Hz; the lower bound of 1 Hz keeps a zero or negative
// cutoff out.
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
    // process clears any block longer than subBlockSize, because the scratch buffer and the point
    // list are sized to it.
    subBlockSize = std::max (samplesPerBlock, minimumSubBlockSize);
    // The same rounding and clamp as in process, so the mode keys stored below compare equal on
    // the first block.
    const auto mode = std::clamp (static_cast<int> (std::lround (p.mode)), 0, 3);
    const bool mixing = p.mixing;

    // Each state-variable filter handles one channel, hence one filter per channel of each kind.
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
    // An impossible -1 marks both sidechain cutoffs as not yet set.
    lastSidechainHpfHz = lastSidechainLpfHz = -1.0f;

    // Slot 0 is a 72 Hz band-pass (Q 0.55), slot 1 a 220 Hz band-pass (Q 0.6) and slot 2 a 1400 Hz
    // high-pass (Q 0.7); all three lanes get the same set.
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
    // With the default CUT Hz of 330 the scale is 0.22; the tuning range of 250 to 6000 Hz maps to
    // about 0.167 to 4. process repeats this calculation, so the smoother below starts where
    // process will aim it.
    const float cutScale = std::clamp (tuning.getCutHz() / 1500.0f, 0.15f, 4.0f);
    const float debleedCutoff = std::clamp (debleedCutoffHz (debleedPct) * cutScale, 20.0f, 20000.0f);

    for (auto& section : sections)
        section.prepareSection (fs);
    sectionSplit.prepare (fs);
    for (auto& filter : sectionTapFir)
    {
        // Section taps start as a pure delay; process loads the mixing FIR into them on every
        // block.
        filter.setTaps (LinearPhaseFir::pureDelay());
        filter.reset();
    }

    const float mixingCutoff = experiment.getMixingCutoffForMode (p.mode);
    snarePlusSmoother.reset (fs, 0.02);
    // Setting current and target together starts each smoother with no glide. The snare-plus
    // weight is 0 only in snare mode with the snare-plus experiment off.
    snarePlusSmoother.setCurrentAndTargetValue (mode == snare && ! experiment.isSnarePlusEnabled() ? 0.0f : 1.0f);
    mixingCutoffSmoother.reset (fs, 0.03);
    mixingCutoffSmoother.setCurrentAndTargetValue (mixingCutoff);
    bodyCutoffSmoother.reset (fs, 0.03);
    // The body cutoff never starts above the mixing cutoff, matching the target that process sets.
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
    // Remembered so that process recomputes these filters only when a cutoff really moves.
    lastDebleedSplitHz = debleedCutoff;
    lastModeToneHz = 2400.0f;

    decisions.gate = {};
    // 10^-0.3 is about 0.501, a starting gate gain of roughly -6 dB.
    decisions.gate.gain = std::pow (10.0f, -0.3f);

    // One-pole coefficients for time constants of 1 ms, 60 ms, 0.25 ms and 10 ms.
    envAttackCoef = onePoleCoef (fs, 0.001);
    envReleaseCoef = onePoleCoef (fs, 0.06);
    quickAttackCoef = onePoleCoef (fs, 0.00025);
    quickReleaseCoef = onePoleCoef (fs, 0.01);
    detectorEnv = quickEnv = 0.0f;

    scratchBuffer.setSize (2, subBlockSize);
    scratchBuffer.clear();
    // process collects display points only when this list holds at least n entries.
    pendingPoints.assign (static_cast<size_t> (subBlockSize), WaveformPoint {});

    sidechainHpfSmoother.reset (fs, 0.03);
    // The same clamps as in process, so the sidechain smoothers start on the values process will
    // target.
    sidechainHpfSmoother.setCurrentAndTargetValue (std::clamp (p.scHpfFreq, 10.0f, 2000.0f));
    sidechainLpfSmoother.reset (fs, 0.03);
    sidechainLpfSmoother.setCurrentAndTargetValue (std::clamp (p.scLpfFreq, 20.0f, 20000.0f));
    transientSmoother.reset (fs, 0.03);
    transientSmoother.setCurrentAndTargetValue (std::clamp (p.scTransientDesigner, 0.0f, 100.0f));

    // Example: at 48 kHz, exp(-2π·180/48000) ≈ 0.9767. The clamp holds the coefficient below 1, so
    // the follower keeps decaying.
    transientCoef = std::clamp (static_cast<float> (std::exp (-2.0 * juce::MathConstants<double>::pi * 180.0 / fs)), 0.0f, 0.9999f);
    // Times in seconds, one per feature follower, in slot order.
    const double featureTimes[] = { 0.006, 0.18, 0.008, 0.05, 0.01, 0.004, 0.07, 0.003, 0.01 };
    for (size_t k = 0; k < featureCoef.size(); ++k)
        featureCoef[k] = onePoleCoef (fs, featureTimes[k]);

    resetFollowers();

    firBank.buildFirBank (fs);
    // The low-pass FIR is chosen for the same de-bleed cutoff that the split filters use.
    firBank.selectLowPassFir (debleedCutoff);
    firBank.resetFilters();

    periodicityRing.clear();
    periodicity = 0.0f;
    // -1 matches no mode from 0 to 3, so the first non-basic block that runs measures periodicity
    // at once, and the first block resets the score envelope.
    periodicityMode = -1;
    periodicityCountdown = 0;
    scoreModeKey = -1;
    scoreMixingKey = false;
    learn.prepare (fs);

    // Storing the current Deb MIX and mixing state means the first process call makes no full
    // reset unless one of them differs.
    lastDebMixForReset = p.debMix;
    eqChainModeKey = mode;
    modeEqChain.updateModeEq (mode, fs, mixing, tuning);
    modeEqChain.reset();
    lastMixingForReset = mixing;

    // One second of samples plus a sub-block plus 64, and never under 64. Example: at 48 kHz with
    // 512-sample blocks the ring holds 48576 samples.
    lookaheadDelay.setSize (2, std::max (64, roundToSamples (fs) + subBlockSize + 64));
    lookaheadDelay.clear();
    lookaheadWritePos = 0;

    const int lookahead = lookaheadSamplesFor (fs, mixing);
    // engineLookahead remembers what was reported, so process asks the host again only when the
    // wanted latency changes.
    host.requestLatency (lookahead);
    engineLookahead = lookahead;
    decisions.openCountdown = -1;
    decisions.confirmCountdown = 0;
    decisions.pendingOnset = false;

    bypassSmoother.reset (fs, 0.01);
    // 1 means active; the last gains are stored so that the first block does not ramp from some
    // other level.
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
    // The de-bleed gain and the HF gain return to 1, while counters, envelopes and flags return to
    // 0.
    decisions.debleedEnv = 1.0f;
    decisions.debleedHold = decisions.debleedStep = decisions.debleedLength = decisions.debleedPostCount = decisions.debleedRetriggerLock = 0;
    hfEnv = 0.0f;
    decisions.hfGain = 1.0f;
    bodyEnv = 0.0f;
    decisions.aboveFlag = false;
    cymbalEnv = 0.0f;
    decisions.shellAmount = decisions.shellEnv = 0.0f;
    decisions.shellDelay = decisions.shellLock = 0;
}

// Resets detection and filter state for the given mode but leaves the parameter smoothers alone,
// apart from the snare-plus weight, which jumps to its target.
void GateEngine::fullReset (int mode) noexcept
{
    decisions.openCountdown = -1;
    decisions.confirmCountdown = 0;
    decisions.pendingOnset = false;
    resetDebleedState();

    tiltFilters.reset();
    periodicityCountdown = 0;
    periodicityMode = -1;
    periodicity = 0.0f;
    // Basic mode starts the score envelope at 1 and the other modes at 0, the same rule that
    // process applies on a mode change.
    scoreEnv = mode == basic ? 1.0f : 0.0f;
    band1Peak = 0.0f;

    for (size_t c = 0; c < 2; ++c)
    {
        highPass1k[c].reset();
        highPass350[c].reset();
        modeToneLowPass[c].reset();
    }
    firBank.resetFilters();

    for (auto& section : sections)
        section.resetSection();
    sectionSplit.reset();
    for (auto& filter : sectionTapFir)
        filter.reset();

    // Setting the key here means that the next block does not also clear the second section's
    // transient tracker.
    eqChainModeKey = mode;
    snarePlusSmoother.setCurrentAndTargetValue (mode == snare && ! experiment.isSnarePlusEnabled() ? 0.0f : 1.0f);
}

//==============================================================================
void GateEngine::process (juce::AudioBuffer<float>& buffer, const EngineParameters& p) noexcept
{
    // 1-2. Frame
    const int n = buffer.getNumSamples();
    const int totalChannels = buffer.getNumChannels();
    // An unprepared engine or an empty buffer is left untouched.
    if (subBlockSize < 1 || n < 1 || totalChannels < 1)
        return;
    if (n > subBlockSize)
    {
        buffer.clear();
        return;
    }
    // Only the first two channels are processed; every further channel is silenced.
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
    // With the shell switch off the shell gain is 0 dB, whatever the tuning holds.
    k.shellDb = k.shellOn ? std::clamp (tuning.getShellDb(), 0.0f, 12.0f) : 0.0f;

    // 4. Learn command
    learn.takeLearnCommand (learnCommand, M);

    // 5. Score envelope key
    if (M != scoreModeKey || m != scoreMixingKey)
    {
        // A change of mode or of mixing restarts the score envelope by the same rule that
        // fullReset uses.
        scoreEnv = M == basic ? 1.0f : 0.0f;
        scoreModeKey = M;
        scoreMixingKey = m;
    }

    // 6. Full reset when Mixing or "Deb MIX" changes
    if (m != lastMixingForReset || p.debMix != lastDebMixForReset)
    {
        fullReset (M);
        // The mixing weight jumps straight to its new value rather than gliding after a full
        // reset.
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
    // The tap length follows the latency the host reports, which may differ from the one just
    // requested, and it is clamped so that it fits inside the ring.
    k.lookahead = std::clamp (host.getRequestedLatency(), 0, delayLength - 1);
    // Example: a lookahead of 240 samples gives a lead of 100.
    k.lead = m ? std::max (0, roundToSamples (k.lookahead * 5.0 / 12.0)) : 0;

    // 8-9. Bypass
    bypassSmoother.setTargetValue (p.bypass ? 0.0f : 1.0f);
    // Processing continues until the bypass fade has finished; after that each chunk only reads
    // the taps and mixes.
    k.runs = ! p.bypass || bypassSmoother.isSmoothing();

    // 10. Input gain
    const float gIn = decibelsToGain (p.in);
    for (int c = 0; c < C; ++c)
    {
        // A changed gain ramps across the block from the previous one; a steady unity gain skips
        // the multiply.
        if (gIn != lastInGain)
            buffer.applyGainRamp (c, 0, n, lastInGain, gIn);
        else if (gIn != 1.0f) // a steady gain: the same products without the ramp
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (c), gIn, n);
    }
    lastInGain = gIn;

    // 11. Display points
    k.collect = p.waveformFeed && C >= 1 && static_cast<int> (pendingPoints.size()) >= n;
    if (k.collect)
    {
        // Non-basic modes mark each point as a detector point as well as a valid one.
        const auto flags = static_cast<std::uint8_t> (M != basic ? WaveformPoint::validFlag | WaveformPoint::detectorFlag
                                                                 : WaveformPoint::validFlag);
        const float* input = buffer.getReadPointer (0);
        for (int i = 0; i < n; ++i)
            pendingPoints[(size_t) i] = { input[i], 0.0f, flags };
    }

    // 12. Sidechain
    k.detector[0] = buffer.getReadPointer (0);
    // The detector reads the gained input until the sidechain below replaces it with the scratch
    // buffer.
    k.detector[1] = C > 1 ? buffer.getReadPointer (1) : nullptr;
    if (k.runs)
    {
        sidechainHpfSmoother.setTargetValue (std::clamp (p.scHpfFreq, 10.0f, 2000.0f));
        sidechainLpfSmoother.setTargetValue (std::clamp (p.scLpfFreq, 20.0f, 20000.0f));
        transientSmoother.setTargetValue (std::clamp (p.scTransientDesigner, 0.0f, 100.0f));

        if (M == basic)
        {
            // Basic mode skips the sidechain, but its smoothers still advance by n so they are not
            // left behind when another mode returns.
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
    // The attack lasts at least one sample; the release coefficient is built from -1 over the
    // release length.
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
    // M is clamped to 0..3, so indexing these four-entry tables stays in range.
    k.tailPeakFactor = k.tailBlend * tailPeak[M];
    k.ringSamples = std::max (1, roundToSamples (fs * ringSeconds[M]));

    // 16. Thresholds and floor
    k.threshold = p.threshold;
    k.thrOpen = decibelsToGain (p.threshold);
    // The close threshold sits the mode's hysteresis below the open threshold; with a -30 dB
    // threshold and 2 dB of hysteresis it closes at -32 dB.
    k.thrClose = decibelsToGain (p.threshold - hysteresis[M]);
    k.thrM2 = decibelsToGain (p.threshold - 2.0f);
    k.thrM6 = decibelsToGain (p.threshold - 6.0f);
    k.thrM10 = decibelsToGain (p.threshold - 10.0f);
    k.thrCloseM6 = decibelsToGain (p.threshold - hysteresis[M] - 6.0f);
    const float floorGain = decibelsToGain (p.reduction);
    k.floorStart = lastFloorGain;
    // The step divides by n - 1 so that the last sample lands exactly on the new floor gain.
    k.floorStep = n > 1 ? (floorGain - lastFloorGain) / static_cast<float> (n - 1) : 0.0f;
    lastFloorGain = floorGain;

    // 17. Debleed
    const float d = std::clamp (p.debleed, 0.0f, 100.0f);
    // Example: debleed 75 gives t25 = 0.667 and t50 = 0.5; both stay 0 below 25 % and 50 %
    // respectively.
    k.t25 = std::clamp ((d - 25.0f) / 75.0f, 0.0f, 1.0f);
    k.t50 = std::clamp ((d - 50.0f) / 50.0f, 0.0f, 1.0f);
    // The STR TRIM percentage scales the de-bleed depth by a factor from 0 to 2.
    k.depthDb = debleedDepthDb (d) * std::clamp (tuning.getStrTrimPct() / 100.0f, 0.0f, 2.0f);
    const float cutScale = std::clamp (tuning.getCutHz() / 1500.0f, 0.15f, 4.0f);
    const float debleedCutoff = std::clamp (debleedCutoffHz (d) * cutScale, 20.0f, 20000.0f);
    k.bodyDepthDb = 12.0f * k.t50;
    // The body threshold lies 16 dB below the main threshold at t50 = 0, moving to 36 dB below at
    // t50 = 1.
    k.bodyThresholdDb = p.threshold - (16.0f + 20.0f * k.t50);
    const float keepK = M == kick ? 0.8f : (M == snare ? 0.7f : 0.75f);
    // Example: kick at debleed 75 gives (0.95 - 0.15 × 0.5) × (1 - 0.667) ≈ 0.29.
    k.keepFloor = (0.95f + (keepK - 0.95f) * k.t50) * (1.0f - k.t25);
    k.bodyFactor = M == kick ? 0.45f : (M == snare ? 1.0f : 0.75f);
    k.depthGain = decibelsToGain (-k.depthDb);
    // At t25 = 0 the partial gain is 1; at t25 = 1 it reaches the full depth gain.
    k.partialGain = 1.0f + (k.depthGain - 1.0f) * k.t25;
    k.debleedActive = k.depthGain < 0.9999f;
    k.bodyCutOn = k.t50 > 1e-5f;
    k.shellActive = k.shellOn && k.shellDb > 0.0f && k.t25 > 0.0f;
    // These levels bracket the threshold +6 dB and +18 dB points; the body floor brackets the body
    // threshold.
    k.keepLevelFloor = safelyBelow (k.threshold + 6.0f);
    k.keepLevelCeiling = safelyAbove (k.threshold + 18.0f);
    k.bodyCutFloor = safelyBelow (k.bodyThresholdDb);

    // 18. Hold and release of the de-bleed envelope
    const float holdMs = std::max (0.0f, p.hold);
    const float r = std::clamp (tuning.getReleaseMs(), 1.0f, 300.0f);
    // The scaled hold shrinks to 0 as t25 reaches 1.
    k.holdScaled = std::max (0, roundToSamples (samplesForMs ((1.0f - k.t25) * holdMs)));
    // The release blends from REL MS toward 1 ms. Example: 50 ms at t25 = 0.667 gives 50 - 49 ×
    // 0.667 ≈ 17.3 ms.
    k.releaseSamples = std::max (1, roundToSamples (samplesForMs (r + (1.0f - r) * k.t25)));
    // The unscaled hold feeds only the hold coefficient below.
    const int holdFull = std::max (0, roundToSamples (samplesForMs (holdMs)));

    // 19. Further tuning values
    k.hfAmount = std::clamp (d / 100.0f * std::clamp (tuning.getHfExpPct() / 100.0f, 0.0f, 2.0f), 0.0f, 1.5f);
    // Gains for the two keep factors that recur, no keep and full keep, worked out once per block
    // instead of per sample.
    k.keepNothing = keepGainsFor (0.0f, k.threshold, k.depthDb, k.hfAmount);
    k.keepAll = keepGainsFor (1.0f * (1.0f - k.t25), k.threshold, k.depthDb, k.hfAmount);
    // Per-sample coefficients for 2 ms, the full hold, 1 ms and the de-bleed release time.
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
    // The onset slope scales with the rate: 0.02 at 48 kHz, 0.04 at 96 kHz.
    k.onsetSlope = fsf / 48000.0f * 0.02f;
    k.onsetLevel = decibelsToGain (M == kick ? -50.0f : -60.0f);

    // 20. Lookahead taps
    k.mixPath = m && ! p.debMix;
    // On the mixing path the second tap reads FirLowPassBank::delaySamples nearer the write
    // position, never going below 0.
    k.tapOffset = k.mixPath ? std::max (0, k.lookahead - FirLowPassBank::delaySamples) : k.lookahead;
    // Example: a ring of 48576, a lookahead of 240 and a write position of 100 give a read
    // position of 48436.
    k.readA = wrapRingIndex (delayLength - k.lookahead + lookaheadWritePos, delayLength);
    k.readB = wrapRingIndex (delayLength - k.tapOffset + lookaheadWritePos, delayLength);

    // 21. De-bleed cutoff
    debleedCutoffSmoother.setTargetValue (debleedCutoff);
    // The smoother advances over the whole block, so the split cutoff changes at most once per
    // block.
    debleedCutoffSmoother.skip (n);
    const float splitCutoff = std::clamp (debleedCutoffSmoother.getCurrentValue(), firBank.getMinHz(), firBank.getMaxHz());
    // The split filters are recomputed only when the cutoff moves; the FIR is selected on every
    // block.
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
    // A measurement is due after a mode change or once the countdown has run out.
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
    // The body cutoff is kept between the FIR bank's minimum and the mixing cutoff.
    const float bodyCutoff = std::clamp (bodyCutoffSmoother.getCurrentValue(), firBank.getMinHz(), mixingCutoff);
    const auto& firA = firBank.mixingFirFor (0, mixingCutoff);
    const auto& firB = firBank.mixingFirFor (1, bodyCutoff);

    // 25. Sections
    for (auto& section : sections)
    {
        // Every section gets the same parameters; the split takes its settings from section 0.
        section.setParameters (v, p.debleed, p.hold, mixingCutoff, k.lookahead, k.attackSamples, k.releaseCoef,
                               k.eventConfirm, firA, k.mixPath);
        section.setBodyCutoff (bodyCutoff, firB);
    }
    sectionSplit.setSettings (sections[0].getSplitSettings());
    for (auto& filter : sectionTapFir)
        filter.setTaps (firA);
    // A mode change clears the second section's transient tracker; after a full reset this block
    // the key already matches, so nothing is cleared.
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
    // The output gain ramps across the block like the floor and ends exactly on the new gain.
    k.outStep = n > 1 ? (gOut - lastOutGain) / static_cast<float> (n - 1) : 0.0f;
    lastOutGain = gOut;

    // 28. The per-sample loop, chunk by chunk
    float* const* channels = buffer.getArrayOfWritePointers();
    for (int start = 0; start < n; start += chunkSize)
    {
        const int length = std::min (chunkSize, n - start);
        // The taps are read on every chunk, even while bypassed, so the delayed signal stays
        // continuous.
        readDelayTaps (k, start, length, channels);

        if (k.runs)
        {
            analyseChunk (k, start, length, channels);
            decideChunk (k, start, length);
        }

        mixOutput (k, start, length, channels);
    }
    // The write position moves once per block; each chunk reads relative to the same base plus its
    // start offset.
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
            // The search band is 50 to 200 Hz for kick, 80 to 300 Hz for toms and 60 to 250 Hz
            // otherwise.
            periodicity = periodicityScore (static_cast<int> (fs), lowHz, highHz, periodicityRing);
            periodicityMode = M;
            periodicityCountdown = periodicityInterval;
        }
        // Example: an interval of 86 with 64-sample blocks leaves 22 after the measuring block and
        // 0 after the next one, so the block after that measures again.
        if (periodicityCountdown > 0)
            periodicityCountdown = std::max (0, periodicityCountdown - n);
    }
}

