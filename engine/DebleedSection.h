#pragma once

#include "engine/DebleedBandSplit.h"
#include "engine/dsp/LinearPhaseFir.h"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

/** The per-sample processor of the mixing de-bleed path.

    A section keeps a short history of the detector envelopes and turns confirmed onsets into
    event windows that lie `lookahead` samples in the future, so its gate opens before the hit
    reaches the (delayed) output. Per output sample it opens its own gate around each event and
    splits the signal above the mixing cutoff into three bands (below 3 kHz, 3 to 8 kHz, above
    8 kHz). Between hits those bands are pulled down by the de-bleed depth; around a hit they are
    let through, less whatever matches the bleed level remembered just before the hit. The part
    below the cutoff only follows the section's gate.

    The engine owns two sections and feeds one from the level onset tracker and the other from
    the transient tracker. prepareSection allocates the history rings; every other call is
    audio-thread safe. Filters: with useFir the split uses a linear-phase low-pass from the FIR
    bank, fed with a tap 64 samples ahead of the dry signal so its delay lines the two up; without
    it, a state-variable high-pass on the dry signal. The body low-pass is fed the same tap, so
    both linear-phase filters of a channel share one history. The split itself is a
    DebleedBandSplit: sections fed the same signals with the same settings can share one. */
class DebleedSection
{
public:
    using FirTaps = LinearPhaseFir::Taps;

    static constexpr int numValues = 11;
    static constexpr int numBands = 3;

    /** Indices into the eleven mixing values. */
    enum Value
    {
        protectMs = 0,
        wirePct,
        cleanupPct,
        memoryMs,
        rejectPct,
        shapePct,
        punchPct,
        bodyPct,
        bodyHz,
        bodyHoldMs,
        bodyReleaseMs
    };

    struct Output
    {
        float left = 0.0f;
        float right = 0.0f;
    };

    /** Ready for 44.1 kHz figures; processes nothing until prepareSection has sized the rings. */
    DebleedSection();
    ~DebleedSection();

    DebleedSection (const DebleedSection&) = delete;
    DebleedSection& operator= (const DebleedSection&) = delete;

    /** Sizes the rings for the sample rate, sets the filters to a pure 64-sample delay and
        resets (allocates: call while audio is stopped). */
    void prepareSection (double sampleRate);

    /** Clears every filter, ring, envelope and counter. */
    void resetSection() noexcept;

    /** Once per block. Each value is sanitised (a non-finite value takes its default, then it
        is clamped to its range); the derived sample counts and coefficients are recomputed only
        when a value or holdMs changed. */
    void setParameters (const std::array<float, numValues>& values, float debleedPct, float holdMs,
                        float mixingCutoffHz, int lookahead, int attackSamples, float releaseCoef,
                        int confirmSamples, const FirTaps& mixingFir, bool useFir) noexcept;

    /** Once per block: the body amount and the filter that extracts the body. The taps must
        outlive the section's use of them (FIR bank entries do). */
    void setBodyCutoff (float bodyCutoffHz, const FirTaps& bodyFir) noexcept;

    /** Per sample, before processSample: onsets from the level envelopes. */
    void trackLevelOnset (float quickEnv, float detectorEnv, float openThreshold, float closeThreshold, bool allowed) noexcept;

    /** Per sample, before processSample: onsets from high-frequency transients of the input. */
    void trackTransientOnset (float input, float quickEnv, float detectorEnv, float openThreshold,
                              float closeThreshold, bool allowed) noexcept;

    /** Forgets the transient tracker's pending onset and every scheduled event (Mode change). */
    void clearTransientTracker() noexcept;

    /** One output sample. tap* feed the FIR paths, dry* is the (delayed) signal to process;
        floorGain is the gate's floor, gateGain the main engine's high-band gain. */
    Output processSample (float tapL, float tapR, float dryL, float dryR, int channels, float floorGain, float gateGain) noexcept;

