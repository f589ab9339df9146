#pragma once

#include "editor/PresetListEntry.h"
#include "editor/PresetNameList.h"

#include <utility>
#include <vector>

/** The preset list grouped for the browser: each folder with its presets, and the presets that
    lie in no folder. */
struct PresetGroups
{
    /** Folder names in natural order; each entry's label is its path after the folder, so
        "User/Live/Kick A" is listed under "User" as "Live/Kick A". */
    std::vector<std::pair<juce::String, std::vector<PresetNameEntry>>> folders;
    std::vector<PresetNameEntry> looseEntries;
};

/** Groups the sorted preset list by the folder before each path's first "/". A loose entry
    whose path names a factory preset (its name after the folder, ignoring case) is dropped.
    Groups, folders and loose entries are sorted by path, lower-cased, in natural order. */
PresetGroups buildPresetGroups (const std::vector<PresetNameEntry>& presetNameList);

/** Everything the browser needs before it opens. */
struct PresetMenuRows
{
    std::vector<PresetListEntry> rows; // every row, collapsed folders included
    bool canDelete = false;            // the current preset is a user preset
    int visibleRowCount = 0;           // rows shown with the folders as they are
};

/** The browser's rows: for each folder a header (the folder name in capitals) and its presets,
    the current one marked; then loose user presets under a "USER" header; then the separator,
    "Save Preset" and "Delete Current Preset". */
PresetMenuRows buildPresetMenuRows (const std::vector<PresetNameEntry>& presetNameList,
                                    const juce::String& currentPath,
                                    const PresetFolderStates& folderOpenStates);

/** The rows shown: headers, separator and action rows always; presets only under an open
    header. */
std::vector<PresetListEntry> selectVisiblePresetRows (const std::vector<PresetListEntry>& rows,
                                                      const PresetFolderStates& folderOpenStates);

/** Whether a header's folder is open: its stored state, open when it has none. */
bool isPresetFolderOpen (const PresetFolderStates& folderOpenStates, const PresetListEntry& header);
