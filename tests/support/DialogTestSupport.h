#pragma once

#include "uikit/Smoothstep.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace DialogTestSupport
{
/** A plain parent of the editor's size with a dark background, as dialogs are shown over. */
class DarkParent : public juce::Component
{
public:
    static constexpr juce::uint32 background = 0xff202428;

    DarkParent()
    {
        setSize (880, 416);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (background)); }
};

/** The range a fade's smoothstep amount can have, given that the fade started between startLo
    and startHi and was sampled between nowLo and nowHi (high-resolution milliseconds). */
struct FadeBounds
{
    float lo, hi;
};

inline FadeBounds fadeBounds (double startLo, double startHi, double nowLo, double nowHi,
                              double lengthMs = 250.0)
{
    const auto amount = [lengthMs] (double elapsed)
    { return Vyxsen::ui::smoothstep ((float) (elapsed / lengthMs)); };
    return { amount (nowLo - startHi) - 1.0e-4f, amount (nowHi - startLo) + 1.0e-4f };
}

inline juce::MouseWheelDetails wheelOf (float deltaY, bool smooth)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = deltaY;
    wheel.isSmooth = smooth;
    return wheel;
}

inline double nowHiRes() { return juce::Time::getMillisecondCounterHiRes(); }

/** Counts live objects of a kind: construct one as a member of the tracked object. */
struct LiveCounter
{
    explicit LiveCounter (int& countToUse) : count (countToUse) { ++count; }
    ~LiveCounter() { --count; }
    LiveCounter (const LiveCounter&) = delete;
    LiveCounter& operator= (const LiveCounter&) = delete;
    int& count;
};

/** Runs a function when destroyed: shows whether a stored callback was dropped or kept. */
struct OnDestruction
{
    explicit OnDestruction (std::function<void()> f) : onDestroyed (std::move (f)) {}
    ~OnDestruction() { if (onDestroyed) onDestroyed(); }
    OnDestruction (const OnDestruction&) = delete;
    OnDestruction& operator= (const OnDestruction&) = delete;
    std::function<void()> onDestroyed;
};
} // namespace DialogTestSupport
