/*
 * Checks the mode-dependent sidechain EQ in two layers: the pure table that turns a mode, the
 * Mixing flag and the tuning into filter settings, and the ModeSidechainEq filter bank built from
 * those settings. Each filter test prepares the EQ at 48 kHz and calls updateModeEq to turn the
 * settings into per-stage biquad coefficients. It then reads them back through
 * getStageCoefficients and isStageBypassed, or runs audio through process or processStereo. Each
 * stage holds five floats, b0, b1, b2, a1 and a2, with a0 normalised to 1, as the framework chain
 * test shows when it rebuilds them.
 */
#include "engine/ModeSidechainEq.h"

#include "support/FrequencyResponse.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using testsupport::biquadMagnitude;
using testsupport::toDb;

// The EQ, the reference chain and every biquadMagnitude evaluation share this rate, so the
// response checks hold only at the rate the EQ was prepared and updated with.
constexpr double sampleRate = 48000.0;

//==============================================================================
struct SettingsCase
{
    // The mode index as passed to modeEqSettings; the table also feeds it 7 and -1.
    int mode;
    bool mixing;
    // Compared through values(), so every setting takes part in the match.
    ModeEqSettings expected;
};

class ModeEqSettingsTest : public testing::TestWithParam<SettingsCase> {};

TEST_P (ModeEqSettingsTest, FollowsModeMixingAndTheTuningDefaults)
{
    const auto& c = GetParam();
    // A freshly built tuning holds its defaults, and the expected rows are written against those;
    // ReadsTheCurrentTuningValues shows that changing the tuning moves the bands.
    EngineTuning tuning;
    EXPECT_EQ (modeEqSettings (c.mode, c.mixing, tuning).values(), c.expected.values());
}

// Sets only the two pass frequencies and the four bands; any other member keeps its default.
ModeEqSettings settings (float hp, float lp, ModeEqBand b1, ModeEqBand b2, ModeEqBand b3, ModeEqBand b4)
{
    ModeEqSettings s;
    s.highPassHz = hp;
    s.lowPassHz = lp;
    s.bands = { b1, b2, b3, b4 };
    return s;
}

// Bands are written with hz first and gainDb last, as the tests below read them. For modes 1 to 3,
// Mixing changes only the third and fourth band gains; for example, mode 1 goes from -16 and -14
// dB to -8 and -6 dB. Modes 0, 7 and -1 give default-built settings.
INSTANTIATE_TEST_SUITE_P (
    Table, ModeEqSettingsTest,
    testing::Values (
        SettingsCase { 0, true, ModeEqSettings {} },
        SettingsCase { 7, false, ModeEqSettings {} },  // unknown modes give the base values
        SettingsCase { -1, false, ModeEqSettings {} },
        SettingsCase { 1, true, settings (30, 5000, { 56, 1, 12 }, { 1800, 1, 0 }, { 1800, 1, -16 }, { 340, 0.9f, -14 }) },
        SettingsCase { 1, false, settings (30, 5000, { 56, 1, 12 }, { 1800, 1, 0 }, { 1800, 1, -8 }, { 340, 0.9f, -6 }) },
        SettingsCase { 2, true, settings (160, 5000, { 200, 1, 10 }, { 1800, 1, 5 }, { 55, 1, -18 }, { 145, 0.95f, -12 }) },
        SettingsCase { 2, false, settings (160, 5000, { 200, 1, 10 }, { 1800, 1, 5 }, { 55, 1, -13 }, { 145, 0.95f, -8 }) },
        SettingsCase { 3, true, settings (70, 5000, { 100, 1, 8 }, { 1800, 1, 0 }, { 2200, 1, -15 }, { 40, 1, -20 }) },
        SettingsCase { 3, false, settings (70, 5000, { 100, 1, 8 }, { 1800, 1, 0 }, { 2200, 1, -8 }, { 40, 1, -11 }) }));

TEST (ModeEqSettings, ReadsTheCurrentTuningValues)
{
    EngineTuning tuning;
    tuning.setKickBodyHz (80.0f);
    tuning.setKickTomLiveDb (-3.0f);
    // Mode 1 reads its first band's frequency and its fourth band's gain from the tuning at call
    // time.
    const auto s = modeEqSettings (1, false, tuning);
    EXPECT_EQ (s.bands[0].hz, 80.0f);
    EXPECT_EQ (s.bands[3].gainDb, -3.0f);
}

//==============================================================================
class ModeSidechainEqTest : public testing::Test
{
protected:
    // prepare must come before updateModeEq and process; 512 is the largest block the chain test
    // feeds.
    void SetUp() override { eq.prepare (sampleRate, 512); }

