/*
 * Maps the Debleed percentage, clamped first, to a low-pass cutoff in hertz and a depth in
 * decibels, each as straight-line segments joined at 25 % steps.
 */
#include "engine/DebleedCurves.h"

#include <algorithm>

namespace
{
/** 0..100; a negative or non-numeric percentage counts as 0. */
float clampPercent (float pct) noexcept
{
    return pct > 0.0f ? std::min (pct, 100.0f) : 0.0f;
}

float unitClamp (float value) noexcept
{
    return std::clamp (value, 0.0f, 1.0f);
}
} // namespace

float debleedCutoffHz (float debleedPct) noexcept
{
    const float d = clampPercent (debleedPct);

    if (d <= 50.0f)
        return 3000.0f - 1500.0f * unitClamp (d / 50.0f);

    // At 60 %: 1500 - 750 * (10 / 25) = 1200 Hz; at 100 % the cutoff stays at 750 Hz.
    if (d <= 75.0f)
        return 1500.0f - 750.0f * unitClamp ((d - 50.0f) / 25.0f);

    return 750.0f;
}

float debleedDepthDb (float debleedPct) noexcept
{
    const float d = clampPercent (debleedPct);

    if (d <= 25.0f)
        return 7.0f * unitClamp (d / 25.0f);

    if (d <= 50.0f)
        return 7.0f + 7.0f * unitClamp ((d - 25.0f) / 25.0f);

    if (d <= 75.0f)
        return 14.0f + 7.0f * unitClamp ((d - 50.0f) / 25.0f);

    return 21.0f + 7.0f * unitClamp ((d - 75.0f) / 25.0f);
}
