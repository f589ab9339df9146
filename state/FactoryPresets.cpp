/*
 * Keeps the factory presets on disk in step with the copies compiled into the plug-in.
 * reconcileShippedPresets runs reconcileInto, which checks each listed preset against its embedded
 * bytes, rewrites any that differ through a temporary file, deletes files a marker file names from
 * an earlier run but the list no longer holds, and then rewrites the marker. Every path is
 * normalised, checked for form and resolved against the root before a write or delete, and nothing
 * under the root's User folder is touched. Deletion and the marker write happen only after all
 * earlier steps succeed, so a failed run leaves the old marker for the next attempt.
 */
#include "state/FactoryPresets.h"

#include "state/EmbeddedResources.h"

#include <filesystem>
#include <system_error>

std::vector<ShippedPreset> makeShippedPresetList()
{
    // Each name is stored under Factory/ in the preset root and looked up as an embedded resource
    // by the same name.
    static const char* const fileNames[] = {
        "Default.vyx",
        "Kick Natural Decay.vyx",
        "Kick Starting Point.vyx",
        "Kick Super Tight.vyx",
        "Snare Natural Decay.vyx",
        "Snare Starting Point.vyx",
        "Snare Super Tight.vyx",
        "Toms Natural Decay.vyx",
        "Toms Starting Point.vyx",
        "Toms Super Tight.vyx",
    };

    std::vector<ShippedPreset> list;
    for (const auto* name : fileNames)
        list.push_back ({ name, juce::String ("Factory/") + name });
    return list;
}

//==============================================================================
namespace
{
/** Makes sure file's parent folder exists (creating it when needed) and can be written. */
bool prepareParentFolder (const juce::File& file)
{
    const auto parent = file.getParentDirectory();
    if (! parent.isDirectory() && ! parent.createDirectory().wasOk())
        return false;
    return parent.isDirectory() && parent.hasWriteAccess();
}

/** Writes data into a temporary file beside target and moves it over target. */
bool writeThroughTemporary (const juce::File& target, const void* data, size_t size,
                            int temporaryOptions, size_t bufferSize)
{
    // The TemporaryFile deletes its own file when destroyed, so every early return leaves the
    // target untouched and nothing behind.
    juce::TemporaryFile temporary (target, temporaryOptions);
    {
        // The inner scope closes the stream before the size check and the move, so the moved file
        // is complete and no longer open.
        juce::FileOutputStream out (temporary.getFile(), bufferSize);
        if (! out.openedOk())
            return false;

        if (! out.write (data, size))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    // A short write leaves the stream's status alone: the file must hold every byte before it
    // may replace the target.
    if (temporary.getFile().getSize() != static_cast<juce::int64> (size))
        return false;
    return temporary.overwriteTargetFileWithTemporary();
}

/** The file at a relative path under root, the path appended as it is (a leading "~" names no
    home folder here). */
juce::File fileUnder (const juce::File& root, const juce::String& relativePath)
{
    return juce::File (root.getFullPathName() + juce::File::getSeparatorString() + relativePath);
}

/** True when file lies inside folder once symbolic links and "." or ".." are resolved. */
bool liesInside (const juce::File& file, const juce::File& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // weakly_canonical resolves links in the part of the path that exists and normalises the rest
    // lexically, so a target not yet written still resolves.
    const auto resolvedFile = fs::weakly_canonical (fs::path (file.getFullPathName().toStdString()), error);
    if (error)
        return false;
    const auto resolvedFolder = fs::weakly_canonical (fs::path (folder.getFullPathName().toStdString()), error);
    if (error)
        return false;

    const auto relative = resolvedFile.lexically_relative (resolvedFolder);
    // An empty or "." result means file is folder itself, which does not count as inside; a
    // leading ".." means it lies outside, as "/p/../x" against "/p".
    return ! relative.empty() && relative != "." && *relative.begin() != "..";
}

/** A shipped path may be written or deleted only inside root and never inside its User folder. */
bool isSafeTarget (const juce::File& target, const juce::File& root)
{
    // isAChildOf compares the path names as written, liesInside the resolved ones; both must pass,
    // so a link inside root that points elsewhere is refused, as is anything resolving into
    // root/User.
    return target.isAChildOf (root) && liesInside (target, root)
           && ! liesInside (target, fileUnder (root, "User"));
}
} // namespace

//==============================================================================
bool writeEmbeddedPreset (const juce::String& fileName, const juce::File& target)
{
    const auto resource = findEmbeddedResource (resourceNameForFile (fileName));
    if (! resource.isValid() || target == juce::File())
        return false;

    const auto parent = target.getParentDirectory();
    if (! parent.isDirectory() && ! parent.createDirectory().wasOk())
        return false;

    // An existing target must itself be writable; a new one needs a writable parent.
    if (! (target.exists() ? target.hasWriteAccess() : parent.hasWriteAccess()))
        return false;

    if (! writeThroughTemporary (target, resource.data, resource.size, juce::TemporaryFile::useHiddenFile, 8192))
        return false;

    return target.existsAsFile() && target.getSize() > 0;
}

juce::String normaliseRelativePath (const juce::String& text)
{
    // Example: " \Factory//Kick.vyx " becomes "Factory/Kick.vyx".
    auto path = text.trim().replaceCharacter ('\\', '/');
    while (path.startsWithChar ('/'))
        path = path.substring (1);
    while (path.contains ("//"))
        path = path.replace ("//", "/");
    return path;
}

bool isAcceptableShippedPath (const juce::String& path)
{
    // A shipped path needs a folder part, so "Default.vyx" fails and "Factory/Default.vyx" passes;
    // ":" rules out drive letters, and the User prefix is matched ignoring case.
    if (path.isEmpty() || ! path.containsChar ('/') || path.endsWithChar ('/') || path.contains ("..")
        || path.containsChar (':') || path.startsWithIgnoreCase ("User/"))
        return false;

    // Catches empty or "." segments such as "Factory/./x" that the checks above let through.
    for (const auto& segment : juce::StringArray::fromTokens (path, "/", {}))
        if (segment.isEmpty() || segment == "." || segment == "..")
            return false;

    return true;
}

bool fileEqualsData (const juce::File& file, const void* data, size_t size)
{
    // Empty data never counts as equal, so a zero-length resource is always treated as different.
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile() || data == nullptr || size == 0)
        return false;
    // Comparing sizes first avoids reading a file whose length already differs.
    if (file.getSize() != static_cast<juce::int64> (size))
        return false;

