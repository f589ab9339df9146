#pragma once

#include "engine/dsp/LaneMagnitude.h"
#include "engine/dsp/LinearPhaseFir.h"
#include "engine/dsp/TptFilter.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

/** The per-sample analysis a mixing de-bleed section runs before its own gate: the split of
    each channel into the part below the mixing cutoff and three bands above it (below 3 kHz,
    3 to 8 kHz, above 8 kHz), the bands' magnitudes and their fast followers, the smoothed depth
    and the gain it gives between hits, the smoothed body amount and the body low-pass.

    None of it depends on a section's events, so sections fed the same signals with the same
    settings can share one split: the engine runs one per sample and hands it to both of its
    sections. A section also owns one for use on its own.

    The settings come from a section (DebleedSection::getSplitSettings) once per block. prepare
    and reset are called together with the sections'; everything but prepare is audio-thread
    safe. */
class DebleedBandSplit
{
public:
    using FirTaps = LinearPhaseFir::Taps;

    static constexpr int numBands = 3;

    /** Per-band values padded to four lanes, so they are worked on side by side; the fourth
        lane is always 0 here. */
    using BandLanes = std::array<float, 4>;

    /** What a section derives from its values for the split. */
    struct Settings
    {
        float depth = 0.0f;          // target of the depth smoother, 0..1
        float cleanup = 0.0f;        // the cleanup value as a fraction
        float bodyAmount = 0.0f;     // target of the body smoother, 0..1
        float mixingCutoffHz = -1.0f; // clamped; below 0: not set yet
        float bodyCutoffHz = -1.0f;   // clamped; below 0: not set yet
        float split3kCoef = 0.0f, split8kCoef = 0.0f, fastCoef = 0.0f;
        const FirTaps* bodyTaps = &LinearPhaseFir::pureDelay();
        bool useFir = false;
    };

    DebleedBandSplit();

    /** Takes the rate, restarts the smoothers' ramps and resets. */
    void prepare (double sampleRate) noexcept;

    /** Clears the filters and followers; the smoothers jump to their targets. */
    void reset() noexcept;

    /** Once per block. */
    void setSettings (const Settings& newSettings) noexcept;

    /** One sample. tapFilters have taken this sample's taps and lowPassed holds their outputs
        (both unused without the linear-phase path); they must stay untouched until the sections
        have read this sample. gateGain is the main engine's high-band gain. */
    void processSample (const std::array<LinearPhaseFir, 2>& tapFilters, const std::array<float, 2>& lowPassed,
                        float dryL, float dryR, int channels, float gateGain) noexcept;

    //==============================================================================
    // This sample's results.
    size_t getNumChannels() const noexcept { return numChannels; }
    float getDry (size_t ch) const noexcept { return dry[ch]; }
    float getLow (size_t ch) const noexcept { return low[ch]; }
    /** The three bands of a channel (the fourth lane is 0). */
    const BandLanes& getBands (size_t ch) const noexcept { return bands[ch]; }
    /** Per band: the largest magnitude of the channels, and its fast follower. */
    const BandLanes& getMagnitudes() const noexcept { return magnitude; }
    const BandLanes& getFast() const noexcept { return fast; }
    /** The smoothed depth; 0 leaves the bands alone. */
    float getDepth() const noexcept { return q; }
    /** How far the bands fall between hits (1 while the depth is 0). */
    float getBetweenHits() const noexcept { return betweenHits; }
    float getBodyAmount() const noexcept { return bodyAmount; }
    /** The body low-pass output of a channel; on the linear-phase path worked out on the first
        request of a sample. */
    float getBody (size_t ch) noexcept;

private:
    /** The depth's gain for a smoothed depth q and a cleanup, and the gate gain from which the
        gate no longer pulls the bands below it (infinity: always work it out). */
    struct DepthGains
    {
        float q = -1.0f;
        float cleanup = -1.0f;
        float gain = 1.0f;
        float gateAtLeast = std::numeric_limits<float>::infinity();
    };

