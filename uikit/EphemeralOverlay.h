#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A layer that fades in, fades out or flashes over a part of the interface: the dimmer over the
    controls while bypassed, the flash over a clicked button or over the preset display.

    Its visible opacity is the component's own alpha, animated by a 16 ms timer; inside it the
    overlay paints a plain shape in its colour, or a card. Each tick counts as 1/60 s whatever
    time really passed, so a fade's length is a number of ticks. It never takes a click. */
class EphemeralOverlay : public juce::Component,
                         public juce::Timer
{
public:
    EphemeralOverlay();
    ~EphemeralOverlay() override;

    void setOverlayColour (juce::Colour colour);
    /** Paints a card instead of the plain colour (only while all four corners are rounded). */
    void enableCardStyle();
    void setCornerRadius (float radius);
    void setRoundedCorners (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);

    /** Shows the overlay and fades from its current alpha to the target over 250 ms. Asking again
        for the target it is already fading in to changes nothing. */
    void fadeIn (float target);

    /** Fades from the current alpha to nothing over 250 ms, then hides; hides at once when there
        is nothing to fade. */
    void fadeOut();

    /** Pulses from nothing to the peak and back, the given number of times, then hides. */
    void startFlash (int riseMs, int fallMs, float peakAlpha, int pulses);

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    /** Values of mode. */
    enum Mode
    {
        flashMode = 0,
        fadeInMode = 1,
        fadeOutMode = 2
    };

    int mode = flashMode;
    int fadeInMs = 50;
    int fadeOutMs = 300;
    float targetAlpha = 0.2f;
    float startAlpha = 0.0f;
    float elapsedSeconds = 0.0f;
    /** The phase of the current pulse: falling rather than rising. */
    bool fadingOut = false;
    int pulsesLeft = 0;
    float cornerRadius = 12.0f;
    bool roundTopLeft = true;
    bool roundTopRight = true;
    bool roundBottomLeft = true;
    bool roundBottomRight = true;
    bool cardStyle = false;
    juce::Colour overlayColour { juce::Colours::white.withAlpha (static_cast<juce::uint8> (0x33)) };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EphemeralOverlay)
};
