#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** The bytes of one resource compiled into the plug-in (presets, images, fonts). */
struct EmbeddedResource
{
    const char* data = nullptr;
    size_t size = 0;

    bool isValid() const noexcept { return data != nullptr && size > 0; }
};

/** The resource name the build gives a file: every character that is not a letter or digit
    becomes "_", and a leading digit gets a "_" in front ("Kick Natural Decay.vyx" gives
    "Kick_Natural_Decay_vyx"). */
juce::String resourceNameForFile (const juce::String& fileName);

/** Finds a resource by its resource name, or else by the file name it was made from. An empty
    resource when there is none. */
EmbeddedResource findEmbeddedResource (const juce::String& nameOrFileName);
