/*
 * Steps the gate's opening gain from start toward 1 along the raised-cosine curve, one step per
 * call.
 */
#include "engine/GainRamp.h"

#include "engine/ShapeCurves.h"

#include <algorithm>

void GainRamp::step (float& currentValue, int& stepsLeft, int totalSteps, float startValue) noexcept
{
    // Progress is taken before the decrement: with totalSteps 4 the steps use 0, 0.25, 0.5 and
    // 0.75, and the last result is then overwritten with exactly 1.
    const float progress = static_cast<float> (totalSteps - stepsLeft) / static_cast<float> (std::max (totalSteps, 1));
    const float c = raisedCosineCurve (progress);
    --stepsLeft;

    currentValue = startValue + (1.0f - startValue) * c;

    if (stepsLeft <= 0)
        currentValue = 1.0f;
}

void GainRamp::advance() noexcept
{
    advance (held, value, remaining, length, start);
}
