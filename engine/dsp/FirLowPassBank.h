#pragma once

#include "engine/dsp/LinearPhaseFir.h"

#include <array>
#include <cstddef>
#include <limits>
#include <vector>

/** Designs one linear-phase low-pass of 129 taps (windowed sinc, Hamming window, unit gain at
    DC, 64 samples of delay) for the cutoff, clamped to 20 Hz .. 0.45 x fs. Double precision;
    the taps are stored as floats. */
void designLowPassFir (double sampleRate, float cutoffHz, std::array<float, 129>& taps) noexcept;

/** A bank of 256 precomputed linear-phase low-pass filters spaced logarithmically from 20 Hz to
    min (0.45 x fs, 20 kHz). The engine picks the filter nearest to a cutoff instead of designing
    one per block, so its low-pass can follow a smoothed cutoff without allocating on the audio
    thread: selecting a filter costs one logarithm and, when the index changes, a copy of 129
    taps and two pointer swaps. Every filter has the same length, so the FIR filters keep their
    history when they switch.

    The bank is allocated once, by the constructor; buildFirBank only overwrites it, so the
    entries never move and filters may point at them. Everything but the constructor is
    audio-thread safe. The two filters of the de-bleed path (lowPassFir) live here; the mixing
    de-bleed sections point at bank entries through mixingFirFor. */
class FirLowPassBank
{
public:
    static constexpr int numFilters = 256;
    static constexpr int numTaps = 129;
    static constexpr int delaySamples = (numTaps - 1) / 2;
    static constexpr float minHz = 20.0f;

    using Taps = LinearPhaseFir::Taps;
    using Filter = LinearPhaseFir;

    /** Builds the bank for 44.1 kHz, so the filters always hold a full set of taps. */
    FirLowPassBank();

    /** Designs into firDesignScratch. */
    void designLowPassFir (double sampleRate, float cutoffHz) noexcept;

    /** Rebuilds all 256 filters for the sample rate and forgets every cached choice. */
    void buildFirBank (double sampleRate);

    /** Zeroes the state of both lowPassFir filters. */
    void resetFilters() noexcept;

    /** Points both lowPassFir filters at the bank entry nearest the cutoff (clamped to the
        bank's range). Repeating a cutoff, or a cutoff that maps to the current entry, does
        nothing; a non-finite cutoff is ignored. */
    void selectLowPassFir (float cutoffHz) noexcept;

    /** The bank entry for a mixing de-bleed section (slot 0 or 1), with its own one-entry cache. */
    const Taps& mixingFirFor (int slot, float cutoffHz) noexcept;

    /** The entry nearest the cutoff: round (ln (c / 20) / ln (max / 20) x 255), clamped to 0..255.
        A cutoff at or below 20 Hz (or not a number) gives 0. */
    int indexForCutoff (float cutoffHz) const noexcept;

    float getMinHz() const noexcept { return firMinHz; }
    float getMaxHz() const noexcept { return firMaxHz; }
    float getLogSpan() const noexcept { return firLogSpan; }
    const Taps& getBankTaps (int index) const noexcept { return firBankTaps[static_cast<std::size_t> (index)]; }
    const Taps& getDesignScratch() const noexcept { return firDesignScratch; }
    int getSelectedIndex() const noexcept { return firIndex; }
    float getSelectedCutoffHz() const noexcept { return firCutoffHz; }

    /** The de-bleed path's low-pass, one per channel. */
    std::array<Filter, 2> lowPassFir;

private:
    struct MixingSlot
    {
        float cachedCutoff = std::numeric_limits<float>::quiet_NaN();
        int cachedIndex = 0;
    };

    float firMinHz = minHz;
    float firMaxHz = minHz;
    float firLogSpan = 0.0f;

    std::vector<Taps> firBankTaps;
    Taps firDesignScratch {};

    float firCutoffHz = 0.0f;
    int firIndex = -1;
    float firCachedCutoff = std::numeric_limits<float>::quiet_NaN();
    std::array<MixingSlot, 2> mixingSlots;
};
