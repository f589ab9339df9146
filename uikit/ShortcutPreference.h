#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** The per-user keyboard-shortcut preference: a two-byte file, "1\n" (enabled) or "0\n"
    (disabled), in the maker's folder, named "Rescale-" + product + "-Shortcuts.pref".

    The preference word it reads into and writes from is a processor's: bit 0 says shortcuts are
    enabled, bit 1 that the value came from (or went to) this file. */
namespace vyxUiShortcuts
{
/** The file's place; a default-constructed File when the application-data folder is unknown. */
juce::File getPreferenceFile (const juce::String& productName);

/** Reads the product's file into state (bit 1 set) and answers true when it holds exactly
    "1\n" or "0\n"; any other content, or no file, leaves state alone and answers false. */
bool readPreference (std::atomic<int>& state, const juce::String& productName);

/** Sets state to the new value with bit 1 first, whatever follows, then writes the file through
    a temporary file that replaces it only when complete. False when the file was not written. */
bool writePreference (std::atomic<int>& state, const juce::File& file, bool enabled);
} // namespace vyxUiShortcuts
