#pragma once

#include "hosted/support/HostedModule.h"

namespace TestUtils
{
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
        for (auto* p : instance->getParameters())
            if (p->getName (100) == name && skip-- == 0)
                return p;
        return nullptr;
    }

    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String loadError;
};
} // namespace TestUtils