    // Snapshots the five coefficients of every stage, so a test can tell whether an update rewrote
    // any of them.
    std::array<std::array<float, 5>, ModeSidechainEq::numStages> allCoefficients() const
    {
        std::array<std::array<float, 5>, ModeSidechainEq::numStages> all {};
        for (int s = 0; s < ModeSidechainEq::numStages; ++s)
            all[static_cast<size_t> (s)] = eq.getStageCoefficients (s);
        return all;
    }

    EngineTuning tuning;
    ModeSidechainEq eq;
};

TEST_F (ModeSidechainEqTest, KickStagesHaveTheirResponses)
{
    // updateModeEq returns true when it recomputed the coefficients.
    ASSERT_TRUE (eq.updateModeEq (1, sampleRate, true, tuning));

    // At their corner frequency the pass stages sit at 0.707 of unity, about -3 dB, while each
    // band reaches exactly its gain at its centre.
    EXPECT_NEAR (toDb (biquadMagnitude (eq.getStageCoefficients (ModeSidechainEq::highPass1), sampleRate, 30.0)), toDb (0.707), 0.01);
    EXPECT_NEAR (toDb (biquadMagnitude (eq.getStageCoefficients (ModeSidechainEq::band1), sampleRate, 56.0)), 12.0, 0.01);
    EXPECT_NEAR (toDb (biquadMagnitude (eq.getStageCoefficients (ModeSidechainEq::band3), sampleRate, 1800.0)), -16.0, 0.01);
    EXPECT_NEAR (toDb (biquadMagnitude (eq.getStageCoefficients (ModeSidechainEq::band4), sampleRate, 340.0)), -14.0, 0.01);
    EXPECT_NEAR (toDb (biquadMagnitude (eq.getStageCoefficients (ModeSidechainEq::lowPass1), sampleRate, 5000.0)), toDb (0.707), 0.01);
    // The two high-pass stages share their coefficients, and so do the two low-pass stages: the
    // same section is cascaded to steepen the slope.
    EXPECT_EQ (eq.getStageCoefficients (ModeSidechainEq::highPass1), eq.getStageCoefficients (ModeSidechainEq::highPass2));
    EXPECT_EQ (eq.getStageCoefficients (ModeSidechainEq::lowPass1), eq.getStageCoefficients (ModeSidechainEq::lowPass2));
}

TEST_F (ModeSidechainEqTest, SmallTuningMovesDoNotRecompute)
{
    ASSERT_TRUE (eq.updateModeEq (1, sampleRate, false, tuning));
    const auto before = allCoefficients();

    // A 0.005 dB move stays under the recompute threshold, so the update reports false and leaves
    // every coefficient untouched.
    tuning.setKickBodyDb (tuning.getKickBodyDb() - 0.005f);
    EXPECT_FALSE (eq.updateModeEq (1, sampleRate, false, tuning));
    EXPECT_EQ (allCoefficients(), before);

    // The threshold is compared with the value last applied (12), not with the 11.995 of the
    // refused call, so 11.98 differs by 0.02 dB and triggers a recompute. Only band1 depends on
    // this value, so band2 keeps its coefficients.
    tuning.setKickBodyDb (12.0f - 0.02f);
    EXPECT_TRUE (eq.updateModeEq (1, sampleRate, false, tuning));
    EXPECT_NE (allCoefficients()[ModeSidechainEq::band1], before[ModeSidechainEq::band1]);
    EXPECT_EQ (allCoefficients()[ModeSidechainEq::band2], before[ModeSidechainEq::band2]);
}

TEST_F (ModeSidechainEqTest, MixingSwitchRecomputesAndChangesTheSlopes)
{
    // With Mixing off, mode 2 bypasses the second high-pass and low-pass stages, which leaves a
    // single section on each edge.
    ASSERT_TRUE (eq.updateModeEq (2, sampleRate, false, tuning));
    EXPECT_TRUE (eq.isStageBypassed (ModeSidechainEq::highPass2));
    EXPECT_TRUE (eq.isStageBypassed (ModeSidechainEq::lowPass2));
    const auto live = allCoefficients();

    EXPECT_TRUE (eq.updateModeEq (2, sampleRate, true, tuning));
    EXPECT_FALSE (eq.isStageBypassed (ModeSidechainEq::highPass2));
    EXPECT_FALSE (eq.isStageBypassed (ModeSidechainEq::lowPass2));
    EXPECT_NE (allCoefficients()[ModeSidechainEq::band3], live[ModeSidechainEq::band3]); // S KIK M instead of L

    // The same mode and flag with an unchanged tuning recompute nothing.
    EXPECT_FALSE (eq.updateModeEq (2, sampleRate, true, tuning));
    EXPECT_TRUE (eq.updateModeEq (3, sampleRate, true, tuning)); // and so does a Mode change
}

