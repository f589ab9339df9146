#pragma once

#include "engine/TORBAPAudioProcessor.h"
#include "support/ScopedConfigFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace StateTestSupport
{
/** The real value of a parameter. */
inline float realValue (TORBAPAudioProcessor& processor, const juce::String& id)
{
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}

/** Sets a parameter to a real value, as a host or an attachment would. */
inline void setRealValue (TORBAPAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** The Tail value that a slot holds: live for the active slot, else its snapshot's; -1 when the
    slot has no snapshot. */
inline float tailOfSlot (TORBAPAudioProcessor& processor, int slot)
{
    juce::MemoryBlock snapshot;
    if (! processor.getSlotSnapshot (slot, snapshot))
        return -1.0f;
    juce::ValueTree tree;
    processor.decodeStateSnapshot (snapshot, tree);
    return static_cast<float> (tree.getChildWithProperty ("id", "Tail")["value"]);
}

/** A parameter tree snapshot in the binary form, built from XML text. */
inline juce::MemoryBlock binaryFromXmlText (const juce::String& text)
{
    juce::MemoryBlock block;
    if (const auto xml = juce::parseXML (text))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}
} // namespace StateTestSupport
