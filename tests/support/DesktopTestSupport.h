#pragma once

#include "support/AudioTestUtils.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
#endif

namespace TestUtils
{
/** Puts a component on the desktop as a top-level window the way a plug-in host's window holds
    an editor. On a bare Xvfb (scripts/virtual-screen interns them first) some window-manager
    atoms do not exist, and JUCE, which outside a standalone application leaves X errors to the
    host, would meet Xlib's default handler, which ends the process; a host installs a handler of
    its own, and so does this. Tests use DesktopWindow, which calls this and holds the display's
    focus lock as well. */
inline void addToDesktopLikeAHost (juce::Component& component)
{
   #if JUCE_LINUX || JUCE_BSD
    static const bool handlerInstalled = []
    {
        // Loaded here if JUCE has not loaded it yet: it is the library JUCE loads later.
        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
        if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY))
            if (auto* set = reinterpret_cast<SetErrorHandler> (dlsym (library, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });
        return true;
    }();
    juce::ignoreUnused (handlerInstalled);
   #endif

    component.addToDesktop (0);
}

/** Held while windows of this process may take the keyboard focus of the display. The tests run
    in parallel processes on one (virtual) display, and a window that takes the focus takes it
    from another test's window: a text field closes, a dialog loses its keys. Every test window
    (DesktopWindow, HostWindow, the host tests' HostedEditorWindow) holds this one lock, named
    after the display, so such windows exist on a display one process at a time.

    Any number may exist in a process at once: they share one lock object, which counts them.
    (Two lock objects of one name would not do: the system's file locks belong to the process,
    and releasing either would release both.) */
class ScopedDisplayFocus
{
public:
    ScopedDisplayFocus() { displayLock().enter (-1); }
    ~ScopedDisplayFocus() { displayLock().exit(); }

    ScopedDisplayFocus (const ScopedDisplayFocus&) = delete;
    ScopedDisplayFocus& operator= (const ScopedDisplayFocus&) = delete;

private:
    static juce::InterProcessLock& displayLock()
    {
        static juce::InterProcessLock lock ("TORBTestsFocus"
                                            + juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).retainCharacters ("0123456789"));
        return lock;
    }
};

/** A component of the given type as a top-level window on the desktop, so that keyboard focus,
    keys and mouse input take their real paths. It holds the display's focus lock for its whole
    life: the lock is its first base, so it is taken before the component is made and released
    only after the component (and with it the window) is gone.

    It is made hidden, so that a test can add its contents first, as a host adds the editor to
    its window before showing it; show() puts it on the desktop. The constructor's arguments go
    to the component's. */
template <typename ComponentType = juce::Component>
class DesktopWindow : private ScopedDisplayFocus,
                      public ComponentType
{
public:
    template <typename... Args>
    explicit DesktopWindow (Args&&... args) : ComponentType (std::forward<Args> (args)...)
    {
    }

    /** Puts the component on the desktop (addToDesktopLikeAHost) and makes it visible. */
    void show()
    {
        addToDesktopLikeAHost (*this);
        this->setVisible (true);
    }

    /** Delivers a key press as the window does: to the focused component, then up its parents
        until one uses it. False when nothing used it or the window is not on the desktop. */
    bool press (const juce::KeyPress& key)
    {
        auto* peer = this->getPeer();
        return peer != nullptr && peer->handleKeyPress (key);
    }
};

/** Makes the desktop report one display with the given user area (and the same total area)
    while it exists, so that fitting a window to "the display" can be tried with any size. */
class ScopedDisplayArea
{
public:
    explicit ScopedDisplayArea (juce::Rectangle<int> userArea)
        : displays (const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays())),
          saved (displays.displays)
    {
        set (userArea);
    }

    ~ScopedDisplayArea() { displays.displays = saved; }

    void set (juce::Rectangle<int> userArea)
    {
        juce::Displays::Display display {};
        if (! saved.isEmpty())
            display = saved.getReference (0);
        display.isMain = true;
        display.totalArea = userArea;
        display.userArea = userArea;
        display.topLeftPhysical = userArea.getTopLeft();
        display.scale = 1.0;
        displays.displays = { display };
    }

private:
    juce::Displays& displays;
    juce::Array<juce::Displays::Display> saved;
};

/** A top-level window on the desktop that plays a plug-in host: it holds an editor and answers
    the editor's own size changes as told (takes the size, keeps its own, or takes another).
    Shown at once, with the editor in it; as a DesktopWindow it holds the focus lock. */
class HostWindow : public DesktopWindow<>
{
public:
    enum class Policy
    {
        apply,
        ignore,
        alter
    };

    explicit HostWindow (juce::Component& editorToHost, Policy hostPolicy = Policy::apply)
        : editor (editorToHost), policy (hostPolicy)
    {
        addAndMakeVisible (editor);
        setSize (editor.getWidth(), editor.getHeight());
        show();
    }

    ~HostWindow() override
    {
        removeChildComponent (&editor);
    }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child != &editor)
            return;

        ++requests;
        if (policy == Policy::apply)
            setSize (editor.getWidth(), editor.getHeight());
        else if (policy == Policy::alter)
            setSize (editor.getWidth() + 40, editor.getHeight() - 30);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    juce::Component& editor;
    Policy policy;
    int requests = 0;
};

/** Mouse input through the window's native peer, as the system would deliver it, stamped with
    the given time (now by default). The system's pointer stays where it is (tests running side
    by side share it), so Component::isMouseOver, which asks the system, does not follow these
    events. */
inline void sendMouse (juce::Component& window, juce::Point<float> position, juce::ModifierKeys modifiers,
                       juce::int64 time = juce::Time::currentTimeMillis())
{
    if (auto* peer = window.getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                                juce::MouseInputSource::defaultPressure, 0.0f, time);
}

/** Moves there, presses the left button (with extra modifiers) and releases it. */
inline void sendClick (juce::Component& window, juce::Point<float> position,
                       juce::ModifierKeys extra = {}, bool rightButton = false,
                       juce::int64 time = juce::Time::currentTimeMillis())
{
    const auto button = rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
    sendMouse (window, position, extra, time);
    sendMouse (window, position, extra.withFlags (button), time);
    sendMouse (window, position, extra, time);
}

/** Two left clicks at one point that count as a double click: both carry the same time, so that
    however long the first one takes to handle, the second falls within the double-click time. */
inline void sendDoubleClick (juce::Component& window, juce::Point<float> position)
{
    const auto time = juce::Time::currentTimeMillis();
    sendClick (window, position, {}, false, time);
    sendClick (window, position, {}, false, time);
}
} // namespace TestUtils
