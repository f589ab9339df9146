/*
 * Turns a Tail time and Mode index into attack and release times: short tails split
 * proportionally, and longer ones get a Mode-scaled release.
 */
#include "engine/GateTimes.h"

#include <algorithm>

GateTimes gateTimesFromTail (float tailMs, int modeIndex) noexcept
{
    float k = 1.0f;
    float a = 0.0f;
    if (modeIndex == 1)
        k = 0.65f;
    else if (modeIndex == 3)
    {
        k = 1.35f;
        a = 10.0f;
    }

    const float x = std::max (tailMs, 5.0f);
    GateTimes times;

    // Example: a tail of 20 gives attack 4 ms and release 16 ms.
    if (x <= 30.0f)
    {
        times.attackMs = std::max (0.2f * x, 1.0f);
        times.releaseMs = std::max (x - times.attackMs, 4.0f);
    }
    else
    {
        times.attackMs = std::max (0.52f * x, 5.0f);
        times.releaseMs = std::max ((k * x + a) * 0.52f, 10.0f) + 15.0f;
    }

    return times;
}
