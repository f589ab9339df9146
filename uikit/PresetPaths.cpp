/*
 * Classifies preset paths with plain string tests; only the non-user test trims the path and
 * accepts backslashes.
 */
#include "uikit/PresetPaths.h"

bool isDefaultPresetPath (const juce::String& path)
{
    return path == "Factory/Default";
}

bool isNonUserPresetPath (const juce::String& path)
{
    const auto normalised = path.trim().replaceCharacter ('\\', '/');
    return normalised.containsChar ('/') && ! normalised.startsWithIgnoreCase ("User/");
}
