/*
 * Turns per-sample detector envelopes into scheduled gate events and applies them to a band-split
 * signal. Each sample, a tracker first writes its history entry at counterSlot and may place an
 * event lookaheadOffset samples ahead in the event ring. runSample then fires the event stored at
 * the current slot, reads the history lookaheadOffset back, updates gate gain, bleed memory and
 * band gains, recombines, and only then advances counter and counterSlot together. setParameters
 * recomputes derived counts through deriveSettings only on change, which also drops the cached
 * memory decay; runPair drives a level and a transient section through one shared split in that
 * per-sample order.
 */
#include "engine/DebleedSection.h"

#include "engine/MixingDebleedExperiment.h"
#include "engine/dsp/RingIndex.h"
#include "engine/dsp/VectorClones.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr double pi = 3.141592653589793;

/** (3 - 2t) t^2 */
float smoothstep (float t) noexcept
{
    // Meant for t in 0..1, which every caller ensures: t = 0 gives 0, t = 0.5 gives 0.5, t = 1
    // gives 1, with zero slope at both ends.
    return (3.0f - 2.0f * t) * t * t;
}

/** Four bands side by side (the fourth is padding). Each lane gets exactly the operations the
    one-band code would run, in the same order. */
using Quad = float __attribute__ ((vector_size (4 * sizeof (float))));

Quad load (const std::array<float, 4>& lanes) noexcept
{
    Quad q;
    // memcpy copies the four floats without reading the array's storage through the vector type.
    std::memcpy (&q, lanes.data(), sizeof (Quad));
    return q;
}

void store (std::array<float, 4>& lanes, Quad q) noexcept
{
    std::memcpy (lanes.data(), &q, sizeof (Quad));
}

Quad broadcast (float x) noexcept
{
    return Quad { x, x, x, x };
}

/** Per lane std::max (a, b): a unless a < b. */
Quad maxOf (Quad a, Quad b) noexcept
{
    // With GCC/Clang vector types the comparison yields a per-lane mask and ?: selects per lane; a
    // NaN lane in a is kept, as std::max would keep it.
    return a < b ? b : a;
}

/** Per lane std::clamp (x, lo, hi). */
Quad clampOf (Quad x, float lo, float hi) noexcept
{
    // A NaN lane fails both comparisons and passes through unchanged, as with std::clamp.
    return x < broadcast (lo) ? broadcast (lo) : (broadcast (hi) < x ? broadcast (hi) : x);
}

int roundToInt (double x) noexcept
{
    return static_cast<int> (std::lround (x));
}

float onePole (double seconds, double sampleRate) noexcept
{
    // Coefficient for followers of the form y = x + (y - x) * c: at 48 kHz, 0.004 s gives exp (-1
    // / 192) ≈ 0.9948. A zero time gives -1 / 0 = -infinity and so c = 0, a follower that jumps
    // straight to its input.
    return static_cast<float> (std::exp (-1.0 / (seconds * sampleRate)));
}
} // namespace

//==============================================================================
DebleedSection::DebleedSection()
{
    // configured stays false, so the first setParameters derives the settings whatever values it
    // gets.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = previousValues[i] = mixingValueDefault[i];

    // A pure 64-sample delay until the engine hands over bank filters (the filters start so).
    deriveRateConstants (sampleRate);
    // ringLength is still 0 here, so every process and track call returns early until
    // prepareSection.
    deriveAmounts();
}

DebleedSection::~DebleedSection() = default;

void DebleedSection::deriveAmounts() noexcept
{
    // Wire floors for the three bands, lowest first: wire at 40 % keeps 0.34, 0.22 and 0.10. The
    // fourth lane of wireKeep stays 0.
    static constexpr std::array<float, numBands> wireFloor { 0.85f, 0.55f, 0.25f };
    rejectAmount = values[rejectPct] / 100.0f;
    punchAmount = values[punchPct] / 100.0f;

    const float wire = values[wirePct] / 100.0f;
    for (size_t i = 0; i < wireFloor.size(); ++i)
        wireKeep[i] = wire * wireFloor[i];
}

