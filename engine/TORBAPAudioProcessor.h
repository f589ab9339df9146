#pragma once

#include "engine/EngineTuning.h"
#include "engine/GateEngine.h"
#include "engine/MessageThreadPoller.h"
#include "engine/MixingDebleedExperiment.h"
#include "engine/ParameterIds.h"
#include "engine/WaveformFifo.h"
#include "engine/WaveformReaderClaim.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

class PresetManager;
#include <vector>

/** The plug-in's processor: one per plug-in instance. It owns the parameter tree, the bypass
    delay line, the state slots and the engine; besides the parameters, its accessors are the
    editor's only way in. The audio callbacks take no lock and allocate nothing. */
class TORBAPAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeBroadcaster,
                             public juce::AsyncUpdater,
                             public juce::AudioProcessorValueTreeState::Listener,
                             private EngineHost
{
public:
    TORBAPAudioProcessor();
    ~TORBAPAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    //==============================================================================
    /** Runs on the message thread through the processor's own poller: recomputes the active
        slot's dirty flags, passes a changed latency to the host, and tells open editors. */
    void handleAsyncUpdate() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    //==============================================================================
    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return apvts; }

    /** The preset folders and files; never null after construction. */
    PresetManager* getPresetManager() const noexcept { return presetManager.get(); }

    /** The recursive lock over the state slots, the host state and preset loads. It is taken
        before the parameter tree's own lock, and after the state clipboard's, never before it. */
    const juce::CriticalSection& getStateLock() const noexcept { return stateLock; }

    juce::String getSlotPresetPath (int slot) const;
    void setSlotPresetPath (int slot, const juce::String& path);
    bool isStateAActive() const noexcept { return isStateA.load(); }
    bool isSlotDirty (int slot) const noexcept { return slotDirty[clampSlot (slot)].load(); }
    bool hasSlotBaseline (int slot) const noexcept { return slotHasBaseline[clampSlot (slot)].load(); }
    float getSlotBaselineValue (int slot, int index) const noexcept;

    //==============================================================================
    // Host state (state/HostState.cpp): getStateInformation and setStateInformation above.

    /** A slot's 13 baseline values as the host state writes them. */
    juce::String joinSlotBaseline (int slot) const;

    /** Bit 0: keyboard shortcuts enabled; bit 1: the value is fixed by the preference file. */
    int getUiShortcutsPreference() const noexcept { return uiShortcutsPreference.load(); }
    void setUiShortcutsPreference (int word) noexcept { uiShortcutsPreference.store (word); }

    /** The preference word itself, for the editors that share it through the preference file. */
    std::atomic<int>& getUiShortcutsPreferenceWord() noexcept { return uiShortcutsPreference; }

    //==============================================================================
    // Slot baselines and dirty tracking (state/StateSlots.cpp).

    /** The index of the active slot: 0 while slot A is active, else 1. */
    int getActiveSlot() const noexcept { return isStateA.load() ? 0 : 1; }

    /** Bit i is set while tracked parameter i differs from the slot's baseline. */
    int getSlotDirtyBits (int slot) const noexcept { return slotDirtyBits[(size_t) clampSlot (slot)].load(); }

    /** Message thread, under stateLock: compares all tracked parameters with the baseline. */
    void recomputeDirtyBits (int slot);

    /** Makes the live tracked values the slot's baseline; the slot becomes clean. Opens the
        200 ms window in which the listener leaves the dirty bits to the next recomputation. */
    void captureSlotBaseline (int slot);
    void ensureSlotBaseline (int slot);

    void extendGestureWindow() noexcept;
    bool isInGestureWindow() const noexcept;

    /** The normalised value of tracked parameter index as stored in tree. */
    bool readTrackedValue (const juce::ValueTree& tree, int index, float& out) const;

    /** Sets the slot's dirty flag from a tree (a stored snapshot) against its baseline. */
    void recomputeDirtyFromTree (int slot, const juce::ValueTree& tree);

    /** Whether two normalised values of a parameter count as equal: compared as real values
        rounded to the precision the user sees (whole units, or 0.01 dB for In, Out and
        Threshold). */
    static bool parameterValuesEqual (const juce::AudioProcessorValueTreeState& state,
                                      const juce::String& id, float a, float b);
    static double roundForComparison (const juce::String& id, double realValue);

    static constexpr juce::uint32 gestureWindowMs = 200;

    //==============================================================================
    // A/B slot operations (state/SlotOperations.cpp). Each takes stateLock. An operation on
    // the active slot changes the live parameters (never Bypass), one on the stored slot only
    // its snapshot.

    void selectStateA();
    void selectStateB();

    /** Sets a slot's preset path (empty: "Factory/Default"), dirty flag and baseline (values
        clamped to 0..1, missing ones 0). A slot without baseline is clean. */
    void setSlotInfo (int slot, const juce::String& presetPath, bool dirty, bool hasBaseline,
                      const std::vector<float>& baseline);

    /** Stores a snapshot (sanitised) into a slot; false, slot untouched, unless it is a
        readable parameter tree. */
    bool storeSlotSnapshot (int slot, const juce::MemoryBlock& snapshot);

    /** A slot's snapshot: the live state for the active slot. True when it is valid. */
    bool getSlotSnapshot (int slot, juce::MemoryBlock& out);

    /** Every parameter but Bypass to its default; path "Factory/Default", clean. */
    bool resetSlotToDefault (int slot);

    /** Copies values, path, dirty flag and baseline of one slot onto the other. */
    bool copySlot (int from, int to);

    //==============================================================================
    // Snapshots of the parameter tree (state/StateSnapshot.cpp). Each takes stateLock.

    /** Decodes a snapshot into a sanitised tree; true only for a parameter tree. */
    bool decodeStateSnapshot (const juce::MemoryBlock& snapshot, juce::ValueTree& out) const;
    bool isValidStateSnapshot (const juce::MemoryBlock& snapshot) const;

    /** Writes the live parameter tree, sanitised, into out as binary XML. */
    void captureStateSnapshot (juce::MemoryBlock& out);

    /** Makes a snapshot the live parameter tree, keeping the live Bypass. Unreadable data is
        ignored; the caller hands in only captured or validated snapshots. */
    void applyStateSnapshot (const juce::MemoryBlock& snapshot);

    /** Editor bookkeeping: the waveform feed runs while at least one editor is open. */
    void editorOpened() noexcept;
    void editorClosed() noexcept;
    int getOpenEditorCount() const noexcept { return openEditorCount.load(); }
    bool isWaveformFeedEnabled() const noexcept { return waveformFeedEnabled.load(); }

    /** Turns the waveform feed back on when an editor is open and the feed is off. */
    void resumeWaveformFeed() noexcept;

    /** Any thread: asks for one change message to the open editors (requests coalesce). */
    void requestUiRefresh() noexcept override;

    /** Audio thread (and prepareToPlay): asks the message thread to report a new latency. */
    void requestLatency (int samples) noexcept override;

    /** The largest number of samples handed to the engine in one call (0 until prepared). */
    int getSubBlockSize() const noexcept { return engine.getSubBlockSize(); }

    //==============================================================================
    /** The hidden tuning block: a getter and a clamped setter per value (getReleaseMs,
        setReleaseMs, ...), the two switches and the graph mode. */
