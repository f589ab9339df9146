#pragma once

#include "engine/DebleedBandSplit.h"
#include "engine/DebleedSection.h"
#include "engine/EngineTuning.h"
#include "engine/LearnController.h"
#include "engine/LearnStatus.h"
#include "engine/MixingDebleedExperiment.h"
#include "engine/ModeSidechainEq.h"
#include "engine/Periodicity.h"
#include "engine/WaveformFifo.h"
#include "engine/WaveformPoint.h"
#include "engine/dsp/Biquad.h"
#include "engine/dsp/BiquadLanes.h"
#include "engine/dsp/CachedExp.h"
#include "engine/dsp/FirLowPassBank.h"
#include "engine/dsp/InlineMath.h"
#include "engine/dsp/TptFilter.h"
#include "engine/dsp/VectorClones.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

/** What the engine asks of its owner. All three are called on the audio thread and must be
    lock-free and allocation-free. */
class EngineHost
{
public:
    virtual ~EngineHost() = default;

    /** Asks for the lookahead to be reported to the host as latency. */
    virtual void requestLatency (int samples) noexcept = 0;

    /** The lookahead last requested (what the delay taps use). */
    virtual int getRequestedLatency() const noexcept = 0;

    /** Asks for a refresh of the open editors. */
    virtual void requestUiRefresh() noexcept = 0;
};

/** The values the engine reads at the start of every sub-block: the 13 raw parameter values and
    the two switches kept outside the parameter tree. */
struct EngineParameters
{
    bool waveformFeed = false;
    bool bypass = false;
    float in = 0.0f;
    float out = 0.0f;
    float threshold = -24.0f;
    float tail = 100.0f;
    float reduction = -120.0f;
    float debleed = 50.0f;
    float hold = 50.0f;
    float mode = 0.0f;
    bool mixing = true;
    bool debMix = false;
    float scHpfFreq = 10.0f;
    float scLpfFreq = 20000.0f;
    float scTransientDesigner = 100.0f;
};

/** The gate and de-bleed engine. It follows the detector, scores how much the sound looks like
    the chosen drum, opens and closes the gate (directly in LIVE, through a lookahead onset search
    in MIXING), splits the gated signal at the Debleed cutoff and attenuates the bleed in the high
    band, and finally crossfades to the delayed dry signal when bypassed.

    prepare allocates; process runs on the audio thread and neither allocates, locks nor waits. */
class GateEngine
{
public:
    GateEngine (EngineHost& host, const EngineTuning& tuning, const MixingDebleedExperiment& experiment,
                WaveformFifo& waveformFifo);

    /** Builds every filter, smoother and buffer for the sample rate; blocks of up to
        max (samplesPerBlock, 32768) samples may follow. Also a full reset. */
    void prepare (double sampleRate, int samplesPerBlock, const EngineParameters& parameters);

    /** One sub-block of at most getSubBlockSize() samples, processed in place. */
    void process (juce::AudioBuffer<float>& buffer, const EngineParameters& parameters) noexcept;

    int getSubBlockSize() const noexcept { return subBlockSize; }

    /** The learn function: commands from the editor, the read-out for it. */
    std::atomic<int>& getLearnCommand() noexcept { return learnCommand; }
    const LearnStatus& getLearnStatus() const noexcept { return learnStatus; }
    void publishLearnStatus() noexcept { learn.publishLearnStatus(); }

    /** Read-outs of the mixing de-bleed sections for the editor. */
    float getNewEngineHfDb() const noexcept { return newEngineHfDb.load (std::memory_order_relaxed); }
    std::uint64_t getNewEngineLateCount() const noexcept { return newEngineLateCount.load(); }

    static constexpr int minimumSubBlockSize = 32768;
    static constexpr double lookaheadSeconds = 0.012;

    /** 10^(dB / 20), and 0 at or below -100 dB. */
    static float decibelsToGain (float dB) noexcept { return dB <= -100.0f ? 0.0f : InlineMath::exp10Of (dB / 20.0f); }

    /** Lookahead in samples for a sample rate: 12 ms (half away from zero) in MIXING, 0 in LIVE. */
    static int lookaheadSamplesFor (double sampleRate, bool mixing) noexcept;

private:
    using Svf = TptFilter;
    using Smoother = juce::SmoothedValue<float>;

    /** The gate of channel 0; channel 1 always carries a copy, so one record serves both. */
    struct GateChannel
    {
        int holdCountdown = 0;
        bool closed = true;
        float gain = 0.0f;
        int openRampRemaining = 0;
        int openRampLength = 0;
        float openRampStart = 1.0f;
        int minOpenCountdown = 0;
        int closeRampRemaining = 0;
        int closeRampLength = 0;
        float closeRampStart = 1.0f;
        float peakSinceOpen = 0.0f;
        float lastLevel = 0.0f;
        int risingCount = 0;
    };