void DebleedSection::deriveRateConstants (double newSampleRate) noexcept
{
    const double fs = newSampleRate;
    // Rounded at 44100 Hz: 132.3 gives 132, matching the header's defaults; the retrigger count
    // below truncates instead.
    minEventSamples = std::max (1, roundToInt (fs * 0.003));
    levelRetriggerSamples = std::max (1, static_cast<int> (fs * 0.003));
    levelPendingSamples = static_cast<int> (fs * 0.01);
    transientRetriggerSamples = std::max (1, static_cast<int> (fs * 0.012));
    transientBackdateSamples = static_cast<int> (fs * 0.00015);
    transientPeakLag = std::max (1, roundToInt (fs * 0.0015));
    punchSamples = std::max (1, roundToInt (fs * 0.002));
    freezeTailSamples = static_cast<int> (fs * 0.01);
    // Depends on protectShortSamples and wireSamples from deriveSettings, so it is summed again
    // there when those change.
    freezeSamples = protectShortSamples + freezeTailSamples + wireSamples;

    c01 = onePole (0.0001, fs);
    c4 = onePole (0.004, fs);
    c025 = onePole (0.00025, fs);
    c8 = onePole (0.008, fs);
    c30 = onePole (0.03, fs);
    // One-pole low-pass coefficient for a 1500 Hz corner: at 44100 Hz, exp (-0.2137) ≈ 0.808.
    c1500 = static_cast<float> (std::exp (-2.0 * pi * 1500.0 / fs));
}

void DebleedSection::prepareSection (double newSampleRate)
{
    // Zero, negative or NaN rates all fail the test and fall back to 44100.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    deriveRateConstants (sampleRate);

    // 50 ms plus 8 slots: 2213 at 44100 Hz. Both rings share this length, so one counterSlot
    // indexes both.
    const auto length = static_cast<size_t> (std::ceil (sampleRate * 0.05)) + 8;
    history.assign (length, HistoryEntry {});
    events.assign (length, Event {});
    ringLength = static_cast<int> (length);

    // One second of the memory decay is kept; it is filled in as the samples come.
    const auto decayLength = static_cast<size_t> (std::ceil (sampleRate));
    decayTable.assign (decayLength, 0.0f);
    // The table was just refilled with zeros, so none of its values count as worked out.
    decayKnown = 0;

    for (auto& filter : tapFir)
    {
        filter.setTaps (LinearPhaseFir::pureDelay());
        filter.reset();
    }
    // Points at the shared static pure-delay taps until setBodyCutoff hands over bank taps.
    splitSettings.bodyTaps = &LinearPhaseFir::pureDelay();

    configured = false; // sample counts follow the new rate at the next setParameters
    splitSettings.mixingCutoffHz = splitSettings.bodyCutoffHz = -1.0f; // set again by the next settings
    ownSplit.prepare (sampleRate);
    ownSplit.setSettings (splitSettings);
    // Clears the freshly sized rings and every follower so processing starts from silence.
    resetSection();
}

void DebleedSection::resetSection() noexcept
{
    for (auto& filter : tapFir)
        filter.reset();

    ownSplit.reset();

    std::fill (history.begin(), history.end(), HistoryEntry {});
    std::fill (events.begin(), events.end(), Event {});

    // counter and counterSlot restart together; counterSlot stays equal to counter modulo
    // ringLength, which ringSlot relies on.
    counter = 0;
    counterSlot = 0;
    overlapCount = 0;
    levelOnset = OnsetTracker {};
    transientOnset = OnsetTracker {};
    transient = TransientFollowers {};

    gain = gainAtStart = 1.0f;
    eventActive = false;
    // -1 means no event or anchor yet; with anchor < 0 the memory weight and body weight stay 0.
    eventEnd = holdUntil = anchor = -1;
    memoryRelease = memoryWeight = 0.0f;

    memory.fill (0.0f);
    reference.fill (0.0f);
    // Gain 1 lets each band through unchanged until the first hit.
    bandGain.fill (1.0f);

    bodyEnv = 0.0f;
}

//==============================================================================
float DebleedSection::clampCutoff (float hz) const noexcept
{
    // Keeps cutoffs between 10 Hz and just under Nyquist: 21609 Hz at 44100 Hz.
    return std::clamp (hz, 10.0f, 0.49f * static_cast<float> (sampleRate));
}

