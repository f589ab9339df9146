/*
 * Exercises the audio processor end to end. It covers the reported latency and how it follows
 * Mixing, and the bypass ring that keeps bypassed audio in line with that latency. It also covers
 * sub-block splitting, tail length, bus layouts, slot accessors, editor counting, coalesced
 * notifications, and audio callbacks that neither allocate nor lock. Latency and refresh requests
 * reach the host only on the message thread, so tests pump messages before checking them.
 * PreparedProcessorTest holds one processor and an empty MIDI buffer, and prepare must run before
 * audio calls that rely on the ring.
 */
#include "engine/TORBAPAudioProcessor.h"
#include "engine/dsp/SubBlocks.h"
#include "support/AudioTestUtils.h"
#include "support/RealtimeProbe.h"
#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

namespace
{
void setParameter (TORBAPAudioProcessor& processor, const char* id, float value)
{
    // Thin wrapper so each test names a parameter by id and value.
    StateTestSupport::setRealValue (processor, id, value);
}

//==============================================================================
struct LatencyCase
{
    double sampleRate;
    bool mixing;
    int latency;
};

class ProcessorLatencyTest : public testing::TestWithParam<LatencyCase> {};

TEST_P (ProcessorLatencyTest, ReportsTheLookaheadAfterAPollerTick)
{
    const auto& c = GetParam();
    TORBAPAudioProcessor processor;
    // Mixing is set before prepareToPlay, so the first latency report already reflects it.
    setParameter (processor, "Mixing", c.mixing ? 1.0f : 0.0f);
    processor.prepareToPlay (c.sampleRate, 512);
    // The sub-block size stays 32768 at every sample rate in the table.
    EXPECT_EQ (processor.getSubBlockSize(), 32768);

    // The latency is applied from the message thread, so it is only visible after messages are
    // pumped.
    TestUtils::pumpMessages (80);
    EXPECT_EQ (processor.getLatencySamples(), c.latency);
}

// Expected latency scales with the sample rate: 576 at 48 kHz doubles to 1152 at 96 kHz. 576 ×
// 44100 / 48000 = 529.2 is expected as 529. With Mixing off the latency is zero.
INSTANTIATE_TEST_SUITE_P (Rates, ProcessorLatencyTest,
                          testing::Values (LatencyCase { 48000.0, true, 576 },
                                           LatencyCase { 44100.0, true, 529 },
                                           LatencyCase { 96000.0, true, 1152 },
                                           LatencyCase { 22050.0, true, 265 },
                                           LatencyCase { 48000.0, false, 0 },
                                           LatencyCase { 96000.0, false, 0 }));

//==============================================================================
class PreparedProcessorTest : public testing::Test
{
protected:
    void prepare (double sampleRate = 48000.0, int blockSize = 512)
    {
        processor.prepareToPlay (sampleRate, blockSize);
        // Pumping here lets the initial latency be reported before any test checks it.
        TestUtils::pumpMessages (80);
    }

    TORBAPAudioProcessor processor;
    juce::MidiBuffer midi;
};

TEST_F (PreparedProcessorTest, SwitchingMixingChangesTheLatencyWithinATick)
{
    prepare();
    ASSERT_EQ (processor.getLatencySamples(), 576);

    juce::AudioBuffer<float> block (2, 256);
    block.clear();
    setParameter (processor, "Mixing", 0.0f);
    // A processBlock is needed after the parameter change. The audio path notices the change and
    // asks for the new latency, which the pump then applies.
    processor.processBlock (block, midi);
    TestUtils::pumpMessages (80);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    setParameter (processor, "Mixing", 1.0f);
    processor.processBlock (block, midi);
    TestUtils::pumpMessages (80);
    EXPECT_EQ (processor.getLatencySamples(), 576);
}

TEST_F (PreparedProcessorTest, HostBypassDelaysByTheReportedLatency)
{
    prepare();
    ASSERT_EQ (processor.getLatencySamples(), 576);

    auto buffer = TestUtils::impulse (2, 2048, 10);
    processor.processBlockBypassed (buffer, midi);
    // The impulse at sample 10 leaves 576 samples later, at full height, on both channels.
    EXPECT_EQ (TestUtils::firstAbove (buffer, 0), 10 + 576);
    EXPECT_EQ (TestUtils::firstAbove (buffer, 1), 10 + 576);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 10 + 576), 1.0f);
}

