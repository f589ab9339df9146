/*
 * Maps threshold levels to heights and back on a scale made of two linear sections; within range
 * the two functions invert each other.
 */
#include "editor/ThresholdScale.h"

#include <algorithm>

namespace
{
constexpr float upperShare = 0.7f;   // of the height, for 0 to -20 dB
constexpr float splitDb = -20.0f;
constexpr float floorDb = -60.0f;
constexpr float topMarginY = 7.5f;
} // namespace

float thresholdDbToY (float dB, float top, float bottom) noexcept
{
    // Example with top 0 and bottom 100: upper is 70, so -10 dB gives 0 + 10/20 * 70 = 35, and -40
    // dB gives 70 + 20/40 * 30 = 85.
    const float span = std::max (bottom - top, 1.0f);
    const float upper = upperShare * span;
    dB = std::clamp (dB, floorDb, 0.0f);

    if (dB >= splitDb)
        return top + (0.0f - dB) / -splitDb * upper;

    return top + upper + (splitDb - dB) / (splitDb - floorDb) * (span - upper);
}

float thresholdYToDb (float y, float top, float bottom) noexcept
{
    // clamp by hand: with bottom above top (a component too small) std::clamp's bounds would cross
    y = std::max (top, std::min (y, bottom));
    const float span = std::max (bottom - top, 1.0f);
    const float upper = upperShare * span;

    if (y <= top + upper)
        return std::clamp (-(y - top) / std::max (upper, 1.0e-6f) * -splitDb, splitDb, 0.0f);

    return std::clamp (splitDb - (y - (top + upper)) / std::max (span - upper, 1.0e-6f) * (splitDb - floorDb),
                       floorDb, splitDb);
}

float thresholdDbAtPointerY (float y, float top, float bottom) noexcept
{
    return thresholdYToDb (y < topMarginY ? top : y, top, bottom);
}
