#pragma once

#include <juce_core/juce_core.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>

namespace TestUtils
{
/** Switches the process to a German locale, whose decimal separator is the comma, for the scope.
    Systems without it installed get one compiled by localedef into a temporary folder, once per
    process; isActive() is false only when neither works. */
class ScopedCommaLocale
{
public:
    ScopedCommaLocale()
        : previousC (std::setlocale (LC_ALL, nullptr)), previousCpp (std::locale())
    {
        if (! activate())
        {
            const auto& folder = compiledLocaleFolder();
            if (folder.isNotEmpty())
            {
                ::setenv ("LOCPATH", folder.toRawUTF8(), 1);
                activate();
            }
        }
    }

    ~ScopedCommaLocale()
    {
        std::locale::global (previousCpp);
        std::setlocale (LC_ALL, previousC.c_str());
    }

    bool isActive() const noexcept { return active; }

private:
    static constexpr const char* name = "de_DE.UTF-8";

    bool activate()
    {
        if (std::setlocale (LC_ALL, name) == nullptr)
            return false;

        try
        {
            std::locale::global (std::locale (name));
        }
        catch (const std::runtime_error&)
        {
            return false;
        }

        active = true;
        return true;
    }

    /** The folder holding the compiled locale, or empty when localedef failed. */
    static const juce::String& compiledLocaleFolder()
    {
        struct Compiled
        {
            Compiled()
            {
                if (! folder.createDirectory())
                    return;

                juce::ChildProcess localedef;
                const auto target = folder.getChildFile (name).getFullPathName();
                if (localedef.start (juce::StringArray { "localedef", "-i", "de_DE", "-f", "UTF-8", target })
                    && localedef.waitForProcessToFinish (60000) && folder.getChildFile (name).exists())
                    path = folder.getFullPathName();
            }

            ~Compiled() { folder.deleteRecursively(); }

            juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getNonexistentChildFile ("torb-locale", {}, false);
            juce::String path;
        };

        static const Compiled compiled;
        return compiled.path;
    }

    std::string previousC;
    std::locale previousCpp;
    bool active = false;
};
} // namespace TestUtils
