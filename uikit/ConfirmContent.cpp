/*
 * Lays out the confirmation dialog: the constructor builds the header, message and buttons and
 * sizes the dialog from the message's ideal height; resized places the message under the header
 * band and centres one or two buttons near the bottom.
 */
#include "uikit/ConfirmContent.h"

#include "uikit/Fonts.h"

namespace VyxDialog
{
namespace
{
constexpr int headerBand = 40;

juce::String orDefault (const juce::String& text, const char* fallback)
{
    return text.isEmpty() ? juce::String (fallback) : text;
}
} // namespace

ConfirmContent::ConfirmContent (const juce::String& title, const juce::String& message,
                                const juce::String& confirmText, const juce::String& cancelText)
    : confirmButton (orDefault (confirmText, "OK"), juce::Font (makeMediumFont (16.0f))),
      cancelButton (orDefault (cancelText, "CANCEL"), juce::Font (makeMediumFont (16.0f)))
{
    addHeaderRow (headerLabel, titleLabel, title);
    addMessageLabel (messageLabel, message);

    for (auto* button : { &confirmButton, &cancelButton })
    {
        addAndMakeVisible (*button);
        button->setButtonText (button->getButtonText().toUpperCase());
        styleDialogButton (*button);
    }

    // The cancel button still exists with its default text but is hidden; resized then centres the
    // confirm button alone.
    if (cancelText.isEmpty())
        cancelButton.setVisible (false);

    const auto messageWidth = dialogWidth - 28;
    // An ideal message height of 40 gives 152, raised to 180; 300 gives 412, cut to 360.
    setSize (dialogWidth, juce::jlimit (minimumHeight, maximumHeight, messageLabel.getIdealHeight (messageWidth) + 112));
}

void ConfirmContent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto band = juce::jmin (h, headerBand);

    layOutHeaderRow (headerLabel, titleLabel, headerBand);

    // At h = 180 the message gets min(140, 80) = 80, so a 68 px label starting at y = 46.
    const auto messageArea = juce::jmin (h - band, juce::jmax (0, h - 100));
    messageLabel.setBounds (14, band + 6, juce::jmax (0, w - 28), juce::jmax (0, messageArea - 12));

    const auto x0 = cancelButton.isVisible() ? (w - buttonRowSpan) / 2 : (w - buttonWidth) / 2;
    confirmButton.setBounds (x0, h - buttonTopFromBottom, buttonWidth, buttonHeight);
    cancelButton.setBounds (x0 + buttonPitch, h - buttonTopFromBottom, buttonWidth, buttonHeight);
}
} // namespace VyxDialog
