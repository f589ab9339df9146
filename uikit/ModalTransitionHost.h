#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Vyxsen::ui
{
/** Covers its parent, owns one content component, darkens everything beneath it and fades the
    content and that backdrop in and out over 250 ms.

    Several hosts may be open at once as siblings under one parent. Only one of them draws the
    backdrop at any time: a host that opens takes it over at the level it has reached, and a host
    that closes hands it on to the topmost sibling still open, so the darkening never flashes or
    doubles. A fade-out never reverses. */
class ModalTransitionHost : public juce::Component,
                            public juce::Timer
{
public:
    /** The content (may be null) is made a child at alpha 0 and deleted with the host. */
    explicit ModalTransitionHost (std::unique_ptr<juce::Component> content);
    ~ModalTransitionHost() override;

    /** Fades the content and the backdrop in, taking the backdrop over from an open sibling. */
    void beginFadeIn();

    /** Fades out, disabling the content, and calls onFinished once at the end (the call may
        delete the host). Ignored once a fade-out has begun: onFinished is then dropped uncalled. */
    void beginFadeOut (std::function<void()> onFinished);

    bool isFadingOut() const noexcept { return isClosing; }
    bool drawsBackdrop() const noexcept { return ownsBackdrop; }
    float getBackdropLevel() const noexcept { return backdropLevel; }
    juce::Component* getHostedContent() const noexcept { return hostedContent.get(); }

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    static constexpr double fadeLengthMs = 250.0;
    static constexpr int frameIntervalMs = 16;
    static constexpr float backdropOpacity = 0.55f;

private:
    void startFadeClock();

    std::unique_ptr<juce::Component> hostedContent;
    std::function<void()> onFadeOutFinished;
    double fadeStartMs = 0.0;
    float contentAlphaFrom = 0.0f;
    float backdropFrom = 0.0f;
    float backdropLevel = 0.0f;
    bool isClosing = false;
    bool ownsBackdrop = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalTransitionHost)
};
} // namespace Vyxsen::ui
