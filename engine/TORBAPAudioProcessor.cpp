/*
 * Runs the gate plug-in inside a JUCE host. The constructor builds the parameter tree, loads the
 * default preset, caches raw parameter pointers and registers listeners; prepareToPlay sizes the
 * engine and a bypass delay ring; processBlock keeps that ring fed and hands the engine
 * sub-blocks. The audio thread never calls the host directly: latency and editor-refresh requests
 * set atomic flags, and the poller turns them into a handleAsyncUpdate call on the message thread.
 * Slot preset paths are read and written under stateLock; most other shared values are atomics.
 */
#include "engine/TORBAPAudioProcessor.h"

#include "engine/BypassDelay.h"
#include "engine/GateTimes.h"
#include "engine/ParameterLayout.h"
#include "engine/dsp/RingIndex.h"
#include "engine/dsp/SubBlocks.h"
#include "state/PresetManager.h"

#include <cmath>

TORBAPAudioProcessor::TORBAPAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "TORBParams", createParameterLayout()),
      refreshPoller ([this] { handleAsyncUpdate(); })
{
    namespace Id = ParameterIds;

    // The preset folders and the factory presets; a new instance starts on the default preset,
    // loaded before the parameter listeners exist so that it never marks a slot dirty.
    presetManager = std::make_unique<PresetManager> (apvts, "TORB", stateLock);
    // Without the preset file the parameters keep their layout defaults, yet both slot paths still
    // name it.
    if (const auto defaultPreset = presetManager->resolvePresetFile ("Factory/Default"); defaultPreset.existsAsFile())
        presetManager->loadPresetFile (defaultPreset);
    for (auto& path : slotPresetPath)
        path = "Factory/Default";

    // Must list the members in the order of Id::rawOrder, since entry i receives the raw value of
    // rawOrder[i]; an ID the tree lacks yields nullptr, which readRaw answers with its fallback.
    std::array<std::atomic<float>**, Id::rawOrder.size()> rawPointers {
        &inParam, &outParam, &thresholdParam, &tailParam, &reductionParam, &debleedParam, &holdParam,
        &modeParam, &mixingParam, &scHpfFreqParam, &scLpfFreqParam, &scTransientDesignerParam,
        &bypassParam, &advancedPanelVisibleParam
    };
    for (size_t i = 0; i < rawPointers.size(); ++i)
        *rawPointers[i] = apvts.getRawParameterValue (Id::rawOrder[i]);

    for (size_t i = 0; i < Id::tracked.size(); ++i)
    {
        // IDs are stored even when the parameter is missing; only found parameters get a listener.
        trackedParameterIds[i] = Id::tracked[i];
        trackedParameters[i] = apvts.getParameter (trackedParameterIds[i]);
        if (trackedParameters[i] != nullptr)
            apvts.addParameterListener (trackedParameterIds[i], this);
    }

    for (int slot = 0; slot < numSlots; ++slot)
    {
        slotDirty[(size_t) slot] = false;
        slotDirtyBits[(size_t) slot] = 0;
        slotHasBaseline[(size_t) slot] = false;
        for (auto& value : slotBaseline[(size_t) slot])
            value = 0.0f;
    }

    tuning.setRefreshCallback ([this] { requestUiRefresh(); });
    // The first callback tells the host that non-parameter state changed; the second only
    // refreshes open editors.
    mixingExperiment.setCallbacks ([this] { updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true)); },
                                   [this] { requestUiRefresh(); });

    // An editor opened before the first audio block shows a consistent learn state.
    engine.publishLearnStatus();

    refreshPoller.startTimer (16);
}

TORBAPAudioProcessor::~TORBAPAudioProcessor()
{
    // The poller is stopped and every pending flag dropped first, so no handleAsyncUpdate runs
    // while members are torn down.
    refreshPoller.stopTimer();
    refreshPoller.pending = false;
    cancelPendingUpdate();
    refreshPending = false;

    for (const auto& id : trackedParameterIds)
        if (id.isNotEmpty())
            apvts.removeParameterListener (id, this);

    // Reset explicitly: the manager was given apvts and stateLock, and stateLock is declared after
    // it, so default member destruction would end the lock first.
    presetManager.reset();
}

