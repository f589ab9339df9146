/*
 * Turns user-typed and host-supplied text into preset names and file names: normalising a name
 * into its root-relative form, checking that a normalised name stays under the preset root, and
 * cleaning a typed name into a usable file name. sanitiseUserPresetName repeats the private
 * one-pass cleaner until its output stops changing.
 */
#include "state/PresetNames.h"

namespace
{
juce::String withoutPresetExtension (const juce::String& text)
{
    // Four is the length of ".vyx"; the test ignores case, so "Kick.VYX" becomes "Kick".
    return text.endsWithIgnoreCase (".vyx") ? text.dropLastCharacters (4) : text;
}

juce::String withoutTrailingSpacesAndDots (juce::String text)
{
    while (text.endsWithChar (' ') || text.endsWithChar ('.'))
        text = text.dropLastCharacters (1);
    return text;
}

bool isReservedDeviceName (const juce::String& text)
{
    // Only the text before the first dot counts, so "con.txt" and "Com3.backup" are reserved too.
    const auto stem = text.upToFirstOccurrenceOf (".", false, false).toUpperCase();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    // COM0, COM10 and a bare LPT are not reserved: the stem must be exactly four long and end in a
    // digit from 1 to 9.
    return stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT"))
           && stem[3] >= '1' && stem[3] <= '9';
}

juce::String cleanOnce (const juce::String& name)
{
    auto text = name.trim();
    if (text.endsWithIgnoreCase (".vyx"))
        text = text.dropLastCharacters (4).trim();

    juce::String cleaned;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Control characters below 32 and the nine listed characters become spaces rather than
        // vanishing, so "Kick/Snare" becomes "Kick Snare" and not "KickSnare".
        const bool replaced = c < 32 || juce::String ("\"*/:<>?\\|").containsChar (c);
        cleaned += replaced ? (juce::juce_wchar) ' ' : c;
    }

    cleaned = cleaned.trim();
    while (cleaned.contains ("  "))
        cleaned = cleaned.replace ("  ", " ");
    cleaned = withoutTrailingSpacesAndDots (cleaned).trim();

    if (cleaned.isEmpty() || cleaned == "." || cleaned == "..")
        return {};

    // Names of 65 characters or more keep their first 64; the cut can expose a trailing space or
    // dot, which is removed again.
    if (cleaned.length() >= 65)
        cleaned = withoutTrailingSpacesAndDots (cleaned.substring (0, 64).trim());

    // The device check runs on the final text, so a name that only becomes "AUX" after cleaning or
    // cutting is still rejected.
    if (cleaned.isEmpty() || isReservedDeviceName (cleaned))
        return {};

    return cleaned;
}
} // namespace

juce::String normalisePresetName (const juce::String& name)
{
    // For example " \User\\Mine.vyx" becomes "/User//Mine" here, then "User/Mine" after the
    // leading slash goes and the double slash collapses.
    auto n = withoutPresetExtension (name.trim().replaceCharacter ('\\', '/'));
    while (n.startsWithChar ('/'))
        n = n.substring (1);
    while (n.contains ("//"))
        n = n.replace ("//", "/");
    return n;
}

bool isSafePresetName (const juce::String& n)
{
    if (n.isEmpty() || n.startsWithChar ('/') || n.containsChar (':'))
        return false;

    for (const auto& segment : juce::StringArray::fromTokens (n, "/", {}))
        if (segment.isEmpty() || segment == "." || segment == "..")
            return false;

    return true;
}

juce::String sanitiseUserPresetName (const juce::String& name)
{
    // Cleaning again until nothing changes: a name such as "x.vyx.vyx" or "x.vyx." would
    // otherwise keep a ".vyx" ending, and its file could never be found under its preset name.
    auto text = cleanOnce (name);
    for (auto again = cleanOnce (text); again != text; again = cleanOnce (text))
        text = again;
    return text;
}
