/*
 * Runs a hover-and-press fade for an invisible button, and VyxsenHitboxLNF reads it through
 * getFadeAmount. A mouse enter, press or exit calls animateFadeTo, which starts a new fade from
 * the current amount toward the target. A 16 ms timer then eases fadeAmount over 250 ms with
 * smoothstep, repaints on each tick and stops once the time is up.
 */
#include "uikit/VyxsenPanelToggleHitboxButton.h"

#include "uikit/MillisecondClock.h"
#include "uikit/Smoothstep.h"

#include <algorithm>

namespace
{
constexpr float fadeMs = 250.0f;
constexpr int animationTickMs = 16;
} // namespace

VyxsenPanelToggleHitboxButton::VyxsenPanelToggleHitboxButton (const juce::String& buttonText)
    : juce::TextButton (buttonText)
{
}

VyxsenPanelToggleHitboxButton::~VyxsenPanelToggleHitboxButton()
{
    // Stops the timer so no tick arrives while the button is being destroyed.
    stopTimer();
}

void VyxsenPanelToggleHitboxButton::animateFadeTo (float target)
{
    // Starting from the current amount rather than the old target keeps a fade that reverses
    // halfway from jumping.
    fadeFrom = fadeAmount;
    fadeTo = std::clamp (target, 0.0f, 1.0f);
    fadeStartCounter = currentTimeMs();
    startTimer (animationTickMs);
}

void VyxsenPanelToggleHitboxButton::timerCallback()
{
    const auto elapsed = Vyxsen::ui::elapsedMs (fadeStartCounter, currentTimeMs());
    // Example: 125 ms elapsed gives c = 0.5, the middle of the eased curve.
    const auto c = std::clamp (static_cast<float> (elapsed) / fadeMs, 0.0f, 1.0f);

    // At the end the fade is set to the exact target, so rounding leaves no trace of the old
    // value, and the ticking stops.
    if (c >= 1.0f)
    {
        fadeAmount = fadeTo;
        stopTimer();
    }
    else
    {
        fadeAmount = fadeFrom + (fadeTo - fadeFrom) * Vyxsen::ui::smoothstep (c);
    }

    repaint();
}

juce::uint32 VyxsenPanelToggleHitboxButton::currentTimeMs() const
{
    return Vyxsen::ui::nowMs();
}

void VyxsenPanelToggleHitboxButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::TextButton::mouseEnter (e);
    animateFadeTo (1.0f);
}

void VyxsenPanelToggleHitboxButton::mouseExit (const juce::MouseEvent& e)
{
    juce::TextButton::mouseExit (e);
    animateFadeTo (0.0f);
}

void VyxsenPanelToggleHitboxButton::mouseDown (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDown (e);
    animateFadeTo (1.0f);
}

// Releasing the mouse starts no fade, so the box stays until the mouse leaves.
void VyxsenPanelToggleHitboxButton::mouseUp (const juce::MouseEvent& e)
{
    juce::TextButton::mouseUp (e);
}
