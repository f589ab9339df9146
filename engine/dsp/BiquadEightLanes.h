#pragma once

#include "engine/dsp/BiquadLanes.h"

/** Eight independent second-order sections side by side in the lanes of one vector: two groups
    of BiquadLanes (lanes 0-3 and 4-7), single sections in any lane. Lane by lane it does exactly
    what a Biquad does, so on processors with eight-float vectors eight sections cost one vector
    section, and elsewhere two. The lanes are loaded from their filters before a run of samples
    and stored back after it. Samples pass by reference, so the code is the same whether or not
    the processor has eight-float registers. Everything is audio-thread safe. */
class BiquadEightLanes
{
public:
    static constexpr int numLanes = 8;
    using Vector = float __attribute__ ((vector_size (numLanes * sizeof (float))));

    /** Lanes 0-3 take the coefficients and state of low's lanes, lanes 4-7 those of high's. */
    BiquadEightLanes (const BiquadLanes& low, const BiquadLanes& high) noexcept
    {
        join (b0, low.b0, high.b0);
        join (b1, low.b1, high.b1);
        join (b2, low.b2, high.b2);
        join (a1, low.a1, high.a1);
        join (a2, low.a2, high.a2);
        join (s1, low.s1, high.s1);
        join (s2, low.s2, high.s2);
    }

    /** Takes a Biquad's coefficients and state into one lane. */
    void loadLane (int lane, const Biquad& biquad) noexcept
    {
        const auto c = biquad.getCoefficients();
        const auto state = biquad.getState();
        b0[lane] = c[0];
        b1[lane] = c[1];
        b2[lane] = c[2];
        a1[lane] = c[3];
        a2[lane] = c[4];
        s1[lane] = state[0];
        s2[lane] = state[1];
    }

    /** Gives one lane's state back to its Biquad. */
    void storeLane (int lane, Biquad& biquad) const noexcept { biquad.setState ({ s1[lane], s2[lane] }); }

    /** Gives one lane's state back to lane laneThere of a group of four. */
    void storeLane (int lane, BiquadLanes& lanes, int laneThere) const noexcept
    {
        lanes.s1[laneThere] = s1[lane];
        lanes.s2[laneThere] = s2[lane];
    }

    /** One sample in every lane: x is replaced by the output. */
    void processSample (Vector& x) noexcept
    {
        const Vector y = (b0 * x) + s1;
        s1 = (b1 * x) - (a1 * y) + s2;
        s2 = (b2 * x) - (a2 * y);
        x = y;
    }

private:
    static void join (Vector& lanes, const BiquadLanes::Vector& low, const BiquadLanes::Vector& high) noexcept
    {
        lanes = __builtin_shufflevector (low, high, 0, 1, 2, 3, 4, 5, 6, 7);
    }

    Vector b0, b1, b2, a1, a2;
    Vector s1, s2;
};
