/*
 * Maps a file name to the resource name the build gives it and fetches bytes from the compiled-in
 * BinaryData table, trying the resource name first and the original file name second.
 */
#include "state/EmbeddedResources.h"

#include "BinaryData.h"

juce::String resourceNameForFile (const juce::String& fileName)
{
    juce::String name;
    for (auto p = fileName.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Each character that is not a letter or digit becomes one underscore, so "a.b c" gives
        // "a_b_c".
        name += juce::CharacterFunctions::isLetterOrDigit (c) ? c : (juce::juce_wchar) '_';
    }

    if (name.isNotEmpty() && juce::CharacterFunctions::isDigit (name[0]))
        name = "_" + name;
    return name;
}

static EmbeddedResource lookUp (const char* resourceName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    // A zero or negative size counts as no resource, so callers only ever get non-empty data.
    if (data == nullptr || size <= 0)
        return {};
    return { data, static_cast<size_t> (size) };
}

EmbeddedResource findEmbeddedResource (const juce::String& nameOrFileName)
{
    if (nameOrFileName.isEmpty())
        return {};

    if (const auto byName = lookUp (nameOrFileName.toRawUTF8()); byName.isValid())
        return byName;

    // Linear scan of the original file names; the first exact match wins.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (nameOrFileName == juce::String::fromUTF8 (BinaryData::originalFilenames[i]))
            return lookUp (BinaryData::namedResourceList[i]);

    return {};
}
