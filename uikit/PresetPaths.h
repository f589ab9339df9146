#pragma once

#include <juce_core/juce_core.h>

/** Tests on preset paths: relative to the preset root, "/" between folder and name, no
    extension ("Factory/Default", "User/Kick"). */

/** True only for exactly "Factory/Default" (case-sensitive). */
bool isDefaultPresetPath (const juce::String& path);

/** True for a preset inside any folder but the user's ("User/", in any case, either slash).
    A bare name without a folder is not counted as one. */
bool isNonUserPresetPath (const juce::String& path);
