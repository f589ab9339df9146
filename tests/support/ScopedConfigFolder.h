#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace StateTestSupport
{
/** Points the application-data folder at a fresh temporary folder for its lifetime, so that
    processors under test never touch the user's own presets and preferences. */
class ScopedConfigFolder
{
public:
    ScopedConfigFolder()
    {
        const char* old = std::getenv ("XDG_CONFIG_HOME");
        hadPrevious = old != nullptr;
        if (hadPrevious)
            previous = old;

        folder.createDirectory();
        ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedConfigFolder()
    {
        if (hadPrevious)
            ::setenv ("XDG_CONFIG_HOME", previous.toRawUTF8(), 1);
        else
            ::unsetenv ("XDG_CONFIG_HOME");
        folder.deleteRecursively();
    }

    const juce::File& getFolder() const noexcept { return folder; }

private:
    juce::File folder { juce::File::createTempFile ("torb-config") };
    juce::String previous;
    bool hadPrevious = false;
};
} // namespace StateTestSupport
