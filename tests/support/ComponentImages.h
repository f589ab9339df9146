#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>

/** Painting components headless into software images, looking at single pixels, and real mouse
    events for driving components by hand. */
namespace ComponentImages
{
/** The component and its children painted at the given scale over a background. */
inline juce::Image paint (juce::Component& component, float scale = 1.0f,
                          juce::Colour background = juce::Colours::transparentBlack)
{
    const auto width = juce::jmax (1, juce::roundToInt (static_cast<float> (component.getWidth()) * scale));
    const auto height = juce::jmax (1, juce::roundToInt (static_cast<float> (component.getHeight()) * scale));
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

/** The ARGB value of one pixel, for readable comparisons in test failures. */
inline juce::uint32 argbAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

/** True when every channel differs by no more than the tolerance. */
inline bool closeTo (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const auto near = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs (int (a) - int (b)) <= tolerance; };
    return near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
        && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue());
}

/** The smallest rectangle holding every pixel of the area (the whole image when none is given)
    for which the test holds; empty when none does. */
inline juce::Rectangle<int> boundsOf (const juce::Image& image, const std::function<bool (juce::Colour)>& test,
                                      juce::Rectangle<int> area = {})
{
    area = area.isEmpty() ? image.getBounds() : area.getIntersection (image.getBounds());
    int left = area.getRight(), top = area.getBottom(), right = -1, bottom = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test (image.getPixelAt (x, y)))
            {
                left = juce::jmin (left, x);
                top = juce::jmin (top, y);
                right = juce::jmax (right, x);
                bottom = juce::jmax (bottom, y);
            }
    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
}

/** True when both images have the same size and the same pixels. */
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** Writes the image as a PNG (name.png) into the folder named by TORB_TEST_PICTURES, when it is
    set, so a person can look at what the components draw. A background given is put behind
    the image first: white text on a transparent image would not show. */
inline void saveForViewing (const juce::Image& image, const juce::String& name,
                            juce::Colour background = juce::Colours::transparentBlack)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("TORB_TEST_PICTURES", {});
    if (folder.isEmpty())
        return;

    auto picture = image;
    if (! background.isTransparent())
    {
        picture = juce::Image (juce::Image::ARGB, image.getWidth(), image.getHeight(), false, juce::SoftwareImageType());
        juce::Graphics g (picture);
        g.fillAll (background);
        g.drawImageAt (image, 0, 0);
    }

    const juce::File file = juce::File (folder).getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (picture, stream);
}

/** A mouse event at a point inside the component, with the given buttons and keys held. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::ModifierKeys mods,
                                    juce::Point<float> position = { 4.0f, 4.0f })
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1,
                             false);
}

inline juce::MouseEvent leftButton (juce::Component& component)
{
    return mouseEvent (component, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
}

inline juce::MouseEvent rightButton (juce::Component& component)
{
    return mouseEvent (component, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
}

inline juce::MouseEvent noButton (juce::Component& component)
{
    return mouseEvent (component, juce::ModifierKeys());
}
} // namespace ComponentImages
