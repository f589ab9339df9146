#pragma once

/** Clamped linear memberships used to score the features of a drum hit. Every result lies in
    0..1; a span is never taken below 1e-6 and a ratio's denominator never below 1e-9, so
    degenerate limits and silent inputs give finite answers. */

/** 0 at or below lo, rising linearly to 1 at hi. */
float risingRamp (float x, float lo, float hi) noexcept;

/** 1 at or below lo, falling linearly to 0 at hi. */
float fallingRamp (float x, float lo, float hi) noexcept;

/** risingRamp of numerator / denominator. */
float ratioRisingRamp (float numerator, float denominator, float lo, float hi) noexcept;

/** fallingRamp of numerator / denominator (note the argument order: hi before lo). */
float ratioFallingRamp (float numerator, float denominator, float hi, float lo) noexcept;

/** 0 outside (lo, hi), 1 on [riseEnd, fallStart], linear flanks in between. */
float trapezoidWeight (float x, float lo, float riseEnd, float fallStart, float hi) noexcept;
