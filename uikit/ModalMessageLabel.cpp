/*
 * A Label that does its own drawing. It builds a centred, character-wrapped TextLayout from its
 * text, font and colour, caches it in resized(), and paints it clipped to the width left of the
 * scroll bar. The ScrollBar child compares the text's height plus the margin with the label's
 * height. It shows only when the text overflows, and its range start is then the drawing offset.
 * Text and colour changes rebuild the layout through resized(); scroll bar moves and wheel steps
 * only repaint.
 */
#include "uikit/ModalMessageLabel.h"

#include <cmath>

namespace Vyxsen::ui
{
ModalMessageLabel::ModalMessageLabel()
{
    setMinimumHorizontalScale (1.0f);
    setEditable (false, false);

    scrollBar.setAutoHide (true);
    scrollBar.setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    scrollBar.setColour (juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
    scrollBar.setSingleStepSize (20.0);
    addChildComponent (scrollBar);
    scrollBar.addListener (this);
}

ModalMessageLabel::~ModalMessageLabel()
{
    scrollBar.removeListener (this);
}

juce::TextLayout ModalMessageLabel::layOut (int width) const
{
    juce::AttributedString text;
    text.append (getText(), getFont(), findColour (juce::Label::textColourId));
    text.setJustification (juce::Justification::centred);
    text.setLineSpacing (0.0f);
    text.setWordWrap (juce::AttributedString::byChar);

    juce::TextLayout result;
    // The wrap width always leaves textInsetForScrollBar free, whether or not the bar shows, so
    // the bar appearing never rewraps the text. The width is at least 1, and the height limit is
    // practically none.
    result.createLayout (text, (float) juce::jmax (1, width - textInsetForScrollBar), 1.0e7f);
    return result;
}

int ModalMessageLabel::getIdealHeight (int width) const
{
    // Example: a layout 37.2 pixels high gives 38 + 4 = 42.
    return (int) std::ceil (layOut (width).getHeight()) + heightMargin;
}

void ModalMessageLabel::resized()
{
    layout = layOut (getWidth());

    const auto neededHeight = (double) layout.getHeight() + heightMargin;
    const auto height = getHeight();

    scrollBar.setBounds (getWidth() - scrollBarWidth, 0, scrollBarWidth, height);
    // The total is never below the visible height, so text that fits gives a range of 0 to height
    // that covers it all.
    scrollBar.setRangeLimits (0.0, juce::jmax (neededHeight, (double) height));
    // Keeps the scroll position and sets the visible span to the new height. ScrollBar keeps the
    // start inside the new limits.
    scrollBar.setCurrentRange (scrollBar.getCurrentRangeStart(), (double) height);
    scrollBar.setVisible (neededHeight > (double) height);
}

void ModalMessageLabel::paint (juce::Graphics& g)
{
    const auto textWidth = juce::jmax (0, getWidth() - textInsetForScrollBar);
    const auto layoutHeight = layout.getHeight();

    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (0, 0, textWidth, getHeight());

    // Scrolled text moves up by the range start. Text that fits is centred vertically and never
    // starts above the top.
    const auto y = scrollBar.isVisible() ? -(float) scrollBar.getCurrentRangeStart()
                                         : juce::jmax (0.0f, ((float) getHeight() - layoutHeight) * 0.5f);
    layout.draw (g, { 0.0f, y, (float) juce::jmax (1, textWidth), layoutHeight });
}

void ModalMessageLabel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Without a scroll bar the wheel does nothing, and it is not passed on to the dialog.
    if (! scrollBar.isVisible())
        return;

    const auto step = wheel.isSmooth ? smoothWheelStep : wheelStep;
    // A positive deltaY, an upward wheel, lowers the start. For example, deltaY 0.1 with the 140
    // step moves the text 14 pixels toward its top.
    const auto newStart = scrollBar.getCurrentRangeStart() - (double) wheel.deltaY * step;
    scrollBar.setCurrentRange (newStart, scrollBar.getCurrentRangeSize());
}

void ModalMessageLabel::textWasChanged()
{
    // A new text starts scrolled to its top.
    scrollBar.setCurrentRange (0.0, scrollBar.getCurrentRangeSize());
    resized();
    repaint();
}

void ModalMessageLabel::colourChanged()
{
    // The text colour is baked into the cached layout, so the layout must be rebuilt.
    resized();
    repaint();
}

void ModalMessageLabel::scrollBarMoved (juce::ScrollBar*, double)
{
    repaint();
}
} // namespace Vyxsen::ui
