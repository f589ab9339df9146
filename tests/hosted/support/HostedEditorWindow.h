#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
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

    Construction shows the window and turns the message loop until the screen shows the editor
    painted (however long a loaded machine takes, up to a generous limit), so that clicks meet
    it; destruction closes it as a DAW does, the editor first. Message thread only. */
class HostedEditorWindow
{
public:
    static constexpr juce::Point<int> defaultPosition { 100, 100 };

    explicit HostedEditorWindow (juce::AudioPluginInstance& instance, juce::Point<int> position = defaultPosition);
    ~HostedEditorWindow();

    /** The host's view of the editor; nullptr when the instance gave none. */
    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    /** Whether the window is on the screen. */
    bool isShowing() const;

    /** Whether the screen showed the editor painted before construction ended. */
    bool hasPainted() const noexcept { return painted; }

    /** Waits until the screen shows the editor painted, not a blank area (screenshotUntil);
        false when it never did. */
    bool showsEditorPainted() const;

    /** The areas of the window and of the editor, in the screen's pixels. */
    juce::Rectangle<int> getWindowArea() const;
    juce::Rectangle<int> getEditorArea() const;

    /** Resizes as a host does when the window is dragged larger or smaller: the editor is asked,
        it may keep another size, and the window follows it. */
    void resizeEditor (int width, int height, int settleMilliseconds = 200);

    /** Puts the window above any other on the screen, which has no window manager to do it. */
    void raise() const;

    /** The editor's pixels as they are on the screen (VirtualScreen::screenshot). */
    juce::Image screenshot (const juce::File& keepAs = {}) const;

    /** What a check finds wrong in a screenshot of the editor; nothing when all is well. */
    using ScreenCheck = std::function<juce::StringArray (const juce::Image&)>;

    /** Screenshots of the raised window, taken again while the check finds something wrong, until
        timeoutMs have passed (scaled with the build: TestUtils::waitLimit): the editor paints when
        the message loop lets it, which a loaded machine delays. Answers what was wrong with the
        last one (nothing once one passed); the last one is kept as keepAs when given. */
    juce::StringArray screenshotUntil (const ScreenCheck& check, const juce::File& keepAs = {},
                                       int timeoutMs = 30000) const;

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

    // Held while the window is open, since the window takes the keyboard focus: for runs that
    // share a display with the unit tests, which take the focus in turn through this lock
    // (under ctest every host-test process has a screen of its own).
    std::unique_ptr<TestUtils::ScopedDisplayFocus> displayFocus;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<Window> window;
    bool painted = false;
};
