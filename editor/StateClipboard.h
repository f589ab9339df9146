#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class TORBAPAudioProcessor;

/** The state clipboard: one per process, shared by every editor of the module, so a state copied
    in one plug-in instance can be pasted into another instance in the same host.

    It holds what one slot held when it was copied: the slot's snapshot, preset path, dirty flag
    and baseline. Only snapshots that were valid when copied are stored, and a paste checks the
    snapshot again before it changes anything.

    Lock order: the clipboard's lock is taken before a processor's stateLock, never while one is
    held. */
struct StateClipboard
{
    juce::CriticalSection lock;
    juce::MemoryBlock snapshot;
    juce::String presetPath;
    bool dirty = false;
    bool hasBaseline = false;
    std::vector<float> baseline;
};

/** The process-wide clipboard, created on first use and kept until the module unloads. */
StateClipboard& getStateClipboard();

/** Copies a slot (0: A, 1: B) to the clipboard: the live state for the active slot, else the
    slot's stored snapshot, with the slot's preset path, dirty flag and baseline. False, with the
    clipboard unchanged, when the slot holds no valid snapshot. */
bool copySlotToClipboard (TORBAPAudioProcessor& processor, int slot,
                          StateClipboard& clipboard = getStateClipboard());

/** Pastes the clipboard into a slot: its snapshot (the live parameters too for the active slot,
    except Bypass), then its path ("Factory/Default" when empty), dirty flag and baseline. False,
    with nothing changed, unless the snapshot is a valid state of this processor. */
bool pasteStateToSlot (TORBAPAudioProcessor& processor, int slot,
                       StateClipboard& clipboard = getStateClipboard());

/** True when the clipboard holds a snapshot the processor would accept: "Paste state" is
    offered only then. */
bool canPasteState (const TORBAPAudioProcessor& processor, StateClipboard& clipboard = getStateClipboard());