TEST_F (PreparedProcessorTest, HostBypassSpansBlocksWithoutGapsOrRepeats)
{
    prepare();
    // A ramp fed in small blocks comes out as the same ramp, 576 samples later.
    int t = 0;
    // Output lags input by 576, so the first 576 outputs are zero and output n then carries input
    // n - 576.
    int expected = -576;
    for (int block = 0; block < 40; ++block)
    {
        // 37-sample blocks cross the 576-sample delay at uneven offsets; 40 of them make 1480
        // samples.
        juce::AudioBuffer<float> buffer (2, 37);
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++t)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, static_cast<float> (t + 1));

        processor.processBlockBypassed (buffer, midi);
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++expected)
            ASSERT_FLOAT_EQ (buffer.getSample (0, i), expected < 0 ? 0.0f : static_cast<float> (expected + 1)) << t;
    }
}

TEST_F (PreparedProcessorTest, WithoutMixingBypassPassesTheInputUnchanged)
{
    // Mixing is off before prepare, so latency is zero and bypass adds no delay.
    setParameter (processor, "Mixing", 0.0f);
    prepare();
    ASSERT_EQ (processor.getLatencySamples(), 0);

    auto buffer = TestUtils::impulse (2, 512, 100);
    processor.processBlockBypassed (buffer, midi);
    EXPECT_EQ (TestUtils::firstAbove (buffer, 0), 100);
}

TEST_F (PreparedProcessorTest, BypassContinuesFromTheInputSeenWhileProcessing)
{
    prepare();
    // An impulse processed shortly before the switch to bypass still comes out of the ring.
    auto processed = TestUtils::impulse (2, 256, 200);
    processor.processBlock (processed, midi);

    juce::AudioBuffer<float> bypassed (2, 1024);
    bypassed.clear();
    processor.processBlockBypassed (bypassed, midi);
    // The processed block also fed the ring. Its impulse sits 56 samples from the block's end, so
    // within the 576 samples held it lands at 576 - 56 = 520.
    EXPECT_EQ (TestUtils::firstAbove (bypassed, 0), 200 + 576 - 256);
}

TEST_F (PreparedProcessorTest, BypassRingHoldsTheLatestInputWhateverTheBlockLength)
{
    // Blocks shorter than the ring, as long as it, longer than it and wrapping: after each, the
    // bypassed output starts with the 576 samples that entered last.
    prepare();
    std::vector<float> entered; // everything the ring has seen, in order (left channel)
    // Lengths below, just above and well past 576, plus a 4096 block that wraps the ring several
    // times.
    for (const int length : { 37, 577, 1000, 300, 4096, 601 })
    {
        juce::AudioBuffer<float> processed (2, length);
        for (int i = 0; i < length; ++i)
        {
            // Values count up from 1, so zero only marks a sample the ring never held. The right
            // channel gets the negation to show the channels stay apart.
            const auto value = static_cast<float> (entered.size() + 1);
            processed.setSample (0, i, value);
            processed.setSample (1, i, -value);
            entered.push_back (value);
        }
        processor.processBlock (processed, midi);

        juce::AudioBuffer<float> bypassed (2, 576);
        bypassed.clear();
        processor.processBlockBypassed (bypassed, midi);
        for (int i = 0; i < 576; ++i)
        {
            // The first bypassed sample is the one that entered 576 samples ago; until 576 samples
            // have been seen, those places read zero.
            const auto index = static_cast<int> (entered.size()) - 576 + i;
            const float expected = index < 0 ? 0.0f : entered[(size_t) index];
            ASSERT_EQ (bypassed.getSample (0, i), expected) << length << " " << i;
            ASSERT_EQ (bypassed.getSample (1, i), -expected) << length << " " << i;
        }
        // The 576 zeros just passed through bypass also enter the ring, so the model records them
        // before the next length.
        entered.insert (entered.end(), 576, 0.0f);
    }
}

TEST_F (PreparedProcessorTest, MonoInstanceClearsExtraChannelsInBypass)
{
    // A mono layout fed a two-channel buffer, so the second channel has no bus.
    ASSERT_TRUE (processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
    setParameter (processor, "Mixing", 0.0f);
    prepare();

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    for (int i = 0; i < 64; ++i)
    {
        buffer.setSample (0, i, 0.25f);
        buffer.setSample (1, i, 0.75f);
    }
    processor.processBlockBypassed (buffer, midi);
    // Channel 1 is cleared while channel 0 passes unchanged, since Mixing is off and there is no
    // delay.
    EXPECT_FLOAT_EQ (buffer.getMagnitude (1, 0, 64), 0.0f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 63), 0.25f);
}

TEST (ProcessorTest, ProcessBlockBeforePrepareLeavesTheAudioUntouched)
{
    TORBAPAudioProcessor processor;
    juce::MidiBuffer midi;
    auto buffer = TestUtils::impulse (2, 128, 5);
    // Before prepareToPlay, processBlock leaves the buffer exactly as it was.
    processor.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 5), 1.0f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 5), 1.0f);

    processor.processBlockBypassed (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getMagnitude (0, 128), 0.0f) << "an unprepared bypass has no ring and clears";
}

