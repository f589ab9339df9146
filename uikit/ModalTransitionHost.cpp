/*
 * A full-parent overlay that owns its content and drives both fades from one 16 ms timer. On each
 * tick the elapsed part of 250 ms is mapped through smoothstep into the content's alpha and the
 * backdrop level. beginFadeIn and beginFadeOut both restart the clock; they differ in the starting
 * values they record and in the isClosing flag that the tick reads. Backdrop ownership moves
 * between sibling hosts by switching their ownsBackdrop flags and copying the level, so one
 * sibling paints the dark fill. When a fade-out ends, the stored callback runs last, after the
 * timer has stopped.
 */
#include "uikit/ModalTransitionHost.h"

#include "uikit/Smoothstep.h"

namespace Vyxsen::ui
{
ModalTransitionHost::ModalTransitionHost (std::unique_ptr<juce::Component> content)
    : hostedContent (std::move (content))
{
    setOpaque (false);
    setMouseClickGrabsKeyboardFocus (false);
    // Every click on the host's area stops here; the content, a child, still gets its own.
    setInterceptsMouseClicks (true, false);
    setWantsKeyboardFocus (true);

    if (hostedContent != nullptr)
    {
        // Starts invisible; the fade-in ticks raise it.
        hostedContent->setAlpha (0.0f);
        addAndMakeVisible (*hostedContent);
    }
}

ModalTransitionHost::~ModalTransitionHost()
{
    // Stopped first so that no tick runs on a host being destroyed.
    stopTimer();

    // The look-and-feel set on the host may be the content's own: let go of it before the
    // content is deleted.
    setLookAndFeel (nullptr);

    onFadeOutFinished = nullptr;
    hostedContent.reset();
}

void ModalTransitionHost::beginFadeIn()
{
    if (auto* parent = getParentComponent())
    {
        for (auto* child : parent->getChildren())
        {
            auto* sibling = dynamic_cast<ModalTransitionHost*> (child);
            // Only a sibling that is drawing the backdrop gives it up. Its level becomes this
            // host's starting point, so the darkening continues from where it was.
            if (sibling == nullptr || sibling == this || ! sibling->ownsBackdrop)
                continue;

            backdropFrom = sibling->backdropLevel;
            sibling->ownsBackdrop = false;
            sibling->repaint();
        }
    }

    // On a fresh host with no owning sibling, backdropFrom is still 0 and the backdrop rises from
    // clear.
    backdropLevel = backdropFrom;
    startFadeClock();
}

void ModalTransitionHost::beginFadeOut (std::function<void()> onFinished)
{
    // A second fade-out is ignored, so the first callback is kept and the fade never restarts.
    if (isClosing)
        return;

    isClosing = true;
    onFadeOutFinished = std::move (onFinished);
    // Fading out from the current alpha avoids a jump if a fade-in was still running.
    contentAlphaFrom = hostedContent != nullptr ? hostedContent->getAlpha() : 0.0f;
    backdropFrom = backdropLevel;

    if (ownsBackdrop)
    {
        if (auto* parent = getParentComponent())
        {
            const auto& siblings = parent->getChildren();
            // Walks from the topmost child down and hands the backdrop to the first sibling host
            // that is not closing itself. If there is none, this host keeps drawing the backdrop
            // as it fades to clear.
            for (int i = siblings.size(); --i >= 0;)
            {
                auto* sibling = dynamic_cast<ModalTransitionHost*> (siblings.getUnchecked (i));
                if (sibling == nullptr || sibling == this || sibling->isClosing)
                    continue;

                sibling->ownsBackdrop = true;
                sibling->backdropLevel = backdropLevel;
                sibling->backdropFrom = backdropLevel;
                ownsBackdrop = false;
                sibling->repaint();
                break;
            }
        }
    }

    if (hostedContent != nullptr)
        hostedContent->setEnabled (false);

    startFadeClock();
}

void ModalTransitionHost::paint (juce::Graphics& g)
{
    if (! ownsBackdrop)
        return;

    const auto a = backdropOpacity * backdropLevel;
    // Example: level 1 gives 0.55 × 255, rounded to 140. The bounds keep the byte within 0 to 255.
    const auto alpha = a <= 0.0f ? 0 : (a >= 1.0f ? 255 : juce::roundToInt (a * 255.0f));
    g.fillAll (juce::Colour::fromRGBA (0, 0, 0, (juce::uint8) alpha));
}

void ModalTransitionHost::timerCallback()
{
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - fadeStartMs;
    // e is the progress from 0 to 1 over fadeLengthMs; for example, 125 ms elapsed gives 0.5.
    const auto e = juce::jlimit (0.0, 1.0, elapsed / fadeLengthMs);
    const auto f = smoothstep ((float) e);

    if (hostedContent != nullptr)
        hostedContent->setAlpha (isClosing ? (1.0f - f) * contentAlphaFrom : f);

    // Fading in, the backdrop runs from backdropFrom to 1; fading out, it runs from backdropFrom
    // to 0. Example: from 0.4 at f = 0.5 it is 0.7 in and 0.2 out.
    backdropLevel = isClosing ? (1.0f - f) * backdropFrom
                              : backdropFrom + (1.0f - backdropFrom) * f;
    repaint();

    // Ticks continue until e reaches 1, so the last tick draws with the full progress.
    if (e < 1.0)
        return;

    stopTimer();

    if (isClosing)
    {
        // Taken out first: the call may delete this host.
        auto finished = std::move (onFadeOutFinished);
        onFadeOutFinished = nullptr;
        if (finished)
            finished();
    }
}

void ModalTransitionHost::startFadeClock()
{
    fadeStartMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (frameIntervalMs);
}
} // namespace Vyxsen::ui