void DebleedSection::setParameters (const std::array<float, numValues>& newValues, float debleedPct, float holdMs,
                                    float newMixingCutoffHz, int lookahead, int newAttackSamples, float newReleaseCoef,
                                    int newConfirmSamples, const FirTaps& mixingFirTaps, bool shouldUseFir) noexcept
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        // NaN or infinite values take the default before the range clamp.
        const float v = std::isfinite (newValues[i]) ? newValues[i] : mixingValueDefault[i];
        values[i] = std::clamp (v, mixingValueMin[i], mixingValueMax[i]);
    }

    deriveAmounts();

    // Debleed 80 % and cleanup 50 % give 0.4; a negative or NaN product fails depth > 0 and
    // becomes 0.
    const float depth = debleedPct / 100.0f * values[cleanupPct] / 100.0f;
    splitSettings.depth = depth > 0.0f ? std::min (depth, 1.0f) : 0.0f;
    splitSettings.cleanup = values[cleanupPct] / 100.0f;

    // The floor of 1 keeps the clamp range valid before prepareSection, when the history is empty.
    const int historyLength = std::max (getHistoryLength(), 1);
    // Keeps scheduled events and history reads within one lap of the rings.
    lookaheadOffset = std::clamp (lookahead, 0, historyLength - 1);
    attackSamples = newAttackSamples;
    // At least 1, so an onset needs at least one confirming sample before an event is marked.
    confirmSamples = std::max (1, newConfirmSamples);
    releaseCoef = newReleaseCoef;
    useFir = shouldUseFir;
    splitSettings.useFir = shouldUseFir;

    // A non-finite hold counts as 0 ms, so the sample counts below stay defined.
    const float hold = std::isfinite (holdMs) ? holdMs : 0.0f;

    // Rederiving resets the memory-decay cache, so it runs only on the first call after
    // prepareSection or when a value or the hold time differs.
    if (! configured || values != previousValues || ! (hold == previousHoldMs))
    {
        previousValues = values;
        previousHoldMs = hold;
        configured = true;
        deriveSettings (hold);
    }

    // The mixing taps are handed over every block, changed or not.
    for (auto& filter : tapFir)
        filter.setTaps (mixingFirTaps);

    // A non-finite cutoff keeps the previous one, which is -1 right after prepareSection.
    if (std::isfinite (newMixingCutoffHz))
        splitSettings.mixingCutoffHz = clampCutoff (newMixingCutoffHz);

    ownSplit.setSettings (splitSettings);
}

void DebleedSection::deriveSettings (float holdMs) noexcept
{
    const double fs = sampleRate;
    const auto value = [this] (Value v) { return static_cast<double> (values[static_cast<size_t> (v)]); };

    // At 48 kHz a 5 ms protect gives 240 samples; the short protect is capped at 8 ms (384).
    protectSamples = roundToInt (fs * 0.001 * value (protectMs));
    protectShortSamples = std::min (roundToInt (fs * 0.008), protectSamples);
    // 12 ms scaled by the wire fraction: 50 % at 48 kHz gives round (288) = 288.
    wireSamples = roundToInt (fs * 0.012 * value (wirePct) * 0.01);
    // Kept at least 1 so that with zero wire the decay's denominator holdSamples + wireSamples is
    // not 0.
    holdSamples = std::max (1, roundToInt (fs * 0.001 * static_cast<double> (holdMs)));
    freezeSamples = protectShortSamples + freezeTailSamples + wireSamples;
    // Shape 0 % gives exponent 0.5, 100 % gives 2.0.
    shapePower = static_cast<float> (value (shapePct) * 0.01 * 1.5 + 0.5);
    memoryCoef = onePole (value (memoryMs) * 0.001, fs);
    splitSettings.fastCoef = onePole (0.00025, fs);
    gainSmoothCoef = onePole (0.0002, fs);
    splitSettings.split3kCoef = static_cast<float> (std::exp (-2.0 * pi * 3000.0 / fs));
    splitSettings.split8kCoef = static_cast<float> (std::exp (-2.0 * pi * 8000.0 / fs));
    bodyHoldSamples = roundToInt (value (bodyHoldMs) * fs * 0.001);
    bodyReleaseCoef = onePole (value (bodyReleaseMs) * 0.001, fs);
    // Per-sample factor whose (holdSamples + wireSamples)-th power is exp (-4.605) ≈ 0.01, so the
    // carried-over weight falls to about 1 % over hold plus wire.
    memoryReleaseCoef = static_cast<float> (std::exp (-4.605170186 / static_cast<double> (holdSamples + wireSamples)));

    // The decay's shape changed: forget every kept value.
    decayGoneFrom = std::numeric_limits<std::int64_t>::max();
    decayKnown = 0;
}

