#include "state/ApplicationData.h"

namespace Vyxsen
{
juce::File getApplicationDataFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

   #if JUCE_LINUX || JUCE_BSD
    // JUCE only reads ~/.config/user-dirs.dirs; the XDG configuration folder may also be moved
    // by XDG_CONFIG_HOME, which counts only when it is an absolute path.
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    if (juce::File::isAbsolutePath (configHome))
        folder = juce::File (configHome);
   #endif

    // An unset home leaves JUCE with a relative or root path: treat that as unknown.
    if (folder.getFullPathName().isEmpty() || folder.isRoot())
        return {};
    return folder;
}

juce::File getMakerFolder()
{
    const auto folder = getApplicationDataFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile ("Vyxsen");
}
} // namespace Vyxsen
