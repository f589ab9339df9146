/*
 * Checks the test drum tracks that DrumTracks::makeTrack builds from an installed sample kit. Each
 * track holds a full mix, the target drum alone, the bleed alone, hit positions, bleed-only
 * regions and a full-velocity reference peak. Per-track tests run over target, rate and channel
 * count and build their track in SetUp, which fails first if the kit is missing. They check
 * layout, onsets, levels, gaps, that the mix is the sum of target and bleed, the stereo placement,
 * determinism by seed, independence from the rate, the noise floor and the rejection of options
 * the builder cannot handle. Sample ranges are half-open spans of sample indices.
 */
#include "tests/support/DrumTracks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

namespace
{
using DrumTracks::SampleRange;
using DrumTracks::Target;

int samplesFor (double seconds, double sampleRate)
{
    // Rounds to the nearest sample: 0.03 s at 44100 Hz gives 1323.
    return static_cast<int> (std::lround (seconds * sampleRate));
}

// Compares bit for bit with memcmp, so even +0 against -0 counts as a difference; a mismatch in
// channel count or length returns false first.
bool sameAudio (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * static_cast<size_t> (a.getNumSamples())) != 0)
            return false;
    return true;
}

/** Peak of the hit itself: its first 30 ms. */
float hitPeak (const DrumTracks::Track& track, const DrumTracks::Hit& hit)
{
    // Measured on the target-only buffer, so bleed near the hit does not raise it.
    return DrumTracks::peak (track.targetOnly, { hit.sample, hit.sample + samplesFor (0.03, track.sampleRate) });
}

/** The loudest bleed in the stretches that hold nothing of the target. */
float gapBleedPeak (const DrumTracks::Track& track)
{
    // With no regions the result stays 0.
    float result = 0.0f;
    for (const auto& region : track.bleedOnlyRegions)
        result = std::max (result, DrumTracks::peak (track.audio, region));
    return result;
}

TEST (DrumTracksKit, IsInstalled)
{
    // Fails early with the kit's folder and package name, because every other test here needs the
    // kit.
    ASSERT_TRUE (DrumTracks::isKitInstalled())
        << "The drum kit " << DrumTracks::kitFolder().getFullPathName() << " is missing: install the Debian package "
        << DrumTracks::kitPackage << " (apt-get install " << DrumTracks::kitPackage << ").";
}

//==============================================================================
struct TrackCase
{
    Target target;
    double sampleRate;
    int numChannels;
};

// gtest uses this to print the parameter in failure messages.
void PrintTo (const TrackCase& c, std::ostream* os)
{
    *os << DrumTracks::targetName (c.target) << " at " << c.sampleRate << " Hz, " << c.numChannels << " channel(s)";
}

std::string caseName (const testing::TestParamInfo<TrackCase>& info)
{
    // For example, a kick at 44100 Hz with one channel becomes the target's name followed by
    // "_44100Hz_Mono"; any count other than 1 is named "Stereo".
    return std::string (DrumTracks::targetName (info.param.target)) + "_"
           + std::to_string (static_cast<int> (info.param.sampleRate)) + "Hz_"
           + (info.param.numChannels == 1 ? "Mono" : "Stereo");
}

class DrumTracksTrack : public testing::TestWithParam<TrackCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (DrumTracks::isKitInstalled()) << "install the Debian package " << DrumTracks::kitPackage;
        const auto& c = GetParam();
        // The fields are target, rate, channels, seed 1 and the noise floor, which {} leaves off.
        track = DrumTracks::makeTrack ({ c.target, c.sampleRate, c.numChannels, 1, {} });
    }

    // Converts milliseconds to rounded samples at the track's rate: 10 ms at 48000 Hz gives 480.
    int ms (double milliseconds) const { return samplesFor (milliseconds * 0.001, track.sampleRate); }

    DrumTracks::Track track;
};

TEST_P (DrumTracksTrack, HasTheLayoutItWasAskedFor)
{
    const auto& c = GetParam();
    EXPECT_EQ (track.audio.getNumChannels(), c.numChannels);
    EXPECT_EQ (track.targetOnly.getNumSamples(), track.audio.getNumSamples());
    EXPECT_EQ (track.bleedOnly.getNumSamples(), track.audio.getNumSamples());
    EXPECT_DOUBLE_EQ (track.sampleRate, c.sampleRate);
    // The track must be longer than 9 s; its hits must be strictly increasing, start after sample
    // 0 and end at least 500 ms before the track does.
    EXPECT_GT (track.audio.getNumSamples(), samplesFor (9.0, c.sampleRate));

    ASSERT_GE (track.hits.size(), 8u);
    for (size_t i = 1; i < track.hits.size(); ++i)
        EXPECT_GT (track.hits[i].sample, track.hits[i - 1].sample);
    EXPECT_GT (track.hits.front().sample, 0);
    EXPECT_LT (track.hits.back().sample, track.audio.getNumSamples() - ms (500));

    // Nothing clips.
    EXPECT_LT (DrumTracks::peak (track.audio, { 0, track.audio.getNumSamples() }), 1.0f);
}

