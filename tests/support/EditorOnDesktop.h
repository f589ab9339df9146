#pragma once

#include "editor/TORBAPAudioProcessorEditor.h"
#include "support/AudioTestUtils.h"
#include "support/DesktopTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A product editor in a top-level window on the desktop, clicked through the window's native
    peer as the system delivers a click: the event goes to whatever component lies under the
    point, overlays and panels included. Hold a TestUtils::ScopedDisplayFocus while it exists. */
class EditorOnDesktop
{
public:
    explicit EditorOnDesktop (TORBAPAudioProcessor& processor)
        : editor (processor)
    {
        window.setSize (editor.getWidth(), editor.getHeight());
        window.addAndMakeVisible (editor);
        TestUtils::addToDesktopLikeAHost (window);
        window.setVisible (true);
        TestUtils::pumpMessages (30);
    }

    ~EditorOnDesktop()
    {
        window.removeChildComponent (&editor);
        window.removeFromDesktop();
    }

    /** A left click at a point of the editor. */
    void clickAt (juce::Point<int> inEditor)
    {
        const auto position = inEditor.toFloat();
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);

        TestUtils::sendMouse (window, position, {});
        TestUtils::sendMouse (window, position, left);
        TestUtils::sendMouse (window, position, {});
        TestUtils::pumpMessages (10);
    }

    /** A left click at the middle of a component of the editor. */
    void click (juce::Component& component)
    {
        clickAt (editor.getLocalArea (component.getParentComponent(), component.getBounds()).getCentre());
    }

    TORBAPAudioProcessorEditor editor;
    juce::Component window;
};
