#include "uikit/ShortcutPreference.h"

#include "state/ApplicationData.h"

namespace vyxUiShortcuts
{
juce::File getPreferenceFile (const juce::String& productName)
{
    const auto folder = Vyxsen::getMakerFolder();
    if (folder == juce::File())
        return {};
    return folder.getChildFile ("Rescale-" + productName + "-Shortcuts.pref");
}

bool readPreference (std::atomic<int>& state, const juce::String& productName)
{
    const auto file = getPreferenceFile (productName);
    if (file == juce::File())
        return false;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    // One byte more than a valid file holds, so that a longer file shows as one.
    char bytes[3] = {};
    const auto count = in.read (bytes, (int) sizeof (bytes));
    if (count != 2 || bytes[1] != '\n' || (bytes[0] != '0' && bytes[0] != '1'))
        return false;

    state.store ((bytes[0] == '1' ? 1 : 0) | 2);
    return true;
}

bool writePreference (std::atomic<int>& state, const juce::File& file, bool enabled)
{
    state.store ((enabled ? 1 : 0) | 2);

    if (file == juce::File() || ! file.getParentDirectory().createDirectory().wasOk())
        return false;

    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream out (temporary.getFile(), 16384);
        if (! out.openedOk())
            return false;

        const char bytes[2] = { enabled ? '1' : '0', '\n' };
        if (! out.write (bytes, sizeof (bytes)))
            return false;

        // Flushing also asks the system to put the bytes on the disk.
        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    // A short write leaves the stream's status alone: only a complete file replaces the target.
    if (temporary.getFile().getSize() != 2)
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace vyxUiShortcuts
