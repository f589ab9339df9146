/*
 * Measures how a gate's output compares with its input track, by energy. The energy helper sums
 * squared samples over all channels in a range clipped to the buffer. energyRatio compares an
 * input range with the same range in the output shifted later by the latency. measure builds a
 * Report from three passes: the 50 ms after each hit, the summed bleed-only regions, and the 20 ms
 * after each bleed hit that lies wholly inside one of those regions.
 */
#include "support/GateQuality.h"

#include <algorithm>
#include <cmath>

namespace GateQuality
{
namespace
{
double energy (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    double sum = 0.0;
    // The range is clipped to the buffer, so a range that runs past either end counts only its
    // in-buffer samples, and an empty range sums to 0.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = std::max (0, start); i < std::min (buffer.getNumSamples(), start + length); ++i)
            sum += static_cast<double> (buffer.getSample (ch, i)) * static_cast<double> (buffer.getSample (ch, i));
    return sum;
}
} // namespace

int modeFor (DrumTracks::Target target)
{
    switch (target)
    {
        case DrumTracks::Target::Kick: return 1;
        case DrumTracks::Target::Snare: return 2;
        case DrumTracks::Target::Tom: return 3;
    }
    // Values outside the three enumerators fall back to 0, the Basic mode.
    return 0;
}

float energyRatio (const juce::AudioBuffer<float>& input, const Result& result, DrumTracks::SampleRange range)
{
    const double in = energy (input, range.start, range.length());
    const double out = energy (result.output, range.start + result.latency, range.length());
    // Silent input gives 0 rather than a division by zero.
    return in > 0.0 ? static_cast<float> (out / in) : 0.0f;
}

Report measure (const DrumTracks::Track& track, const Result& result)
{
    Report report;
    // At 48000 Hz, window50 is 2400 samples and window20 is 960.
    const int window50 = static_cast<int> (track.sampleRate * 0.05);
    const int window20 = static_cast<int> (track.sampleRate * 0.02);

    double passSum = 0.0;
    for (const auto& hit : track.hits)
        passSum += static_cast<double> (energyRatio (track.audio, result, { hit.sample, hit.sample + window50 }));
    report.hitPassShare = track.hits.empty() ? 0.0f : static_cast<float> (passSum / static_cast<double> (track.hits.size()));

    double bleedIn = 0.0, bleedOut = 0.0;
    for (const auto& region : track.bleedOnlyRegions)
    {
        bleedIn += energy (track.audio, region.start, region.length());
        bleedOut += energy (result.output, region.start + result.latency, region.length());
    }
    // The floor of 1e-30 keeps fully silenced bleed at a large finite negative dB instead of minus
    // infinity.
    report.bleedAttenuationDb = bleedIn > 0.0 ? static_cast<float> (10.0 * std::log10 (std::max (bleedOut, 1e-30) / bleedIn)) : 0.0f;

    int bleedHits = 0, opened = 0;
    for (const int start : track.bleedHits)
    {
        // Only bleed hits whose whole 20 ms window lies inside a single bleed-only region are
        // counted; the rest are skipped.
        const bool inGap = std::any_of (track.bleedOnlyRegions.begin(), track.bleedOnlyRegions.end(), [&] (const auto& r) {
            return start >= r.start && start + window20 <= r.end;
        });
        if (! inGap)
            continue;
        ++bleedHits;
        // An energy ratio of 0.25 is about -6 dB, since 10 × log10 (0.25) ≈ -6.02.
        if (energyRatio (track.audio, result, { start, start + window20 }) >= 0.25f)
            ++opened;
    }
    report.bleedOpenRate = bleedHits > 0 ? static_cast<float> (opened) / static_cast<float> (bleedHits) : 0.0f;
    return report;
}
} // namespace GateQuality
