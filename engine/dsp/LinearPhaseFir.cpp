#include "engine/dsp/LinearPhaseFir.h"

#include "engine/dsp/VectorClones.h"

#include <cstring>

namespace
{
constexpr int numPairs = LinearPhaseFir::delaySamples;
constexpr int lanes = 8;

using Lanes = float __attribute__ ((vector_size (lanes * sizeof (float))));
using Quad = float __attribute__ ((vector_size (4 * sizeof (float))));

static_assert (numPairs % (2 * lanes) == 0);

[[gnu::always_inline]] inline void load (Lanes& v, const float* source) noexcept
{
    std::memcpy (&v, source, sizeof (Lanes));
}

/** sum over k < 64 of taps[k] (x[n - k] + x[n - 128 + k]), plus taps[64] x[n - 64]. The first
    eight newest samples come from newestLanes, the others from newest[8 ..]; oldest[k] is
    x[n - 128 + k]. */
[[gnu::always_inline]] inline float foldedDotProduct (const Lanes& newestLanes, const float* newest, const float* oldest,
                                                      const float* taps) noexcept
{
    Lanes t, a, b;
    load (t, taps);
    load (b, oldest);
    Lanes sumA = t * (newestLanes + b);

    load (t, taps + lanes);
    load (a, newest + lanes);
    load (b, oldest + lanes);
    Lanes sumB = t * (a + b);

    for (int k = 2 * lanes; k < numPairs; k += 2 * lanes)
    {
        load (t, taps + k);
        load (a, newest + k);
        load (b, oldest + k);
        sumA += t * (a + b);

        load (t, taps + k + lanes);
        load (a, newest + k + lanes);
        load (b, oldest + k + lanes);
        sumB += t * (a + b);
    }

    // ((s0 + s4) + (s2 + s6)) + ((s1 + s5) + (s3 + s7)), a level of the tree per vector add.
    const Lanes s = sumA + sumB;
    const Quad byFour = __builtin_shufflevector (s, s, 0, 1, 2, 3) + __builtin_shufflevector (s, s, 4, 5, 6, 7);
    const Quad byTwo = byFour + __builtin_shufflevector (byFour, byFour, 2, 3, 0, 1);
    return taps[numPairs] * newest[numPairs] + (byTwo[0] + byTwo[1]);
}

constexpr LinearPhaseFir::Taps makePureDelay() noexcept
{
    LinearPhaseFir::Taps taps {};
    taps[static_cast<std::size_t> (LinearPhaseFir::delaySamples)] = 1.0f;
    return taps;
}

constexpr LinearPhaseFir::Taps pureDelayTaps = makePureDelay();
} // namespace

//==============================================================================
const LinearPhaseFir::Taps& LinearPhaseFir::pureDelay() noexcept
{
    return pureDelayTaps;
}

LinearPhaseFir::LinearPhaseFir() noexcept
    : taps (&pureDelayTaps)
{
}

void LinearPhaseFir::reset() noexcept
{
    recent.fill (0.0f);
    newestFirst.fill (0.0f);
    oldestFirst.fill (0.0f);
    newestPos = oldestPos = 0;
}

// The kernels come first: a function cannot become multiversioned after its first use.
TORB_VECTOR_CLONES
float LinearPhaseFir::pushAndFilter (LinearPhaseFir& f, float x, const float* tapData) noexcept
{
    f.newestPos = f.newestPos == 0 ? ringLength - 1 : f.newestPos - 1;
    f.newestFirst[static_cast<std::size_t> (f.newestPos)] = f.newestFirst[static_cast<std::size_t> (f.newestPos + ringLength)] = x;

    // The oldest sample's slot takes the newest one, and the oldest is then the one after it.
    const int newestInOldest = f.oldestPos;
    f.oldestFirst[static_cast<std::size_t> (newestInOldest)] = f.oldestFirst[static_cast<std::size_t> (newestInOldest + ringLength)] = x;
    f.oldestPos = f.oldestPos == ringLength - 1 ? 0 : f.oldestPos + 1;

    // Shift the newest block by one and put x in front, in halves of four that are stored whole.
    Quad front, back;
    std::memcpy (&front, f.recent.data(), sizeof (Quad));
    std::memcpy (&back, f.recent.data() + 4, sizeof (Quad));
    back = __builtin_shufflevector (front, back, 3, 4, 5, 6);
    front = __builtin_shufflevector (front, Quad {} + x, 4, 0, 1, 2);
    std::memcpy (f.recent.data(), &front, sizeof (Quad));
    std::memcpy (f.recent.data() + 4, &back, sizeof (Quad));
    const Lanes newestLanes = __builtin_shufflevector (front, back, 0, 1, 2, 3, 4, 5, 6, 7);

    return foldedDotProduct (newestLanes, f.newestFirst.data() + f.newestPos, f.oldestFirst.data() + f.oldestPos, tapData);
}

TORB_VECTOR_CLONES
float LinearPhaseFir::filterHistory (const LinearPhaseFir& f, const float* tapData) noexcept
{
    Quad front, back;
    std::memcpy (&front, f.recent.data(), sizeof (Quad));
    std::memcpy (&back, f.recent.data() + 4, sizeof (Quad));
    const Lanes newestLanes = __builtin_shufflevector (front, back, 0, 1, 2, 3, 4, 5, 6, 7);
    return foldedDotProduct (newestLanes, f.newestFirst.data() + f.newestPos, f.oldestFirst.data() + f.oldestPos, tapData);
}

float LinearPhaseFir::processSample (float x) noexcept
{
    return pushAndFilter (*this, x, taps->data());
}

float LinearPhaseFir::outputWith (const Taps& otherTaps) const noexcept
{
    return filterHistory (*this, otherTaps.data());
}
