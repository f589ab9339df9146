#include "editor/TORBAPAudioProcessorEditor.h"

void TORBAPAudioProcessorEditor::closeStateMenu()
{
    // Not built yet: closing the state menu's call-out with its fade.
}

void TORBAPAudioProcessorEditor::closePresetCallout()
{
    // Not built yet: closing the preset browser's call-out.
}

void TORBAPAudioProcessorEditor::releasePresetBarHover()
{
    // Not built yet: releasing the preset bar's hover once no call-out shows.
}

void TORBAPAudioProcessorEditor::componentVisibilityChanged (juce::Component& component)
{
    // Not built yet: noticing that the framework hid a call-out.
    juce::ignoreUnused (component);
}

void TORBAPAudioProcessorEditor::componentBeingDeleted (juce::Component& component)
{
    // A call-out the framework deleted is no longer open.
    if (presetCallout.getComponent() == &component)
        presetCallout = nullptr;

    if (stateMenuCallout.getComponent() == &component)
        stateMenuCallout = nullptr;
}