// An isolated hit (nothing of the target in the 20 ms before it) starts where the track says:
// its first sample at -30 dB of its own peak lies within two samples of the hit. A hit over
// the ring of an earlier one at least raises the target's level.
TEST_P (DrumTracksTrack, TargetSoundStartsAtEachHit)
{
    // Only channel 0 is scanned, which covers stereo too, because the target is identical in both
    // channels.
    const auto* x = track.targetOnly.getReadPointer (0);
    int isolated = 0;
    for (const auto& hit : track.hits)
    {
        const auto before = DrumTracks::peak (track.targetOnly, { hit.sample - ms (20), hit.sample - ms (1) });
        const auto own = hitPeak (track, hit);
        // At -30 dB the threshold is about 3.2 % of the hit's own peak; a peak of 0.5 gives about
        // 0.0158.
        const auto threshold = own * juce::Decibels::decibelsToGain (-30.0f);
        if (before < threshold)
        {
            ++isolated;
            // Starts 1 ms early and walks forward to the first sample at or above the threshold.
            auto onset = hit.sample - ms (1);
            while (std::abs (x[onset]) < threshold)
                ++onset;
            EXPECT_NEAR (onset, hit.sample, 2) << "hit at " << hit.sample;
        }
        else
        {
            // For a hit over the ring of an earlier one, the hit's own peak must exceed that ring
            // by half again, about 3.5 dB.
            EXPECT_GT (own, 1.5f * before) << "hit at " << hit.sample;
        }
    }
    // Requires at least three isolated hits, so that the onset check runs in every case.
    EXPECT_GE (isolated, 3);
}

// The gate sees the mix: each hit must lift its level right at the hit, over whatever bleed
// (or ring of earlier hits) plays before it.
TEST_P (DrumTracksTrack, EachHitLiftsTheMixAtItsTime)
{
    for (const auto& hit : track.hits)
    {
        const auto before = DrumTracks::rms (track.audio, { hit.sample - ms (10), hit.sample });
        const auto after = DrumTracks::rms (track.audio, { hit.sample, hit.sample + ms (10) });
        // A rise of more than 6 dB means the RMS over the 10 ms after the hit is roughly double
        // the RMS over the 10 ms before it.
        EXPECT_GT (DrumTracks::toDb (after) - DrumTracks::toDb (before), 6.0f) << "hit at " << hit.sample;
    }
}

TEST_P (DrumTracksTrack, LevelsLieInTheirRanges)
{
    const auto fullDb = DrumTracks::toDb (track.fullVelocityPeak);
    // The bounds start reversed, which holds only because no peak reaches 1.0 (the layout test
    // checks that nothing clips).
    float softest = 1.0f, loudest = 0.0f;
    for (const auto& hit : track.hits)
    {
        const auto p = hitPeak (track, hit);
        softest = std::min (softest, p);
        loudest = std::max (loudest, p);
    }
    // All levels here are in dB relative to the full-velocity peak.
    const auto bleedDb = DrumTracks::toDb (gapBleedPeak (track)) - fullDb;

    // Hits from full velocity down to about -10 dB.
    EXPECT_NEAR (DrumTracks::toDb (loudest) - fullDb, 0.0f, 1.0f);
    EXPECT_GT (DrumTracks::toDb (softest) - fullDb, -12.0f);
    EXPECT_GT (DrumTracks::toDb (loudest) - DrumTracks::toDb (softest), 4.0f);

    // Each target has its own allowed range for the loudest gap bleed.
    const auto range = DrumTracks::bleedPeakRangeDb (track.target);
    EXPECT_GE (bleedDb, range.getStart());
    EXPECT_LE (bleedDb, range.getEnd());

    // Even the softest hit stands above the loudest bleed between hits.
    EXPECT_GT (DrumTracks::toDb (softest) - fullDb, bleedDb + 3.0f);
}

