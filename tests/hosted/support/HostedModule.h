#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The built TORB.vst3 as the host tests see it: loaded through JUCE's VST3 hosting, as a DAW
    loads it, and reached through VST3 only (nothing of the product is linked into these tests).

    The module's description is read once. From load() to unload() one instance stays alive:
    JUCE 8.0.6's Linux VST3 host shares one run loop among its instances and deletes it with the
    last of them, yet a file-descriptor callback of that run loop can still be called later in
    the same dispatch, after it was freed. With one instance kept, the run loop lives until the
    tests end. The test executable's main calls load() before the first test and unload() after
    the last; everything here runs on the message thread. */
namespace HostedModule
{
/** The bundle the build made. */
juce::File bundle();

/** Reads the module's description and creates the instance that is kept alive. */
void load();

/** Deletes the kept instance, then the hosting state. */
void unload();

/** The module's one plug-in; nullptr when the bundle could not be read. */
const juce::PluginDescription* description();

/** A new instance, or nullptr with the reason in error. */
std::unique_ptr<juce::AudioPluginInstance> createInstance (juce::String& error,
                                                           double sampleRate = 48000.0,
                                                           int blockSize = 512);
} // namespace HostedModule
