// The A/B slot operations behind the editor's slot buttons, state menu and key commands:
// switching, storing and reading a slot's snapshot, resetting a slot and copying one onto the
// other. Each runs under stateLock; the parameter tree's own lock is taken inside it only for
// copying and replacing the live tree.

#include "state/SlotOperations.h"

#include "engine/TORBAPAudioProcessor.h"
#include "state/StateTree.h"

void resetTreeToDefaults (juce::ValueTree tree, const juce::AudioProcessorValueTreeState& state)
{
    for (auto child : tree)
    {
        if (child.hasType ("PARAM"))
        {
            if (const auto* parameter = state.getParameter (child.getProperty ("id").toString()))
            {
                const auto& range = parameter->getNormalisableRange();
                // The default is normalised; it is clamped, mapped to the real range and snapped,
                // so the tree holds the same real value a freshly created parameter reports.
                const float normalised = juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue());
                child.setProperty ("value", static_cast<double> (range.snapToLegalValue (range.convertFrom0to1 (normalised))), nullptr);
            }
        }

        resetTreeToDefaults (child, state);
    }
}

//==============================================================================
void TORBAPAudioProcessor::selectStateA()
{
    const juce::ScopedLock lock (stateLock);
    if (isStateA.load())
        return;

    // The live values belong to the slot being left, so they are saved into B before A's snapshot
    // replaces them; when A is already active nothing happens, so a repeated press never
    // overwrites a slot with the other's values.
    captureStateSnapshot (stateSlotB);
    // The flag flips before the apply, so while the replacement pushes A's values into the
    // parameters, A is already the active slot.
    isStateA.exchange (true);
    applyStateSnapshot (stateSlotA);
}

void TORBAPAudioProcessor::selectStateB()
{
    const juce::ScopedLock lock (stateLock);
    if (! isStateA.load())
        return;

    captureStateSnapshot (stateSlotA);
    isStateA.exchange (false);
    applyStateSnapshot (stateSlotB);
}

void TORBAPAudioProcessor::setSlotInfo (int slot, const juce::String& presetPath, bool dirty, bool hasBaseline,
                                        const std::vector<float>& baseline)
{
    const juce::ScopedLock lock (stateLock);
    const auto s = (size_t) clampSlot (slot);

    slotPresetPath[s] = presetPath.isNotEmpty() ? presetPath : juce::String ("Factory/Default");

    // A slot without a baseline is never dirty; a clean slot has its bits cleared, while a dirty
    // one keeps its bits for the next recomputation to settle.
    const bool isDirty = hasBaseline && dirty;
    slotDirty[s] = isDirty;
    if (! isDirty)
        slotDirtyBits[s] = 0;

    slotHasBaseline[s] = hasBaseline;

    // Every baseline entry is written: entries the caller did not supply become 0, the others are
    // clamped to 0..1; with 10 values given for 13 entries, the last three read 0.
    for (size_t i = 0; i < slotBaseline[s].size(); ++i)
        slotBaseline[s][i] = i < baseline.size() ? juce::jlimit (0.0f, 1.0f, baseline[i]) : 0.0f;

    requestUiRefresh();
}

bool TORBAPAudioProcessor::storeSlotSnapshot (int slot, const juce::MemoryBlock& snapshot)
{
    const juce::ScopedLock lock (stateLock);
    const int s = clampSlot (slot);

    juce::ValueTree tree;
    // decodeStateSnapshot checks the root type and strips Bypass, learn profiles and isStateA;
    // re-encoding stores that sanitised form rather than the caller's bytes. On either failure the
    // slot stays as it was.
    if (! decodeStateSnapshot (snapshot, tree))
        return false;

    juce::MemoryBlock encoded;
    if (! writeTreeAsBinaryXml (tree, encoded))
        return false;

    (s == 0 ? stateSlotA : stateSlotB) = encoded;
    // Dirtiness is measured against the slot's existing baseline, which this call does not change.
    recomputeDirtyFromTree (s, tree);

    if (s == getActiveSlot())
        applyStateSnapshot (encoded);

    return true;
}

bool TORBAPAudioProcessor::getSlotSnapshot (int slot, juce::MemoryBlock& out)
{
    const juce::ScopedLock lock (stateLock);
    const int s = clampSlot (slot);

    if (s == getActiveSlot())
    {
        // For the active slot the live parameters are captured, since they hold the current edits.
        captureStateSnapshot (out);
    }
    else
    {
        out = s == 0 ? stateSlotA : stateSlotB;

        juce::ValueTree tree;
        juce::MemoryBlock encoded;
        // If the stored block does not decode, out keeps the raw bytes and the validity check
        // below decides the result; an empty stored block returns false.
        if (! out.isEmpty() && decodeSnapshotTree (out, tree) && writeTreeAsBinaryXml (tree, encoded))
            out = encoded;
    }

    return isValidStateSnapshot (out);
}

bool TORBAPAudioProcessor::resetSlotToDefault (int slot)
{
    const juce::ScopedLock lock (stateLock);
    const int s = clampSlot (slot);

    // The live tree serves as the template, so the reset snapshot keeps the live tree's structure
    // with every parameter value replaced.
    auto tree = apvts.copyState();
    resetTreeToDefaults (tree, apvts);
    sanitiseSnapshotTree (tree);

    juce::MemoryBlock block;
    if (! writeTreeAsBinaryXml (tree, block))
        return false;

    // Bypass has no "PARAM" in the sanitised tree: its baseline is 0, its default.
    std::vector<float> baseline ((size_t) ParameterIds::numTracked, 0.0f);
    for (int i = 0; i < ParameterIds::numTracked; ++i)
        readTrackedValue (tree, i, baseline[(size_t) i]);

    // stateLock is a juce::CriticalSection, which is reentrant, so the nested calls lock it again
    // without blocking. The store measures dirtiness against the old baseline; setSlotInfo then
    // installs the new baseline and marks the slot clean.
    if (! storeSlotSnapshot (s, block))
        return false;

    setSlotInfo (s, "Factory/Default", false, true, baseline);
    return true;
}

bool TORBAPAudioProcessor::copySlot (int from, int to)
{
    const juce::ScopedLock lock (stateLock);
    const int source = clampSlot (from);
    const int target = clampSlot (to);

    // Copying a slot onto itself succeeds without touching anything.
    if (source == target)
        return true;

    juce::MemoryBlock snapshot;
    if (! getSlotSnapshot (source, snapshot))
        return false;

    // The source's baseline, path and flags are read before the target is written, and all tracked
    // baseline entries are copied.
    std::vector<float> baseline ((size_t) ParameterIds::numTracked, 0.0f);
    for (size_t i = 0; i < baseline.size(); ++i)
        baseline[i] = slotBaseline[(size_t) source][i].load();
    const auto path = slotPresetPath[(size_t) source];
    const bool dirty = slotDirty[(size_t) source].load();
    const bool hasBaseline = slotHasBaseline[(size_t) source].load();

    if (! storeSlotSnapshot (target, snapshot))
        return false;

    setSlotInfo (target, path, dirty, hasBaseline, baseline);
    return true;
}
