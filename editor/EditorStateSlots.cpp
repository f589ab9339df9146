#include "editor/TORBAPAudioProcessorEditor.h"

void TORBAPAudioProcessorEditor::showStateMenu (int slot, juce::Component& anchor)
{
    // Not built yet: the state menu of slot A or B.
    juce::ignoreUnused (slot, anchor);
}

bool TORBAPAudioProcessorEditor::copySlotToClipboard (int slot)
{
    // Not built yet: copying a slot to the state clipboard.
    juce::ignoreUnused (slot);
    return false;
}

bool TORBAPAudioProcessorEditor::pasteStateToSlot (int slot)
{
    // Not built yet: pasting the state clipboard into a slot.
    juce::ignoreUnused (slot);
    return false;
}

void TORBAPAudioProcessorEditor::syncSlotCache (int slot)
{
    // Not built yet: copying a slot's flags, baseline and path into the editor's caches.
    juce::ignoreUnused (slot);
}

void TORBAPAudioProcessorEditor::flashButton (juce::Button& button, float peakAlpha)
{
    // Not built yet: the click flash over a button.
    juce::ignoreUnused (button, peakAlpha);
}

void TORBAPAudioProcessorEditor::flashSlotButton (int slot)
{
    // Not built yet: the double flash of a slot button.
    juce::ignoreUnused (slot);
}