TEST_P (DrumTracksTrack, BleedOnlyRegionsHoldNoTarget)
{
    // Stops early if there are no regions, since every later check reads them.
    ASSERT_FALSE (track.bleedOnlyRegions.empty());
    int total = 0, longest = 0;
    for (size_t i = 0; i < track.bleedOnlyRegions.size(); ++i)
    {
        const auto& region = track.bleedOnlyRegions[i];
        EXPECT_GE (region.length(), ms (50));
        // The regions must be ordered and must not overlap: each starts no earlier than the end of
        // the one before.
        EXPECT_GE (region.start, i == 0 ? 0 : track.bleedOnlyRegions[i - 1].end);
        EXPECT_LE (region.end, track.audio.getNumSamples());
        EXPECT_EQ (DrumTracks::peak (track.targetOnly, region), 0.0f);
        for (const auto& hit : track.hits)
            EXPECT_FALSE (hit.sample >= region.start && hit.sample < region.end);
        total += region.length();
        longest = std::max (longest, region.length());
    }

    // Room for a gate to settle, and enough of it to measure.
    EXPECT_GT (longest, ms (1400));
    // Together the regions must cover more than a quarter of the track.
    EXPECT_GT (total, track.audio.getNumSamples() / 4);

    // The gaps are not silent, and in the longest one the rest of the kit keeps playing.
    const auto audible = track.fullVelocityPeak * juce::Decibels::decibelsToGain (-40.0f);
    for (const auto& region : track.bleedOnlyRegions)
    {
        // Only regions of 400 ms or more have to be audible; shorter gaps may be quiet.
        if (region.length() >= ms (400))
        {
            EXPECT_GT (DrumTracks::peak (track.audio, region), audible) << "region at " << region.start;
        }
    }

    // If several regions tie for longest, max_element returns the first of them.
    const auto& longestRegion = *std::max_element (track.bleedOnlyRegions.begin(), track.bleedOnlyRegions.end(),
                                                   [] (auto a, auto b) { return a.length() < b.length(); });
    int bleedHitsInside = 0;
    for (const auto at : track.bleedHits)
    {
        if (at >= longestRegion.start && at < longestRegion.end)
        {
            ++bleedHitsInside;
            // Each kit hit inside that region must reach the audible level within 30 ms in the
            // bleed-only buffer.
            EXPECT_GT (DrumTracks::peak (track.bleedOnly, { at, at + ms (30) }), audible) << "bleed hit at " << at;
        }
    }
    EXPECT_GE (bleedHitsInside, 4);
}

TEST_P (DrumTracksTrack, MixIsTargetPlusBleed)
{
    for (int ch = 0; ch < track.audio.getNumChannels(); ++ch)
        for (int i = 0; i < track.audio.getNumSamples(); i += 7)
            ASSERT_EQ (track.audio.getSample (ch, i), track.targetOnly.getSample (ch, i) + track.bleedOnly.getSample (ch, i));

    if (track.audio.getNumChannels() == 2)
    {
        // The target sits in the middle, the bleed is spread.
        EXPECT_EQ (std::memcmp (track.targetOnly.getReadPointer (0), track.targetOnly.getReadPointer (1),
                                sizeof (float) * static_cast<size_t> (track.audio.getNumSamples())), 0);
        // The bleed's left channel minus its right: a nonzero RMS shows that the two channels
        // differ.
        juce::AudioBuffer<float> difference;
        difference.makeCopyOf (track.bleedOnly);
        difference.addFrom (0, 0, track.bleedOnly, 1, 0, track.bleedOnly.getNumSamples(), -1.0f);
        EXPECT_GT (DrumTracks::rms (difference, { 0, difference.getNumSamples() }), 0.0f);
    }
}

// Every target is built at three rates in mono, and there are three stereo cases.
INSTANTIATE_TEST_SUITE_P (DrumTracks, DrumTracksTrack,
                          testing::Values (TrackCase { Target::Kick, 44100.0, 1 },
                                           TrackCase { Target::Kick, 48000.0, 1 },
                                           TrackCase { Target::Kick, 96000.0, 1 },
                                           TrackCase { Target::Snare, 44100.0, 1 },
                                           TrackCase { Target::Snare, 48000.0, 1 },
                                           TrackCase { Target::Snare, 96000.0, 1 },
                                           TrackCase { Target::Tom, 44100.0, 1 },
                                           TrackCase { Target::Tom, 48000.0, 1 },
                                           TrackCase { Target::Tom, 96000.0, 1 },
                                           TrackCase { Target::Kick, 48000.0, 2 },
                                           TrackCase { Target::Snare, 48000.0, 2 },
                                           TrackCase { Target::Tom, 96000.0, 2 }),
                          caseName);

