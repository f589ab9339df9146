#pragma once

#include <juce_core/juce_core.h>

/** Preset names are paths relative to the preset root, "/" as separator, without the ".vyx"
    extension: "Factory/Default", "User/My Kick". The name shown is the text after the last "/". */

/** Trims, turns "\" into "/", drops a ".vyx" extension (any case), removes leading "/" and
    collapses "//". */
juce::String normalisePresetName (const juce::String& name);

/** True for a normalised name that names a file under the preset root: not empty, no ":" and
    no empty, "." or ".." segment. */
bool isSafePresetName (const juce::String& normalisedName);

/** Cleans a user-typed name into a file name that is safe on every system: control characters
    and " * / : < > ? \ | become spaces, runs of spaces shrink, trailing spaces and dots go, the
    text is cut to 64 characters. Empty when nothing usable is left (also for ".", ".." and the
    reserved device names CON, PRN, AUX, NUL, COM1-9 and LPT1-9). A cleaned name is clean:
    cleaning it again changes nothing, and it never ends in ".vyx". */
juce::String sanitiseUserPresetName (const juce::String& name);