//==============================================================================
const juce::String TORBAPAudioProcessor::getName() const { return "TORB"; }

bool TORBAPAudioProcessor::acceptsMidi() const { return false; }
bool TORBAPAudioProcessor::producesMidi() const { return false; }

bool TORBAPAudioProcessor::hasEditor() const { return true; }

// createEditor lives with the editor (editor/CreateEditor.cpp).

// The single program needs a name: hosts and the VST3 validator reject a nameless one.
int TORBAPAudioProcessor::getNumPrograms() { return 1; }
// The one program is fixed; selecting or renaming it does nothing.
int TORBAPAudioProcessor::getCurrentProgram() { return 0; }
void TORBAPAudioProcessor::setCurrentProgram (int) {}
const juce::String TORBAPAudioProcessor::getProgramName (int) { return "Default"; }
void TORBAPAudioProcessor::changeProgramName (int, const juce::String&) {}

bool TORBAPAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();
    const auto channels = output.size();
    // Mono or stereo only, with input matching output, so mono in with stereo out is refused.
    return (channels == 1 || channels == 2) && layouts.getMainInputChannelSet() == output;
}

//==============================================================================
EngineParameters TORBAPAudioProcessor::readEngineParameters() const noexcept
{
    EngineParameters p;
    p.waveformFeed = waveformFeedEnabled.load (std::memory_order_relaxed);
    // Switch parameters are floats, and above 0.5 counts as on. A missing switch reads 0 (off); a
    // missing value keeps the EngineParameters default.
    p.bypass = readRaw (bypassParam, 0.0f) > 0.5f;
    p.in = readRaw (inParam, p.in);
    p.out = readRaw (outParam, p.out);
    p.threshold = readRaw (thresholdParam, p.threshold);
    p.tail = readRaw (tailParam, p.tail);
    p.reduction = readRaw (reductionParam, p.reduction);
    p.debleed = readRaw (debleedParam, p.debleed);
    p.hold = readRaw (holdParam, p.hold);
    p.mode = readRaw (modeParam, p.mode);
    p.mixing = readRaw (mixingParam, 0.0f) > 0.5f;
    // Not parameters: the waveform feed and Deb MIX flags are plain atomics outside the tree.
    p.debMix = debMixEnabled.load (std::memory_order_relaxed);
    p.scHpfFreq = readRaw (scHpfFreqParam, p.scHpfFreq);
    p.scLpfFreq = readRaw (scLpfFreqParam, p.scLpfFreq);
    p.scTransientDesigner = readRaw (scTransientDesignerParam, p.scTransientDesigner);
    return p;
}

void TORBAPAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // stateLock is recursive, so the snapshot capture below may take it again.
    const juce::ScopedLock lock (stateLock);

    // A fresh instance that no host restored starts with both slots holding the live values.
    if (! slotsInitialised)
    {
        // Only the inactive slot needs a copy, since the active slot's snapshot is the live tree
        // itself.
        captureStateSnapshot (isStateA.load() ? stateSlotB : stateSlotA);
        slotsInitialised = true;
    }

    engine.prepare (sampleRate, samplesPerBlock, readEngineParameters());

    // The ring covers the full 12 ms lookahead whether Mixing is on or not.
    const int ringChannels = std::max (1, getTotalNumInputChannels());
    const int ringLength = std::max (1, GateEngine::lookaheadSamplesFor (sampleRate, true) + 1);
    // Reallocates only when the channel count or length changes; the ring is still cleared and
    // rewound on every prepare.
    if (bypassDelayLine.getNumChannels() != ringChannels || bypassDelayLine.getNumSamples() != ringLength)
        bypassDelayLine.setSize (ringChannels, ringLength);
    bypassDelayLine.clear();
    bypassDelayWritePos = 0;

    preparedSampleRate.store (sampleRate);
}

