#pragma once

#include <cstdint>
#include <vector>

/** One column of the waveform display: the loudest input sample and the loudest detector
    value that fell into it, in dB (NaN where the column received no valid value). */
struct WaveformColumn
{
    float inputDb;
    float detectorDb;
    bool hasInput;
    bool hasDetector;
};

/** A column's level: the peak in dB, floored at -60 dB (and at 1e-9 before the logarithm). */
float waveformColumnDb (float peak) noexcept;

/** Condenses a window of a circular history into columns, each the level of the largest
    absolute value among the positions whose flag is set (NaN when there is none).

    The window covers windowLength positions from start, wrapping at history.size(); column i
    covers the window offsets floor(V i / C) up to floor(V (i + 1) / C), at least one offset
    each, so with fewer offsets than columns neighbouring columns share one. */
std::vector<float> computeColumnPeaks (const float* history, const std::vector<std::uint8_t>& flags,
                                       int columnCount, int windowLength, int start);