inline float DebleedSection::memoryDecay (std::int64_t k) noexcept
{
    // Within the first second past the protect window each value is worked out once per setting.
    // A decay runs on sample by sample from its start, so the values kept are always the first ones.
    const auto index = static_cast<std::uint64_t> (k - protectSamples - 1);
    // Called only with k > protectSamples, so index starts at 0 (k = protectSamples + 1) and never
    // wraps below 0.
    return index < decayKnown ? decayTable[index] : workOutMemoryDecay (k, index);
}

float DebleedSection::workOutMemoryDecay (std::int64_t k, std::uint64_t index) noexcept
{
    const auto decayAt = [this] (std::int64_t sample)
    {
        // At sample - protectSamples = holdSamples + wireSamples the ratio is 1, so w = exp
        // (-4.605) ≈ 0.01 whatever shapePower is.
        return std::exp (-4.6051702f * std::pow (static_cast<float> (sample - protectSamples) / static_cast<float> (holdSamples + wireSamples), shapePower));
    };

    if (index < decayTable.size())
    {
        // Past the values kept only when the settings changed during this decay: the next decay
        // keeps them.
        const float w = decayAt (k);
        // Only the next unfilled slot is appended, so the first decayKnown entries stay
        // contiguous.
        if (index == decayKnown)
            decayTable[decayKnown++] = w;
        return w;
    }

    // The decay only falls with k: once it has reached 0 it stays there until the settings change.
    if (k >= decayGoneFrom)
        return 0.0f;

    const float w = decayAt (k);
    // Float exp underflows to exactly 0 once the exponent is large enough; from then on the pow
    // and exp are skipped.
    if (w == 0.0f)
        decayGoneFrom = k;
    return w;
}

void DebleedSection::setBodyCutoff (float newBodyCutoffHz, const FirTaps& bodyFirTaps) noexcept
{
    splitSettings.bodyAmount = values[bodyPct] / 100.0f;
    splitSettings.bodyTaps = &bodyFirTaps;

    if (std::isfinite (newBodyCutoffHz))
        splitSettings.bodyCutoffHz = clampCutoff (newBodyCutoffHz);

    ownSplit.setSettings (splitSettings);
}

//==============================================================================
size_t DebleedSection::ringSlot (std::int64_t index) const noexcept
{
    // Counted from the current sample's slot, the index is rarely more than a lap away, which
    // the wrap handles without a division.
    return static_cast<size_t> (wrapRingIndex (counterSlot + (index - counter), ringLength));
}

DebleedSection::HistoryEntry& DebleedSection::historyAt (std::int64_t index) noexcept
{
    return history[ringSlot (index)];
}

void DebleedSection::markEvent (std::int64_t start) noexcept
{
    // Lookahead 256, minimum 132, start 20 samples back: end = counter + 236, begin = counter +
    // 104.
    std::int64_t end = start + lookaheadOffset;
    std::int64_t begin = end - minEventSamples;

    // Too late to open ahead of the hit: open now, for the shortest window.
    if (begin < counter)
    {
        begin = counter;
        end = counter + minEventSamples;
        ++overlapCount;
    }

    // Stored at the slot of begin; a later event for the same slot overwrites it, and runSample
    // fires it only when begin equals counter.
    events[ringSlot (begin)] = Event { begin, end };
}

void DebleedSection::trackLevelOnset (float quickEnv, float detectorEnv, float openThreshold, float closeThreshold, bool allowed) noexcept
{
    trackLevel (quickEnv, detectorEnv, openThreshold, closeThreshold, allowed);
}

void DebleedSection::trackTransientOnset (float input, float quickEnv, float detectorEnv, float openThreshold,
                                          float closeThreshold, bool allowed) noexcept
{
    trackTransient (input, quickEnv, detectorEnv, openThreshold, closeThreshold, allowed);
}

