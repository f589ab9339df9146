#pragma once

#include "support/AudioTestUtils.h"
#include "uikit/Smoothstep.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

namespace DialogTestSupport
{
/** A plain parent of the editor's size with a dark background, as dialogs are shown over. */
class DarkParent : public juce::Component
{
public:
    static constexpr juce::uint32 background = 0xff202428;

    DarkParent()
    {
        setSize (880, 416);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (background)); }
};

/** Lets components go on the desktop of a bare virtual display. Without a window manager some
    of the atoms JUCE sets on a new window do not exist, and Xlib's default error handler ends
    the process; a plug-in's host, like a JUCE application, installs a handler that carries on. */
inline void allowDesktopWindows()
{
   #if JUCE_LINUX
    using ErrorHandler = int (*) (void*, void*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

    static const bool installed = []
    {
        if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
            if (auto set = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });
        return true;
    }();
    (void) installed;
   #endif
}

/** Held while a test has a window on the desktop: test processes that share one virtual display
    would otherwise take the keyboard focus from one another's windows. */
class DesktopFocusLock
{
public:
    DesktopFocusLock() { lock.enter (-1); }
    ~DesktopFocusLock() { lock.exit(); }

    DesktopFocusLock (const DesktopFocusLock&) = delete;
    DesktopFocusLock& operator= (const DesktopFocusLock&) = delete;

private:
    juce::InterProcessLock lock { "TORB-desktop-focus-"
                                  + juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).retainCharacters ("0123456789") };
};

/** A parent on the desktop, so that keyboard focus and key presses take their real path. */
template <typename ParentType>
struct OnDesktop : private DesktopFocusLock,
                   public ParentType
{
    template <typename... Args>
    explicit OnDesktop (Args&&... args) : ParentType (std::forward<Args> (args)...)
    {
        allowDesktopWindows();
        this->addToDesktop (0);
        this->setVisible (true);
    }

    /** Delivers a key press as the window does: to the focused component, then up its parents
        until one uses it. */
    bool press (const juce::KeyPress& key) { return this->getPeer()->handleKeyPress (key); }
};

/** Paints a component with its children into a software image at the given scale. */
inline juce::Image render (juce::Component& component, float scale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                       juce::roundToInt ((float) component.getHeight() * scale), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

/** Writes a picture to /tmp for looking at, over the dark background (white text on a
    transparent image would not show). */
inline void savePng (const juce::Image& image, const juce::String& name)
{
    juce::Image flat (juce::Image::RGB, image.getWidth(), image.getHeight(), false, juce::SoftwareImageType());
    {
        juce::Graphics g (flat);
        g.fillAll (juce::Colour (DarkParent::background));
        g.drawImageAt (image, 0, 0);
    }

    const auto file = juce::File ("/tmp").getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (flat, out);
}

/** The range a fade's smoothstep amount can have, given that the fade started between startLo
    and startHi and was sampled between nowLo and nowHi (high-resolution milliseconds). */
struct FadeBounds
{
    float lo, hi;
};

inline FadeBounds fadeBounds (double startLo, double startHi, double nowLo, double nowHi,
                              double lengthMs = 250.0)
{
    const auto amount = [lengthMs] (double elapsed)
    { return Vyxsen::ui::smoothstep ((float) (elapsed / lengthMs)); };
    return { amount (nowLo - startHi) - 1.0e-4f, amount (nowHi - startLo) + 1.0e-4f };
}

/** A mouse event at the centre of the component, as the wheel and click handlers receive it. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::ModifierKeys modifiers = {})
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), centre, modifiers,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, centre, now, 1, false };
}

inline juce::MouseWheelDetails wheelOf (float deltaY, bool smooth)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = deltaY;
    wheel.isSmooth = smooth;
    return wheel;
}

/** The rows and columns of an image holding any visible pixel, as a rectangle. */
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area)
{
    int left = area.getRight(), right = area.getX(), top = area.getBottom(), bottom = area.getY();
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 40)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x + 1);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y + 1);
            }
    return right > left ? juce::Rectangle<int> (left, top, right - left, bottom - top) : juce::Rectangle<int>();
}

/** Lets the message loop run until the condition holds, for three seconds at most; tells
    whether it came to hold. */
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 3000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        TestUtils::pumpMessages (20);
    }
    return true;
}

inline double nowHiRes() { return juce::Time::getMillisecondCounterHiRes(); }

/** Counts live objects of a kind: construct one as a member of the tracked object. */
struct LiveCounter
{
    explicit LiveCounter (int& countToUse) : count (countToUse) { ++count; }
    ~LiveCounter() { --count; }
    LiveCounter (const LiveCounter&) = delete;
    LiveCounter& operator= (const LiveCounter&) = delete;
    int& count;
};

/** Runs a function when destroyed: shows whether a stored callback was dropped or kept. */
struct OnDestruction
{
    explicit OnDestruction (std::function<void()> f) : onDestroyed (std::move (f)) {}
    ~OnDestruction() { if (onDestroyed) onDestroyed(); }
    OnDestruction (const OnDestruction&) = delete;
    OnDestruction& operator= (const OnDestruction&) = delete;
    std::function<void()> onDestroyed;
};
} // namespace DialogTestSupport
