#pragma once

#include "uikit/BarButton.h"
#include "uikit/ModalMessageLabel.h"
#include "uikit/VyxDialogTextEditor.h"
#include "uikit/VyxModalContent.h"

#include <functional>

namespace VyxDialog
{
/** A dialog that asks for a text: the header row, a message, a text field and a primary and a
    cancel button. A single-line field answers the dialog on Return (onSubmit), and Return
    elsewhere in the dialog confirms it; in a multi-line field Return starts a new line. The
    primary button's text comes from the derived content. */
class TextInputContent : public VyxModalContent
{
public:
    TextInputContent (const juce::String& title, const juce::String& message,
                      const juce::String& initialText, bool isSingleLine);

    void resized() override;
    bool confirmsOnReturnKey() const override { return singleLine != 0; }

    /** Called on Return in a single-line field. */
    std::function<void()> onSubmit;

    juce::Label headerLabel;
    juce::Label titleLabel;
    Vyxsen::ui::ModalMessageLabel messageLabel;
    VyxDialogTextEditor textEditor;
    BarButton primaryButton;
    BarButton cancelButton;

protected:
    /** Lays out the header row and the buttons, which every text content shares. */
    void layOutHeaderAndButtons();

    static constexpr int headerBand = 48;

private:
    int singleLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputContent)
};
} // namespace VyxDialog
