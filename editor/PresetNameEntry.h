#pragma once

#include <juce_core/juce_core.h>

/** One preset of the editor's sorted preset list: the list behind "<" and ">" and the source of
    the preset browser's rows. */
struct PresetNameEntry
{
    /** Relative to the preset root, "/" between folders, no extension ("Factory/Default"). */
    juce::String path;

    /** The text after the last "/" of path; the whole path when it has none or ends with one. */
    juce::String label;

    /** Outside the User folder. */
    bool factory = false;
};
