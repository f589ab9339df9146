#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace VyxDialog
{
/** The text field of a dialog: Return goes to onReturn when it is set (a single-line field
    answers the dialog that way), else to the usual Return handling. */
class VyxDialogTextEditor : public juce::TextEditor
{
public:
    VyxDialogTextEditor() = default;

    std::function<void()> onReturn;

    void returnPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyxDialogTextEditor)
};
} // namespace VyxDialog
