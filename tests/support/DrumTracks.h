#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** Test tracks built from a real acoustic drum kit: what a close microphone on a kick, snare or
    rack tom picks up while a drummer plays a groove. The target drum's hits sit at known sample
    positions with varied velocities; the rest of the kit bleeds in at the levels a close mic
    typically sees; some stretches of the groove hold nothing but bleed.

    The kit is the "GMRockKit" of Debian's hydrogen-data package (16-bit mono WAVs at 44.1 kHz,
    five velocity layers per drum, layer ranges read from the kit's drumkit.xml). The samples are
    read from the installed package and resampled to the track's rate; nothing is copied (the
    kit's drumkit.xml gives its licence as GPL).

    Levels. A full-velocity hit of the target peaks at -6 dBFS. Each bleed source is set by the
    peak of its own full-velocity hit relative to that, in dB (the grooves in DrumTracks.cpp):

        kick mic:  snare -20, floor tom -22, rack toms -24, crash -30, hi-hat -30, ride -32
        snare mic: hi-hat -18, rack tom 1 -18, kick -20, tom 2 -20, floor tom -22, crash -24, ride -28
        tom mic:   snare -14, tom 2 -16, crash -18, floor tom -20, kick -22, hi-hat -24, ride -24

    (the tom mic is on "Tom 1", the high rack tom). Hits play at velocity v (0..1) through the
    kit's layer for v, scaled by v (the kit asks for velocity to be applied), so the layers and
    the scaling together span about 5 to 10 dB between the softest and the loudest target hit.
    Where bleed sources coincide their peaks add, so the loudest bleed in the gaps lies, relative to a
    full-velocity target hit, in bleedPeakRangeDb: kick -22..-16 dB, snare -20..-12 dB, tom
    -16..-10 dB; the softest target hit still peaks more than 3 dB above it.

    Groove: 100 BPM in sixteenths (150 ms a step), four bars for kick and snare and six for the
    tom, after half a second of lead-in; every hit shifted by up to +-3 ms and its velocity by up
    to +-0.05, both drawn from the seed. The track runs one second past the last bar.

    Stereo tracks carry the target equally in both channels and pan the bleed sources a little
    (balance law, so no channel gets louder than the mono level). */
namespace DrumTracks
{
enum class Target
{
    Kick,
    Snare,
    Tom
};

/** The name of the Debian package that provides the kit. */
inline constexpr const char* kitPackage = "hydrogen-data";

/** Where the package installs the kit. */
juce::File kitFolder();

/** True when the kit's drumkit.xml and its WAVs are there. */
bool isKitInstalled();

/** A half-open range of samples [start, end). */
struct SampleRange
{
    int start = 0;
    int end = 0;

    int length() const noexcept { return end - start; }
};

struct Hit
{
    int sample = 0;        // where the target's sound starts: its first sample reaching -30 dB
                           // of the hit's own peak (the sample's pre-roll lies just before it)
    float velocity = 0.0f; // 0..1
};

struct Options
{
    Target target = Target::Kick;
    double sampleRate = 48000.0;
    int numChannels = 1;                // 1 or 2
    juce::int64 seed = 1;
    std::optional<float> noiseFloorDb;  // RMS of white noise in dBFS, added to the bleed stem
};

struct Track
{
    Target target = Target::Kick;
    double sampleRate = 0.0;

    juce::AudioBuffer<float> audio;      // what the close mic hears: target + bleed
    juce::AudioBuffer<float> targetOnly; // the target's hits alone
    juce::AudioBuffer<float> bleedOnly;  // everything else (and the noise floor); audio = sum

    std::vector<Hit> hits;                     // ascending
    std::vector<int> bleedHits;                // onsets of the other instruments' hits, ascending
    std::vector<SampleRange> bleedOnlyRegions; // where targetOnly is silent while the groove plays
                                               // (lead-in and tail excluded), at least 50 ms long

    /** Peak of a full-velocity target hit relative to which the bleed levels are set. */
    float fullVelocityPeak = 0.0f;
};

/** Builds a track; the same options give the same samples. Throws std::runtime_error naming the
    package when the kit is missing. */
Track makeTrack (const Options& options);

/** The range, in dB relative to fullVelocityPeak, in which the loudest bleed peak of the gaps lies. */
juce::Range<float> bleedPeakRangeDb (Target target);

const char* targetName (Target target);

//==============================================================================
/** Largest magnitude over all channels in the range. */
float peak (const juce::AudioBuffer<float>& buffer, SampleRange range);

/** RMS over all channels in the range (0 for an empty range). */
float rms (const juce::AudioBuffer<float>& buffer, SampleRange range);

/** 20 log10 (gain), and -200 for silence. */
float toDb (float gain);
} // namespace DrumTracks
