#pragma once

#include "editor/TORBAPAudioProcessorEditor.h"
#include "support/AudioTestUtils.h"
#include "support/DesktopTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A product editor in a top-level window on the desktop (which holds the display's focus lock),
    clicked through the window's native peer as the system delivers a click: the event goes to
    whatever component lies under the point, overlays and panels included. */
class EditorOnDesktop
{
public:
    explicit EditorOnDesktop (TORBAPAudioProcessor& processor)
        : editor (processor)
    {
        window.setSize (editor.getWidth(), editor.getHeight());
        window.addAndMakeVisible (editor);
        window.show();
        TestUtils::pumpMessages (30);
    }

    ~EditorOnDesktop()
    {
        window.removeChildComponent (&editor);
        window.removeFromDesktop();
    }

    /** A left click at a point of the editor, then a short turn of the message loop for what
        the click posts. */
    void clickAt (juce::Point<int> inEditor)
    {
        sendClickAt (inEditor);
        TestUtils::pumpMessages (10);
    }

    /** The click alone, handled before this returns: for looking at what it started before any
        timer has run, such as a fade at its first frame. */
    void sendClickAt (juce::Point<int> inEditor) { TestUtils::sendClick (window, inEditor.toFloat()); }

    /** A left click at the middle of a component of the editor. */
    void click (juce::Component& component) { clickAt (centreOf (component)); }

    /** A double click at the middle of a component of the editor. */
    void doubleClick (juce::Component& component)
    {
        TestUtils::sendDoubleClick (window, centreOf (component).toFloat());
        TestUtils::pumpMessages (10);
    }

    /** The middle of a component of the editor, in the editor's coordinates. */
    juce::Point<int> centreOf (juce::Component& component) const
    {
        return editor.getLocalArea (component.getParentComponent(), component.getBounds()).getCentre();
    }

    // The window first: it takes the focus lock before the editor exists.
    TestUtils::DesktopWindow<> window;
    TORBAPAudioProcessorEditor editor;
};