    /** The same with the band split run by the caller for this sample, with this section's
        split settings (getSplitSettings). */
    Output processSample (DebleedBandSplit& split, float floorGain) noexcept;

    /** The same for a sample whose output nobody uses: everything but the output is worked out,
        so the section's state and read-outs are as after processSample. */
    void advanceSample (DebleedBandSplit& split, float floorGain) noexcept;

    /** A run of samples for the engine's pair of sections on one split and one pair of tap
        filters: per sample the envelopes both trackers take, the signals, the gate's floor and
        the main engine's high-band gain (highGain x bodyAtt), and which of the two outputs is
        used. Each output is written for every sample (zero where it is not used). With one
        channel, tap[1] and dry[1] are not read. */
    struct PairRun
    {
        int length = 0;
        int channels = 1;
        bool useFir = false;
        float openThreshold = 0.0f, closeThreshold = 0.0f;
        const float* quickEnv = nullptr;
        const float* detectorEnv = nullptr;
        const float* transientInput = nullptr;
        const bool* allowed = nullptr;
        const float* floorGain = nullptr;
        const float* highGain = nullptr;
        const float* bodyAtt = nullptr;
        std::array<const float*, 2> tap {}, dry {};
        const bool* levelOutputUsed = nullptr;
        const bool* transientOutputUsed = nullptr;
        Output* levelOutput = nullptr;
        Output* transientOutput = nullptr;
    };

    /** The same, sample for sample, as trackLevelOnset on level, trackTransientOnset on
        transient, the tap filters (with useFir), split.processSample and then processSample or
        advanceSample on each section; in one loop, so the state stays at hand. */
    static void runPair (DebleedSection& level, DebleedSection& transient, DebleedBandSplit& split,
                         std::array<LinearPhaseFir, 2>& tapFilters, const PairRun& run) noexcept;

    /** What the band split needs of this section's settings; follows setParameters and
        setBodyCutoff. */
    const DebleedBandSplit::Settings& getSplitSettings() const noexcept { return splitSettings; }

    //==============================================================================
    /** Positive: how far the three bands are pulled down on average after the last sample, in dB
        (at most 60). */
    float getReductionDb() const noexcept;

    std::int64_t getCounter() const noexcept { return counter; }
    std::int64_t getOverlapCount() const noexcept { return overlapCount; }
    float getValue (int index) const noexcept { return values[static_cast<size_t> (index)]; }
    float getGain() const noexcept { return gain; }
    float getBandGain (int band) const noexcept { return bandGain[static_cast<size_t> (band)]; }
    float getMemoryWeight() const noexcept { return memoryWeight; }
    std::int64_t getAnchor() const noexcept { return anchor; }
    int getMinEventSamples() const noexcept { return minEventSamples; }
    int getLookaheadOffset() const noexcept { return lookaheadOffset; }
    int getHistoryLength() const noexcept { return static_cast<int> (history.size()); }

private:
    struct HistoryEntry
    {
        float quickEnv = 0.0f;
        float detectorEnv = 0.0f;
        bool above = false;
        float peak = 0.0f;
    };

    struct Event
    {
        std::int64_t begin = -1;
        std::int64_t end = -1;
    };

    /** The onset state machine both trackers share the shape of. */
    struct OnsetTracker
    {
        bool armed = true;
        std::int64_t pendingStart = -1;
        int confirmCount = 0;
        std::int64_t earliestNext = 0;
    };

    struct TransientFollowers
    {
        float lowPassed = 0.0f, fastHigh = 0.0f, slowHigh = 0.0f, fastLow = 0.0f, slowLow = 0.0f;
        float peak = 0.0f, reference = 0.0f;
    };

