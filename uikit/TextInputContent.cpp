/*
 * Builds the content of the dialog that asks for a text. The constructor styles the field and the
 * buttons and wires Return for single-line fields. resized stacks the header band, the message and
 * the field from the top, while layOutHeaderAndButtons, which derived contents can reuse, places
 * the header row and the two buttons.
 */
#include "uikit/TextInputContent.h"

#include "uikit/Fonts.h"

namespace VyxDialog
{
namespace
{
// The accent colour of the caret and, made translucent, of the selection highlight.
const juce::Colour accent { 0xffd368ac };

void colourScrollBars (juce::TextEditor& editor)
{
    // The field's scroll bars belong to its inner viewport, which does not inherit colours.
    for (auto* child : editor.getChildren())
    {
        if (auto* viewport = dynamic_cast<juce::Viewport*> (child))
        {
            for (auto* bar : { &viewport->getVerticalScrollBar(), &viewport->getHorizontalScrollBar() })
            {
                bar->setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x80));
                bar->setColour (juce::ScrollBar::trackColourId, juce::Colour (0xff383838));
            }
        }
    }
}
} // namespace

TextInputContent::TextInputContent (const juce::String& title, const juce::String& message,
                                    const juce::String& initialText, bool isSingleLine)
    : primaryButton ({}, juce::Font (makeMediumFont (16.0f))),
      cancelButton ("CANCEL", juce::Font (makeMediumFont (16.0f))),
      singleLine (isSingleLine ? 1 : 0)
{
    addHeaderRow (headerLabel, titleLabel, title);
    addMessageLabel (messageLabel, message);

    // Names may be typed in any script: the field's font falls back where Montserrat has no glyph.
    textEditor.setMultiLine (! isSingleLine, ! isSingleLine);
    textEditor.setReturnKeyStartsNewLine (! isSingleLine);
    const juce::Font fieldFont (makeMediumFontWithFallback (16.0f));
    textEditor.setFont (fieldFont);
    textEditor.setText (initialText, true);
    // Applied to all the text as well, so the text already in the field uses the fallback font
    // too.
    textEditor.applyFontToAllText (fieldFont);
    textEditor.setPopupMenuEnabled (true);
    textEditor.setJustification (juce::Justification::centred);
    textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff2d2d2d));
    textEditor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    textEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    textEditor.setColour (juce::TextEditor::highlightColourId, accent.withAlpha ((juce::uint8) 0x42));
    textEditor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    textEditor.setColour (juce::CaretComponent::caretColourId, accent);
    colourScrollBars (textEditor);
    addAndMakeVisible (textEditor);

    for (auto* button : { &primaryButton, &cancelButton })
    {
        addAndMakeVisible (*button);
        styleDialogButton (*button);
    }

    // Only single-line fields get a Return handler. onSubmit is checked when Return is pressed, so
    // it may be assigned after construction.
    if (isSingleLine)
        textEditor.onReturn = [this]
        {
            if (onSubmit)
                onSubmit();
        };

    setSize (640, 384);
}

void TextInputContent::layOutHeaderAndButtons()
{
    layOutHeaderRow (headerLabel, titleLabel, headerBand);

    const auto x0 = (getWidth() - buttonRowSpan) / 2;
    const auto y = getHeight() - buttonTopFromBottom;
    primaryButton.setBounds (x0, y, buttonWidth, buttonHeight);
    cancelButton.setBounds (x0 + buttonPitch, y, buttonWidth, buttonHeight);
}

void TextInputContent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto band = juce::jmin (h, headerBand);

    layOutHeaderAndButtons();

    // The message gets its ideal height plus 12 of padding, held between 40 and 80 and never more
    // than the space below the header.
    const auto idealMessage = messageLabel.getIdealHeight (w - 24) + 12;
    const auto mh = juce::jmin (juce::jlimit (40, 80, idealMessage), h - band);
    messageLabel.setBounds (12, band + 6, juce::jmax (0, w - 24), juce::jmax (0, mh - 12));

    // Example at 640 × 384 with mh 40: the message sits at y 54 and is 28 high, and the field
    // takes (24, 94, 592, 212), ending 78 pixels above the bottom edge.
    const auto fieldArea = juce::jmax (0, h - band - mh - 72);
    textEditor.setBounds (24, band + 6 + mh, juce::jmax (0, w - 48), juce::jmax (0, fieldArea - 12));
}
} // namespace VyxDialog
