/*
 * Turns TextInputContent into a fixed 640 by 224 dialog with a medium 15-point message font and a
 * SAVE button. It then centres the message and the field in the space below the header band.
 */
#include "uikit/PresetNameContent.h"

#include "uikit/Fonts.h"

namespace VyxDialog
{
PresetNameContent::PresetNameContent (const juce::String& title, const juce::String& message,
                                      const juce::String& initialName)
    : TextInputContent (title, message, initialName, true)
{
    setSize (dialogWidth, dialogHeight);
    messageLabel.setFont (juce::Font (makeMediumFontWithFallback (15.0f)));
    // The label caches its layout, so the layout is rebuilt after the font change.
    messageLabel.resized();
    primaryButton.setButtonText ("SAVE");

    // The message's height depends on its font.
    resized();
}

void PresetNameContent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto band = juce::jmin (h, headerBand);

    layOutHeaderAndButtons();

    // The message slot is the text's ideal height plus 12, held between 36 and 48.
    const auto mh = juce::jlimit (36, 48, messageLabel.getIdealHeight (w - 24) + 12);
    // The leftover height is split evenly above and below the block that holds the message and the
    // field.
    const auto top = juce::jmax (0, (h - band - mh - 94) / 2);

    messageLabel.setBounds (12, top + band + 6, juce::jmax (0, w - 24), juce::jmax (0, mh - 12));
    textEditor.setBounds (24, band + 8 + mh + top, juce::jmax (0, w - 48), fieldHeight);
}
} // namespace VyxDialog
