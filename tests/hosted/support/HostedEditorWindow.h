#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace TestUtils
{
class ScopedDisplayFocus;
}

/** A hosted instance's editor in a top-level window of its own on the virtual screen, as a DAW
    shows a plug-in: the editor comes from createEditorIfNeeded (for a VST3 module, JUCE's host
    view that embeds the module's own window), the window is as large as the editor and follows
    it when it resizes, and its top left corner sits at a known point of the screen, since the
    virtual screen has no window manager to move it.

    Construction shows the window and turns the message loop until the editor has painted;
    destruction closes it as a DAW does, the editor first. Tests that use it belong to suites
    named "...OnScreen", which run one at a time. Message thread only. */
class HostedEditorWindow
{
public:
    static constexpr juce::Point<int> defaultPosition { 100, 100 };

    explicit HostedEditorWindow (juce::AudioPluginInstance& instance,
                                 juce::Point<int> position = defaultPosition,
                                 int settleMilliseconds = 300);
    ~HostedEditorWindow();

    /** The host's view of the editor; nullptr when the instance gave none. */
    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    /** Whether the window is on the screen. */
    bool isShowing() const;

    /** The areas of the window and of the editor, in the screen's pixels. */
    juce::Rectangle<int> getWindowArea() const;
    juce::Rectangle<int> getEditorArea() const;

    /** Resizes as a host does when the window is dragged larger or smaller: the editor is asked,
        it may keep another size, and the window follows it. */
    void resizeEditor (int width, int height, int settleMilliseconds = 200);

    /** The editor's pixels as they are on the screen (VirtualScreen::screenshot). */
    juce::Image screenshot (const juce::File& keepAs = {}) const;

    /** A click at a point of the editor. */
    bool click (juce::Point<int> inEditor, int button = 1) const;

    /** A drag between two points of the editor. */
    bool drag (juce::Point<int> fromInEditor, juce::Point<int> toInEditor) const;

    /** Keys typed with the pointer over a point of the editor (VirtualScreen::pressKeys). */
    bool pressKeys (const juce::String& keys, juce::Point<int> pointerInEditor = {}) const;

    HostedEditorWindow (const HostedEditorWindow&) = delete;
    HostedEditorWindow& operator= (const HostedEditorWindow&) = delete;

private:
    class Window;

    juce::Point<int> toScreen (juce::Point<int> inEditor) const;

    // Held while the window is open: the window takes the keyboard focus, and the unit tests,
    // which run in parallel on the same display, take it in turn through this lock.
    std::unique_ptr<TestUtils::ScopedDisplayFocus> displayFocus;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<Window> window;
};
