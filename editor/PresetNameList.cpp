/*
 * Builds the editor's preset list from the preset manager's names: each name gets its label and
 * factory flag, then the list is sorted naturally ignoring case, and an empty result holds the
 * default preset alone.
 */
#include "editor/PresetNameList.h"

#include "state/PresetManager.h"
#include "uikit/PresetPaths.h"

#include <algorithm>

juce::String presetLabelFromPath (const juce::String& path)
{
    const auto slash = path.lastIndexOfChar ('/');
    // "Factory/" ends in its slash, so the substring would be empty; the whole path is shown
    // instead.
    if (slash < 0 || slash == path.length() - 1)
        return path;
    return path.substring (slash + 1);
}

void sortPresetNameEntries (std::vector<PresetNameEntry>& entries)
{
    std::stable_sort (entries.begin(), entries.end(), [] (const PresetNameEntry& a, const PresetNameEntry& b)
    {
        return a.path.compareNatural (b.path, false) < 0;
    });
}

std::vector<PresetNameEntry> scanPresetNameList (const PresetManager& presetManager)
{
    std::vector<PresetNameEntry> entries;
    for (const auto& name : presetManager.listPresetNames())
        entries.push_back ({ name, presetLabelFromPath (name), isNonUserPresetPath (name) });

    sortPresetNameEntries (entries);

    if (entries.empty())
        entries.push_back ({ defaultPresetPath, presetLabelFromPath (defaultPresetPath), true });

    return entries;
}
