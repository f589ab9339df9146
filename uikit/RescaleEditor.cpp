/*
 * Wraps the product editor in a Surface. Host-facing editor queries go to the content when it is
 * an AudioProcessorEditor; otherwise this editor answers as a plain editor would. The surface's
 * resize callback is what sets this editor's size, and a 200 ms timer copies the host context down
 * to the content.
 */
#include "uikit/RescaleEditor.h"

namespace vyxRescale
{
// Each resize request keeps the position and sets only the width and height, which is how a scale
// reaches the host.
Editor::Editor (juce::AudioProcessor& processorToEdit, std::unique_ptr<juce::Component> content,
                const juce::String& productName, juce::Font menuFont)
    : juce::AudioProcessorEditor (processorToEdit),
      surface (std::move (content), productName, std::move (menuFont),
               [this] (int width, int height) { setBounds (getX(), getY(), width, height); })
{
    addAndMakeVisible (surface);
    // Requests the stored scale without writing it back.
    surface.applyPercent (surface.getStoredPercent(), false);
    startTimer (200);
}

Editor::~Editor()
{
    stopTimer();
}

void Editor::resized()
{
    surface.setBounds (getLocalBounds());
}

juce::AudioProcessorEditor* Editor::getContentEditor() const
{
    return dynamic_cast<juce::AudioProcessorEditor*> (surface.getContent());
}

void Editor::setControlHighlight (ParameterControlHighlightInfo info)
{
    if (auto* contentEditor = getContentEditor())
        contentEditor->setControlHighlight (info);
}

int Editor::getControlParameterIndex (juce::Component& component)
{
    if (auto* contentEditor = getContentEditor())
        return contentEditor->getControlParameterIndex (component);
    // -1 reports that no parameter belongs to the component.
    return -1;
}

bool Editor::supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable)
{
    if (auto* contentEditor = getContentEditor())
        return contentEditor->supportsHostMIDIControllerPresence (hostMIDIControllerIsAvailable);
    return juce::AudioProcessorEditor::supportsHostMIDIControllerPresence (hostMIDIControllerIsAvailable);
}

void Editor::timerCallback()
{
    if (auto* contentEditor = getContentEditor())
        contentEditor->setHostContext (getHostContext());
}
} // namespace vyxRescale
