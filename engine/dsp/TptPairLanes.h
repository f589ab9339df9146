#pragma once

#include "engine/dsp/TptLanes.h"

/** Two stereo pairs of TptFilter, each pair with its own settings, in the four lanes of one
    vector: the left and right filter of pair A in lanes 0 and 1, those of pair B in lanes 2 and
    3. Each lane does exactly the arithmetic of its scalar filter, so two pairs that run on the
    same samples cost one vector filter. The lanes are loaded from the four filters before a run
    of samples and stored back after it; a mono run stores the left filters only, the right ones
    keep their state. */
class TptPairLanes
{
public:
    using Vector = TptLaneStep::Vector;

    TptPairLanes (const TptFilter& leftA, const TptFilter& rightA, const TptFilter& leftB, const TptFilter& rightB) noexcept
    {
        const auto a = leftA.getCoefficients(), b = leftB.getCoefficients();
        g = Vector { a[0], a[0], b[0], b[0] };
        h = Vector { a[1], a[1], b[1], b[1] };
        r2 = Vector { a[2], a[2], b[2], b[2] };

        const auto la = leftA.getState(), ra = rightA.getState(), lb = leftB.getState(), rb = rightB.getState();
        s1 = Vector { la[0], ra[0], lb[0], rb[0] };
        s2 = Vector { la[1], ra[1], lb[1], rb[1] };
    }

    void store (TptFilter& leftA, TptFilter& rightA, TptFilter& leftB, TptFilter& rightB, int channels) const noexcept
    {
        leftA.setState ({ s1[0], s2[0] });
        leftB.setState ({ s1[2], s2[2] });
        if (channels > 1)
        {
            rightA.setState ({ s1[1], s2[1] });
            rightB.setState ({ s1[3], s2[3] });
        }
    }

    /** One sample for all four filters: x holds pair A's left and right input, then pair B's. */
    TptLaneStep::Outputs process (Vector x) noexcept { return TptLaneStep::process (x, g, h, r2, s1, s2); }

private:
    Vector g {}, h {}, r2 {};
    Vector s1 {}, s2 {};
};
