#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Vyxsen::ui
{
/** The message text of a dialog: a label that lays its text out itself, centred and wrapped,
    and scrolls it with a thin bar of its own when it is taller than the label.

    Text, font and text colour are set through the ordinary Label interface; the label's own
    justification is not used (the text is always centred). A font change takes effect at the
    next layout: call resized() after setFont. */
class ModalMessageLabel : public juce::Label,
                          private juce::ScrollBar::Listener
{
public:
    ModalMessageLabel();
    ~ModalMessageLabel() override;

    /** The height the text needs at the given label width, margin included. */
    int getIdealHeight (int width) const;

    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void colourChanged() override;

    /** The scroll bar, for reading its state. */
    const juce::ScrollBar& getScrollBar() const noexcept { return scrollBar; }

    static constexpr int scrollBarWidth = 10;
    static constexpr int textInsetForScrollBar = 14;
    static constexpr int heightMargin = 4;
    static constexpr double wheelStep = 140.0;
    static constexpr double smoothWheelStep = 512.0;

protected:
    void textWasChanged() override;

private:
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;
    juce::TextLayout layOut (int width) const;

    juce::TextLayout layout;
    juce::ScrollBar scrollBar { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalMessageLabel)
};
} // namespace Vyxsen::ui