[[gnu::always_inline]] inline void DebleedSection::trackLevel (float a, float b, float c, float d, bool allowed) noexcept
{
    if (ringLength == 0)
        return;

    // Written at this sample's slot before runSample reads it lookaheadOffset samples later; above
    // is detector over the close threshold while allowed.
    history[static_cast<size_t> (counterSlot)] = HistoryEntry { a, b, b > d && allowed, 0.0f };
    auto& onset = levelOnset;

    // Without a branch: the comparison flips often with the signal.
    onset.armed = onset.armed | (a < std::max (1.02f * b, 0.1f * c));

    if (onset.pendingStart < 0)
    {
        if (! (onset.armed && counter >= onset.earliestNext && a > std::max (1.1f * b, 0.15f * c)))
            return;

        // The hit started where the quick envelope last sat at or below a level just above the
        // detector envelope: search back at most one minimum event length.
        const float level = std::max (b + 0.05f * (a - b), 0.025f * c);
        // n never exceeds counter, so the search reads no index before sample 0.
        const auto n = std::min<std::int64_t> (minEventSamples, counter);
        std::int64_t start = counter - n;

        for (std::int64_t i = 1; i <= n; ++i)
            if (level >= historyAt (counter - i).quickEnv)
            {
                start = counter - i + 1;
                break;
            }

        onset.pendingStart = start;
        onset.confirmCount = 0;
        onset.armed = false;
    }

    // Confirming samples must be consecutive: one sample at or below the open threshold, or not
    // allowed, restarts the count without dropping the pending onset.
    onset.confirmCount = (a > c && allowed) ? onset.confirmCount + 1 : 0;

    if (onset.confirmCount >= confirmSamples)
    {
        markEvent (onset.pendingStart);
        onset.earliestNext = counter + levelRetriggerSamples;
        onset.pendingStart = -1;
    }
    else if (! (counter - onset.pendingStart <= levelPendingSamples && a >= 0.05f * c))
    {
        onset.pendingStart = -1;
    }
}

[[gnu::always_inline]] inline void DebleedSection::trackTransient (float x, float b, float c, float d, float e, bool allowed) noexcept
{
    if (ringLength == 0)
        return;

    auto& entry = history[static_cast<size_t> (counterSlot)];
    entry = HistoryEntry { b, c, allowed && c > e, 0.0f };

    auto& f = transient;
    // A 1500 Hz low-pass splits the input; h is the magnitude above it, followed fast (0.1 ms) and
    // slow (4 ms). The low part feeds a 0.25 ms follower and, through it, an 8 ms one.
    f.lowPassed = x + (f.lowPassed - x) * c1500;
    const float h = std::abs (x - f.lowPassed);
    f.slowHigh = h + (f.slowHigh - h) * c4;
    f.fastHigh = h + (f.fastHigh - h) * c01;
    const float m = std::abs (f.lowPassed);
    f.fastLow = m + (f.fastLow - m) * c025;
    f.slowLow = f.fastLow + (f.slowLow - f.fastLow) * c8;

    auto& onset = transientOnset;

    onset.armed = onset.armed | (f.fastHigh < 1.12f * f.slowHigh); // without a branch, as above

    // The lag is far shorter than the ring: at most one wrap back.
    const auto lagSlot = counterSlot - transientPeakLag;
    // The lagged peak is read before this sample's peak is stored; the counter test keeps early
    // samples from reading slots never written.
    const float earlierPeak = counter >= transientPeakLag ? history[static_cast<size_t> (lagSlot < 0 ? lagSlot + ringLength : lagSlot)].peak : 0.0f;
    // All three must hold: fast high above 1.6 times slow high, above 1.75 times the peak a lag
    // ago, and exceeding slow high by 2.5 % of the open threshold (at least 1e-6).
    const bool isTransient = f.fastHigh > 1.6f * f.slowHigh && f.fastHigh > 1.75f * earlierPeak
                          && f.fastHigh - f.slowHigh > std::max (0.025f * d, 1.0e-6f);

    // The peak rises at once and decays by the 30 ms coefficient each sample.
    f.peak = std::max (c30 * f.peak, f.fastHigh);
    entry.peak = f.peak;

    if (onset.pendingStart < 0)
    {
        if (! (onset.armed && counter >= onset.earliestNext && isTransient))
            return;

        onset.confirmCount = 0;
        onset.armed = false;
        // The low-band level at detection, which confirmation must exceed by 8 %.
        f.reference = f.slowLow;
        // Backdated by about 0.15 ms, but never before sample 0.
        onset.pendingStart = std::max<std::int64_t> (0, counter - transientBackdateSamples);
    }

    // Here the quick envelope is compared against the open threshold, and fastLow against max
    // (1.08 x reference, 0.06 x open threshold).
    const bool confirming = allowed && b > d && f.fastLow > std::max (1.08f * f.reference, 0.06f * d);
    onset.confirmCount = confirming ? onset.confirmCount + 1 : 0;

    if (onset.confirmCount >= confirmSamples)
    {
        markEvent (onset.pendingStart);
        onset.earliestNext = counter + transientRetriggerSamples;
        onset.pendingStart = -1;
    }
    else if (! (counter - onset.pendingStart <= std::max (lookaheadOffset - minEventSamples, 1)))
    {
        onset.pendingStart = -1;
    }
}

