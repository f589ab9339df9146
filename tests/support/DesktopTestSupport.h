#pragma once

#include "support/AudioTestUtils.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
#endif

namespace TestUtils
{
/** Lets the message thread run until condition holds or timeoutMs have passed; answers the
    condition's last value. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! condition())
    {
        if ((int) (juce::Time::getMillisecondCounter() - start) > timeoutMs)
            return condition();
        pumpMessages (10);
    }
    return true;
}

/** Puts a component on the desktop as a top-level window the way a plug-in host's window holds
    an editor. Without a window manager (Xvfb) some window-manager atoms do not exist, and JUCE,
    which outside a standalone application leaves X errors to the host, would meet the default
    handler that ends the process; a host installs its own handler, and so does this. */
inline void addToDesktopLikeAHost (juce::Component& component)
{
   #if JUCE_LINUX || JUCE_BSD
    static const bool handlerInstalled = []
    {
        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
        if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
            if (auto* set = reinterpret_cast<SetErrorHandler> (dlsym (library, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });
        return true;
    }();
    juce::ignoreUnused (handlerInstalled);
   #endif

    component.addToDesktop (0);
}

/** Held by a test while its windows may take the keyboard focus of the (virtual) display.
    Tests run in parallel processes on one display, and a window that takes the focus closes
    another test's open text editor; every test that holds this lock (the slider tests take the
    same one) waits for the others. */
class ScopedDisplayFocus
{
public:
    ScopedDisplayFocus()
        : lock ("TORBTestsFocus" + juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).retainCharacters ("0123456789")),
          hold (lock)
    {
    }

private:
    juce::InterProcessLock lock;
    juce::InterProcessLock::ScopedLockType hold;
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
    the editor's own size changes as told (takes the size, keeps its own, or takes another). */
class HostWindow : public juce::Component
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
        addToDesktopLikeAHost (*this);
        setVisible (true);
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

/** Mouse input through the window's native peer, as the system would deliver it. The system's
    pointer stays where it is (tests running side by side share it), so Component::isMouseOver,
    which asks the system, does not follow these events. */
inline void sendMouse (juce::Component& window, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    if (auto* peer = window.getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                                juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
}

/** Moves there, presses the left button (with extra modifiers) and releases it. */
inline void sendClick (juce::Component& window, juce::Point<float> position,
                       juce::ModifierKeys extra = {}, bool rightButton = false)
{
    const auto button = rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
    sendMouse (window, position, extra);
    sendMouse (window, position, extra.withFlags (button));
    sendMouse (window, position, extra);
}

/** Writes an image as a PNG, for looking at. */
inline void savePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace TestUtils
