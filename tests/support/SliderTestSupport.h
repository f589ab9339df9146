#pragma once

#include "uikit/InteractiveSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
#endif

/** Helpers for driving interactive sliders as a user would. */
namespace SliderTestSupport
{
/** The text setup of a knob: range, suffix and the component properties it reads. */
struct KnobSetup
{
    double minimum = 0.0;
    double maximum = 1.0;
    const char* suffix = "";
    bool integerDisplay = false;
    bool percentDisplay = false;
    bool showSecondsAt1000ms = false;
    bool showMaxAtMinimum = false;
    bool allowSecondSuffixInput = false;
};

inline void configure (juce::Slider& slider, const KnobSetup& setup)
{
    slider.setRange (setup.minimum, setup.maximum, 0.0);
    slider.setTextValueSuffix (setup.suffix);

    auto& properties = slider.getProperties();
    const auto setFlag = [&properties] (const char* name, bool on)
    {
        if (on)
            properties.set (name, true);
        else
            properties.remove (name);
    };
    setFlag ("integerDisplay", setup.integerDisplay);
    setFlag ("percentDisplay", setup.percentDisplay);
    setFlag ("showSecondsAt1000ms", setup.showSecondsAt1000ms);
    setFlag ("showMaxAtMinimum", setup.showMaxAtMinimum);
    setFlag ("allowSecondSuffixInput", setup.allowSecondSuffixInput);
}

/** A slider whose fade reads a clock the test sets. */
class ClockedSlider : public InteractiveSlider
{
public:
    double clockMs = 1000.0;

protected:
    double fadeClockMs() const override { return clockMs; }
};

/** Types the text into the editor one key at a time, through its own key handling. */
inline void typeInto (juce::TextEditor& editor, const juce::String& text)
{
    for (const auto character : text)
        editor.keyPressed (juce::KeyPress (static_cast<int> (character), juce::ModifierKeys(), character));
}

inline bool pressReturn (juce::TextEditor& editor)
{
    return editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
}

/** Puts a component on the desktop as a top-level window, so that focus and keys take their
    real paths. A bare virtual display has no window manager, and some atoms JUCE sets on a new
    window do not exist there; Xlib's default error handler would end the process, so an
    ignoring one is installed first, as a plug-in's host has its own. */
inline void showOnDesktop (juce::Component& window)
{
   #if JUCE_LINUX || JUCE_BSD
    static const bool handlerInstalled = []
    {
        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
        if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
            if (auto set = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });
        return true;
    }();
    juce::ignoreUnused (handlerInstalled);
   #endif

    window.addToDesktop (0);
    window.setVisible (true);
}

/** Held by a test while it needs the keyboard focus of the (virtual) display it runs on. Tests
    run in parallel processes on one display, and a window that takes the focus closes another
    test's open text editor; tests that take this lock never do that to each other. */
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

/** A key press delivered as the window delivers it: to the focused component first. */
inline bool pressKey (juce::Component& window, const juce::KeyPress& key)
{
    auto* peer = window.getPeer();
    return peer != nullptr && peer->handleKeyPress (key);
}
} // namespace SliderTestSupport
