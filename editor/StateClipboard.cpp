/*
 * Moves one slot's snapshot, path, dirty flag and baseline into the process-wide clipboard and
 * back into a slot. The clipboard's lock is held only while values are copied in or out. Paste and
 * the paste check work on local copies, so the processor's stateLock is never taken while the
 * clipboard's lock is held.
 */
#include "editor/StateClipboard.h"

#include "editor/PresetNameList.h"
#include "engine/ParameterIds.h"
#include "engine/TORBAPAudioProcessor.h"

StateClipboard& getStateClipboard()
{
    // A function-local static is built on the first call, and C++ makes that first construction
    // thread-safe.
    static StateClipboard clipboard;
    return clipboard;
}

bool copySlotToClipboard (TORBAPAudioProcessor& processor, int slot, StateClipboard& clipboard)
{
    // Read under stateLock, which is released again before the clipboard's lock is taken.
    juce::MemoryBlock snapshot;
    if (! processor.getSlotSnapshot (slot, snapshot))
        return false;

    const juce::ScopedLock lock (clipboard.lock);
    clipboard.snapshot = std::move (snapshot);
    clipboard.presetPath = processor.getSlotPresetPath (slot).trim();
    clipboard.dirty = processor.isSlotDirty (slot);
    clipboard.hasBaseline = processor.hasSlotBaseline (slot);
    // The baseline is always sized to numTracked, so a paste hands setSlotInfo one value per
    // tracked parameter, whether or not the slot has a baseline.
    clipboard.baseline.resize (ParameterIds::numTracked);
    for (int i = 0; i < ParameterIds::numTracked; ++i)
        clipboard.baseline[(size_t) i] = processor.getSlotBaselineValue (slot, i);
    return true;
}

bool pasteStateToSlot (TORBAPAudioProcessor& processor, int slot, StateClipboard& clipboard)
{
    juce::MemoryBlock snapshot;
    juce::String presetPath;
    bool dirty = false;
    bool hasBaseline = false;
    std::vector<float> baseline;
    {
        const juce::ScopedLock lock (clipboard.lock);
        snapshot = clipboard.snapshot;
        presetPath = clipboard.presetPath;
        dirty = clipboard.dirty;
        hasBaseline = clipboard.hasBaseline;
        baseline = clipboard.baseline;
    }

    // One step for other threads: the slot never shows the new values with the old path.
    const juce::ScopedLock lock (processor.getStateLock());
    // Checked again at paste because another instance may have filled the clipboard. A failed
    // check or store returns before setSlotInfo, so the slot's path and flags stay as they were.
    if (! processor.isValidStateSnapshot (snapshot) || ! processor.storeSlotSnapshot (slot, snapshot))
        return false;

    processor.setSlotInfo (slot, presetPath.isNotEmpty() ? presetPath : juce::String (defaultPresetPath),
                           dirty, hasBaseline, baseline);
    return true;
}

bool canPasteState (const TORBAPAudioProcessor& processor, StateClipboard& clipboard)
{
    juce::MemoryBlock snapshot;
    {
        const juce::ScopedLock lock (clipboard.lock);
        snapshot = clipboard.snapshot;
    }
    return processor.isValidStateSnapshot (snapshot);
}
