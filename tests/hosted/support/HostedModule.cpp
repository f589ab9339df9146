/*
 * Keeps the VST3 hosting state in one lazily made Host. The first call of any function here
 * creates it and reads the bundle's description, and load adds the kept instance. unload deletes
 * the instance and then the whole Host, so a later call reads the description again.
 */
#include "hosted/support/HostedModule.h"

namespace HostedModule
{
namespace
{
struct Host
{
    juce::VST3PluginFormat format;
    std::unique_ptr<juce::PluginDescription> description;
    std::unique_ptr<juce::AudioPluginInstance> keptInstance;
};

std::unique_ptr<Host>& host()
{
    static std::unique_ptr<Host> theHost;
    return theHost;
}

Host& loadedHost()
{
    auto& h = host();
    if (h == nullptr)
    {
        h = std::make_unique<Host>();
        juce::OwnedArray<juce::PluginDescription> found;
        h->format.findAllTypesForFile (found, bundle().getFullPathName());
        // Zero or several plug-ins leave description null, which createInstance reports as an
        // error.
        if (found.size() == 1)
            h->description = std::make_unique<juce::PluginDescription> (*found.getFirst());
    }
    return *h;
}
} // namespace

juce::File bundle()
{
    return juce::File (TORB_VST3_BUNDLE);
}

void load()
{
    auto& h = loadedHost();
    juce::String error;
    // A second load keeps the existing instance. If creation fails, the error is dropped and
    // nothing is kept.
    if (h.keptInstance == nullptr)
        h.keptInstance = createInstance (error);
}

void unload()
{
    if (auto& h = host())
        h->keptInstance.reset();
    host().reset();
}

const juce::PluginDescription* description()
{
    return loadedHost().description.get();
}

std::unique_ptr<juce::AudioPluginInstance> createInstance (juce::String& error, double sampleRate, int blockSize)
{
    auto& h = loadedHost();
    if (h.description == nullptr)
    {
        error = "no single plug-in in " + bundle().getFullPathName();
        return nullptr;
    }
    return h.format.createInstanceFromDescription (*h.description, sampleRate, blockSize, error);
}
} // namespace HostedModule
