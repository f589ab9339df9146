#pragma once

#include "engine/dsp/RingIndex.h"

#include <algorithm>
#include <array>

/** The last 512 samples of the low band, written by the engine once per sample. */
struct PeriodicityRing
{
    static constexpr int size = 512;

    std::array<float, size> ring {};
    int writePos = 0; // next slot to write, 0..511
    int filled = 0;   // samples written, saturating at 512

    void push (float sample) noexcept
    {
        ring[static_cast<size_t> (writePos)] = sample;
        writePos = wrapRingIndex (writePos + 1, size);
        filled = std::min (filled + 1, size);
    }

    /** count samples, oldest first, as count single pushes would leave the ring. */
    void push (const float* samples, int count) noexcept
    {
        writePos = writeIntoRing (ring.data(), size, writePos, samples, count);
        filled = std::min (filled + count, size);
    }

    void clear() noexcept;
};

/** How periodic the ring's recent content is: 0 = not at all, 1 = perfectly.

    The newest samples are decimated by 4 and the largest normalised autocorrelation over the
    lags of lowHz..highHz (at the decimated rate) is returned. Fewer than 64 samples written, or
    a constant signal, give 0. Works on the stack; never allocates. */
float periodicityScore (int sampleRate, int lowHz, int highHz, const PeriodicityRing& ring) noexcept;