    /** The per-call constants of one sub-block (read once, used per sample). */
    struct BlockConstants;

    /** What the detection half of one sample hands to the de-bleed half. */
    struct SampleState;

    /** The sub-block runs in chunks of this many samples, each in three passes: the analysis of
        the input (every filter and follower that hears only the input, then the band measures
        and the drum score, computed for the whole chunk at once), the gate and de-bleed
        decisions sample by sample with the split and composition of the gated signal, and the
        final mix (the mixing sections, the bypass crossfade and the Out gain). Each pass keeps
        every filter's and follower's own order of samples, so the result is that of one loop
        over the samples. */
    static constexpr int chunkSize = 128;
    using ChunkSamples = std::array<float, chunkSize>;

    /** The per-sample values of one chunk that pass from one pass to the next. */
    struct Chunk
    {
        std::array<ChunkSamples, 2> dry {}, tap {}, out {};        // tap: read only for the linear-phase split
        ChunkSamples mainLevel {}, mono {}, env {}, quick {}, attackExcess {};
        ChunkSamples onset {};                                      // 1 at an onset, else 0
        ChunkSamples periodicWeight {};                             // the periodicity's score where it counts, else 1
        ChunkSamples tiltLow {}, tiltMid {}, tiltHigh {};          // magnitudes of the tilt filters
        ChunkSamples a1 {}, a2 {}, a3 {}, b1 {}, b2 {}, b3 {};       // band filters: main, detector
        ChunkSamples e1 {}, e2 {}, e3 {}, spectralIndex {}, hiMid {}, lowShare {}, midShare {}, hiDominance {};
        ChunkSamples decayDepth {}, hiMidSmooth {}, cymbalEnv {};
        ChunkSamples score {}, openThr {}, holdThr {}, sectionThr {};
        ChunkSamples hfEnv {}, bodyEnv {};
        ChunkSamples floor {}, duckGain {}, gateGain {}, highGain {}, bodyAtt {}, shellAdd {};
        ChunkSamples keepIfOpen {}, attGainIfOpen {};              // the keep factor and de-bleed floor while the gate is open
        ChunkSamples aboveSixIfOpen {};                             // 1 where the level is more than 6 dB above the threshold
        std::array<bool, chunkSize> sectionsAllowed {};
    };

    // Preparation and resets (GateEngine.cpp)
    void resetFollowers() noexcept;
    void resetDebleedState() noexcept;
    void fullReset (int mode) noexcept;
    void setSvfCutoff (Svf& filter, float hz) noexcept;
    float clampCutoff (float hz) const noexcept;
    double samplesForMs (float ms) const noexcept { return static_cast<double> (ms) * 0.001 * sampleRate; }

    // The detector signal (GateEngineSidechain.cpp)
    bool updateSidechainCutoffs (float hp, float lp) noexcept;
    void runSidechain (juce::AudioBuffer<float>& buffer, int numSamples, int channels, int mode, bool mixing) noexcept;

    // The first pass (GateEngineAnalysis.cpp)
    void readDelayTaps (const BlockConstants& k, int start, int length, const float* const* channels) noexcept;
    void analyseChunk (const BlockConstants& k, int start, int length, const float* const* channels) noexcept;
    TORB_VECTOR_CLONES void analyseInput (const BlockConstants& k, int start, int length, const float* const* channels) noexcept;
    TORB_VECTOR_CLONES void measureBands (const BlockConstants& k, int length) noexcept;
    TORB_VECTOR_CLONES void scoreDrum (const BlockConstants& k, int length) noexcept;

    // The second pass (GateEngineDecisions.cpp)
    struct Decisions;
    void decideChunk (const BlockConstants& k, int start, int length) noexcept;
    TORB_VECTOR_CLONES void keepWhileOpen (const BlockConstants& k, int length) noexcept;
    template <int mode, bool mixing>
    void decideChunkFor (const BlockConstants& k, int start, int length) noexcept;
    template <int mode, bool mixing>
    void detectAndGate (const BlockConstants& k, SampleState& s, Decisions& d, int i, int j) noexcept;
    template <int mode, bool mixing>
    void steerDebleed (const BlockConstants& k, SampleState& s, Decisions& d, int j) noexcept;
    struct OutputFilters;
    void composeOutput (const BlockConstants& k, OutputFilters& filters, int j) noexcept;