//==============================================================================
class DrumTracksTarget : public testing::TestWithParam<Target>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (DrumTracks::isKitInstalled()) << "install the Debian package " << DrumTracks::kitPackage;
    }
};

TEST_P (DrumTracksTarget, SameSeedGivesTheSameTrack)
{
    // The fields are target, rate, channels, seed 7 and a noise floor of -70 dB.
    const DrumTracks::Options options { GetParam(), 48000.0, 2, 7, -70.0f };
    const auto a = DrumTracks::makeTrack (options);
    const auto b = DrumTracks::makeTrack (options);
    EXPECT_TRUE (sameAudio (a.audio, b.audio));
    ASSERT_EQ (a.hits.size(), b.hits.size());
    for (size_t i = 0; i < a.hits.size(); ++i)
    {
        EXPECT_EQ (a.hits[i].sample, b.hits[i].sample);
        EXPECT_EQ (a.hits[i].velocity, b.hits[i].velocity);
    }

    auto otherOptions = options;
    otherOptions.seed = 8;
    const auto c = DrumTracks::makeTrack (otherOptions);
    // Seed 8 changes the audio and the second hit's position but keeps the hit count.
    EXPECT_FALSE (sameAudio (a.audio, c.audio));
    ASSERT_EQ (a.hits.size(), c.hits.size()); // the same groove, played a little differently
    EXPECT_NE (a.hits[1].sample, c.hits[1].sample);
}

// The groove is the same at every rate: a hit lands at the same time, give or take a sample,
// and its level does not depend on the rate.
TEST_P (DrumTracksTarget, HitsKeepTheirTimeAndLevelAcrossRates)
{
    const auto base = DrumTracks::makeTrack ({ GetParam(), 44100.0, 1, 3, {} });
    for (const auto rate : { 48000.0, 96000.0 })
    {
        const auto other = DrumTracks::makeTrack ({ GetParam(), rate, 1, 3, {} });
        ASSERT_EQ (other.hits.size(), base.hits.size());
        for (size_t i = 0; i < base.hits.size(); ++i)
        {
            // Times are compared in seconds, within one sample at 44100 Hz (about 22.7 µs);
            // velocities must match exactly and hit peaks within 0.5 dB.
            EXPECT_NEAR (other.hits[i].sample / rate, base.hits[i].sample / 44100.0, 1.0 / 44100.0);
            EXPECT_EQ (other.hits[i].velocity, base.hits[i].velocity);
            EXPECT_NEAR (DrumTracks::toDb (hitPeak (other, other.hits[i])), DrumTracks::toDb (hitPeak (base, base.hits[i])), 0.5f);
        }
    }
}

TEST_P (DrumTracksTarget, NoiseFloorHasItsLevel)
{
    const auto track = DrumTracks::makeTrack ({ GetParam(), 48000.0, 2, 1, -66.0f });
    // 0.4 s at 48000 Hz is 19200 samples.
    const SampleRange leadIn { 0, samplesFor (0.4, 48000.0) }; // before anything plays
    // The lead-in RMS must sit within 0.3 dB of the requested -66 dB, with no target in it.
    EXPECT_NEAR (DrumTracks::toDb (DrumTracks::rms (track.audio, leadIn)), -66.0f, 0.3f);
    EXPECT_EQ (DrumTracks::peak (track.targetOnly, leadIn), 0.0f);

    const auto quiet = DrumTracks::makeTrack ({ GetParam(), 48000.0, 2, 1, {} });
    // With the noise floor left off, the lead-in is exactly silent.
    EXPECT_EQ (DrumTracks::peak (quiet.audio, leadIn), 0.0f);
}

std::string targetCaseName (const testing::TestParamInfo<Target>& info)
{
    return DrumTracks::targetName (info.param);
}

INSTANTIATE_TEST_SUITE_P (DrumTracks, DrumTracksTarget, testing::Values (Target::Kick, Target::Snare, Target::Tom), targetCaseName);

TEST (DrumTracksOptions, RejectsWhatItCannotBuild)
{
    // Three channels and 22050 Hz both throw std::invalid_argument; the cases above build only one
    // or two channels at 44100, 48000 and 96000 Hz.
    EXPECT_THROW (DrumTracks::makeTrack ({ Target::Kick, 48000.0, 3, 1, {} }), std::invalid_argument);
    EXPECT_THROW (DrumTracks::makeTrack ({ Target::Kick, 22050.0, 1, 1, {} }), std::invalid_argument);
}
} // namespace