    void deriveRateConstants (double newSampleRate) noexcept;
    void deriveSettings (float holdMs) noexcept;
    void deriveAmounts() noexcept;
    void markEvent (std::int64_t start) noexcept;
    float memoryDecay (std::int64_t k) noexcept;
    float workOutMemoryDecay (std::int64_t k, std::uint64_t index) noexcept;
    template <bool withOutput>
    Output runSample (DebleedBandSplit& split, float floorGain) noexcept;
    void trackLevel (float quickEnv, float detectorEnv, float openThreshold, float closeThreshold, bool allowed) noexcept;
    void trackTransient (float input, float quickEnv, float detectorEnv, float openThreshold, float closeThreshold,
                         bool allowed) noexcept;
    template <int channels>
    static void runPairWith (DebleedSection& level, DebleedSection& transient, DebleedBandSplit& split,
                             std::array<LinearPhaseFir, 2>& tapFilters, const PairRun& run) noexcept;
    static void runPairOnThisProcessor (DebleedSection& level, DebleedSection& transient, DebleedBandSplit& split,
                                        std::array<LinearPhaseFir, 2>& tapFilters, const PairRun& run) noexcept;
    float clampCutoff (float hz) const noexcept;
    size_t ringSlot (std::int64_t index) const noexcept;
    HistoryEntry& historyAt (std::int64_t index) noexcept;

    // Settings
    double sampleRate = 44100.0;
    std::array<float, numValues> values {};
    std::array<float, numValues> previousValues {};
    float previousHoldMs = 0.0f;
    bool configured = false;

    // Derived when a value changes
    int protectSamples = 0, protectShortSamples = 0, wireSamples = 0, holdSamples = 1;
    float shapePower = 1.0f, memoryCoef = 0.0f, gainSmoothCoef = 0.0f, memoryReleaseCoef = 0.0f;
    int bodyHoldSamples = 0;
    float bodyReleaseCoef = 0.0f;

    // The memory decay past the protect window: the first second of it kept (the first decayKnown
    // values are those of the current settings), and the sample from which it is 0.
    std::vector<float> decayTable;
    std::uint64_t decayKnown = 0;
    std::int64_t decayGoneFrom = std::numeric_limits<std::int64_t>::max();

    // Set per block
    int lookaheadOffset = 0, attackSamples = 0, confirmSamples = 1;
    float releaseCoef = 0.0f;
    bool useFir = false;

    // Reject and punch as fractions, and the wire amount times each band's wire floor
    float rejectAmount = 0.0f, punchAmount = 0.0f;
    DebleedBandSplit::BandLanes wireKeep {};

    // Sample counts that depend only on the rate
    int minEventSamples = 132;
    int levelRetriggerSamples = 132, levelPendingSamples = 441;
    int transientRetriggerSamples = 529, transientBackdateSamples = 6, transientPeakLag = 66;
    int punchSamples = 88, freezeTailSamples = 441;
    int freezeSamples = 441; // how long after the anchor the bleed memory stays frozen: short protect + tail + wire
    float c01 = 0.0f, c4 = 0.0f, c025 = 0.0f, c8 = 0.0f, c30 = 0.0f, c1500 = 0.0f;

    std::int64_t counter = 0;
    std::int64_t counterSlot = 0; // counter's slot in the history and event rings (both one length)
    std::vector<HistoryEntry> history;
    std::vector<Event> events;
    int ringLength = 0; // of both rings; 0 until prepareSection
    std::int64_t overlapCount = 0;

    OnsetTracker levelOnset, transientOnset;
    TransientFollowers transient;

    // Gate
    float gain = 1.0f, gainAtStart = 1.0f;
    bool eventActive = false;
    std::int64_t eventEnd = -1, holdUntil = -1, anchor = -1;
    float memoryRelease = 0.0f, memoryWeight = 0.0f;

    // Bands
    using BandLanes = DebleedBandSplit::BandLanes;
    BandLanes memory {}, reference {}, bandGain { 1.0f, 1.0f, 1.0f, 1.0f };

    // Body
    float bodyEnv = 0.0f;

    // The split when the section runs on its own
    std::array<LinearPhaseFir, 2> tapFir; // the mixing low-pass; the body taps share its history
    DebleedBandSplit::Settings splitSettings;
    DebleedBandSplit ownSplit;
};
