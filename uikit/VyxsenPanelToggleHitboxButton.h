#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An invisible text button over a part of the interface that opens a panel (the info panel's
    hit area on the header logo). It draws nothing itself: its look-and-feel, VyxsenHitboxLNF,
    shows a dark rounded box whose opacity follows this button's fade, eased over 250 ms as the
    mouse enters, presses and leaves. */
class VyxsenPanelToggleHitboxButton : public juce::TextButton,
                                      public juce::Timer
{
public:
    explicit VyxsenPanelToggleHitboxButton (const juce::String& buttonText);
    ~VyxsenPanelToggleHitboxButton() override;

    /** The hover and press fade, 0 … 1, that the look-and-feel draws. */
    float getFadeAmount() const noexcept { return fadeAmount; }

    void animateFadeTo (float target);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void timerCallback() override;

protected:
    /** The animation's clock; tests step it by hand. */
    virtual juce::uint32 currentTimeMs() const;

private:
    float fadeAmount = 0.0f;
    float fadeFrom = 0.0f;
    float fadeTo = 0.0f;
    juce::uint32 fadeStartCounter = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyxsenPanelToggleHitboxButton)
};
