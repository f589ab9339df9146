#pragma once

#include <cstdint>
#include <cstring>

namespace LaneMagnitudeDetail
{
/** The unsigned integer vector as wide as a vector of lanes floats. */
template <int lanes>
struct Bits
{
    typedef std::uint32_t Type __attribute__ ((vector_size (lanes * sizeof (std::uint32_t))));
};
} // namespace LaneMagnitudeDetail

/** What std::abs does to each lane of a float vector (GCC's vector extension): the sign bit
    cleared, NaN and zero included. The vector is changed in place (an eight-float vector passed
    by value would depend on the processor's registers). */
template <typename Vector>
inline void takeLaneMagnitude (Vector& x) noexcept
{
    using Bits = typename LaneMagnitudeDetail::Bits<static_cast<int> (sizeof (Vector) / sizeof (float))>::Type;
    static_assert (sizeof (Bits) == sizeof (Vector));
    Bits bits;
    std::memcpy (&bits, &x, sizeof (Vector));
    bits &= 0x7fffffffu;
    std::memcpy (&x, &bits, sizeof (Vector));
}
