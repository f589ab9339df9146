/*
 * Loads the bundle at the build-time path through JUCE's VST3 format, keeps its description and
 * instance, and finds the instance's parameters by name.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace TestUtils
{
/** The built TORB.vst3 bundle. */
inline juce::File builtVst3Bundle() { return juce::File (TORB_VST3_BUNDLE); }

/** Loads the built module through JUCE's VST3 hosting, as a DAW would. */
struct HostedPlugin
{
    HostedPlugin (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, builtVst3Bundle().getFullPathName());
        // With no type found, instance stays null and loadError empty.
        if (found.isEmpty())
            return;

        description = *found.getFirst();
        juce::String error;
        instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);
        // On failure instance is null and the message is kept here.
        loadError = error;
    }

    juce::AudioProcessorParameter* parameterNamed (const juce::String& name, int skip = 0) const
    {
        // skip picks a later match: skip 1 returns the second parameter with that name. instance
        // must not be null.
        for (auto* p : instance->getParameters())
            if (p->getName (100) == name && skip-- == 0)
                return p;
        return nullptr;
    }

    // Declared before instance, so the instance is destroyed first.
    juce::VST3PluginFormat format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String loadError;
};
} // namespace TestUtils
