/*
 * Sends Return to onReturn when it is set, and to TextEditor's own handling otherwise.
 */
#include "uikit/VyxDialogTextEditor.h"

namespace VyxDialog
{
void VyxDialogTextEditor::returnPressed()
{
    if (onReturn)
        onReturn();
    else
        juce::TextEditor::returnPressed();
}
} // namespace VyxDialog
