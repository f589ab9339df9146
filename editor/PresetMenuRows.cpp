/*
 * Turns the flat list of preset names into browser rows. buildPresetGroups splits each path at its
 * first slash into a folder and a name, drops loose entries that repeat a factory preset's name,
 * and sorts folders and presets naturally without regard to case. buildPresetMenuRows writes a
 * header and its presets for each folder, then loose user presets under a User header, then the
 * separator and the two action rows. selectVisiblePresetRows hides the presets of closed folders,
 * and both the menu builder and the callout use it.
 */
#include "editor/PresetMenuRows.h"

#include "uikit/PresetPaths.h"

#include <algorithm>

namespace
{
bool naturallyBefore (const juce::String& a, const juce::String& b)
{
    // Natural order puts "Preset 2" before "Preset 10"; "Bass" and "bass" compare equal, and the
    // stable sorts keep their input order.
    return a.toLowerCase().compareNatural (b.toLowerCase()) < 0;
}

void sortByPath (std::vector<PresetNameEntry>& entries)
{
    std::stable_sort (entries.begin(), entries.end(), [] (const PresetNameEntry& a, const PresetNameEntry& b)
    {
        return naturallyBefore (a.path, b.path);
    });
}

PresetListEntry header (const juce::String& folder)
{
    // A header's path is the folder name, which becomes its folder key; its label is the name in
    // capitals.
    return { PresetListEntry::folderHeader, folder, folder.toUpperCase(), false, false };
}

PresetListEntry presetRow (const PresetNameEntry& entry, const juce::String& currentPath)
{
    // A preset is current only when its path equals currentPath exactly, with case counted.
    return { PresetListEntry::preset, entry.path, entry.label, entry.path == currentPath, entry.factory };
}
} // namespace

PresetGroups buildPresetGroups (const std::vector<PresetNameEntry>& presetNameList)
{
    // The names of the factory presets: a loose entry that merely repeats one is not listed.
    juce::StringArray factoryNames;
    // For "Factory/Pad", the name "Pad" is recorded; duplicates are skipped without regard to
    // case.
    for (const auto& entry : presetNameList)
        if (const auto slash = entry.path.indexOfChar ('/'); entry.factory && slash >= 0)
            factoryNames.addIfNotAlreadyThere (entry.path.substring (slash + 1), true);

    PresetGroups groups;
    for (const auto& entry : presetNameList)
    {
        const auto slash = entry.path.indexOfChar ('/');
        // A slash at position 0 (an empty folder) or at the end (an empty name) leaves the entry
        // loose; "Bass/Deep" becomes folder "Bass" with name "Deep".
        if (slash >= 1 && slash != entry.path.length() - 1)
        {
            const auto folder = entry.path.substring (0, slash);
            // The linear search keeps folders in first-seen order until the stable sort below.
            auto group = std::find_if (groups.folders.begin(), groups.folders.end(),
                                       [&folder] (const auto& g) { return g.first == folder; });
            if (group == groups.folders.end())
                group = groups.folders.insert (groups.folders.end(), { folder, {} });

            group->second.push_back ({ entry.path, entry.path.substring (slash + 1), entry.factory });
        }
        else if (! factoryNames.contains (entry.path, true))
        {
            groups.looseEntries.push_back (entry);
        }
    }

    std::stable_sort (groups.folders.begin(), groups.folders.end(),
                      [] (const auto& a, const auto& b) { return naturallyBefore (a.first, b.first); });
    for (auto& group : groups.folders)
        sortByPath (group.second);
    sortByPath (groups.looseEntries);

    return groups;
}

PresetMenuRows buildPresetMenuRows (const std::vector<PresetNameEntry>& presetNameList,
                                    const juce::String& currentPath,
                                    const PresetFolderStates& folderOpenStates)
{
    const auto groups = buildPresetGroups (presetNameList);

    PresetMenuRows menu;
    for (const auto& [folder, entries] : groups.folders)
    {
        menu.rows.push_back (header (folder));
        for (const auto& entry : entries)
            menu.rows.push_back (presetRow (entry, currentPath));
    }

    // Loose factory entries are not listed; loose user entries go under a USER header.
    std::vector<PresetNameEntry> looseUserEntries;
    std::copy_if (groups.looseEntries.begin(), groups.looseEntries.end(), std::back_inserter (looseUserEntries),
                  [] (const PresetNameEntry& entry) { return ! entry.factory; });
    if (! looseUserEntries.empty())
    {
        // The header's key is "User" and its label is "USER".
        menu.rows.push_back (header ("User"));
        for (const auto& entry : looseUserEntries)
            menu.rows.push_back (presetRow (entry, currentPath));
    }

    menu.rows.push_back ({ PresetListEntry::separator, {}, {}, false, false });
    menu.rows.push_back ({ PresetListEntry::savePreset, {}, {}, false, false });
    menu.rows.push_back ({ PresetListEntry::deleteCurrentPreset, {}, {}, false, false });

    // Deleting is offered only when the current path is a user preset path.
    menu.canDelete = ! isNonUserPresetPath (currentPath);
    // The count uses the given open states, so the owner can size the box before it is shown.
    menu.visibleRowCount = static_cast<int> (selectVisiblePresetRows (menu.rows, folderOpenStates).size());
    return menu;
}

bool isPresetFolderOpen (const PresetFolderStates& folderOpenStates, const PresetListEntry& header)
{
    const auto state = folderOpenStates.find (header.folderKey());
    // A folder missing from the map counts as open.
    return state == folderOpenStates.end() || state->second;
}

std::vector<PresetListEntry> selectVisiblePresetRows (const std::vector<PresetListEntry>& rows,
                                                      const PresetFolderStates& folderOpenStates)
{
    std::vector<PresetListEntry> visible;
    bool open = true;
    for (const auto& row : rows)
    {
        // Only preset rows are hidden, so the separator and the action rows after a closed folder
        // still show.
        if (row.kind == PresetListEntry::folderHeader)
            open = isPresetFolderOpen (folderOpenStates, row);
        else if (row.kind == PresetListEntry::preset && ! open)
            continue;

        visible.push_back (row);
    }
    return visible;
}