void TORBAPAudioProcessor::releaseResources()
{
    // Cancels any queued AsyncUpdater call and the refresh flag; the poller keeps running.
    cancelPendingUpdate();
    refreshPending = false;
}

void TORBAPAudioProcessor::reset()
{
    // Only the bypass ring is cleared here; the engine's state is untouched.
    bypassDelayLine.clear();
    bypassDelayWritePos = 0;
}

void TORBAPAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Keep the ring filled with the latest input, so that a switch to bypass is seamless.
    const int ringLength = bypassDelayLine.getNumSamples();
    if (ringLength > 0)
    {
        // Channels beyond what both the buffer and the input bus provide are written from a null
        // source.
        const int copied = std::min ({ buffer.getNumChannels(), getTotalNumInputChannels(),
                                       bypassDelayLine.getNumChannels() });
        for (int ch = 0; ch < bypassDelayLine.getNumChannels(); ++ch)
            writeIntoRing (bypassDelayLine.getWritePointer (ch), ringLength, bypassDelayWritePos,
                           ch < copied ? buffer.getReadPointer (ch) : nullptr, buffer.getNumSamples());
        // The 64-bit sum goes through wrapRingIndex, which also handles a block longer than the
        // ring: ring 577, position 500 and block 1200 give 1700, wrapped to 546.
        bypassDelayWritePos = wrapRingIndex (static_cast<std::int64_t> (bypassDelayWritePos) + buffer.getNumSamples(), ringLength);
    }

    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    // Before the engine is prepared the sub-block size is 0 and the buffer passes through
    // unchanged, though the ring has already taken it.
    if (getSubBlockSize() <= 0 || numSamples <= 0 || buffer.getNumChannels() <= 0)
        return;

    // Longer host blocks are cut into sub-blocks of at most getSubBlockSize() samples, each a
    // separate engine call.
    if (numSamples <= getSubBlockSize())
        runEngine (buffer, midi);
    else
        forEachSubBlock (buffer, [this] { return getSubBlockSize(); }, [&] (juce::AudioBuffer<float>& view) { runEngine (view, midi); });
}

void TORBAPAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Uses the latency last passed to the host rather than the one last requested, so the bypass
    // delay matches what the host compensates.
    processBypassDelay (bypassDelayLine, bypassDelayWritePos, buffer, &buffer, getTotalNumInputChannels(),
                        reportedLatency.load (std::memory_order_acquire));
}

void TORBAPAudioProcessor::runEngine (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) noexcept
{
    // Parameters are read afresh on every call, so a change lands at the next sub-block boundary.
    engine.process (buffer, readEngineParameters());
}

double TORBAPAudioProcessor::getTailLengthSeconds() const
{
    const float tail = readRaw (tailParam, 0.0f);
    const float hold = readRaw (holdParam, 0.0f);
    const int mode = static_cast<int> (std::lround (readRaw (modeParam, 0.0f)));
    // Tail is floored at 5 before conversion. For example, attack 10 ms, release 200 ms and hold
    // 50 ms give 0.26 s.
    const auto times = gateTimesFromTail (std::max (tail, 5.0f), mode);
    return std::max (0.0, static_cast<double> (times.attackMs + times.releaseMs + std::max (hold, 0.0f)) * 0.001);
}

//==============================================================================
void TORBAPAudioProcessor::requestLatency (int samples) noexcept
{
    if (samples == requestedLatency.load (std::memory_order_relaxed))
        return;

    requestedLatency.store (samples, std::memory_order_relaxed);
    // pendingLatency is released before the flag, so the message thread, once it sees the flag,
    // reads this value or a newer one.
    pendingLatency.store (samples, std::memory_order_release);
    latencyChangePending.store (true, std::memory_order_release);
    refreshPoller.request();
}

void TORBAPAudioProcessor::requestUiRefresh() noexcept
{
    // Only the first request since the last handled one wakes the poller; later ones coalesce into
    // the same change message.
    if (! refreshPending.exchange (true, std::memory_order_acq_rel))
        refreshPoller.request();
}

