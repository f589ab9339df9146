#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The maker's two web pages that the info panel opens. Their addresses are fixed here and
    nothing else is ever opened: on Linux the framework hands the address to a shell, so no text
    from the state, a preset or the keyboard may reach it. */
namespace MakerLinks
{
enum class Page
{
    manual,
    website
};

inline constexpr const char* manualAddress = "https://vyxsen.com/torb/manual";
inline constexpr const char* websiteAddress = "https://vyxsen.com/torb";

const char* addressOf (Page page) noexcept;

/** Opens the page in the system's default web browser, or hands its address to the launcher
    set below. Message thread. */
bool open (Page page);

/** How an address is opened; an empty function means the default web browser. */
using Launcher = std::function<bool (const juce::String& address)>;

/** Replaces the launcher (tests check the address without starting a browser) and returns the
    one it replaced. Message thread. */
Launcher setLauncher (Launcher launcher);
} // namespace MakerLinks
