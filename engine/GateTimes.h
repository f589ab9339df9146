#pragma once

/** The gate's attack and release times in milliseconds, derived from Tail and Mode. The engine
    turns attackMs into a sample count and uses releaseMs as the time constant of its
    exponential release; the processor's tail report adds them up. */
struct GateTimes
{
    float attackMs = 0.0f;
    float releaseMs = 0.0f;
};

/** Mode index 1 (Kick) releases faster and 3 (Toms) slower; every other index is neutral.
    Short tails (30 ms and less) use a separate, tighter rule. */
GateTimes gateTimesFromTail (float tailMs, int modeIndex) noexcept;