    static DepthGains depthFor (float q, float cleanup) noexcept;
    float gatePower (float gate, float cleanup) noexcept;

    Settings settings;
    double sampleRate = 44100.0;

    std::array<TptFilter, 2> mixingHighPass, bodyLowPass;
    std::array<float, 2> split3k {}, split8k {};
    BandLanes fast {};
    juce::SmoothedValue<float> bodySmoother, depthSmoother;

    DepthGains depthCache;
    float powerGate = -1.0f, powerCleanup = -1.0f, power = 1.0f; // the last gate^cleanup

    // This sample
    const std::array<LinearPhaseFir, 2>* tapFilters = nullptr;
    size_t numChannels = 1;
    std::array<float, 2> dry {}, low {}, body {};
    std::array<bool, 2> bodyKnown {};
    std::array<BandLanes, 2> bands {};
    BandLanes magnitude {};
    float q = 0.0f, betweenHits = 1.0f, bodyAmount = 0.0f;
};

//==============================================================================
// Per sample, so it sits here for the sections' sample loop to take in whole.
inline void DebleedBandSplit::processSample (const std::array<LinearPhaseFir, 2>& newTapFilters,
                                      const std::array<float, 2>& lowPassed, float dryL, float dryR, int channels,
                                      float gateGain) noexcept
{
    tapFilters = &newTapFilters;
    numChannels = static_cast<size_t> (std::clamp (channels, 1, 2));
    dry = { dryL, dryR };
    const bool useFir = settings.useFir;

    // Each channel: the part below the mixing cutoff and three bands above it.
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        const float high = useFir ? dry[ch] - lowPassed[ch] : mixingHighPass[ch].processSample (0, dry[ch]);
        low[ch] = dry[ch] - high;
        split3k[ch] = high + (split3k[ch] - high) * settings.split3kCoef;
        split8k[ch] = high + (split8k[ch] - high) * settings.split8kCoef;
        bands[ch] = { split3k[ch], split8k[ch] - split3k[ch], high - split8k[ch], 0.0f };
    }

    // The depth, and how far it pulls the bands between hits: the gate's gain to the power
    // cleanup, unless the gate is certainly not below the depth.
    q = depthSmoother.getNextValue();
    const float cleanup = settings.cleanup;
    if (! (q == depthCache.q && cleanup == depthCache.cleanup))
        depthCache = depthFor (q, cleanup);

    const float depthGain = depthCache.gain;
    betweenHits = 1.0f;
    if (q > 0.0f)
    {
        const float gate = std::clamp (gateGain, 1.0e-12f, 1.0f);
        betweenHits = (depthGain == 0.0f || gate == 1.0f || gate >= depthCache.gateAtLeast) ? depthGain
                                                                                       : std::min (gatePower (gate, cleanup), depthGain);
    }

    // The bands' magnitudes over the channels and their fast followers, all bands at once: each
    // lane runs what std::abs, std::max and the one-pole run on one band (the fourth stays 0).
    using Quad = float __attribute__ ((vector_size (4 * sizeof (float))));
    const auto load = [] (const BandLanes& lanes)
    {
        Quad four;
        std::memcpy (&four, lanes.data(), sizeof (Quad));
        return four;
    };
    Quad v = load (bands[0]);
    takeLaneMagnitude (v);
    if (numChannels > 1)
    {
        Quad w = load (bands[1]);
        takeLaneMagnitude (w);
        v = v < w ? w : v;
    }

    const Quad follower = v + (load (fast) - v) * settings.fastCoef;
    std::memcpy (magnitude.data(), &v, sizeof (Quad));
    std::memcpy (fast.data(), &follower, sizeof (Quad));

    bodyAmount = bodySmoother.getNextValue();

    // The body low-pass advances every sample; the linear-phase one is only read when asked for.
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        body[ch] = useFir ? 0.0f : bodyLowPass[ch].processSample (0, low[ch]);
        bodyKnown[ch] = ! useFir;
    }
}