#define TORB_PROCESSOR_TUNING_ROW(field, Name, caption, unit, minimum, maximum, defaultValue, step, display, page) \
    float get##Name() const noexcept { return tuning.get##Name(); } \
    void set##Name (float newValue) { tuning.set##Name (newValue); }
    TORB_ENGINE_TUNING_VALUES (TORB_PROCESSOR_TUNING_ROW)
#undef TORB_PROCESSOR_TUNING_ROW

    bool isShellEnabled() const noexcept { return tuning.isShellEnabled(); }
    bool isLearnEnabled() const noexcept { return tuning.isLearnEnabled(); }
    int getGraphMode() const noexcept { return tuning.getGraphMode(); }
    void setShellEnabled (bool on) { tuning.setShellEnabled (on); }
    void setLearnEnabled (bool on) { tuning.setLearnEnabled (on); }
    void setGraphMode (int mode) { tuning.setGraphMode (mode); }
    EngineTuning& getTuning() noexcept { return tuning; }

    /** The mixing de-bleed experiment (the editor's "NEW" engine), saved with the host state. */
    MixingDebleedExperiment& getMixingExperiment() noexcept { return mixingExperiment; }
    float getEffectiveCutHz() const noexcept;
    float getMixingCutoffForCurrentMode() const noexcept;
    void setMixingCutoffForCurrentMode (float hz);
    bool isMixingExperimentEnabled() const noexcept { return mixingExperiment.isMixingExperimentEnabled(); }
    bool isSnarePlusEnabled() const noexcept { return mixingExperiment.isSnarePlusEnabled(); }
    float getMixingValue (unsigned index) const noexcept { return mixingExperiment.getMixingValue (index); }
    void setMixingValue (unsigned index, float value) { mixingExperiment.setMixingValue (index, value); }
    void setSnarePlus (bool on) { mixingExperiment.setSnarePlus (on); }
    void setMixingExperimentEnabled (bool on) { mixingExperiment.setMixingExperimentEnabled (on); }
    void resetNewEngineSettings() { mixingExperiment.resetNewEngineSettings(); }

    /** The editor's "Deb MIX" switch. */
    bool isDebMixEnabled() const noexcept { return debMixEnabled.load (std::memory_order_relaxed); }
    void setDebMixEnabled (bool on) noexcept { debMixEnabled.store (on, std::memory_order_relaxed); }

    /** The learn function: commands for the engine and its read-out. */
    void startLearning();
    void stopLearning();
    void clearLearnProfile();
    const LearnStatus& getLearnStatus() const noexcept { return engine.getLearnStatus(); }
    float getLearnConfidencePct() const noexcept { return engine.getLearnStatus().confidencePct.load(); }

    /** Read-outs of the mixing de-bleed sections. */
    float getNewEngineHfDb() const noexcept { return engine.getNewEngineHfDb(); }
    std::uint64_t getNewEngineLateCount() const noexcept { return engine.getNewEngineLateCount(); }

    WaveformFifo& getWaveformFifo() noexcept { return waveformFifo; }

    /** The sample rate of the last prepareToPlay, 0 before the first: the editor's copy of the
        rate, safe to read on any thread while a host prepares the processor on another. */
    double getPreparedSampleRate() const noexcept { return preparedSampleRate.load(); }

    /** Which of the open editors' waveform displays reads the FIFO. */
    WaveformReaderClaim& getWaveformReaderClaim() noexcept { return waveformReaderClaim; }

    static constexpr int numSlots = 2;

