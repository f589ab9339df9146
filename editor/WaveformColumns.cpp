/*
 * Reduces a wrapping window of the history to one dB level per column, using only positions whose
 * flag is set.
 */
#include "editor/WaveformColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>

float waveformColumnDb (float peak) noexcept
{
    // A peak of 1 gives 0 dB and 0.001 gives -60 dB; a peak of zero is raised to 1e-9 first, so
    // log10 never sees zero.
    return std::max (20.0f * std::log10 (std::max (peak, 1.0e-9f)), -60.0f);
}

std::vector<float> computeColumnPeaks (const float* history, const std::vector<std::uint8_t>& flags,
                                       int columnCount, int windowLength, int start)
{
    std::vector<float> levels (static_cast<size_t> (std::max (columnCount, 0)), std::numeric_limits<float>::quiet_NaN());
    const auto length = static_cast<std::int64_t> (flags.size());

    if (history == nullptr || length <= 0 || columnCount <= 0 || windowLength <= 0)
        return levels;

    const std::int64_t window = windowLength;
    const std::int64_t columns = columnCount;
    // Wraps start into 0..length-1 even when it is negative: a start of -3 with a length of 10
    // gives 7.
    const std::int64_t first = ((start % length) + length) % length;

    for (std::int64_t i = 0; i < columns; ++i)
    {
        const std::int64_t from = window * i / columns;
        const std::int64_t nextFrom = window * (i + 1) / columns;
        // With a window of 3 and 5 columns, columns 0 and 1 both read offset 0 and column 2 reads
        // offset 1, because each range is widened to at least one offset.
        const std::int64_t to = nextFrom < from + 1 ? from + 1 : std::min (window, nextFrom);

        float peak = 0.0f;
        bool any = false;

        for (std::int64_t offset = from; offset < to; ++offset)
        {
            const auto position = static_cast<size_t> ((first + offset) % length);

            if (flags[position] != 0)
            {
                peak = std::max (peak, std::abs (history[position]));
                any = true;
            }
        }

        if (any)
            levels[static_cast<size_t> (i)] = waveformColumnDb (peak);
    }

    return levels;
}
