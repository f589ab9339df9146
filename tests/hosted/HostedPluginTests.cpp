// These tests load the built TORB.vst3 through JUCE's VST3 hosting and check what a DAW sees.

#include "hosted/support/HostedPlugin.h"
#include "support/AudioTestUtils.h"
#include "support/GateQuality.h"

#include <gtest/gtest.h>

namespace
{
// Each test stops before it starts if the bundle directory is missing or the host member holds no
// instance, printing the bundle's path or the load error.
class HostedPluginTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (HostedModule::bundle().isDirectory()) << HostedModule::bundle().getFullPathName();
        ASSERT_NE (host.instance, nullptr) << host.loadError;
    }

    juce::AudioPluginInstance& plugin() { return *host.instance; }

    // skip picks among parameters that share a name: two parameters are named "Mode" (Mode and
    // Mixing), so skip 1 reaches the second, Mixing.
    void setParameter (const juce::String& name, float normalised, int skip = 0)
    {
        auto* p = host.parameterNamed (name, skip);
        ASSERT_NE (p, nullptr) << name;
        p->setValueNotifyingHost (normalised);
    }

    /** Prepares the plug-in and waits until its latency report has arrived. */
    void prepareAndWait (double sampleRate, int blockSize, int expectedLatency)
    {
        plugin().prepareToPlay (sampleRate, blockSize);
        // The latency report reaches the host wrapper only while messages are pumped, so this
        // waits for it. The wait's result is not checked here, so callers assert the latency
        // themselves.
        TestUtils::pumpUntil ([&] { return plugin().getLatencySamples() == expectedLatency; });
    }

    TestUtils::HostedPlugin host;
    juce::MidiBuffer midi;
};

TEST_F (HostedPluginTest, DescribesItselfAsADynamicsEffect)
{
    const auto& d = host.description;
    EXPECT_EQ (d.name, "TORB");
    EXPECT_EQ (d.manufacturerName, "Vyxsen");
    EXPECT_EQ (d.version, "1.5.4");
    EXPECT_EQ (d.category, "Fx|Dynamics");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (plugin().getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin().getTotalNumOutputChannels(), 2);
    EXPECT_FALSE (plugin().acceptsMidi());
    EXPECT_FALSE (plugin().producesMidi());
}

// One expected parameter, in the order the host lists them; a null defaultText skips the text
// checks, as for AdvancedPanelVisible.
struct HostedParameter
{
    const char* id; // the product's parameter id, from which the VST3 id is derived
    const char* name;
    const char* defaultText;
    bool automatable;
};

TEST_F (HostedPluginTest, ShowsTheParametersWithIdsNamesAndDefaultTexts)
{
    const HostedParameter expected[] = {
        { "Bypass", "Bypass", "Off", true },
        { "In", "In", "0.00 dB", true },
        { "Out", "Out", "0.00 dB", true },
        { "Threshold", "Threshold", "-24.00 dB", true },
        { "Tail", "Tail", "100 ms", true },
        { "Reduction", "Reduction", "MAX", true },
        { "Debleed", "Debleed", "50%", true },
        { "Hold", "Hold", "50 ms", true },
        { "Mode", "Mode", "Basic", true },
        { "AdvancedPanelVisible", "Advanced Panel Visible", nullptr, false },
        { "Mixing", "Mode", "MIXING", true },
        { "ScHpfFreq", "Sidechain HPF", "10 Hz", true },
        { "ScLpfFreq", "Sidechain LPF", "20000 Hz", true },
        { "ScTransientDesigner", "Sidechain Transient Designer", "100%", true },
    };

    const auto& parameters = plugin().getParameters();
    // JUCE's VST3 wrapper adds its own host bypass, since the product hands none to the host.
    ASSERT_EQ (parameters.size(), (int) std::size (expected) + 1);

    // Index i of the table is compared with index i of the host's list, so the table's order must
    // match the module's parameter order.
    for (int i = 0; i < (int) std::size (expected); ++i)
    {
        const auto& e = expected[i];
        SCOPED_TRACE (e.id);
        auto* p = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        // The hosted parameter reports its VST3 id as text, so the expected id is converted from
        // the product id before the string comparison.
        const auto vst3Id = juce::VST3ClientExtensions::convertJuceParameterId (e.id, true);
        EXPECT_EQ (p->getParameterID(), juce::String (vst3Id));
        EXPECT_EQ (p->getName (100), e.name);
        EXPECT_EQ (p->isAutomatable(), e.automatable);
        if (e.defaultText != nullptr)
        {
            EXPECT_EQ (p->getText (p->getDefaultValue(), 100), e.defaultText);
            EXPECT_EQ (p->getCurrentValueAsText(), e.defaultText);
        }
    }

    // The wrapper's own bypass comes after the fourteen product parameters, and the host must take
    // it as the plug-in's bypass parameter.
    auto* hostBypass = parameters.getLast();
    ASSERT_NE (hostBypass, nullptr);
    EXPECT_EQ (hostBypass->getName (100), "Bypass");
    EXPECT_EQ (plugin().getBypassParameter(), hostBypass);
}

