#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The flat, rounded button of the whole interface: slot buttons, the preset display and its
    arrows, the Mode selector, header and panel toggles, dialog buttons and menu rows.

    Its look comes from flags its owner sets once (filled, hover-fill or plain style, corners,
    custom colours) and from the component properties read on every paint:
    - "role" = "mode": the Mode selector's style (accent when on);
    - "hoverARGB" (int, ARGB): the colour a filled button moves to on hover; its presence alone
      turns the blend on;
    - "isPresetDisplay" (bool): keeps 8 px free on each side when the text does not fit.

    Every highlight follows one hover amount, eased in and out over 250 ms. A right click never
    presses the button: it goes to onRightClick, and its release is ignored. The button lets every
    key pass on. */
class BarButton : public juce::Button,
                  public juce::Timer
{
public:
    BarButton (const juce::String& buttonText, const juce::Font& buttonFont);
    ~BarButton() override;

    /** Called on a right mouse-down instead of pressing the button. */
    std::function<void (const juce::MouseEvent&)> onRightClick;

    void setAlternateTextColour (bool shouldUseAlternate);
    void setButtonFont (const juce::Font& newFont);
    void setTextJustification (int justificationFlags);
    void setCustomColours (juce::Colour fill, juce::Colour textColour);
    void setSelected (bool shouldBeSelected);
    void setCornerRadius (float radius);
    void setRoundedCorners (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);
    void useFilledStyle();
    void useHoverFillStyle();
    void enableHoverColourBlend();

    /** While locked, leaving the button keeps its highlight (the preset bar while its browser is
        open). Locking animates the highlight up, unlocking down. */
    void setHoverLocked (bool shouldBeLocked);
    void releaseHover();

    /** Eases the hover amount from where it is to the target over 250 ms. */
    void animateHoverTo (float target);

    bool getRoundedCorners (bool& topLeft, bool& topRight, bool& bottomLeft, bool& bottomRight) const;
    bool hasRoundedCorners() const noexcept;
    float getCornerRadius() const noexcept { return cornerRadius; }
    float getHoverAmount() const noexcept { return hoverAmount; }
    bool isSelected() const noexcept { return selected; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
    void timerCallback() override;

    bool alternateTextColour = false;
    bool hoverLocked = false;
    bool roundTopLeft = true;
    bool roundTopRight = true;
    bool roundBottomLeft = true;
    bool roundBottomRight = true;
    bool filledStyle = false;
    bool hoverFillStyle = false;
    bool hoverColourBlend = false;
    int justification = juce::Justification::centred;
    /** Pixels kept free left and right of the text. */
    int textInset = 0;

protected:
    /** The animation's clock; tests step it by hand. */
    virtual juce::uint32 currentTimeMs() const;

private:
    void fillButtonShape (juce::Graphics& g, juce::Colour colour);

    juce::Font font;
    bool selected = false;
    float cornerRadius = 12.0f;
    bool hasCustomColours = false;
    juce::Colour customFill;
    juce::Colour customText;
    bool rightClickPending = false;
    float hoverAmount = 0.0f;
    float hoverFrom = 0.0f;
    float hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarButton)
};
