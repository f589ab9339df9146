/*
 * Out-of-line clamped linear memberships: each maps an input, or the ratio of two inputs, through
 * a straight line between two limits and clamps the result into 0..1, and the trapezoid joins a
 * rising and a falling flank with a flat top. The local helpers floor a span at 1e-6 and a
 * denominator at 1e-9, so equal limits or a silent denominator still give finite results.
 */
#include "engine/FeatureRamps.h"

#include <algorithm>

namespace
{
float span (float lo, float hi) noexcept
{
    return std::max (hi - lo, 1.0e-6f);
}

float ratio (float numerator, float denominator) noexcept
{
    return numerator / std::max (denominator, 1.0e-9f);
}

/** Below 0 gives 0, otherwise at most 1. */
float unitClamp (float value) noexcept
{
    return value < 0.0f ? 0.0f : std::min (1.0f, value);
}
} // namespace

float risingRamp (float x, float lo, float hi) noexcept
{
    return unitClamp ((x - lo) / span (lo, hi));
}

float fallingRamp (float x, float lo, float hi) noexcept
{
    return unitClamp ((hi - x) / span (lo, hi));
}

float ratioRisingRamp (float numerator, float denominator, float lo, float hi) noexcept
{
    return unitClamp ((ratio (numerator, denominator) - lo) / span (lo, hi));
}

float ratioFallingRamp (float numerator, float denominator, float hi, float lo) noexcept
{
    // The caller passes hi before lo, but span still takes lo then hi, so the width is hi minus
    // lo: with hi 0.8, lo 0.2 and a ratio of 0.5 the result is 0.3 / 0.6 = 0.5.
    return unitClamp ((hi - ratio (numerator, denominator)) / span (lo, hi));
}

float trapezoidWeight (float x, float lo, float riseEnd, float fallStart, float hi) noexcept
{
    if (x <= lo || x >= hi)
        return 0.0f;

    if (x < riseEnd)
        return unitClamp ((x - lo) / std::max (riseEnd - lo, 1.0e-6f));

    if (x <= fallStart)
        return 1.0f;

    return unitClamp ((hi - x) / std::max (hi - fallStart, 1.0e-6f));
}
