/*
 * Draws and drives the scale-menu grip: a button that strokes two outward corner brackets,
 * brightens over 250 ms while hovered, held or while the menu is open, and ignores any part of
 * itself the content reports as covered. hitTest and paintButton both go through getOccludedArea,
 * so the covered part neither takes the mouse nor shows the grip. mouseDown marks a press begun on
 * the grip so that drags and releases coming from elsewhere never click it. updateHoverTarget
 * starts a 16 ms timer whose ticks move hoverAmount until the fade ends.
 */
#include "uikit/RescaleSurface.h"

#include <algorithm>
#include <cmath>

namespace vyxRescale
{
namespace
{
// Length of one hover fade; hoverAmount moves linearly from hoverFrom to hoverTo over this span.
constexpr double hoverMs = 250.0;
constexpr float strokeWidth = 1.75f;
// Space kept on each side between the button's bounds and the scaled drawing.
constexpr float gripInset = 6.0f;
} // namespace

Surface::ResizeButton::ResizeButton()
    : juce::Button ("Interface size")
{
    setButtonText ("Interface size");

    // Two corner brackets with their diagonals, pointing outwards, in a 24 x 24 box.
    gripPath.startNewSubPath (4.0f, 10.0f);
    gripPath.lineTo (4.0f, 4.0f);
    gripPath.lineTo (10.0f, 4.0f);
    gripPath.startNewSubPath (4.0f, 4.0f);
    gripPath.lineTo (10.0f, 10.0f);
    gripPath.startNewSubPath (20.0f, 14.0f);
    gripPath.lineTo (20.0f, 20.0f);
    gripPath.lineTo (14.0f, 20.0f);
    gripPath.startNewSubPath (20.0f, 20.0f);
    gripPath.lineTo (14.0f, 14.0f);
}

juce::Rectangle<int> Surface::ResizeButton::getOccludedArea() const
{
    if (occlusionProvider == nullptr)
        return {};

    // The provider speaks in the content's coordinates, which are the grip's parent's.
    const auto area = occlusionProvider->getResizeOcclusionArea() - getPosition();
    return area.getIntersection (getLocalBounds());
}

bool Surface::ResizeButton::hitTest (int x, int y)
{
    // A point in the covered area falls through to whatever lies beneath the grip.
    if (getOccludedArea().contains (x, y))
        return false;
    return juce::Button::hitTest (x, y);
}

void Surface::ResizeButton::mouseEnter (const juce::MouseEvent& event)
{
    juce::Button::mouseEnter (event);
    updateHoverTarget();
}

void Surface::ResizeButton::mouseExit (const juce::MouseEvent& event)
{
    juce::Button::mouseExit (event);
    updateHoverTarget();
}

void Surface::ResizeButton::mouseDown (const juce::MouseEvent& event)
{
    // Recorded before the base class sees the press, so mouseDrag and mouseUp know the gesture
    // began here.
    pressedInside = true;
    juce::Button::mouseDown (event);
}

void Surface::ResizeButton::mouseDrag (const juce::MouseEvent& event)
{
    if (pressedInside)
        juce::Button::mouseDrag (event);
}

void Surface::ResizeButton::mouseUp (const juce::MouseEvent& event)
{
    // A release without a press on the grip never clicks.
    if (pressedInside)
    {
        pressedInside = false;
        juce::Button::mouseUp (event);
    }
    else
    {
        // The base class never sees this release, so the button state is set by hand from where
        // the mouse is now.
        setState (isMouseOver (true) ? buttonOver : buttonNormal);
    }

    updateHoverTarget();
}

void Surface::ResizeButton::advanceHover()
{
    // Clamping holds the fade at its ends: 125 ms after the start of a 0 to 1 fade gives 0.5.
    const auto progress = std::clamp ((juce::Time::getMillisecondCounterHiRes() - hoverStartMs) / hoverMs, 0.0, 1.0);
    hoverAmount = hoverFrom + (hoverTo - hoverFrom) * (float) progress;
}

void Surface::ResizeButton::updateHoverTarget()
{
    advanceHover();

    const auto target = (menuOpen || isMouseOver (true) || getState() == buttonDown) ? 1.0f : 0.0f;
    // An unchanged target returns without restarting, so the call on every paint does not reset
    // the fade's clock.
    if (juce::exactlyEqual (target, hoverTo))
        return;

    hoverFrom = hoverAmount;
    hoverTo = target;
    hoverStartMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (16);
}

void Surface::ResizeButton::timerCallback()
{
    advanceHover();
    repaint();

    // The last advanceHover has already reached hoverTo, so stopping here leaves the exact target.
    if (juce::Time::getMillisecondCounterHiRes() - hoverStartMs >= hoverMs)
        stopTimer();
}

void Surface::ResizeButton::paintButton (juce::Graphics& g, bool, bool)
{
    // Picks up changes to menuOpen or the mouse that reached the grip without one of its own
    // events.
    updateHoverTarget();
    const juce::Graphics::ScopedSaveState savedState (g);

    if (const auto occluded = getOccludedArea(); ! occluded.isEmpty())
        g.excludeClipRegion (occluded);

    // The path's bounds grow by half the stroke so the stroked ends are not cut off; the transform
    // fits them centred, proportions kept, inside the button less gripInset per side.
    const auto source = gripPath.getBounds().expanded (strokeWidth * 0.5f);
    const juce::Rectangle<float> destination (gripInset, gripInset,
                                              std::max (0.0f, (float) getWidth() - 2.0f * gripInset),
                                              std::max (0.0f, (float) getHeight() - 2.0f * gripInset));
    const auto placement = juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (source, destination);

    // The grip never drops below 72% opacity: at rest 0.72 gives alpha 184, full hover gives 255.
    const auto amount = 0.72f + 0.28f * hoverAmount;
    const auto alpha = amount <= 0.0f ? 0 : (amount >= 1.0f ? 255 : (int) std::lround (amount * 255.0f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) alpha));
    g.strokePath (gripPath, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                  placement);
}
} // namespace vyxRescale
