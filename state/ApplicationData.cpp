#include "state/ApplicationData.h"

namespace Vyxsen
{
juce::File getApplicationDataFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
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