void DebleedSection::clearTransientTracker() noexcept
{
    transientOnset.pendingStart = -1;
    transientOnset.confirmCount = 0;
    transientOnset.armed = false;
    // Clears every scheduled event in this section's ring, including ones placed by trackLevel.
    std::fill (events.begin(), events.end(), Event {});
}

//==============================================================================
DebleedSection::Output DebleedSection::processSample (float tapL, float tapR, float dryL, float dryR, int channels,
                                                      float floorGain, float gateGain) noexcept
{
    if (ringLength == 0)
        return { dryL, dryR };

    std::array<float, 2> lowPassed {};
    if (useFir)
    {
        const std::array<float, 2> tap { tapL, tapR };
        // Only one or two FIRs run; without useFir lowPassed stays 0.
        for (size_t ch = 0; ch < static_cast<size_t> (std::clamp (channels, 1, 2)); ++ch)
            lowPassed[ch] = tapFir[ch].processSample (tap[ch]);
    }

    ownSplit.processSample (tapFir, lowPassed, dryL, dryR, channels, gateGain);
    return processSample (ownSplit, floorGain);
}

template <bool withOutput>
[[gnu::always_inline]] inline DebleedSection::Output DebleedSection::runSample (DebleedBandSplit& split, float floorGain) noexcept
{
    if (ringLength == 0)
        return { split.getDry (0), split.getDry (1) };

    const auto numChannels = split.getNumChannels();

    // 1. An event scheduled to begin now: remember where the gain and the bleed memory stand.
    const auto& event = events[static_cast<size_t> (counterSlot)];
    // The slot may hold an event from an earlier lap; only one whose begin is this very sample
    // fires.
    if (event.begin == counter)
    {
        // The previous hit's weight carries over and fades through memoryReleaseCoef; reference
        // freezes the bleed memory as it stood just before this hit.
        memoryRelease = memoryWeight;
        gainAtStart = gain;
        reference = memory;
        eventActive = true;
        eventEnd = event.end;
        // holdUntil only ever moves later, so overlapping hits extend the hold.
        holdUntil = std::max (holdUntil, event.end + attackSamples);
        anchor = event.end;
    }

    // 2. The section's gate.
    const bool above = counter >= lookaheadOffset && historyAt (counter - lookaheadOffset).above;
    float g;

    if (eventEnd < counter)
    {
        // Release toward the floor only once the hold has passed and either no event is active or
        // the detector is below the close threshold; otherwise the gate stays fully open.
        if (holdUntil < counter && (! eventActive || ! above))
        {
            eventActive = false;
            g = floorGain + (gain - floorGain) * releaseCoef;
        }
        else
        {
            g = 1.0f;
        }
    }
    else
    {
        // t runs from 0 at eventEnd - minEventSamples to 1 at eventEnd: with 132 samples, 66
        // before the end gives t = 0.5, halfway from gainAtStart to 1.
        const float t = std::clamp (static_cast<float> (counter + minEventSamples - eventEnd) / static_cast<float> (minEventSamples), 0.0f, 1.0f);
        g = gainAtStart + (1.0f - gainAtStart) * smoothstep (t);
    }

    // The gate never falls below the floor nor rises above 1; a floor above 1 gives 1.
    gain = std::min (std::max (g, floorGain), 1.0f);

    // 3. The split (run by the caller) gives the bands, the depth and the gain between hits.
    const float betweenHits = split.getBetweenHits();

    // 4. Memory weight: 1 around the hit, then a shaped decay over hold + wire.
    const bool hasAnchor = anchor >= 0;
    // k counts samples from the anchor, the last event's end; negative before it.
    const std::int64_t k = hasAnchor ? counter - anchor : 0;
    float w = 0.0f;

    if (hasAnchor)
    {
        if (k < 0)
            w = k >= -minEventSamples ? smoothstep (static_cast<float> (k + minEventSamples) / static_cast<float> (minEventSamples)) : 0.0f;
        else if (k <= protectSamples)
            w = 1.0f;
        else
            w = memoryDecay (k);
    }

    memoryRelease *= memoryReleaseCoef;
    // The larger of the fading carry-over and this hit's curve, so a new hit never cuts the weight
    // short.
    memoryWeight = std::max (memoryRelease, w);

    const bool inEvent = hasAnchor && k >= 0 && k <= protectSamples;
    // The memory stays frozen from minEventSamples before the anchor to freezeSamples after, so
    // the hit itself does not enter the bleed memory.
    const bool freeze = hasAnchor && k >= -minEventSamples && k <= freezeSamples;

    // 5. Band gains against the bleed remembered before the hit.
    const float reject = rejectAmount;
    const float punch = punchAmount;

    // All bands at once; v is the band's magnitude, fast its fast follower.
    const Quad v = load (split.getMagnitudes());

    if (! freeze)
        store (memory, v + (load (memory) - v) * memoryCoef);

    // How much of the band matches the bleed remembered: reference / max (fast, v, 1e-9) in 0..1.
    const Quad largest = maxOf (maxOf (load (split.getFast()), v), broadcast (1.0e-9f));
    const Quad match = clampOf (load (reference) / largest, 0.0f, 1.0f);
    // Reference 0.2 against a largest of 0.5 gives match 0.4; with reject 50 % the band keeps 0.8.
    Quad keep = 1.0f - reject * match;

    // Punch: the lowest band keeps more of the hit's start.
    if (punch > 0.0f && hasAnchor && k >= -minEventSamples && k < punchSamples)
    {
        const float s = smoothstep (std::clamp (static_cast<float> (k) / static_cast<float> (punchSamples), 0.0f, 1.0f));
        // Before the anchor s is 0, so the lowest band keeps 1 - (1 - punch) x reject x match;
        // full punch keeps all of it, easing to the normal keep at punchSamples.
        keep[0] = 1.0f - (1.0f - (1.0f - s) * punch) * reject * match[0];
    }

    const float spread = (1.0f - betweenHits) * memoryWeight;
    // Between hits 0.25, weight 1, keep 0.8 and wire keep 0.34 give 0.25 + 0.75 x 0.8 = 0.85; with
    // weight 0 the target is the between-hits gain.
    Quad bandTarget = betweenHits + spread * maxOf (load (wireKeep), keep);

    // Smoothed, except for a band that matches no bleed within the event.
    const Quad smoothed = bandTarget + (load (bandGain) - bandTarget) * gainSmoothCoef;
    // The vector ?: chooses per lane, so only lanes whose match is below 0.001 jump to their
    // target inside the protect window.
    bandTarget = inEvent ? (match < 0.001f ? bandTarget : smoothed) : smoothed;

    store (bandGain, clampOf (bandTarget, 0.0f, 1.0f));

    // 6. Body: the part below the body cutoff can keep more of the hit than the gate allows.
    float bodyWeight = 0.0f;
    if (hasAnchor)
    {
        if (k < 0 && k >= -minEventSamples)
            bodyWeight = smoothstep (static_cast<float> (k + minEventSamples) / static_cast<float> (minEventSamples));
        else if (k >= 0 && k <= bodyHoldSamples)
            bodyWeight = 1.0f;
    }

    // Rises to the body weight at once, then falls by bodyReleaseCoef each sample.
    bodyEnv = std::max (bodyEnv * bodyReleaseCoef, bodyWeight);

    // 7. Recombine.
    std::array<float, 2> out { 0.0f, 0.0f };

    if constexpr (withOutput)
    {
        const float q = split.getDepth();
        const float bodyMix = std::clamp (split.getBodyAmount() * bodyEnv, 0.0f, 1.0f);
        // Gain 0.2 with body mix 0.5 gives 0.6, always between gain and 1.
        const float bodyGain = std::min (std::max (gain + (1.0f - gain) * bodyMix, gain), 1.0f);

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            float y = split.getDry (ch);
            // At depth 0 the dry signal is used and the band gains have no effect on the output.
            if (q > 0.0f)
            {
                const auto& bands = split.getBands (ch);
                y = split.getLow (ch) + bands[0] * bandGain[0] + bands[1] * bandGain[1] + bands[2] * bandGain[2];
            }

            out[ch] = y * gain;
            if (bodyMix > 0.0f && gain < bodyGain)
            {
                const float body = split.getBody (ch);
                // Only the body part below the body cutoff gets the higher gain; the rest keeps
                // the gate gain.
                out[ch] = (y - body) * gain + body * bodyGain;
            }
        }

        if (numChannels == 1)
            out[1] = out[0];
    }

    // Advanced after every read of this sample, so the next tracker call writes into the following
    // slot; the slot wraps without a modulo.
    ++counter;
    counterSlot = counterSlot + 1 < ringLength ? counterSlot + 1 : 0;
    return { out[0], out[1] };
}