    // The last pass (GateEngineOutput.cpp)
    void mixOutput (const BlockConstants& k, int start, int length, float* const* channels) noexcept;
    void mixSections (const BlockConstants& k, int start, int length) noexcept;

    EngineHost& host;
    const EngineTuning& tuning;
    const MixingDebleedExperiment& experiment;
    WaveformFifo& fifo;

    double sampleRate = 44100.0;
    int subBlockSize = 0;

    // Sidechain (detector) path
    ModeSidechainEq modeEqChain;
    std::array<Svf, 2> sidechainHighPass, sidechainLowPass;
    std::array<float, 2> transientEnv {};
    float lastSidechainHpfHz = -1.0f, lastSidechainLpfHz = -1.0f;
    Smoother sidechainHpfSmoother, sidechainLpfSmoother, transientSmoother;
    float transientCoef = 0.0f;
    juce::AudioBuffer<float> scratchBuffer;

    // Band and tilt filters: lanes 0-2 are the 72 Hz and 220 Hz band-passes and the 1400 Hz
    // high-pass (lane 3 is unused). The band filters run on the main and on the detector signal.
    BiquadLanes bandFiltersMain, bandFiltersDetector, tiltFilters;

    // De-bleed path filters
    std::array<Svf, 2> debleedSplit, modeToneLowPass, highPass1k, highPass350;
    float lastModeToneHz = 2400.0f;
    float lastDebleedSplitHz = -1.0f;
    std::array<Biquad, 2> highPass2k;
    FirLowPassBank firBank;

    // Detector followers
    float detectorEnv = 0.0f, quickEnv = 0.0f;
    float envAttackCoef = 0.0f, envReleaseCoef = 0.0f, quickAttackCoef = 0.0f, quickReleaseCoef = 0.0f;
    std::array<float, 9> featureCoef {};
    float prevMainLevel = 0.0f, band1Peak = 0.0f, decayDepth = 0.0f, hiMidSmooth = 0.0f, cymbalEnv = 0.0f;
    float scoreEnv = 0.0f;
    PeriodicityRing periodicityRing;
    float periodicity = 0.0f;
    int periodicityMode = -1, periodicityCountdown = 0;

    // Envelopes of the high-frequency gate and the body cut
    float hfEnv = 0.0f, bodyEnv = 0.0f;

    /** What the gate, the mixing onset schedule, the de-bleed envelope, the high-frequency gate
        and the shell carry from one sample to the next. */
    struct Decisions
    {
        GateChannel gate;
        int openCountdown = -1, confirmCountdown = 0;
        bool pendingOnset = false;

        float debleedEnv = 1.0f;
        int debleedHold = 0, debleedStep = 0, debleedLength = 0, debleedPostCount = 0, debleedRetriggerLock = 0;
        float hfGain = 1.0f;
        bool aboveFlag = false;
        float shellAmount = 0.0f, shellEnv = 0.0f;
        int shellDelay = 0, shellLock = 0;
    };
    Decisions decisions;

    // Mixing de-bleed sections and their smoothers
    std::array<DebleedSection, 2> sections;
    std::array<LinearPhaseFir, 2> sectionTapFir; // both sections' mixing low-pass: they take the same taps
    DebleedBandSplit sectionSplit;               // both sections' band split: they take the same signals
    Smoother snarePlusSmoother, mixingWeightSmoother, mixingCutoffSmoother, bodyCutoffSmoother;
    Smoother debleedCutoffSmoother, bypassSmoother;

    // Lookahead delay line and the mixing onset schedule
    juce::AudioBuffer<float> lookaheadDelay;
    int lookaheadWritePos = 0;
    int engineLookahead = 0;

    // Gains reached at the end of the previous call
    float lastInGain = 1.0f, lastOutGain = 1.0f, lastFloorGain = 0.0f;

    // Keys of the resets
    int scoreModeKey = -1;
    bool scoreMixingKey = false;
    bool lastMixingForReset = false, lastDebMixForReset = false;
    int eqChainModeKey = 0;

    // Cached one-pole coefficients
    CachedExp releaseExp, c2msExp, cHoldExp, c1msExp, cDebRelExp;

    // The values of the chunk being processed
    Chunk chunk;

    // Display points and learn
    std::vector<WaveformPoint> pendingPoints;
    std::atomic<int> learnCommand { 0 };
    LearnStatus learnStatus;
    LearnController learn;

    std::atomic<float> newEngineHfDb { 0.0f };
    std::atomic<std::uint64_t> newEngineLateCount { 0 };

    JUCE_DECLARE_NON_COPYABLE (GateEngine)
};
