// The gate on real drum tracks: a close-miked drum with bleed from the rest of the kit.

#include "support/GateQuality.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using DrumTracks::Target;

struct DrumCase
{
    Target target;
    bool mixing;
    float threshold;
};

std::string describe (const DrumCase& c)
{
    return std::string (DrumTracks::targetName (c.target)) + (c.mixing ? " MIXING" : " LIVE");
}

class GateOnDrumsTest : public testing::TestWithParam<DrumCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (DrumTracks::isKitInstalled()) << "install the package " << DrumTracks::kitPackage;
        const auto& c = GetParam();
        track = DrumTracks::makeTrack ({ c.target, 48000.0, 1, 3, -70.0f });

        GateQuality::Settings settings;
        settings.mode = GateQuality::modeFor (c.target);
        settings.mixing = c.mixing;
        settings.threshold = c.threshold;
        settings.reduction = floorDb;
        settings.debleed = 0.0f; // the gate alone: the output is the gated input
        result = GateQuality::process (track, settings);
    }

    float ratioDb (DrumTracks::SampleRange range) const
    {
        return 10.0f * std::log10 (std::max (GateQuality::energyRatio (track.audio, result, range), 1.0e-12f));
    }

    static constexpr float floorDb = -40.0f;
    DrumTracks::Track track;
    GateQuality::Result result;
};

TEST_P (GateOnDrumsTest, HitsPass)
{
    const auto& c = GetParam();
    // With the lookahead the gate is open when the hit arrives; live, it opens on the onset
    // itself within its 2 ms ramp.
    const int window = static_cast<int> (48000 * (c.mixing ? 0.002 : 0.05));
    const float worstAllowedDb = c.mixing ? -1.0f : -1.5f;
    for (const auto& hit : track.hits)
        EXPECT_GT (ratioDb ({ hit.sample, hit.sample + window }), worstAllowedDb) << describe (c) << ", hit at " << hit.sample;
}

TEST_P (GateOnDrumsTest, BleedOnlyGapsSettleAtTheFloor)
{
    // In every long gap the gate comes to rest on the floor once the last hit has released.
    // Bleed may still open it now and then: how often is the quality report's business.
    const auto& c = GetParam();
    const int window = 48000 / 20;
    const int hop = 48000 / 100;
    int checked = 0;
    for (const auto& region : track.bleedOnlyRegions)
    {
        if (region.length() < 48000 * 0.4)
            continue;
        float quietestDb = 0.0f;
        for (int start = region.start + region.length() / 2; start + window <= region.end; start += hop)
            quietestDb = std::min (quietestDb, ratioDb ({ start, start + window }));
        EXPECT_NEAR (quietestDb, floorDb, 0.5f) << describe (c) << ", gap from " << region.start;
        ++checked;
    }
    EXPECT_GT (checked, 0);
}

INSTANTIATE_TEST_SUITE_P (Tracks, GateOnDrumsTest,
                          testing::Values (DrumCase { Target::Kick, true, -18.0f }, DrumCase { Target::Kick, false, -18.0f },
                                           DrumCase { Target::Snare, true, -18.0f }, DrumCase { Target::Snare, false, -12.0f },
                                           DrumCase { Target::Tom, true, -12.0f }));
} // namespace

namespace
{
TEST (LearnOnDrumsTest, LearningKickHitsBuildsAProfile)
{
    ASSERT_TRUE (DrumTracks::isKitInstalled()) << "install the package " << DrumTracks::kitPackage;
    const auto track = DrumTracks::makeTrack ({ Target::Kick, 48000.0, 1, 5, -70.0f });

    TestUtils::ProcessorHarness h;
    h.processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } });
    h.set ("Mode", 1.0f);
    h.set ("Mixing", 0.0f);
    h.set ("Threshold", -18.0f);
    h.prepare (48000.0, 512);
    h.processor.startLearning();

    h.run (track.audio, 512);

    const auto& status = h.processor.getLearnStatus();
    EXPECT_FALSE (status.learning.load()) << "learning ends after 10 hits or 10 seconds";
    EXPECT_TRUE (status.hasProfile.load());
    EXPECT_EQ (status.profileMode.load(), 1);
    EXPECT_GE (status.hitCount.load(), 8) << "of " << track.hits.size() << " kick hits";
    EXPECT_GT (status.confidencePct.load(), 70.0f);
}
} // namespace