//==============================================================================
TEST (SubBlockTest, LongHostBlocksAreSplitIntoViewsOfTheSubBlockSize)
{
    // 100000 samples split into 3 × 32768 = 98304 plus a final 1696.
    juce::AudioBuffer<float> buffer (2, 100000);
    std::vector<int> lengths;
    std::vector<const float*> starts;
    // The first lambda supplies the sub-block size, and the second is called once for each view.
    forEachSubBlock (buffer, [] { return 32768; }, [&] (juce::AudioBuffer<float>& view) {
        lengths.push_back (view.getNumSamples());
        // Checking channel 1 rather than channel 0 shows that every channel of a view is offset
        // into the host buffer.
        starts.push_back (view.getReadPointer (1));
        EXPECT_EQ (view.getNumChannels(), 2);
    });

    EXPECT_EQ (lengths, (std::vector<int> { 32768, 32768, 32768, 1696 }));
    ASSERT_EQ (starts.size(), 4u);
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_EQ (starts[i], buffer.getReadPointer (1) + 32768 * static_cast<int> (i)) << "views point into the host's memory";
}

//==============================================================================
struct TailCase
{
    float tail;
    float hold;
    int mode;
    double seconds;
};

class TailLengthTest : public testing::TestWithParam<TailCase> {};

TEST_P (TailLengthTest, AddsAttackReleaseAndHold)
{
    const auto& c = GetParam();
    TORBAPAudioProcessor processor;
    setParameter (processor, "Tail", c.tail);
    setParameter (processor, "Hold", c.hold);
    setParameter (processor, "Mode", static_cast<float> (c.mode));
    // Each expected duration comes from the table with a tolerance of 1e-6. The last two rows
    // share Tail and Hold, yet their Mode values give different lengths.
    EXPECT_NEAR (processor.getTailLengthSeconds(), c.seconds, 1e-6);
}

INSTANTIATE_TEST_SUITE_P (Settings, TailLengthTest,
                          testing::Values (TailCase { 100.0f, 50.0f, 0, 0.169 },
                                           TailCase { 5.0f, 0.0f, 0, 0.005 },
                                           TailCase { 1000.0f, 500.0f, 0, 1.555 },
                                           TailCase { 100.0f, 0.0f, 1, 0.1008 },
                                           TailCase { 100.0f, 0.0f, 3, 0.1424 }));

//==============================================================================
struct LayoutCase
{
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool supported;
};

TEST (ProcessorTest, AcceptsMonoOrStereoWithInputEqualToOutput)
{
    // Only matching mono or stereo pairs pass; mismatched counts, surround and disabled buses are
    // refused.
    const LayoutCase cases[] = {
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
        { juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1(), false },
        { juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), false },
        { juce::AudioChannelSet::disabled(), juce::AudioChannelSet::disabled(), false },
    };

    TORBAPAudioProcessor processor;
    for (const auto& c : cases)
    {
        // Each layout has exactly one input bus and one output bus.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST (ProcessorTest, IdentityAndPrograms)
{
    TORBAPAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "TORB");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isNotEmpty());
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBusCount (true), 1);
}

TEST (ProcessorTest, SlotAccessorsClampTheSlot)
{
    TORBAPAudioProcessor processor;
    // A negative slot reads slot 0, which on a fresh processor names the default preset.
    EXPECT_EQ (processor.getSlotPresetPath (-5), "Factory/Default");
    // Slot 9 is clamped to slot 1, leaving slot 0 untouched.
    processor.setSlotPresetPath (9, "User/Kick");
    EXPECT_EQ (processor.getSlotPresetPath (1), "User/Kick");
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Default");
    EXPECT_TRUE (processor.isStateAActive());
    EXPECT_FALSE (processor.isSlotDirty (-5));
    // No baseline exists yet, and asking for a value still returns 0 instead of failing.
    EXPECT_FALSE (processor.hasSlotBaseline (7));
    EXPECT_FLOAT_EQ (processor.getSlotBaselineValue (7, 40), 0.0f);
}

TEST (ProcessorTest, WaveformFeedFollowsTheOpenEditors)
{
    TORBAPAudioProcessor processor;
    EXPECT_FALSE (processor.isWaveformFeedEnabled());

    processor.editorOpened();
    processor.editorOpened();
    // Two opens and one close leave one editor open, which keeps the waveform feed on.
    processor.editorClosed();
    EXPECT_EQ (processor.getOpenEditorCount(), 1);
    EXPECT_TRUE (processor.isWaveformFeedEnabled());

    processor.editorClosed();
    EXPECT_EQ (processor.getOpenEditorCount(), 0);
    EXPECT_FALSE (processor.isWaveformFeedEnabled());

    // An extra close keeps the count at zero rather than taking it below.
    processor.editorClosed();
    EXPECT_EQ (processor.getOpenEditorCount(), 0);
}