void TORBAPAudioProcessor::handleAsyncUpdate()
{
    // Each flag is cleared before its work, so a request arriving meanwhile triggers another pass.
    if (dirtyRecomputeRequested.exchange (false))
    {
        const juce::ScopedLock lock (stateLock);
        recomputeDirtyBits (getActiveSlot());
    }

    const bool latencyChanged = latencyChangePending.exchange (false, std::memory_order_acq_rel);
    const bool refresh = refreshPending.exchange (false, std::memory_order_acq_rel);

    if (latencyChanged)
    {
        setLatencySamples (pendingLatency.load (std::memory_order_acquire));
        // Read back from the host-facing value, so the bypass path uses what was actually set.
        reportedLatency.store (getLatencySamples(), std::memory_order_release);
    }

    if (refresh)
        sendChangeMessage();
}

//==============================================================================
juce::String TORBAPAudioProcessor::getSlotPresetPath (int slot) const
{
    const juce::ScopedLock lock (stateLock);
    // Out-of-range slots clamp to 0 or 1; the lock guards the String, which is not atomic.
    return slotPresetPath[(size_t) clampSlot (slot)];
}

void TORBAPAudioProcessor::setSlotPresetPath (int slot, const juce::String& path)
{
    const juce::ScopedLock lock (stateLock);
    slotPresetPath[(size_t) clampSlot (slot)] = path;
}

float TORBAPAudioProcessor::getSlotBaselineValue (int slot, int index) const noexcept
{
    // The index is clamped to the tracked range; the atomics need no lock.
    return slotBaseline[(size_t) clampSlot (slot)][(size_t) juce::jlimit (0, ParameterIds::numTracked - 1, index)].load();
}

void TORBAPAudioProcessor::editorOpened() noexcept
{
    openEditorCount.fetch_add (1);
    waveformFeedEnabled = true;
}

void TORBAPAudioProcessor::editorClosed() noexcept
{
    // fetch_sub returns the count before this close, so 1 or less means no editor remains. The
    // reset to 0 keeps an unmatched close from leaving the count negative.
    if (openEditorCount.fetch_sub (1) <= 1)
    {
        openEditorCount = 0;
        waveformFeedEnabled = false;
    }
}

void TORBAPAudioProcessor::resumeWaveformFeed() noexcept
{
    // Does nothing while no editor is open, so it cannot restart a feed that editorClosed stopped.
    if (openEditorCount.load() > 0 && ! waveformFeedEnabled.load())
        waveformFeedEnabled = true;
}

//==============================================================================
float TORBAPAudioProcessor::getEffectiveCutHz() const noexcept
{
    return mixingExperiment.getEffectiveCutHz (tuning.getCutHz(), readRaw (modeParam, 0.0f), readRaw (mixingParam, 0.0f));
}

float TORBAPAudioProcessor::getMixingCutoffForCurrentMode() const noexcept
{
    return mixingExperiment.getMixingCutoffForMode (readRaw (modeParam, 0.0f));
}

void TORBAPAudioProcessor::setMixingCutoffForCurrentMode (float hz)
{
    mixingExperiment.setMixingCutoffForMode (readRaw (modeParam, 0.0f), hz);
}

void TORBAPAudioProcessor::startLearning()
{
    // The command is a single atomic value, so a later call overwrites an earlier one still
    // stored; the refresh lets editors show the change.
    engine.getLearnCommand().store (static_cast<int> (LearnCommand::start));
    requestUiRefresh();
}

void TORBAPAudioProcessor::stopLearning()
{
    engine.getLearnCommand().store (static_cast<int> (LearnCommand::stop));
    requestUiRefresh();
}

void TORBAPAudioProcessor::clearLearnProfile()
{
    engine.getLearnCommand().store (static_cast<int> (LearnCommand::clear));
    requestUiRefresh();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The host owns the returned processor; JUCE's plug-in wrappers call this once per instance.
    return new TORBAPAudioProcessor();
}
