#include "state/PresetManager.h"

#include "engine/ParameterIds.h"
#include "state/ApplicationData.h"
#include "state/FactoryPresets.h"
#include "state/PresetNames.h"
#include "state/StateTree.h"
#include "state/StateXmlReader.h"

namespace
{
/** The file at a relative path inside folder. The path is appended as it is: unlike
    getChildFile, a leading "~" or "/" gives no home or absolute path. Empty unless the result
    lies inside folder. */
juce::File fileInside (const juce::File& folder, const juce::String& relativePath)
{
    if (folder == juce::File() || relativePath.isEmpty())
        return {};

    const juce::File file (folder.getFullPathName() + juce::File::getSeparatorString() + relativePath);
    return file.isAChildOf (folder) ? file : juce::File();
}
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& treeState, const juce::String& productWord,
                              const juce::CriticalSection& stateLock)
    : valueTreeState (treeState),
      processorStateLock (stateLock)
{
    if (const auto makerFolder = Vyxsen::getMakerFolder(); makerFolder != juce::File())
    {
        presetRoot = makerFolder.getChildFile (productWord).getChildFile ("Presets");
        factoryFolder = presetRoot.getChildFile ("Factory");
        userFolder = presetRoot.getChildFile ("User");

        presetRoot.createDirectory();
        factoryFolder.createDirectory();
        userFolder.createDirectory();
    }

    // The first instance of the process rewrites every shipped file; each instance then
    // reconciles the Factory folder with the shipped set.
    std::uint8_t expected = 0;
    if (factoryFolder != juce::File() && factoryPresetsInstalled.compare_exchange_strong (expected, 1))
        for (const auto& preset : makeShippedPresetList())
            writeEmbeddedPreset (preset.fileName, factoryFolder.getChildFile (preset.fileName));

    reconcileShippedPresets (presetRoot, makeShippedPresetList());
}

PresetManager::~PresetManager() = default;

//==============================================================================
juce::File PresetManager::resolvePresetFile (const juce::String& name) const
{
    const auto n = normalisePresetName (name);
    if (presetRoot == juce::File() || ! isSafePresetName (n))
        return {};

    const auto fileName = n + ".vyx";
    if (! n.containsChar ('/'))
    {
        for (const auto& folder : { userFolder, factoryFolder })
            if (const auto file = fileInside (folder, fileName); file.existsAsFile())
                return file;
        return {};
    }

    return fileInside (presetRoot, fileName);
}

bool PresetManager::loadPresetFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile() || file.getSize() > maximumPresetFileSize)
        return false;

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return false;

    const auto xml = StateXmlReader::parseUtf8 (static_cast<const char*> (bytes.getData()), bytes.getSize());
    if (xml == nullptr)
        return false;

    if (! validateStateXml (*xml, valueTreeState, { "LEARN_PROFILE" }))
        return false;

    // The type is compared with the constant, never read from the live tree: a host restoring
    // a session on another thread may be replacing that tree right now.
    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid() || tree.getType() != parameterTreeType)
        return false;

    tree.removeProperty ("isStateA", nullptr);
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType ("LEARN_PROFILE"))
            tree.removeChild (i, nullptr);

    if (! fillMissingParams (tree, valueTreeState, {}))
        return false;

    // From the read of the live Bypass to the replacement, no host restore may come between.
    const juce::ScopedLock lock (processorStateLock);

    // Loading a preset never changes bypass.
    if (auto* bypass = valueTreeState.getParameter (ParameterIds::bypass))
        setParamValueInTree (tree, ParameterIds::bypass,
                             static_cast<double> (bypass->convertFrom0to1 (bypass->getValue())));

    valueTreeState.replaceState (tree);
    return true;
}

//==============================================================================
juce::StringArray PresetManager::listPresetNames() const
{
    juce::StringArray names;
    if (presetRoot == juce::File() || ! presetRoot.isDirectory())
        return names;

    const auto files = presetRoot.findChildFiles (juce::File::findFiles, true, "*.vyx",
                                                  juce::File::FollowSymlinks::noCycles);
    for (const auto& file : files)
    {
        auto name = file.getRelativePathFrom (presetRoot);
        if (const auto extension = name.toLowerCase().lastIndexOf (".vyx"); extension >= 0)
            name = name.substring (0, extension);
        name = name.replaceCharacter ('\\', '/');

        if (name.containsChar ('/'))
            names.add (name);
    }

    names.sort (false);
    return names;
}

juce::File PresetManager::userPresetFileFor (const juce::String& cleanName) const
{
    return fileInside (userFolder, cleanName + ".vyx");
}

PresetFileResult PresetManager::saveUserPreset (const juce::String& name, juce::String& presetPath)
{
    presetPath = {};

    const auto clean = sanitiseUserPresetName (name);
    if (clean.isEmpty())
        return PresetFileResult::invalidUserName();

    if (const auto result = saveUserPresetFile (clean); ! result.wasOk())
        return result;

    // The name of the file actually written, so that the path always resolves back to it.
    presetPath = "User/" + userPresetFileFor (sanitiseUserPresetName (clean)).getFileNameWithoutExtension();
    return PresetFileResult::success();
}

PresetFileResult PresetManager::saveUserPresetFile (const juce::String& name)
{
    const auto clean = sanitiseUserPresetName (name);
    if (clean.isEmpty())
        return PresetFileResult::invalidUserName();

    const auto target = userPresetFileFor (clean);
    if (target == juce::File())
        return PresetFileResult::folderNotCreated();

    return writePresetFile (target);
}

PresetFileResult PresetManager::writePresetFile (const juce::File& target)
{
    if (const auto check = checkPresetTarget (target); ! check.wasOk())
        return check;

    auto tree = valueTreeState.copyState();
    removeLearnProfileChildren (tree);
    tree.removeProperty ("isStateA", nullptr);

    const auto xml = tree.createXml();
    if (xml == nullptr)
        return PresetFileResult::notSerialised();

    juce::TemporaryFile temporary (target);
    juce::int64 bytesWritten = 0;
    {
        juce::FileOutputStream out (temporary.getFile(), 32768);
        if (! out.openedOk())
            return PresetFileResult::temporaryNotOpened();

        xml->writeTo (out);
        out.flush();
        bytesWritten = out.getPosition();
        if (out.getStatus().failed())
            return PresetFileResult::temporaryNotWritten();
    }

    // A short write (a full disk, a size limit) leaves the stream's status alone: the file
    // must hold every byte before it may replace the target.
    if (temporary.getFile().getSize() != bytesWritten)
        return PresetFileResult::temporaryNotWritten();

    if (! temporary.overwriteTargetFileWithTemporary())
        return PresetFileResult::targetNotReplaced();

    if (! target.existsAsFile() || target.getSize() <= 0)
        return PresetFileResult::targetMissing();

    return PresetFileResult::success();
}
