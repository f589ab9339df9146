#pragma once

#include "state/PresetFileResult.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The preset folders and the presets in them.

    Presets are small XML files with the extension ".vyx" holding one "PARAM" (id, value) per
    parameter. They live in the preset root (the application-data folder, then "Vyxsen", the
    product word and "Presets") with two subfolders: "Factory" for the presets that ship inside
    the plug-in and "User" for the ones the user saves. The processor owns one PresetManager;
    constructing it creates the folders and brings the factory presets up to date.

    When the application-data folder is unknown, the three folders are empty files: nothing is
    created, nothing resolves or loads, nothing is listed and every save fails with code 2.

    Every operation runs on the message thread. Loading takes the processor's state lock and,
    inside it, the parameter tree's own lock for the replacement; writing takes only the tree's
    lock, for the copy. */
class PresetManager
{
public:
    /** stateLock is the owning processor's lock over its state: a load holds it, so that it
        never meets a host restoring a session halfway. */
    PresetManager (juce::AudioProcessorValueTreeState& treeState, const juce::String& productWord,
                   const juce::CriticalSection& stateLock);
    ~PresetManager();

    /** The file a preset name denotes ("Factory/Default", "User\\Mine.vyx", or a bare name,
        which prefers the User folder's file over the Factory one). Always inside the preset
        root; an empty file for a name that denotes none. For a name with a folder the file need
        not exist. */
    juce::File resolvePresetFile (const juce::String& name) const;

    /** Loads a preset file into the live parameters. The file must be a valid parameter tree;
        parameters it lacks take their defaults, values are clamped and snapped, and Bypass keeps
        its live value. Nothing changes unless every check passed. Holds the state lock from the
        read of the live Bypass to the replacement of the tree. */
    bool loadPresetFile (const juce::File& file);

    /** The names of every preset under the root, at any depth, without the files lying
        directly in the root; sorted by character code (Factory/ before User/). */
    juce::StringArray listPresetNames() const;

    /** Writes the live parameters as a user preset under the cleaned name; presetPath receives
        its preset name ("User/...") on success and stays empty on failure. */
    PresetFileResult saveUserPreset (const juce::String& name, juce::String& presetPath);

    /** Writes the live parameters as a user preset under the cleaned name. */
    PresetFileResult saveUserPresetFile (const juce::String& name);

    /** Writes the live parameters over target through a temporary file. */
    PresetFileResult writePresetFile (const juce::File& target);

    const juce::File& getPresetRoot() const noexcept { return presetRoot; }
    const juce::File& getFactoryFolder() const noexcept { return factoryFolder; }
    const juce::File& getUserFolder() const noexcept { return userFolder; }

    /** Files larger than this are not presets and are not read. */
    static constexpr juce::int64 maximumPresetFileSize = 1 << 20;

private:
    /** The User folder's file for a cleaned name: the name appended as it is. */
    juce::File userPresetFileFor (const juce::String& cleanName) const;

    juce::AudioProcessorValueTreeState& valueTreeState;
    const juce::CriticalSection& processorStateLock;
    juce::File presetRoot;
    juce::File factoryFolder;
    juce::File userFolder;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
