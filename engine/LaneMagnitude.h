#pragma once

#include <cstdint>
#include <cstring>

/** What std::abs does to each lane of a vector of four or eight floats: the sign bit cleared,
    NaN and zero included. The vector is changed in place (an eight-float vector passed by value
    would depend on the processor's registers). */
using FourFloatLanes = float __attribute__ ((vector_size (4 * sizeof (float))));
using EightFloatLanes = float __attribute__ ((vector_size (8 * sizeof (float))));

inline void takeLaneMagnitude (FourFloatLanes& x) noexcept
{
    using Bits = std::uint32_t __attribute__ ((vector_size (sizeof (FourFloatLanes))));
    Bits bits;
    std::memcpy (&bits, &x, sizeof (x));
    bits &= 0x7fffffffu;
    std::memcpy (&x, &bits, sizeof (x));
}

inline void takeLaneMagnitude (EightFloatLanes& x) noexcept
{
    using Bits = std::uint32_t __attribute__ ((vector_size (sizeof (EightFloatLanes))));
    Bits bits;
    std::memcpy (&bits, &x, sizeof (x));
    bits &= 0x7fffffffu;
    std::memcpy (&x, &bits, sizeof (x));
}