TEST_F (HostedPluginTest, ValueTextsTravelBothWays)
{
    auto* reduction = host.parameterNamed ("Reduction");
    auto* tail = host.parameterNamed ("Tail");
    // Skip 1 reaches Mixing, the second parameter named "Mode", whose values read LIVE at 0 and
    // MIXING at 1.
    auto* mixing = host.parameterNamed ("Mode", 1);
    ASSERT_NE (reduction, nullptr);
    ASSERT_NE (tail, nullptr);
    ASSERT_NE (mixing, nullptr);

    EXPECT_EQ (reduction->getText (0.0f, 100), "MAX");
    EXPECT_EQ (reduction->getText (1.0f, 100), "0.00 dB");
    EXPECT_NEAR (tail->getValueForText ("550 ms"), 0.75f, 1e-4f);
    EXPECT_EQ (tail->getText (0.25f, 100), "52 ms"); // 52.5 ms, halves to even
    EXPECT_EQ (mixing->getText (0.0f, 100), "LIVE");
    // "mixing" in lower case still parses to 1, so text lookup here does not depend on case.
    EXPECT_FLOAT_EQ (mixing->getValueForText ("mixing"), 1.0f);
}

TEST_F (HostedPluginTest, AcceptsMonoAndStereoOnly)
{
    using Set = juce::AudioChannelSet;
    // Builds a layout of exactly one input bus and one output bus, so only matching mono or stereo
    // pairs are accepted.
    const auto layout = [] (Set in, Set out) {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    EXPECT_TRUE (plugin().checkBusesLayoutSupported (layout (Set::mono(), Set::mono())));
    EXPECT_TRUE (plugin().checkBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (plugin().checkBusesLayoutSupported (layout (Set::mono(), Set::stereo())));
    EXPECT_FALSE (plugin().checkBusesLayoutSupported (layout (Set::create5point1(), Set::create5point1())));
}

TEST_F (HostedPluginTest, ReportsTheMixingLookaheadAsLatency)
{
    // MIXING's lookahead is 576 samples, which is 12 ms at 48 kHz.
    prepareAndWait (48000.0, 512, 576);
    EXPECT_EQ (plugin().getLatencySamples(), 576);

    // LIVE has no lookahead: the report follows the switch within a poller tick.
    setParameter ("Mode", 0.0f, 1);
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    // Blocks are processed inside the wait because the latency change is only picked up while the
    // engine runs and messages are pumped.
    EXPECT_TRUE (TestUtils::pumpUntil ([&]
    {
        plugin().processBlock (block, midi);
        return plugin().getLatencySamples() == 0;
    }));
    plugin().releaseResources();
}

TEST_F (HostedPluginTest, AudioPassesAndHostBypassStaysAligned)
{
    prepareAndWait (48000.0, 512, 576);
    ASSERT_EQ (plugin().getLatencySamples(), 576);

    // Without reduction and de-bleed the gate passes everything, delayed by the lookahead.
    setParameter ("Reduction", 1.0f);
    setParameter ("Debleed", 0.0f);
    // Both channels get the same slow sine at half amplitude, so every output sample can be
    // predicted from the input.
    const auto signalAt = [] (int t) { return 0.5f * std::sin (0.05f * static_cast<float> (t)); };
    juce::AudioBuffer<float> buffer (2, 512);
    for (int block = 0; block < 150; ++block)
    {
        for (int i = 0; i < 512; ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, signalAt (block * 512 + i));
        plugin().processBlock (buffer, midi);
    }
    // After 150 blocks the last block starts at 76288; its sample i must equal the input 576
    // samples earlier, signalAt(76288 + i - 576).
    const int lastBlockStart = 149 * 512;
    for (int i = 0; i < 512; ++i)
        ASSERT_NEAR (buffer.getSample (0, i), signalAt (lastBlockStart + i - 576), 1.0e-4f) << i;

    // The host's bypass delays by exactly the reported latency.
    plugin().getBypassParameter()->setValueNotifyingHost (1.0f);
    // With an impulse at sample 100, the delayed copy lands at 676: the first block stays silent
    // (-1), and the impulse appears at 676 - 512 = 164 of the second block on both channels.
    auto first = TestUtils::impulse (2, 512, 100);
    juce::AudioBuffer<float> second (2, 512);
    second.clear();
    plugin().processBlock (first, midi);
    plugin().processBlock (second, midi);
    EXPECT_EQ (TestUtils::firstAbove (first, 0), -1);
    EXPECT_EQ (TestUtils::firstAbove (second, 0), 100 + 576 - 512);
    EXPECT_EQ (TestUtils::firstAbove (second, 1), 100 + 576 - 512);
    plugin().releaseResources();
}

TEST_F (HostedPluginTest, GatesADrumTrack)
{
    ASSERT_TRUE (DrumTracks::isKitInstalled()) << "install the package " << DrumTracks::kitPackage;
    const auto track = DrumTracks::makeTrack ({ DrumTracks::Target::Kick, 48000.0, 2, 11, -70.0f });

    // Mode at 1/3 selects Kick. The threshold uses a linear -60 to 0 dB mapping: -18 dB gives (42
    // / 60) = 0.7.
    setParameter ("Mode", 1.0f / 3.0f);              // Kick
    setParameter ("Threshold", (-18.0f + 60.0f) / 60.0f);
    prepareAndWait (48000.0, 512, 576);
    ASSERT_EQ (plugin().getLatencySamples(), 576);

    GateQuality::Result result;
    // The output keeps the plug-in's delay; the latency travels with it in the result rather than
    // being removed here.
    result.latency = plugin().getLatencySamples();
    result.output.makeCopyOf (track.audio);
    // The track is fed in 512-sample blocks. The last, shorter block is padded with silence, and
    // only its real samples are copied back, so output length equals track length.
    for (int start = 0; start < result.output.getNumSamples(); start += 512)
    {
        const int length = std::min (512, result.output.getNumSamples() - start);
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, result.output, ch, start, length);
        plugin().processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            result.output.copyFrom (ch, start, block, ch, 0, length);
    }

    const auto report = GateQuality::measure (track, result);
    // More than 90 % of the kick hits must pass, and the bleed between them must fall by more than
    // 20 dB.
    EXPECT_GT (report.hitPassShare, 0.9f) << "the kick's hits pass";
    EXPECT_LT (report.bleedAttenuationDb, -20.0f) << "the bleed between them is gated";
    plugin().releaseResources();
}
} // namespace