TEST_F (ModeSidechainEqTest, SignalThroughTheChainMatchesItsActiveStages)
{
    // An 80 Hz tone, an octave below the Snare high-pass: the measured level is the sum of the
    // responses of the stages that run, so the second high-pass and low-pass stages count only
    // with Mixing on.
    for (bool mixing : { false, true })
    {
        eq.updateModeEq (2, sampleRate, mixing, tuning);
        // reset clears the filter state, so the previous pass's output does not leak into this
        // one.
        eq.reset();

        // One second of an 80 Hz sine at 48 kHz; only the second half is measured, after the
        // filters have settled.
        juce::AudioBuffer<float> buffer (2, 48000);
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, n, std::sin (2.0f * 3.1415927f * 80.0f * static_cast<float> (n) / 48000.0f));

        juce::dsp::AudioBlock<float> block (buffer);
        eq.process (juce::dsp::ProcessContextReplacing<float> (block));

        float peak = 0.0f;
        // The peak of channel 1 over the last 24000 samples stands for the sine's amplitude after
        // the cascade.
        for (int n = 24000; n < buffer.getNumSamples(); ++n)
            peak = std::max (peak, std::abs (buffer.getSample (1, n)));

        // Gains of stages in series multiply, so their dB values add; bypassed stages add nothing.
        double expectedDb = 0.0;
        for (int stage = 0; stage < ModeSidechainEq::numStages; ++stage)
            if (! eq.isStageBypassed (stage))
                expectedDb += toDb (biquadMagnitude (eq.getStageCoefficients (stage), sampleRate, 80.0));

        EXPECT_NEAR (toDb (static_cast<double> (peak)), expectedDb, 0.05) << (mixing ? "MIXING" : "LIVE");
        EXPECT_EQ (eq.isStageBypassed (ModeSidechainEq::highPass2), ! mixing);
    }
}

// The engine's detector is pinned sample for sample, so the EQ must compute the very same floats
// as a processor chain of the framework's filters with the same coefficients, block after block,
// through coefficient updates, slope switches (the stages switched off keep filtering), a
// one-channel block and a bypassed block.
TEST_F (ModeSidechainEqTest, MatchesAFrameworkChainBitForBit)
{
    using StereoBiquad = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;
    using Chain = juce::dsp::ProcessorChain<StereoBiquad, StereoBiquad, StereoBiquad, StereoBiquad,
                                            StereoBiquad, StereoBiquad, StereoBiquad, StereoBiquad>;
    // The reference is eight stereo IIR filters in sequence, with EQ stage s mapped to chain slot
    // s.
    Chain chain;
    chain.prepare ({ sampleRate, 512, 2 });

    // Copies each EQ stage into its chain slot, inserting a0 = 1, and mirrors which pass stages
    // are bypassed.
    const auto configure = [&] (int mode, bool mixing)
    {
        eq.updateModeEq (mode, sampleRate, mixing, tuning);
        juce::dsp::IIR::Coefficients<float>* stage[] = { chain.get<0>().state.get(), chain.get<1>().state.get(), chain.get<2>().state.get(),
                                                         chain.get<3>().state.get(), chain.get<4>().state.get(), chain.get<5>().state.get(),
                                                         chain.get<6>().state.get(), chain.get<7>().state.get() };
        for (int s = 0; s < ModeSidechainEq::numStages; ++s)
        {
            const auto c = eq.getStageCoefficients (s);
            *stage[s] = std::array<float, 6> { c[0], c[1], c[2], 1.0f, c[3], c[4] };
        }
        chain.setBypassed<ModeSidechainEq::highPass2> (eq.isStageBypassed (ModeSidechainEq::highPass2));
        chain.setBypassed<ModeSidechainEq::lowPass2> (eq.isStageBypassed (ModeSidechainEq::lowPass2));
    };

    juce::Random random (17);
    juce::AudioBuffer<float> ours (2, 512), theirs (2, 512);
    // One setting per eight blocks: 40 blocks divided by 8 gives 5 entries, so block / 8 never
    // runs past the array.
    const std::pair<int, bool> settings[] = { { 1, false }, { 1, true }, { 2, true }, { 3, false }, { 3, true } };

    for (int block = 0; block < 40; ++block)
    {
        if (block % 8 == 0)
            configure (settings[block / 8].first, settings[block / 8].second);

        // Lengths step by 97 modulo 512, giving 1 to 512 samples; for example, block 0 is 1 sample
        // and block 6 is 6 * 97 = 582 mod 512 = 70, plus 1, which is 71.
        const int length = 1 + (block * 97) % 512;
        // Block 13 hands both sides a single channel.
        const int channels = block == 13 ? 1 : 2;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                ours.setSample (ch, i, block % 5 == 4 ? 0.0f : random.nextFloat() * 2.0f - 1.0f); // silent blocks let states vanish

        theirs.makeCopyOf (ours);
        auto ourBlock = juce::dsp::AudioBlock<float> (ours).getSubsetChannelBlock (0, (size_t) channels).getSubBlock (0, (size_t) length);
        auto theirBlock = juce::dsp::AudioBlock<float> (theirs).getSubsetChannelBlock (0, (size_t) channels).getSubBlock (0, (size_t) length);
        juce::dsp::ProcessContextReplacing<float> ourContext (ourBlock), theirContext (theirBlock);
        ourContext.isBypassed = theirContext.isBypassed = block == 21; // every stage keeps running
        eq.process (ourContext);
        chain.process (theirContext);

        // ASSERT_EQ on floats demands identical values, so any reordering of the arithmetic fails
        // here.
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (ours.getSample (ch, i), theirs.getSample (ch, i)) << "block " << block << " channel " << ch << " sample " << i;
    }
}

