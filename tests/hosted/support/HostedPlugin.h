#pragma once

#include "hosted/support/HostedModule.h"

#include <memory>

namespace TestUtils
{
/** A hosted instance's parameter by the name the host shows; skip passes over that many of the
    same name. Null when there is none. */
inline juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name,
                                                      int skip = 0)
{
    for (auto* p : instance.getParameters())
        if (p->getName (100) == name && skip-- == 0)
            return p;
    return nullptr;
}

/** The plug-in's own document inside the state a VST3 host saves: its component state. */
inline juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
        if (const auto* element = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());
    return component;
}

/** The plug-in's own document in the state the host would save now; null when it is no XML. */
inline std::unique_ptr<juce::XmlElement> stateDocument (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    const auto component = componentState (hostState);
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), static_cast<int> (component.getSize()));
}

/** A fresh instance of the built module, loaded through JUCE's VST3 hosting as a DAW would. */
struct HostedPlugin
{
    HostedPlugin (double sampleRate = 48000.0, int blockSize = 512)
    {
        if (const auto* found = HostedModule::description())
            description = *found;
        instance = HostedModule::createInstance (loadError, sampleRate, blockSize);
    }

    juce::AudioProcessorParameter* parameterNamed (const juce::String& name, int skip = 0) const
    {
        return TestUtils::parameterNamed (*instance, name, skip);
    }

    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String loadError;
};
} // namespace TestUtils