private:
    static int clampSlot (int slot) noexcept { return slot < 0 ? 0 : (slot > 1 ? 1 : slot); }

    /** Reads a parameter's raw value, or the fallback when the tree lacks it. */
    static float readRaw (const std::atomic<float>* parameter, float fallback) noexcept
    {
        return parameter != nullptr ? parameter->load (std::memory_order_relaxed) : fallback;
    }

    /** The values the engine reads at the start of every sub-block. */
    EngineParameters readEngineParameters() const noexcept;

    /** Replaces the live tree by tree (a private copy), carrying the live Bypass over. */
    void replaceLiveTreeKeepingBypass (juce::ValueTree tree);

    int getRequestedLatency() const noexcept override { return requestedLatency.load (std::memory_order_relaxed); }

    /** One engine call on at most getSubBlockSize() samples, in place. */
    void runEngine (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept;

    //==============================================================================
    juce::AudioBuffer<float> bypassDelayLine;
    int bypassDelayWritePos = 0;

    juce::AudioProcessorValueTreeState apvts;
    WaveformFifo waveformFifo;
    std::atomic<double> preparedSampleRate { 0.0 };
    WaveformReaderClaim waveformReaderClaim;
    std::unique_ptr<PresetManager> presetManager;

    std::array<std::atomic<int>, numSlots> slotDirtyBits {};
    std::atomic<bool> dirtyRecomputeRequested { false };

    Vyxsen::rt::MessageThreadPoller refreshPoller;

    std::atomic<float>* inParam = nullptr;
    std::atomic<float>* outParam = nullptr;
    std::atomic<float>* thresholdParam = nullptr;
    std::atomic<float>* tailParam = nullptr;
    std::atomic<float>* reductionParam = nullptr;
    std::atomic<float>* debleedParam = nullptr;
    std::atomic<float>* holdParam = nullptr;
    std::atomic<float>* modeParam = nullptr;
    std::atomic<float>* mixingParam = nullptr;
    std::atomic<float>* scHpfFreqParam = nullptr;
    std::atomic<float>* scLpfFreqParam = nullptr;
    std::atomic<float>* scTransientDesignerParam = nullptr;
    std::atomic<float>* bypassParam = nullptr;
    std::atomic<float>* advancedPanelVisibleParam = nullptr;

    juce::MemoryBlock stateSlotA, stateSlotB;
    juce::CriticalSection stateLock;
    std::atomic<bool> isStateA { true };
    bool slotsInitialised = false;
    std::array<juce::String, numSlots> slotPresetPath { "Factory/Default", "Factory/Default" };
    std::atomic<int> uiShortcutsPreference { 1 };
    std::array<std::atomic<bool>, numSlots> slotDirty {};
    std::array<std::atomic<bool>, numSlots> slotHasBaseline {};
    std::array<std::array<std::atomic<float>, ParameterIds::numTracked>, numSlots> slotBaseline {};
    std::array<juce::String, ParameterIds::numTracked> trackedParameterIds;
    std::array<juce::RangedAudioParameter*, ParameterIds::numTracked> trackedParameters {};
    std::atomic<juce::uint32> gestureWindowEnd { 0 };
    std::atomic<bool> refreshPending { false };

    // Latency hand-off: the audio thread requests, the poller applies on the message thread.
    // reportedLatency is the value last applied, read by processBlockBypassed.
    std::atomic<int> requestedLatency { 0 };
    std::atomic<int> pendingLatency { 0 };
    std::atomic<bool> latencyChangePending { false };
    std::atomic<int> reportedLatency { 0 };

    EngineTuning tuning;
    MixingDebleedExperiment mixingExperiment;
    std::atomic<bool> debMixEnabled { false };
    GateEngine engine { *this, tuning, mixingExperiment, waveformFifo };
    std::atomic<bool> waveformFeedEnabled { false };
    std::atomic<int> openEditorCount { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TORBAPAudioProcessor)
};
