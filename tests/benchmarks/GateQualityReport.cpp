// The gate's quality on real drum tracks, per Mode and Mixing setting: how much of each hit's
// first 50 ms passes, how far the bleed between hits is pulled down, and how often bleed opens
// the gate. Reported as counters; the time measured is that of one pass over the track.

#include "support/GateQuality.h"

#include <benchmark/benchmark.h>

namespace
{
void gateQuality (benchmark::State& state)
{
    const auto target = static_cast<DrumTracks::Target> (state.range (0));
    const bool mixing = state.range (1) != 0;
    static std::map<int, DrumTracks::Track> tracks;
    auto& track = tracks[static_cast<int> (target)];
    if (track.audio.getNumSamples() == 0)
        track = DrumTracks::makeTrack ({ target, 48000.0, 1, 1, -70.0f });

    GateQuality::Settings settings;
    settings.mode = GateQuality::modeFor (target);
    settings.mixing = mixing;
    settings.threshold = static_cast<float> (state.range (2));
    settings.reduction = -40.0f;

    GateQuality::Report report;
    for (auto _ : state)
        report = GateQuality::measure (track, GateQuality::process (track, settings));

    state.SetLabel ((juce::String (DrumTracks::targetName (target)) + (mixing ? " MIXING" : " LIVE")
                     + " thr " + juce::String (settings.threshold) + " dB").toStdString());
    state.counters["hitPass%"] = 100.0 * static_cast<double> (report.hitPassShare);
    state.counters["bleedDb"] = static_cast<double> (report.bleedAttenuationDb);
    state.counters["bleedOpens%"] = 100.0 * static_cast<double> (report.bleedOpenRate);
}

BENCHMARK (gateQuality)
    ->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 }, { -30, -24, -18, -12 } })
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
} // namespace
