#pragma once

#include <array>
#include <cstddef>

/** A 129-tap linear-phase FIR: the history of one signal and a pointer to a set of taps.

    Every filter of the de-bleed paths is symmetric about its centre tap (tap k equals tap
    128 - k), so each output needs 65 multiplies instead of 129: the two samples that share a
    tap are added first. The history is kept twice, newest-first and oldest-first, each in a
    doubled ring, so both halves of every pair are read from contiguous memory and summed with
    SIMD; the sums run on the widest vector unit the processor offers. The newest eight samples
    also sit in a block of their own that is written whole, so no sum reads memory that was
    written piecemeal a moment before (which stalls the processor).

    The filter never copies or owns taps: it points at a set that must outlive it (the FIR
    bank's entries, or pureDelay()). Several tap sets may be applied to the same history
    (outputWith), so two filters fed the same signal share one history. Taps that are not
    symmetric give wrong results. Everything is audio-thread safe. */
class LinearPhaseFir
{
public:
    static constexpr int numTaps = 129;
    static constexpr int delaySamples = (numTaps - 1) / 2;

    using Taps = std::array<float, numTaps>;

    /** The taps of a pure 64-sample delay (the centre tap 1, every other 0). */
    static const Taps& pureDelay() noexcept;

    /** A pure delay with a silent history. */
    LinearPhaseFir() noexcept;

    void setTaps (const Taps& newTaps) noexcept { taps = &newTaps; }
    const Taps& getTaps() const noexcept { return *taps; }

    /** Silences the history; the taps stay. */
    void reset() noexcept;

    /** Takes the next input sample and returns the output with the filter's own taps. */
    float processSample (float x) noexcept;

    /** The output for the history so far, with the filter's own taps. */
    float output() const noexcept { return outputWith (*taps); }

    /** The output for the history so far, with other (symmetric) taps. */
    float outputWith (const Taps& otherTaps) const noexcept;

    /** The input of delaySamples samples ago. */
    float delayedInput() const noexcept { return newestFirst[static_cast<std::size_t> (newestPos + delaySamples)]; }

private:
    static constexpr int ringLength = numTaps;
    static constexpr int recentLength = 8;

    static float pushAndFilter (LinearPhaseFir& filter, float x, const float* taps) noexcept;
    static float filterHistory (const LinearPhaseFir& filter, const float* taps) noexcept;

    // newestFirst[newestPos + j] is the input of j samples ago, oldestFirst[oldestPos + j] that
    // of 128 - j samples ago (j = 0 .. 128); each ring is stored twice, end to end. recent[j]
    // repeats the input of j samples ago for j < 8.
    alignas (32) std::array<float, recentLength> recent {};
    std::array<float, 2 * ringLength> newestFirst {};
    std::array<float, 2 * ringLength> oldestFirst {};
    int newestPos = 0;
    int oldestPos = 0;
    const Taps* taps;
};