DebleedSection::Output DebleedSection::processSample (DebleedBandSplit& split, float floorGain) noexcept
{
    return runSample<true> (split, floorGain);
}

void DebleedSection::advanceSample (DebleedBandSplit& split, float floorGain) noexcept
{
    runSample<false> (split, floorGain);
}

template <int channels>
[[gnu::always_inline]] inline void DebleedSection::runPairWith (DebleedSection& level, DebleedSection& transient, DebleedBandSplit& split,
                                                                std::array<LinearPhaseFir, 2>& tapFilters, const PairRun& run) noexcept
{
    // Per sample, both trackers run before either runSample, since runSample advances each
    // section's counter and slot; the two sections keep separate counters but share one split.
    for (int j = 0; j < run.length; ++j)
    {
        const float quick = run.quickEnv[j], env = run.detectorEnv[j];
        const bool allowed = run.allowed[j];
        level.trackLevel (quick, env, run.openThreshold, run.closeThreshold, allowed);
        transient.trackTransient (run.transientInput[j], quick, env, run.openThreshold, run.closeThreshold, allowed);

        std::array<float, 2> lowPassed {};
        if (run.useFir)
            for (int c = 0; c < channels; ++c)
                lowPassed[(size_t) c] = tapFilters[(size_t) c].processSample (run.tap[(size_t) c][j]);

        // With one channel dry[0] is passed for both sides; the split's gate gain is highGain x
        // bodyAtt.
        split.processSample (tapFilters, lowPassed, run.dry[0][j], run.dry[channels - 1][j], channels, run.highGain[j] * run.bodyAtt[j]);

        const float floorGain = run.floorGain[j];
        if (run.levelOutputUsed[j])
        {
            run.levelOutput[j] = level.runSample<true> (split, floorGain);
        }
        else
        {
            level.runSample<false> (split, floorGain);
            // An unused output is still written, as zero.
            run.levelOutput[j] = {};
        }

        if (run.transientOutputUsed[j])
        {
            run.transientOutput[j] = transient.runSample<true> (split, floorGain);
        }
        else
        {
            transient.runSample<false> (split, floorGain);
            run.transientOutput[j] = {};
        }
    }
}

