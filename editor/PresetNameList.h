#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class PresetManager;

/** The preset that an empty or missing path stands for, and that a fresh slot holds. */
inline constexpr const char* defaultPresetPath = "Factory/Default";

/** One preset of the editor's sorted preset list: what the preset bar steps through and the
    browser groups into folders. */
struct PresetNameEntry
{
    juce::String path;    // relative to the preset root, "/" separators, no extension
    juce::String label;   // the name shown: the text after the last "/"
    bool factory = false; // the preset lies outside the User folder
};

/** The name a preset path shows: the text after its last "/", or the whole path when it has
    no "/" or ends with one ("Factory/" shows in full). */
juce::String presetLabelFromPath (const juce::String& path);

/** Every preset below the preset root, sorted by path in natural order ignoring case (so
    "Kick 2" before "Kick 10" and Factory before User). Never empty: with no preset at all the
    list holds only "Factory/Default". */
std::vector<PresetNameEntry> scanPresetNameList (const PresetManager& presetManager);

/** Sorts entries by path in natural order, ignoring case; equal paths keep their order. */
void sortPresetNameEntries (std::vector<PresetNameEntry>& entries);
