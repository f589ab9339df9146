#pragma once

#include "support/DrumTracks.h"

/** Runs drum test tracks through the processor and measures how the gate treats the drum's own
    hits and the bleed between them. Shared by the gate tests, the quality report and the host
    tests; these last ones take only the measurements (GateQuality.cpp), since they reach the
    product through its module alone (process is in GateQualityRun.cpp). */
namespace GateQuality
{
struct Settings
{
    int mode = 1;            // 0 Basic, 1 Kick, 2 Snare, 3 Toms
    bool mixing = true;
    float threshold = -24.0f;
    float reduction = -120.0f;
    float debleed = 50.0f;
    int blockSize = 512;
};

struct Result
{
    juce::AudioBuffer<float> output;
    int latency = 0; // samples the output lags the input
};

/** Processes the track's mix with a fresh processor at the track's sample rate. */
Result process (const DrumTracks::Track& track, const Settings& settings);

struct Report
{
    float hitPassShare = 0.0f;      // mean over hits of output / input energy in the hit's first 50 ms
    float bleedAttenuationDb = 0.0f; // output / input energy in the bleed-only regions, dB
    float bleedOpenRate = 0.0f;      // share of bleed-only hits whose first 20 ms pass at -6 dB or more
};

Report measure (const DrumTracks::Track& track, const Result& result);

/** The mode that matches a target (Kick, Snare, Toms). */
int modeFor (DrumTracks::Target target);

/** Energy ratio out / in over a range of the input (the output is read latency samples later). */
float energyRatio (const juce::AudioBuffer<float>& input, const Result& result, DrumTracks::SampleRange range);
} // namespace GateQuality
