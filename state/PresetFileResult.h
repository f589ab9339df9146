#pragma once

#include <juce_core/juce_core.h>

/** The outcome of writing a user preset: code 0 is success (with an empty message); every other
    code names the step that failed. The editor maps the codes to its own dialog texts. */
struct PresetFileResult
{
    enum Code
    {
        ok = 0,
        invalidName = 1,
        cannotCreateFolder = 2,
        noWriteAccess = 3,
        cannotOpenTemporary = 4,
        writeFailed = 5,
        commitFailed = 6,
        cannotSerialise = 7
    };

    PresetFileResult (int codeToUse, const juce::String& messageToUse) : code (codeToUse), message (messageToUse) {}

    static PresetFileResult success() { return { ok, {} }; }
    static PresetFileResult invalidUserName() { return { invalidName, "Invalid user preset name." }; }
    static PresetFileResult folderNotCreated() { return { cannotCreateFolder, "Failed to create preset parent directory." }; }
    static PresetFileResult accessDenied() { return { noWriteAccess, "Write access denied for preset target." }; }
    static PresetFileResult temporaryNotOpened() { return { cannotOpenTemporary, "Failed to open temporary preset file." }; }
    static PresetFileResult temporaryNotWritten() { return { writeFailed, "Failed while writing temporary preset file." }; }
    static PresetFileResult targetNotReplaced() { return { commitFailed, "Failed to replace preset target with temporary file." }; }
    static PresetFileResult targetMissing() { return { commitFailed, "Preset file missing after commit." }; }
    static PresetFileResult notSerialised() { return { cannotSerialise, "Could not serialise preset state." }; }

    bool wasOk() const noexcept { return code == ok; }

    int code;
    juce::String message;
};

/** Checks that target can be written: its folder exists (it is created when missing: code 2 on
    failure) and the existing file, or else the folder, is writable (code 3). */
PresetFileResult checkPresetTarget (const juce::File& target);