TEST (ProcessorTest, CreatesAnEditor)
{
    TORBAPAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_GT (editor->getWidth(), 0);
}

//==============================================================================
struct CountingListener : juce::ChangeListener, juce::AudioProcessorListener
{
    // Counts change broadcasts; parameter changes are ignored.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changeMessages; }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // Only notifications flagged as latency changes are counted, so other host updates do not
        // disturb the count.
        if (details.latencyChanged)
            ++latencyChanges;
    }

    int changeMessages = 0;
    int latencyChanges = 0;
};

TEST (ProcessorTest, ManyRefreshRequestsWithinATickGiveOneChangeMessage)
{
    TORBAPAudioProcessor processor;
    CountingListener listener;
    processor.addChangeListener (&listener);

    // Fifty requests within one tick collapse into a single change message.
    for (int i = 0; i < 50; ++i)
        processor.requestUiRefresh();
    TestUtils::pumpMessages (80);
    EXPECT_EQ (listener.changeMessages, 1);

    processor.requestUiRefresh();
    TestUtils::pumpMessages (80);
    EXPECT_EQ (listener.changeMessages, 2);
    processor.removeChangeListener (&listener);
}

TEST (ProcessorTest, RepeatedLatencyRequestReachesTheHostOnce)
{
    TORBAPAudioProcessor processor;
    CountingListener listener;
    processor.addListener (&listener);

    processor.requestLatency (300);
    // A second request for the same value before the pump still yields one host notification.
    processor.requestLatency (300);
    TestUtils::pumpMessages (80);
    EXPECT_EQ (processor.getLatencySamples(), 300);
    EXPECT_EQ (listener.latencyChanges, 1);

    // Asking again for the latency already reported sends nothing to the host.
    processor.requestLatency (300);
    TestUtils::pumpMessages (80);
    EXPECT_EQ (listener.latencyChanges, 1);
    processor.removeListener (&listener);
}

TEST (ProcessorTest, DestructionWithARefreshPendingRunsNoCallbackAfterwards)
{
    // The listener outlives the processor, so any callback arriving after destruction would still
    // be counted.
    CountingListener listener;
    {
        TORBAPAudioProcessor processor;
        processor.addChangeListener (&listener);
        processor.requestUiRefresh();
        processor.requestLatency (100);
    }
    // Pumping after destruction would run any pending refresh or latency callback; none may
    // arrive.
    TestUtils::pumpMessages (80);
    EXPECT_EQ (listener.changeMessages, 0);
}

//==============================================================================
TEST_F (PreparedProcessorTest, AudioCallbacksNeitherAllocateNorLock)
{
    prepare (48000.0, 512);
    // Buffers cover a normal block, an odd length, one longer than three sub-blocks, and a single
    // channel.
    juce::AudioBuffer<float> small (2, 512), odd (2, 37), huge (2, 100000), mono (1, 64);
    for (auto* b : { &small, &odd, &huge, &mono })
        b->clear();

    RealtimeProbe::Counts counts;
    {
        const RealtimeProbe::Scope probe;
        processor.processBlock (small, midi);
        processor.processBlock (odd, midi);
        processor.processBlock (huge, midi);
        processor.processBlock (mono, midi);
        // Counts are read inside the scope, before the probe ends.
        counts = probe.counts();
    }
    // Changing Mixing between the scopes makes the next processBlock take the latency-request
    // path.
    setParameter (processor, "Mixing", 0.0f);
    {
        const RealtimeProbe::Scope probe;
        processor.processBlock (small, midi); // asks for the new latency on the audio path
        processor.processBlockBypassed (small, midi);
        processor.processBlockBypassed (odd, midi);
        processor.processBlockBypassed (huge, midi);
        // Both scopes' counts are added, so any allocation or lock in either one fails the test.
        counts.allocations += probe.counts().allocations;
        counts.locks += probe.counts().locks;
    }
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.locks, 0);
}

TEST (RealtimeProbeTest, SeesAllocationsAndLocks)
{
    RealtimeProbe::Counts counts;
    {
        const RealtimeProbe::Scope probe;
        // An AudioBuffer allocates, and both a std::mutex and a juce::CriticalSection are locked,
        // so the probe must see at least one allocation and two locks.
        juce::AudioBuffer<float> buffer (2, 1024);
        std::mutex mutex;
        const std::lock_guard<std::mutex> guard (mutex);
        const juce::CriticalSection section;
        const juce::ScopedLock lock (section);
        counts = probe.counts();
    }
    EXPECT_GE (counts.allocations, 1);
    EXPECT_GE (counts.locks, 2);
}
} // namespace
