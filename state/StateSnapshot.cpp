// Snapshots of the processor's parameter tree: capture, decoding and application.

#include "engine/TORBAPAudioProcessor.h"

#include "state/StateTree.h"
#include "state/StateXmlReader.h"

bool TORBAPAudioProcessor::decodeStateSnapshot (const juce::MemoryBlock& snapshot, juce::ValueTree& out) const
{
    const juce::ScopedLock lock (stateLock);
    return decodeSnapshotTree (snapshot, out) && out.getType() == parameterTreeType;
}

bool TORBAPAudioProcessor::isValidStateSnapshot (const juce::MemoryBlock& snapshot) const
{
    const juce::ScopedLock lock (stateLock);
    juce::ValueTree scratch;
    return decodeStateSnapshot (snapshot, scratch);
}

void TORBAPAudioProcessor::captureStateSnapshot (juce::MemoryBlock& out)
{
    const juce::ScopedLock lock (stateLock);

    // copyState flushes the parameter values into the tree and copies it under the tree
    // state's own lock.
    auto copy = apvts.copyState();
    sanitiseSnapshotTree (copy);

    if (const auto xml = copy.createXml())
        copyXmlToBinary (*xml, out);
}

void TORBAPAudioProcessor::applyStateSnapshot (const juce::MemoryBlock& snapshot)
{
    const juce::ScopedLock lock (stateLock);

    if (snapshot.isEmpty())
        return;

    const auto xml = StateXmlReader::readBinary (snapshot);
    if (xml == nullptr)
        return;

    replaceLiveTreeKeepingBypass (juce::ValueTree::fromXml (*xml));
}

void TORBAPAudioProcessor::replaceLiveTreeKeepingBypass (juce::ValueTree tree)
{
    const juce::ScopedLock lock (stateLock);

    if (! tree.isValid())
        return;

    const auto current = apvts.copyState();
    sanitiseSnapshotTree (tree);
    carryOverParam (current, tree, ParameterIds::bypass);

    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType ("LEARN_PROFILE"))
            tree.removeChild (i, nullptr);

    // replaceState swaps the tree under the tree state's own lock and clears any undo history;
    // the tree state then pushes the values into the parameters, notifying host and listeners.
    apvts.replaceState (tree);
    requestUiRefresh();
}
