#pragma once

#include "uikit/BarButton.h"
#include "uikit/ModalMessageLabel.h"
#include "uikit/VyxModalContent.h"

namespace VyxDialog
{
/** A confirmation or a notice: the header row, a message and one or two buttons. Its height
    follows the message, from 180 to 360 px; a longer message scrolls. An empty cancel text gives
    a notice with the confirm button alone. The buttons do nothing by themselves: whoever shows
    the dialog connects them. */
class ConfirmContent : public VyxModalContent
{
public:
    ConfirmContent (const juce::String& title, const juce::String& message,
                    const juce::String& confirmText, const juce::String& cancelText);

    void resized() override;

    juce::Label headerLabel;
    juce::Label titleLabel;
    Vyxsen::ui::ModalMessageLabel messageLabel;
    BarButton confirmButton;
    BarButton cancelButton;

    static constexpr int dialogWidth = 480;
    static constexpr int minimumHeight = 180;
    static constexpr int maximumHeight = 360;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmContent)
};
} // namespace VyxDialog
