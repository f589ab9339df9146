#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

/** Installation of the factory presets that ship inside the plug-in, and their reconciliation
    with the Factory folder.

    The first PresetManager of a process rewrites all shipped files; every PresetManager then
    compares each file with its embedded bytes, rewrites the ones that differ, deletes what an
    earlier version shipped and this one does not (as listed by the marker file), and rewrites
    the marker. User presets are never touched. Every file is written through a temporary file
    that replaces its target only when complete. */

/** One preset that ships inside the plug-in. */
struct ShippedPreset
{
    juce::String fileName;     // the embedded file's name, e.g. "Kick Natural Decay.vyx"
    juce::String relativePath; // its place under the preset root, e.g. "Factory/Kick Natural Decay.vyx"
};

/** The outcome of one reconciliation. */
struct ShippedPresetReport
{
    int missing = 0;        // shipped entries without embedded data
    int writeFailures = 0;
    int deleteFailures = 0;
    bool markerWritten = false;
};

/** The marker file in the preset root: what the last successful reconciliation shipped. */
inline constexpr const char* shippedPresetMarkerName = ".Vyxsen-shipped-presets-v1.txt";

/** Set (0 -> 1) by the first PresetManager of the process, which then installs every file. */
inline std::atomic<std::uint8_t> factoryPresetsInstalled { 0 };

/** Raised when the last reconciliation could not bring the Factory folder up to date; the
    preset browser shows a warning while it is set. */
inline std::atomic<bool> factoryPresetUpdateFailed { false };

/** The ten shipped presets, Default first; each lives in "Factory/". */
std::vector<ShippedPreset> makeShippedPresetList();

/** Writes the embedded preset of that file name over target (creating its folder). True when
    target then exists and is not empty. */
bool writeEmbeddedPreset (const juce::String& fileName, const juce::File& target);

/** Trims, turns "\" into "/", removes leading "/" and collapses "//". */
juce::String normaliseRelativePath (const juce::String& text);

/** True for a normalised relative path that reconciliation may write or delete: a file inside a
    folder, no empty, "." or ".." segment, no "..", no ":", and not under "User/" (any case). */
bool isAcceptableShippedPath (const juce::String& normalisedPath);

/** True only when file is a readable file of exactly size bytes equal to data. */
bool fileEqualsData (const juce::File& file, const void* data, size_t size);

/** Writes data over file through a temporary file, creating the folder when needed. True when
    the file then holds exactly size bytes. */
bool writeTextFileCreatingFolders (const juce::File& file, const void* data, size_t size);

/** Brings the shipped presets under root up to date, deletes what the marker lists but the
    list no longer holds, rewrites the marker after a run without failure, and sets
    factoryPresetUpdateFailed from the outcome. */
ShippedPresetReport reconcileShippedPresets (const juce::File& root, const std::vector<ShippedPreset>& list);
