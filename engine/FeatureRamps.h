#pragma once

#include <algorithm>

/** Clamped linear memberships used to score the features of a drum hit. Every result lies in
    0..1; a span is never taken below 1e-6 and a ratio's denominator never below 1e-9, so
    degenerate limits and silent inputs give finite answers. They are inline: the detector calls
    them many times per sample. */

namespace FeatureRampDetail
{
inline float span (float lo, float hi) noexcept
{
    return std::max (hi - lo, 1.0e-6f);
}

inline float ratio (float numerator, float denominator) noexcept
{
    return numerator / std::max (denominator, 1.0e-9f);
}

/** Below 0 gives 0, otherwise at most 1. */
inline float unitClamp (float value) noexcept
{
    return value < 0.0f ? 0.0f : std::min (1.0f, value);
}
} // namespace FeatureRampDetail

/** 0 at or below lo, rising linearly to 1 at hi. */
inline float risingRamp (float x, float lo, float hi) noexcept
{
    using namespace FeatureRampDetail;
    return unitClamp ((x - lo) / span (lo, hi));
}

/** 1 at or below lo, falling linearly to 0 at hi. */
inline float fallingRamp (float x, float lo, float hi) noexcept
{
    using namespace FeatureRampDetail;
    return unitClamp ((hi - x) / span (lo, hi));
}

/** risingRamp of numerator / denominator. */
inline float ratioRisingRamp (float numerator, float denominator, float lo, float hi) noexcept
{
    using namespace FeatureRampDetail;
    return unitClamp ((ratio (numerator, denominator) - lo) / span (lo, hi));
}

/** fallingRamp of numerator / denominator (note the argument order: hi before lo). */
inline float ratioFallingRamp (float numerator, float denominator, float hi, float lo) noexcept
{
    using namespace FeatureRampDetail;
    return unitClamp ((hi - ratio (numerator, denominator)) / span (lo, hi));
}

/** 0 outside (lo, hi), 1 on [riseEnd, fallStart], linear flanks in between. Both flanks are
    worked out and one is chosen, without branches, so that loops over many samples vectorise. */
inline float trapezoidWeight (float x, float lo, float riseEnd, float fallStart, float hi) noexcept
{
    using namespace FeatureRampDetail;

    const float rising = unitClamp ((x - lo) / std::max (riseEnd - lo, 1.0e-6f));
    const float falling = unitClamp ((hi - x) / std::max (hi - fallStart, 1.0e-6f));
    const float inner = x < riseEnd ? rising : (x <= fallStart ? 1.0f : falling);
    return ((x <= lo) | (x >= hi)) ? 0.0f : inner;
}
