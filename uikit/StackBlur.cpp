/*
 * Blurs an image in place with two passes of a one-dimensional stack blur, first along every row
 * and then along every column. Each line is handled in one walk that keeps running sums instead of
 * re-adding the whole window at every pixel. The public functions pick the channel count for their
 * format, and each call uses one fixed-size stack buffer sized for the largest radius, whatever
 * radius is asked for.
 */
#include "uikit/StackBlur.h"

#include <algorithm>

namespace
{
// 255 × (r + 1)² × multiplier[r] must stay below 2^32 for the unsigned sums.
constexpr bool sumsFitInUnsigned32()
{
    // Checked at compile time for every radius in the tables: the tent weights add up to (r + 1)²,
    // so a line of 255s gives the largest sum, and that sum times the multiplier must not wrap, or
    // the build fails.
    for (int r = 0; r <= maxStackBlurRadius; ++r)
    {
        const auto divisor = static_cast<std::uint64_t> ((r + 1) * (r + 1));
        if (255u * divisor * stackBlurMultipliers[static_cast<size_t> (r)] >= (std::uint64_t { 1 } << 32))
            return false;
    }
    return true;
}
static_assert (sumsFitInUnsigned32());

/** Blurs one line of pixels in place: length pixels, step bytes apart, `channels` bytes each. */
template <int channels>
void blurLine (juce::uint8* line, int length, int step, int radius, juce::uint8* stack)
{
    const std::uint32_t multiplier = stackBlurMultipliers[static_cast<size_t> (radius)];
    const int shift = stackBlurShifts[static_cast<size_t> (radius)];
    const int stackSize = 2 * radius + 1;
    const int last = length - 1;
    const auto pixel = [line, step] (int index) { return line + static_cast<ptrdiff_t> (index) * step; };

    // sum: the tent-weighted window; sumOut: its left half with the centre (each loses one weight
    // per step); sumIn: its right half (each gains one).
    std::uint32_t sum[channels] {}, sumIn[channels] {}, sumOut[channels] {};

    // The window starts centred on pixel 0 at stack slot radius. Slots 0..r hold copies of pixel 0
    // standing in for the pixels before the line, weighted 1..r + 1. Slots r + 1..2r hold pixels
    // 1..r, weighted r..1 and clamped to the last pixel on short lines.
    const auto* first = pixel (0);
    for (int i = 0; i <= radius; ++i)
    {
        auto* entry = stack + i * channels;
        for (int c = 0; c < channels; ++c)
        {
            entry[c] = first[c];
            sum[c] += first[c] * static_cast<std::uint32_t> (i + 1);
            sumOut[c] += first[c];
        }
    }

    for (int i = 1; i <= radius; ++i)
    {
        const auto* p = pixel (std::min (i, last));
        auto* entry = stack + (i + radius) * channels;
        for (int c = 0; c < channels; ++c)
        {
            entry[c] = p[c];
            sum[c] += p[c] * static_cast<std::uint32_t> (radius + 1 - i);
            sumIn[c] += p[c];
        }
    }

    // Example with radius 1 (weights 1, 2, 1, divisor 4, shift 11, multiplier 512) on pixels 0, 4,
    // 8: the first sum is 0 + 0 + 4 = 4, and 4 × 512 >> 11 gives 1.
    int centre = radius;
    for (int x = 0;; ++x)
    {
        // Pixel x is overwritten at once: the stack keeps the original values the window still
        // needs, and later reads only reach pixels beyond x, which are still unblurred.
        auto* out = pixel (x);
        for (int c = 0; c < channels; ++c)
            out[c] = static_cast<juce::uint8> ((sum[c] * multiplier) >> shift);

        if (x == last)
            break;

        // The entry of pixel x − r leaves the window; pixel x + r + 1 takes its place.
        const int leaving = centre >= radius ? centre - radius : centre + stackSize - radius;
        auto* entry = stack + leaving * channels;
        const auto* incoming = pixel (std::min (x + radius + 1, last));
        for (int c = 0; c < channels; ++c)
        {
            sum[c] -= sumOut[c];
            sumOut[c] -= entry[c];
            entry[c] = incoming[c];
            sumIn[c] += incoming[c];
            sum[c] += sumIn[c];
        }

        // The pixel that becomes the new centre moves from the right half's sum to the left
        // half's.
        centre = centre + 1 < stackSize ? centre + 1 : 0;
        entry = stack + centre * channels;
        for (int c = 0; c < channels; ++c)
        {
            sumOut[c] += entry[c];
            sumIn[c] -= entry[c];
        }
    }
}

template <int channels>
void stackBlur (juce::Image& image, juce::Image::PixelFormat format, int radius)
{
    if (! image.isValid() || image.getFormat() != format || radius < 1)
        return;

    radius = std::min (radius, maxStackBlurRadius);
    std::array<juce::uint8, channels * (2 * maxStackBlurRadius + 1)> stack;

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < data.height; ++y)
        blurLine<channels> (data.getLinePointer (y), data.width, data.pixelStride, radius, stack.data());

    for (int x = 0; x < data.width; ++x)
        blurLine<channels> (data.getPixelPointer (x, 0), data.height, data.lineStride, radius, stack.data());
}
} // namespace

void stackBlurSingleChannel (juce::Image& image, int radius)
{
    stackBlur<1> (image, juce::Image::SingleChannel, radius);
}

void stackBlurRGB (juce::Image& image, int radius)
{
    stackBlur<3> (image, juce::Image::RGB, radius);
}

void stackBlurARGB (juce::Image& image, int radius)
{
    stackBlur<4> (image, juce::Image::ARGB, radius);
}
