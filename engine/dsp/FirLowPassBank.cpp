/*
 * Designs 129-tap Hamming-windowed sinc low-passes and keeps a log-spaced bank of them:
 * buildFirBank designs each entry into the scratch array, copies it into the preallocated bank and
 * clears every cached choice, and selectLowPassFir and mixingFirFor map a cutoff to an entry
 * through indexForCutoff and hand out references into the bank. indexForCutoff reads the range
 * buildFirBank sets, so a new sample rate needs a rebuild before selections follow it.
 */
#include "engine/dsp/FirLowPassBank.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

void designLowPassFir (double sampleRate, float cutoffHz, std::array<float, 129>& taps) noexcept
{
    constexpr int numTaps = 129;
    constexpr int centre = 64;
    const double pi = juce::MathConstants<double>::pi;

    // A zero or negative rate is treated as 1 Hz, so the divisions below stay finite.
    const double fs = std::max (sampleRate, 1.0);
    const double fc = std::clamp (static_cast<double> (cutoffHz), 20.0, 0.45 * fs);
    const double d = std::clamp (fc / fs, 1.0e-5, 0.49999);

    double sum = 0.0;
    for (int i = 0; i < numTaps; ++i)
    {
        const int k = i - centre;
        // At the centre the sinc's limit 2d is used; at 48 kHz with a 12 kHz cutoff d = 0.25, so
        // the centre tap starts at 0.5.
        const double sinc = k == 0 ? 2.0 * d : std::sin (2.0 * pi * d * k) / (pi * k);
        const double window = 0.54 - 0.46 * std::cos (2.0 * pi * i / (numTaps - 1));
        const auto tap = static_cast<float> (sinc * window);
        taps[static_cast<size_t> (i)] = tap;
        // The sum is taken over the float-rounded taps, so the scaling below gives the stored taps
        // unit DC gain.
        sum += static_cast<double> (tap);
    }

    if (sum > 1.0e-12)
    {
        const auto scale = static_cast<float> (1.0 / sum);
        for (auto& tap : taps)
            tap *= scale;
    }
}

//==============================================================================
FirLowPassBank::FirLowPassBank()
    : firBankTaps (static_cast<size_t> (numFilters))
{
    buildFirBank (44100.0);
}

void FirLowPassBank::designLowPassFir (double sampleRate, float cutoffHz) noexcept
{
    ::designLowPassFir (sampleRate, cutoffHz, firDesignScratch);
}

void FirLowPassBank::buildFirBank (double sampleRate)
{
    firMinHz = minHz;
    // At 48 kHz, 0.45 x fs is 21600, so the top is 20 kHz.
    firMaxHz = std::min (0.45f * static_cast<float> (std::max (sampleRate, 1.0)), 20000.0f);
    firLogSpan = std::log (std::max (firMaxHz / minHz, 1.0001f));

    for (int i = 0; i < numFilters; ++i)
    {
        const float cutoff = std::exp (static_cast<float> (i) / static_cast<float> (numFilters - 1) * firLogSpan) * minHz;
        designLowPassFir (sampleRate, cutoff);

        firBankTaps[static_cast<size_t> (i)] = firDesignScratch;
    }

    // Until the first selection the filters run the lowest entry.
    for (auto& filter : lowPassFir)
    {
        filter.setTaps (firBankTaps[0]);
        filter.reset();
    }

    // An impossible index and a NaN cutoff make the next selection always take its entry.
    firIndex = -1;
    firCachedCutoff = std::numeric_limits<float>::quiet_NaN();
    for (auto& slot : mixingSlots)
        slot = MixingSlot {};
}

void FirLowPassBank::resetFilters() noexcept
{
    for (auto& filter : lowPassFir)
        filter.reset();
}

int FirLowPassBank::indexForCutoff (float cutoffHz) const noexcept
{
    if (! (cutoffHz > firMinHz))
        return 0;

    // At 48 kHz (span ln 1000), 632.5 Hz gives ln 31.62 / 6.908 x 255 = 127.5, which rounds to
    // 128.
    const float position = std::log (cutoffHz / firMinHz) / std::max (firLogSpan, 1.0e-6f) * static_cast<float> (numFilters - 1);

    if (! (position < static_cast<float> (numFilters - 1)))
        return numFilters - 1;

    return std::clamp (static_cast<int> (std::lround (position)), 0, numFilters - 1);
}

void FirLowPassBank::selectLowPassFir (float cutoffHz) noexcept
{
    if (! std::isfinite (cutoffHz))
        return;

    const float c = std::clamp (cutoffHz, firMinHz, firMaxHz);

    if (c == firCachedCutoff)
        return;

    firCachedCutoff = c;
    const int index = indexForCutoff (c);

    if (index == firIndex)
        return;

    const auto row = static_cast<size_t> (index);
    firDesignScratch = firBankTaps[row];

    for (auto& filter : lowPassFir)
        filter.setTaps (firBankTaps[row]);

    firCutoffHz = c;
    firIndex = index;
}

const FirLowPassBank::Taps& FirLowPassBank::mixingFirFor (int slot, float cutoffHz) noexcept
{
    // Slots outside 0..1 use the nearest one.
    auto& cache = mixingSlots[static_cast<size_t> (std::clamp (slot, 0, 1))];

    if (! (cutoffHz == cache.cachedCutoff))
    {
        cache.cachedCutoff = cutoffHz;
        cache.cachedIndex = indexForCutoff (cutoffHz);
    }

    return firBankTaps[static_cast<size_t> (cache.cachedIndex)];
}
