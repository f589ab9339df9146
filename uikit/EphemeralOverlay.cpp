/*
 * Fades the overlay in, out or through repeated flash pulses by animating the component's own
 * alpha from a timer, and paints a rectangle, rounded shape or card beneath that alpha. fadeIn,
 * fadeOut and startFlash each overwrite the shared phase state and start the timer. timerCallback
 * advances elapsedSeconds, derives the alpha from the rising or falling phase, and switches phase
 * or stops at the end of each phase.
 */
#include "uikit/EphemeralOverlay.h"

#include "uikit/CardPainter.h"

#include <algorithm>

namespace
{
constexpr int tickMs = 16;
// Each tick advances the fade by a sixtieth of a second, whatever time really passed.
constexpr float tickSeconds = 1.0f / 60.0f;
// With the fixed 1/60 s step, a 250 ms fade ends after about 15 ticks, which is roughly 240 ms of
// real time at 16 ms per tick.
constexpr int fadeMs = 250;

float fadeProgress (float elapsedSeconds, int durationMs)
{
    // Durations below 1 ms count as 1 ms, so there is no division by zero: a 0 ms rise reaches e =
    // 1 on the first tick (0.0167 / 0.001, clamped).
    const auto seconds = static_cast<float> (std::max (1, durationMs)) / 1000.0f;
    return std::clamp (elapsedSeconds / seconds, 0.0f, 1.0f);
}
} // namespace

EphemeralOverlay::EphemeralOverlay()
{
    // Neither the overlay nor any child takes clicks, so the controls under it keep working.
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    setAlpha (0.0f);
}

EphemeralOverlay::~EphemeralOverlay()
{
    stopTimer();
}

void EphemeralOverlay::setOverlayColour (juce::Colour colour)
{
    overlayColour = colour;
    repaint();
}

void EphemeralOverlay::enableCardStyle()
{
    cardStyle = true;
    repaint();
}

void EphemeralOverlay::setCornerRadius (float radius)
{
    cornerRadius = radius;
    repaint();
}

void EphemeralOverlay::setRoundedCorners (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    roundTopLeft = topLeft;
    roundTopRight = topRight;
    roundBottomLeft = bottomLeft;
    roundBottomRight = bottomRight;
    repaint();
}

void EphemeralOverlay::fadeIn (float target)
{
    const auto clampedTarget = std::clamp (target, 0.0f, 1.0f);
    // A repeated request for the running target is ignored. Any other request restarts from the
    // current alpha, so turning a fade-out around causes no jump.
    if (isVisible() && mode == fadeInMode && juce::exactlyEqual (targetAlpha, clampedTarget))
        return;

    mode = fadeInMode;
    fadeInMs = fadeMs;
    targetAlpha = clampedTarget;
    elapsedSeconds = 0.0f;
    fadingOut = false;
    startAlpha = getAlpha();

    setVisible (true);
    toFront (false);
    startTimer (tickMs);
}

void EphemeralOverlay::fadeOut()
{
    fadeOutMs = fadeMs;
    startAlpha = getAlpha();

    // An alpha at or below 0.001 counts as already gone, so the overlay is hidden at once without
    // starting the timer.
    if (! isVisible() || startAlpha <= 0.001f)
    {
        stopTimer();
        setAlpha (0.0f);
        setVisible (false);
        return;
    }

    mode = fadeOutMode;
    elapsedSeconds = 0.0f;
    fadingOut = true;
    startTimer (tickMs);
}

void EphemeralOverlay::startFlash (int riseMs, int fallMs, float peakAlpha, int pulses)
{
    mode = flashMode;
    fadeInMs = riseMs;
    fadeOutMs = fallMs;
    targetAlpha = std::clamp (peakAlpha, 0.0f, 1.0f);
    pulsesLeft = pulses;
    startAlpha = 0.0f;
    elapsedSeconds = 0.0f;
    fadingOut = false;

    setAlpha (0.0f);
    setVisible (true);
    toFront (false);
    startTimer (tickMs);
}

void EphemeralOverlay::timerCallback()
{
    elapsedSeconds += tickSeconds;
    float alpha = 0.0f;

    if (fadingOut)
    {
        const auto e = fadeProgress (elapsedSeconds, fadeOutMs);
        alpha = (1.0f - e) * startAlpha;

        if (e >= 1.0f)
        {
            // Post-decrement: with pulses = 3 the falls see 3, 2 and 1, restarting after the first
            // two and stopping after the third. A fade-out, or pulses below 2, stops after one
            // fall.
            const auto pulsesBefore = pulsesLeft--;
            if (mode != flashMode || pulsesBefore < 2)
            {
                stopTimer();
                setVisible (false);
            }
            else
            {
                elapsedSeconds = 0.0f;
                fadingOut = false;
                startAlpha = 0.0f;
                alpha = 0.0f;
            }
        }
    }
    else
    {
        const auto e = fadeProgress (elapsedSeconds, fadeInMs);
        alpha = startAlpha + (targetAlpha - startAlpha) * e;

        if (e >= 1.0f)
        {
            // In a flash the peak becomes the start of the fall. A plain fade-in stops here and
            // stays visible at its target.
            if (mode == flashMode)
            {
                startAlpha = targetAlpha;
                fadingOut = true;
                elapsedSeconds = 0.0f;
            }
            else
            {
                stopTimer();
            }
        }
    }

    // The component keeps its alpha as a byte and tells of a change only when the byte changes.
    setAlpha (std::clamp (alpha, 0.0f, 1.0f));
    repaint();
}

void EphemeralOverlay::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool allRounded = roundTopLeft && roundTopRight && roundBottomLeft && roundBottomRight;
    const bool anyRounded = roundTopLeft || roundTopRight || roundBottomLeft || roundBottomRight;

    if (cardStyle && cornerRadius > 0.0f && allRounded)
    {
        auto style = defaultCardStyle();
        style.cornerRadius = cornerRadius;
        paintCard (g, bounds, style);
        return;
    }

    g.setColour (overlayColour);

    // Corners whose flag is false stay square. A zero radius, or no rounded corner, falls through
    // to a plain rectangle.
    if (cornerRadius > 0.0f && anyRounded)
    {
        juce::Path shape;
        shape.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                   cornerRadius, cornerRadius,
                                   roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
        g.fillPath (shape);
    }
    else
    {
        g.fillRect (bounds);
    }
}
