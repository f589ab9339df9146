#pragma once

#include "editor/TORBAPAudioProcessorEditor.h"
#include "support/DesktopTestSupport.h"
#include "support/EditorTestAccess.h"
#include "uikit/RescaleEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace EditorTestSupport
{
/** What a flash over a button looked like while it ran. */
struct FlashSeen
{
    int pulses = 0;
    float peak = 0.0f;
};

/** Watches a flashing overlay's opacity while the message loop runs, until the flash is over and
    the overlay hidden: each rise and fall is a pulse. The flash advances by timer ticks, so on a
    busy machine it lasts longer, never shorter: it is watched to its end, not for a fixed time. */
inline FlashSeen watchFlash (juce::Component& overlay)
{
    FlashSeen seen;
    float previous = 0.0f;
    bool rising = false;

    TestUtils::pumpUntil ([&]
    {
        const auto alpha = overlay.isVisible() ? overlay.getAlpha() : 0.0f;

        if (alpha > previous + 1.0e-4f)
        {
            rising = true;
        }
        else if (alpha < previous - 1.0e-4f && rising)
        {
            ++seen.pulses;
            rising = false;
        }

        seen.peak = std::max (seen.peak, alpha);
        previous = alpha;
        return ! overlay.isVisible();
    });

    return seen;
}

/** The editor the processor gives a host (the scaling wrapper holding the product editor) in a
    top-level window on the desktop, driven through the window's peer as the system would: mouse
    clicks land where the editor's layout puts the controls, and keys go to the focused
    component and up through its parents. Hold TestUtils::ScopedDisplayFocus while it exists. */
class EditorInAWindow
{
public:
    explicit EditorInAWindow (TORBAPAudioProcessor& processor)
        : hostEditor (processor.createEditor())
    {
        if (auto* wrapper = dynamic_cast<vyxRescale::Editor*> (hostEditor.get()))
            editor = dynamic_cast<TORBAPAudioProcessorEditor*> (wrapper->getSurface().getContent());

        window = std::make_unique<TestUtils::HostWindow> (*hostEditor);
        TestUtils::pumpMessages (30);
    }

    ~EditorInAWindow() { close(); }

    /** Closes the editor as a host does: the editor goes, then its window. */
    void close()
    {
        if (window == nullptr)
            return;

        window->removeChildComponent (hostEditor.get());
        hostEditor.reset();
        editor = nullptr;
        window.reset();
    }

    /** A point of a component in the window's coordinates. */
    juce::Point<float> pointOf (juce::Component& component, juce::Point<int> inComponent) const
    {
        return window->getLocalPoint (&component, inComponent).toFloat();
    }

    juce::Point<float> centreOf (juce::Component& component) const
    {
        return pointOf (component, component.getLocalBounds().getCentre());
    }

    /** A click with the left or the right button, the pointer moved there first. */
    void click (juce::Point<float> position, bool rightButton = false) const
    {
        TestUtils::sendClick (*window, position, {}, rightButton);
    }

    /** Gives the product editor the keyboard focus, as a click on its background does. */
    bool focusEditor() const
    {
        editor->grabKeyboardFocus();
        return TestUtils::pumpUntil ([this] { return hasFocusInside (*editor); });
    }

    /** A key through the window's peer; true when a component used it. */
    bool press (const juce::KeyPress& key) const { return window->press (key); }

    static bool hasFocusInside (juce::Component& component)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return focused != nullptr && (focused == &component || component.isParentOf (focused));
    }

    std::unique_ptr<juce::AudioProcessorEditor> hostEditor;
    TORBAPAudioProcessorEditor* editor = nullptr;
    std::unique_ptr<TestUtils::HostWindow> window;
};
} // namespace EditorTestSupport
