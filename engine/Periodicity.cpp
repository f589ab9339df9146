/*
 * Scores how periodic the low band is from the PeriodicityRing the engine fills. The newest
 * samples are thinned to every fourth one and have their mean removed. They are then correlated
 * with delayed copies of themselves over a band of lags, and the best normalised match is the
 * score.
 */
#include "engine/Periodicity.h"

#include "engine/dsp/RingIndex.h"

#include <algorithm>
#include <cmath>

void PeriodicityRing::clear() noexcept
{
    ring.fill (0.0f);
    writePos = 0;
    filled = 0;
}

float periodicityScore (int sampleRate, int lowHz, int highHz, const PeriodicityRing& ring) noexcept
{
    if (ring.filled < 64)
        return 0.0f;

    constexpr int decimation = 4;
    // A full ring gives n = 64, so 64 values span the newest 256 samples; with fewer than 128
    // written, count stays at 32.
    const int n = std::min (ring.filled, 256) / decimation;
    const int count = std::max (n, 32);

    // Newest last: v[count - 1] is the newest sample, each earlier value 4 slots further back.
    std::array<float, 256> v {};
    int slot = ring.writePos - 1;

    for (int k = count - 1; k >= 0; --k)
    {
        v[static_cast<size_t> (k)] = ring.ring[static_cast<size_t> (wrapRingIndex (slot, PeriodicityRing::size))];
        slot -= decimation;
    }

    float mean = 0.0f;
    for (int k = 0; k < count; ++k)
        mean += v[static_cast<size_t> (k)];
    mean /= static_cast<float> (count);

    double energy = 0.0;
    for (int k = 0; k < count; ++k)
    {
        auto& x = v[static_cast<size_t> (k)];
        x -= mean;
        energy += static_cast<double> (x) * static_cast<double> (x);
    }

    if (energy < 1.0e-12)
        return 0.0f;

    // Lags in decimated samples; a zero or negative band limit is taken as 1 Hz so the
    // division stays finite.
    const int rate = std::max (sampleRate / decimation, 1);
    const auto lagFor = [rate] (int hz)
    {
        return static_cast<int> (std::floor (static_cast<double> (rate) / static_cast<double> (std::max (hz, 1))));
    };

    // At 48 kHz rate is 12000: lowHz 200 gives lag 60 and highHz 1000 gives lag 12, so with count
    // 64 the search runs over lags 12..60. lagHigh stays within 2..count-2, so at least one lag is
    // always tried.
    const int lagHigh = std::min (std::max (lagFor (lowHz), 2), count - 2);
    const int lagLow = std::max (std::min (lagFor (highHz), lagHigh - 1), 2);

    double best = 0.0;
    for (int lag = lagLow; lag <= lagHigh; ++lag)
    {
        double sum = 0.0;
        for (int k = 0; k < count - lag; ++k)
            sum += static_cast<double> (v[static_cast<size_t> (k + lag)]) * static_cast<double> (v[static_cast<size_t> (k)]);

        // Each sum has fewer products than the energy has terms, which keeps every ratio at most
        // 1; negative correlations never beat the starting 0.
        best = std::max (best, sum / energy);
    }

    return static_cast<float> (std::clamp (best, 0.0, 1.0));
}
