#pragma once

#include "engine/dsp/Biquad.h"

#include <array>
#include <cstddef>

/** Four independent second-order sections side by side in the lanes of one vector, each with
    its own coefficients and input. Lane by lane it does exactly what a Biquad does (the same
    normalised coefficients and the same order of operations), so a group of filters that run
    every sample costs one vector section instead of four scalar ones. Until coefficients are set
    a lane passes its input through. Everything is audio-thread safe. */
class BiquadLanes
{
public:
    static constexpr int numLanes = 4;
    using Vector = float __attribute__ ((vector_size (numLanes * sizeof (float))));

    BiquadLanes() noexcept
    {
        for (int lane = 0; lane < numLanes; ++lane)
            setCoefficients (lane, Biquad {});
    }

    /** Takes the (normalised) coefficients of a Biquad for one lane; every state is kept. */
    void setCoefficients (int lane, const BiquadCoefficients& c) noexcept
    {
        Biquad biquad;
        biquad.setCoefficients (c);
        setCoefficients (lane, biquad);
    }

    void reset() noexcept { s1 = s2 = Vector {}; }

    /** Takes a Biquad's coefficients and state into one lane, for a run of samples. */
    void loadLane (int lane, const Biquad& biquad) noexcept
    {
        setCoefficients (lane, biquad);
        const auto state = biquad.getState();
        s1[lane] = state[0];
        s2[lane] = state[1];
    }

    /** Gives one lane's state back to its Biquad after the run. */
    void storeLane (int lane, Biquad& biquad) const noexcept { biquad.setState ({ s1[lane], s2[lane] }); }

    /** One sample in every lane. */
    Vector processSample (Vector x) noexcept
    {
        const Vector y = (b0 * x) + s1;
        s1 = (b1 * x) - (a1 * y) + s2;
        s2 = (b2 * x) - (a2 * y);
        return y;
    }

private:
    friend class BiquadEightLanes;

    void setCoefficients (int lane, const Biquad& biquad) noexcept
    {
        const auto c = biquad.getCoefficients();
        const auto l = static_cast<size_t> (lane);
        b0[l] = c[0];
        b1[l] = c[1];
        b2[l] = c[2];
        a1[l] = c[3];
        a2[l] = c[4];
    }

    Vector b0 {}, b1 {}, b2 {}, a1 {}, a2 {};
    Vector s1 {}, s2 {};
};
