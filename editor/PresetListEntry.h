#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** One row of the preset browser: a folder header, a preset, the separator, or one of the two
    action rows at the end. */
struct PresetListEntry
{
    enum Kind
    {
        folderHeader = 0,
        preset = 1,
        separator = 2,
        savePreset = 3,
        deleteCurrentPreset = 4
    };

    int kind = separator;
    juce::String path;    // a preset's path; a header's folder name; empty otherwise
    juce::String label;   // a preset's name within its folder; a header's folder name in capitals
    bool current = false; // a preset that is the active slot's preset
    bool factory = false; // a preset outside the User folder

    /** The key of a header in the folder open-state map: its path, or its label without one. */
    juce::String folderKey() const { return path.isNotEmpty() ? path : label; }
};

/** The open state of each folder of the preset browser, by header key; a folder that is not in
    the map counts as open. */
using PresetFolderStates = std::map<juce::String, bool>;
