#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace TestUtils
{
/** The scaling wrapper's settings file in the maker's folder under an application-data folder. */
inline juce::File interfaceScaleFile (const juce::File& configFolder)
{
    return configFolder.getChildFile ("Vyxsen").getChildFile ("Rescale-TORB.settings");
}

/** The options the scaling wrapper reads and writes its settings file with. */
inline juce::PropertiesFile::Options interfaceScaleOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Rescale-TORB";
    options.filenameSuffix = "settings";
    options.folderName = "Vyxsen";
    return options;
}

/** Makes the next editor open at a scale, as the scale menu leaves it in the maker's folder. */
[[nodiscard]] inline bool storeInterfaceScale (const juce::File& configFolder, int percent)
{
    const auto file = interfaceScaleFile (configFolder);

    if (! file.getParentDirectory().createDirectory())
        return false;

    juce::PropertiesFile settings (file, interfaceScaleOptions());
    settings.setValue ("percent", percent);
    return settings.saveIfNeeded();
}

/** The scale the settings file keeps for the next editor, or 0 when it keeps none. */
inline int storedInterfaceScale (const juce::File& configFolder)
{
    const juce::PropertiesFile settings (interfaceScaleFile (configFolder), interfaceScaleOptions());
    return settings.getIntValue ("percent", 0);
}
} // namespace TestUtils
