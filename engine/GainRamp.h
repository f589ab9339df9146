#pragma once

/** The opening ramp of a gate channel: the gain rises from start to exactly 1 over length steps
    on the raised-cosine shape. The engine keeps these fields inside its gate record and calls
    advance once per sample; while held, or once no steps remain, nothing moves. */
struct GainRamp
{
    bool held = false;   // while set the ramp does not advance
    float value = 1.0f;  // current gain, 0..1
    int remaining = 0;   // steps left
    int length = 0;      // total steps of the ramp
    float start = 1.0f;  // gain the ramp rises from

    void advance() noexcept;

    /** Advances the same ramp when its fields live elsewhere (the gate record). Inline where
        nothing moves, as on most samples. */
    static void advance (bool held, float& value, int& remaining, int length, float start) noexcept
    {
        if (remaining > 0 && ! held)
            step (value, remaining, length, start);
    }

private:
    static void step (float& value, int& remaining, int length, float start) noexcept;
};
