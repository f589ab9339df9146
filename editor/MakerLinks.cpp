/*
 * Turns each page into its fixed address and opens it, through a replaceable launcher kept in a
 * function-local static or, when that launcher is empty, in the default browser. setLauncher swaps
 * the launcher and returns the old one so it can be restored.
 */
#include "editor/MakerLinks.h"

#include <utility>

namespace MakerLinks
{
namespace
{
Launcher& currentLauncher()
{
    static Launcher launcher;
    return launcher;
}
} // namespace

const char* addressOf (Page page) noexcept
{
    return page == Page::manual ? manualAddress : websiteAddress;
}

bool open (Page page)
{
    const juce::String address (addressOf (page));

    if (const auto& launcher = currentLauncher())
        return launcher (address);

    return juce::URL (address).launchInDefaultBrowser();
}

Launcher setLauncher (Launcher launcher)
{
    return std::exchange (currentLauncher(), std::move (launcher));
}
} // namespace MakerLinks