// Multiversioned before its first use (runPair). The channel count is fixed for each loop, so
// the per-channel steps need no loop of their own.
TORB_VECTOR_CLONES
void DebleedSection::runPairOnThisProcessor (DebleedSection& level, DebleedSection& transient, DebleedBandSplit& split,
                                             std::array<LinearPhaseFir, 2>& tapFilters, const PairRun& run) noexcept
{
    // Any count below 2, including 0 or negative, runs the one-channel loop.
    if (run.channels >= 2)
        runPairWith<2> (level, transient, split, tapFilters, run);
    else
        runPairWith<1> (level, transient, split, tapFilters, run);
}

void DebleedSection::runPair (DebleedSection& level, DebleedSection& transient, DebleedBandSplit& split,
                              std::array<LinearPhaseFir, 2>& tapFilters, const PairRun& run) noexcept
{
    runPairOnThisProcessor (level, transient, split, tapFilters, run);
}

float DebleedSection::getReductionDb() const noexcept
{
    const float meanGain = (bandGain[0] + bandGain[1] + bandGain[2]) / 3.0f;
    // Mean gain 0.5 gives 6.02 dB; any mean below 0.001, including 0, reports 60 dB.
    return meanGain > 0.0f ? -std::max (20.0f * std::log10 (meanGain), -60.0f) : 60.0f;
}
