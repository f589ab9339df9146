#pragma once

#include <juce_core/juce_core.h>

namespace Vyxsen
{
/** The user's application-data folder (on Linux the XDG configuration folder, ~/.config).
    Answers a default-constructed File when it is unknown. */
juce::File getApplicationDataFolder();

/** The maker's folder "Vyxsen" inside the application-data folder, where the presets and the
    preference files live. Answers a default-constructed File when the folder is unknown. */
juce::File getMakerFolder();
} // namespace Vyxsen
