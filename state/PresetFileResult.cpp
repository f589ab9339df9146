/*
 * Checks that a preset target can be written before any data goes to it, creating its folder when
 * missing and mapping each failure to a result code.
 */
#include "state/PresetFileResult.h"

PresetFileResult checkPresetTarget (const juce::File& target)
{
    if (target == juce::File())
        return PresetFileResult::folderNotCreated();

    const auto parent = target.getParentDirectory();
    if (! parent.isDirectory() && (! parent.createDirectory().wasOk() || ! parent.isDirectory()))
        return PresetFileResult::folderNotCreated();

    const bool writable = target.existsAsFile() ? target.hasWriteAccess() : parent.hasWriteAccess();
    if (! writable)
        return PresetFileResult::accessDenied();

    return PresetFileResult::success();
}
