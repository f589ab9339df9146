#pragma once

#include "engine/TORBAPAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <memory>

namespace StateTestSupport
{
/** Points the application-data folder at a fresh temporary folder for its lifetime, so that
    processors under test never touch the user's own presets and preferences. */
class ScopedConfigFolder
{
public:
    ScopedConfigFolder()
    {
        const char* old = std::getenv ("XDG_CONFIG_HOME");
        hadPrevious = old != nullptr;
        if (hadPrevious)
            previous = old;

        folder.createDirectory();
        ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedConfigFolder()
    {
        if (hadPrevious)
            ::setenv ("XDG_CONFIG_HOME", previous.toRawUTF8(), 1);
        else
            ::unsetenv ("XDG_CONFIG_HOME");
        folder.deleteRecursively();
    }

    const juce::File& getFolder() const noexcept { return folder; }

private:
    juce::File folder { juce::File::createTempFile ("torb-config") };
    juce::String previous;
    bool hadPrevious = false;
};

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