//==============================================================================
// The engine runs its next detector stages inside the EQ's loop: every sample must reach them
// once, in order, with the same floats as each channel alone through the one-channel path, and
// the states must carry across blocks of any length (the shortest ones included).
class ModeSidechainEqStereoTest : public testing::TestWithParam<bool> {};

TEST_P (ModeSidechainEqStereoTest, HandsOnEachSampleInOrderAsProcessComputesIt)
{
    const bool mixing = GetParam();
    EngineTuning tuning;
    // theirLeft and theirRight each run one channel through process and give the per-channel
    // reference.
    ModeSidechainEq ours, theirLeft, theirRight;
    for (auto* eq : { &ours, &theirLeft, &theirRight })
    {
        eq->prepare (sampleRate, 512);
        eq->updateModeEq (1, sampleRate, mixing, tuning);
    }

    // Receives each output index with its two-channel sample, stores both, and tracks whether the
    // indices arrive as 0, 1, 2 and so on.
    struct Collect
    {
        std::vector<float>* left;
        std::vector<float>* right;
        int expectedIndex = 0;
        bool inOrder = true;

        void operator() (int i, ModeSidechainEq::StereoSample y)
        {
            // Once an index arrives out of order, inOrder stays false.
            inOrder = inOrder && i == expectedIndex++;
            (*left)[static_cast<size_t> (i)] = y[0];
            (*right)[static_cast<size_t> (i)] = y[1];
        }
    };

    juce::Random random (5);
    // Repeated lengths of 1, 2 and 3, together with odd sizes such as 511, make processStereo
    // handle remainders while carrying its state across blocks.
    for (const int length : { 1, 2, 3, 1, 4, 5, 6, 7, 64, 2, 511, 1, 3, 6 })
    {
        juce::AudioBuffer<float> input (2, length);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                input.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

        juce::AudioBuffer<float> expected (input);
        juce::dsp::AudioBlock<float> block (expected);
        auto leftBlock = block.getSingleChannelBlock (0), rightBlock = block.getSingleChannelBlock (1);
        theirLeft.process (juce::dsp::ProcessContextReplacing<float> (leftBlock));
        theirRight.process (juce::dsp::ProcessContextReplacing<float> (rightBlock));

        // Filled with -9 so that any index the callback never writes shows up as a mismatch.
        std::vector<float> left (static_cast<size_t> (length), -9.0f), right (left);
        // processStereo gives back the callback object after its loop, which is how the counters
        // are read here.
        const auto collected = ours.processStereo (input.getReadPointer (0), input.getReadPointer (1), length,
                                                   Collect { &left, &right });

        EXPECT_TRUE (collected.inOrder) << "length " << length;
        // Together with inOrder, this proves that exactly length calls were made.
        EXPECT_EQ (collected.expectedIndex, length);
        for (int i = 0; i < length; ++i)
        {
            ASSERT_EQ (left[static_cast<size_t> (i)], expected.getSample (0, i)) << "length " << length << " sample " << i;
            ASSERT_EQ (right[static_cast<size_t> (i)], expected.getSample (1, i)) << "length " << length << " sample " << i;
        }
    }
}

// Runs once with Mixing off and once with it on.
INSTANTIATE_TEST_SUITE_P (ModeSidechainEq, ModeSidechainEqStereoTest, testing::Bool());
} // namespace
