#pragma once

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
