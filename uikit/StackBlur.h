#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

/** Stack blur: a fast approximation of a Gaussian blur whose cost per pixel does not depend on
    the radius. Each pass weights the 2r + 1 neighbours of a pixel by a tent (r + 1 − |k|) and
    divides the sum by (r + 1)² through a multiply and a shift instead of a division. Edge pixels
    repeat beyond the image. */

/** The largest radius the tables serve. */
inline constexpr int maxStackBlurRadius = 254;

namespace StackBlurDetail
{
constexpr int shiftForRadius (int radius)
{
    const auto divisor = static_cast<std::uint32_t> ((radius + 1) * (radius + 1));
    int log2 = 0;
    while ((divisor >> (log2 + 1)) != 0)
        ++log2;
    return 9 + log2;
}

constexpr std::uint16_t multiplierForRadius (int radius)
{
    const auto divisor = static_cast<std::uint32_t> ((radius + 1) * (radius + 1));
    const auto numerator = std::uint32_t { 1 } << shiftForRadius (radius);
    return static_cast<std::uint16_t> ((numerator + divisor - 1) / divisor);
}

constexpr std::array<std::uint16_t, maxStackBlurRadius + 1> makeMultipliers()
{
    std::array<std::uint16_t, maxStackBlurRadius + 1> table {};
    for (int r = 0; r <= maxStackBlurRadius; ++r)
        table[static_cast<size_t> (r)] = multiplierForRadius (r);
    return table;
}

constexpr std::array<std::uint8_t, maxStackBlurRadius + 1> makeShifts()
{
    std::array<std::uint8_t, maxStackBlurRadius + 1> table {};
    for (int r = 0; r <= maxStackBlurRadius; ++r)
        table[static_cast<size_t> (r)] = static_cast<std::uint8_t> (shiftForRadius (r));
    return table;
}
} // namespace StackBlurDetail

/** multiplier[r] = ⌈2^shift[r] / (r + 1)²⌉ and shift[r] = 9 + ⌊log2 (r + 1)²⌋, so that
    (sum × multiplier[r]) >> shift[r] approximates sum / (r + 1)². */
inline constexpr auto stackBlurMultipliers = StackBlurDetail::makeMultipliers();
inline constexpr auto stackBlurShifts = StackBlurDetail::makeShifts();

/** Blur an image in place, one function per pixel format; each byte of a pixel is blurred on its
    own (premultiplied ARGB blurs correctly that way). A radius below 1 leaves the image as it is,
    one above maxStackBlurRadius is taken as maxStackBlurRadius. An image of another format than
    the function's is left alone. */
void stackBlurSingleChannel (juce::Image& image, int radius);
void stackBlurRGB (juce::Image& image, int radius);
void stackBlurARGB (juce::Image& image, int radius);