    juce::MemoryBlock content;
    if (! file.loadFileAsData (content) || content.getSize() != size)
        return false;
    return content.matches (data, size);
}

bool writeTextFileCreatingFolders (const juce::File& file, const void* data, size_t size)
{
    if (data == nullptr || size == 0 || file == juce::File())
        return false;
    if (! prepareParentFolder (file))
        return false;
    if (! writeThroughTemporary (file, data, size, 0, 32768))
        return false;
    return file.existsAsFile() && file.getSize() == static_cast<juce::int64> (size);
}

//==============================================================================
namespace
{
void reconcileInto (ShippedPresetReport& report, const juce::File& root, const std::vector<ShippedPreset>& list)
{
    // 1. The root must be a writable folder.
    if (root == juce::File())
    {
        ++report.writeFailures;
        return;
    }
    if (! root.isDirectory())
        root.createDirectory();
    if (! root.isDirectory() || ! root.hasWriteAccess())
    {
        ++report.writeFailures;
        return;
    }

    // 2. What the last successful run shipped.
    const auto marker = root.getChildFile (shippedPresetMarkerName);
    juce::StringArray markerLines;
    // The marker is read before any write, so it still lists what the last fully successful run
    // shipped.
    if (marker.existsAsFile())
        markerLines.addLines (marker.loadFileAsString());

    // 3. Every shipped file must hold its embedded bytes.
    juce::StringArray shippedPaths;
    for (const auto& entry : list)
    {
        const auto rel = normaliseRelativePath (entry.relativePath);
        if (! isAcceptableShippedPath (rel))
        {
            ++report.writeFailures;
            continue;
        }
        // Recorded before the resource and write checks, so a listed path is never taken for an
        // obsolete one in step 4; the match is case-sensitive.
        shippedPaths.addIfNotAlreadyThere (rel, false);

        const auto resource = findEmbeddedResource (entry.fileName);
        if (! resource.isValid())
        {
            ++report.missing;
            continue;
        }

        const auto target = fileUnder (root, rel);
        if (! isSafeTarget (target, root))
        {
            ++report.writeFailures;
            continue;
        }

        // An unchanged file is left alone, so a run with nothing to update writes no presets.
        if (fileEqualsData (target, resource.data, resource.size))
            continue;

        // The chain stops at the first failing step; the final comparison rereads the file to
        // confirm its bytes.
        const bool rewritten = prepareParentFolder (target)
                               && writeThroughTemporary (target, resource.data, resource.size, 0, 32768)
                               && target.existsAsFile()
                               && target.getSize() == static_cast<juce::int64> (resource.size)
                               && fileEqualsData (target, resource.data, resource.size);
        if (! rewritten)
            ++report.writeFailures;
    }

    // 4. Delete what an earlier version shipped, only after a run that wrote everything.
    if (report.missing == 0 && report.writeFailures == 0)
    {
        for (const auto& line : markerLines)
        {
            const auto rel = normaliseRelativePath (line);
            // Malformed lines and paths still in the list are skipped; a file already gone is no
            // failure.
            if (! isAcceptableShippedPath (rel) || shippedPaths.contains (rel, false))
                continue;

            const auto target = fileUnder (root, rel);
            if (isSafeTarget (target, root) && target.existsAsFile() && ! target.deleteFile())
                ++report.deleteFailures;
        }
    }

    // 5. The marker lists the current set, once everything succeeded.
    if (report.missing == 0 && report.writeFailures == 0 && report.deleteFailures == 0)
    {
        // Sorting keeps the marker's text the same for the same set, whatever the list order.
        shippedPaths.sortNatural();
        juce::String text;
        for (const auto& path : shippedPaths)
            text << path << "\n";

        const auto utf8 = text.toStdString();
        // A marker that cannot be written counts as a write failure, so the report shows it as
        // well as the flag.
        report.markerWritten = writeTextFileCreatingFolders (marker, utf8.data(), utf8.size());
        if (! report.markerWritten)
            ++report.writeFailures;
    }
}
} // namespace

ShippedPresetReport reconcileShippedPresets (const juce::File& root, const std::vector<ShippedPreset>& list)
{
    ShippedPresetReport report;
    try
    {
        // markerWritten is set only in the last step, so an exception thrown earlier leaves it
        // false and the flag below set.
        reconcileInto (report, root, list);
    }
    catch (...)
    {
        // The flag below reflects the counts reached so far.
    }

    // Assigned on every call, so a later clean run clears a failure left by an earlier one.
    factoryPresetUpdateFailed = report.missing > 0 || report.writeFailures > 0 || report.deleteFailures > 0
                                || ! report.markerWritten;
    return report;
}
