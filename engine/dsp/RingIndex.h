#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>

/** Wraps any index, negative ones included, into 0 .. size - 1.

    Every ring buffer in the engine reads and writes through this one helper: the built-in %
    keeps the sign of its left operand, so reading "writePos - 1" or "start - 4 * k" with plain %
    would index before the start of the buffer. The index may be a 64-bit sample counter; size
    must be positive. */
constexpr int wrapRingIndex (std::int64_t index, int size) noexcept
{
    assert (size > 0);

    // Most calls are at most one lap out: no division for those.
    if (index >= 0 && index < size)
        return static_cast<int> (index);
    if (index >= size && index - size < size)
        return static_cast<int> (index - size);
    if (index < 0 && index + size >= 0)
        return static_cast<int> (index + size);

    const auto r = static_cast<int> (index % size);
    return r < 0 ? r + size : r;
}

/** Writes count samples (zeros where source is null) into a ring of size floats from position
    on, in the one or two stretches they occupy, and returns the position after the last one.
    The ring ends as count single writes would leave it: of a run longer than the ring only the
    last size samples remain. */
inline int writeIntoRing (float* ring, int size, int position, const float* source, int count) noexcept
{
    assert (size > 0 && position >= 0 && position < size && count >= 0);

    const int end = wrapRingIndex (static_cast<std::int64_t> (position) + count, size);
    if (count > size)
    {
        if (source != nullptr)
            source += count - size;
        position = end;
        count = size;
    }

    while (count > 0)
    {
        const int stretch = std::min (count, size - position);
        if (source != nullptr)
        {
            std::copy_n (source, stretch, ring + position);
            source += stretch;
        }
        else
        {
            std::fill_n (ring + position, stretch, 0.0f);
        }
        count -= stretch;
        position = position + stretch == size ? 0 : position + stretch;
    }
    return end;
}
