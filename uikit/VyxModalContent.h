#pragma once

#include "uikit/VyxDialogLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class BarButton;

namespace Vyxsen::ui
{
class ModalMessageLabel;
}

namespace VyxDialog
{
/** The base of every dialog content: a card with rounded corners that brings its own
    look-and-feel, which its host wears while the dialog is shown so the content's children draw
    with it. Also holds what the contents share: the header row ("Vyxsen  |" and the title) and
    the style of the dialog buttons. */
class VyxModalContent : public juce::Component
{
public:
    VyxModalContent();

    void paint (juce::Graphics& g) override;

    /** Whether Return confirms the dialog when the focus is not in a field that takes it. */
    virtual bool confirmsOnReturnKey() const { return true; }

    VyxDialogLookAndFeel dialogLookAndFeel;

    static constexpr int buttonWidth = 128;
    static constexpr int buttonHeight = 32;
    static constexpr int buttonPitch = 148;
    static constexpr int buttonRowSpan = buttonPitch + buttonWidth;
    static constexpr int buttonTopFromBottom = 54;

protected:
    /** Sets up the maker's mark and the title label of the header row and shows them. */
    void addHeaderRow (juce::Label& headerLabel, juce::Label& titleLabel, const juce::String& title);

    /** Shows the message, white and centred. It may quote a name the user typed, in any script,
        so its font falls back where the embedded one has no glyph. */
    void addMessageLabel (Vyxsen::ui::ModalMessageLabel& messageLabel, const juce::String& message);

    /** Lays the header row out along the top band of the given height. */
    void layOutHeaderRow (juce::Label& headerLabel, juce::Label& titleLabel, int bandHeight) const;

    /** The style every dialog button shares. */
    static void styleDialogButton (BarButton& button);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyxModalContent)
};
} // namespace VyxDialog
