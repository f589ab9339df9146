#pragma once

#include "engine/dsp/TptFilter.h"

/** One sample of four TptFilter side by side, each lane with its own coefficients and state and
    exactly the arithmetic of TptFilter::processSample. */
struct TptLaneStep
{
    using Vector = float __attribute__ ((vector_size (4 * sizeof (float))));

    struct Outputs
    {
        Vector high, low;
    };

    static Outputs process (Vector x, Vector g, Vector h, Vector r2, Vector& s1, Vector& s2) noexcept
    {
        const Vector yHP = h * (x - s1 * (g + r2) - s2);

        const Vector yBP = yHP * g + s1;
        s1 = yHP * g + yBP;

        const Vector yLP = yBP * g + s2;
        s2 = yBP * g + yLP;

        return { yHP, yLP };
    }
};

/** The left and right TptFilter of a stereo pair side by side in the lanes of one vector (left
    in lane 0, right in lane 1; lanes 2 and 3 are idle), with exactly their arithmetic, so a pair
    costs one vector filter instead of two scalar ones. Both filters must share their settings.
    The pair is loaded from the two filters before a run of samples and stored back after it;
    a mono run stores the left filter only, the right one keeps its state. */
class TptLanes
{
public:
    using Vector = TptLaneStep::Vector;

    TptLanes (const TptFilter& left, const TptFilter& right) noexcept
    {
        loadCoefficients (left);
        const auto l = left.getState(), r = right.getState();
        s1 = Vector { l[0], r[0], 0.0f, 0.0f };
        s2 = Vector { l[1], r[1], 0.0f, 0.0f };
    }

    /** Takes new settings (the left filter's) and keeps the state. */
    void loadCoefficients (const TptFilter& filter) noexcept
    {
        const auto c = filter.getCoefficients();
        g = Vector {} + c[0];
        h = Vector {} + c[1];
        r2 = Vector {} + c[2];
    }

    void store (TptFilter& left, TptFilter& right, int channels) const noexcept
    {
        left.setState ({ s1[0], s2[0] });
        if (channels > 1)
            right.setState ({ s1[1], s2[1] });
    }

    Vector highPass (Vector x) noexcept { return TptLaneStep::process (x, g, h, r2, s1, s2).high; }
    Vector lowPass (Vector x) noexcept { return TptLaneStep::process (x, g, h, r2, s1, s2).low; }

private:
    Vector g {}, h {}, r2 {};
    Vector s1 {}, s2 {};
};
