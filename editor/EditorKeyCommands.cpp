#include "editor/TORBAPAudioProcessorEditor.h"

namespace
{
/** Turns the editor's shortcut keys into its commands. It holds the editor weakly and uses no
    key once the editor is gone. */
class InfoKeyListener : public juce::KeyListener
{
public:
    explicit InfoKeyListener (TORBAPAudioProcessorEditor& editorToServe)
        : editor (&editorToServe)
    {
    }

    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override
    {
        if (editor == nullptr)
            return false;

        // Not built yet: the keys I, A, B, C, G, P and Shift with the arrows.
        juce::ignoreUnused (key, originatingComponent);
        return false;
    }

private:
    juce::Component::SafePointer<TORBAPAudioProcessorEditor> editor;
};
} // namespace

std::unique_ptr<juce::KeyListener> TORBAPAudioProcessorEditor::createKeyListener (TORBAPAudioProcessorEditor& editor)
{
    return std::make_unique<InfoKeyListener> (editor);
}

void TORBAPAudioProcessorEditor::handleCommandMessage (int commandId)
{
    // Not built yet: the commands behind the shortcut keys.
    juce::ignoreUnused (commandId);
}

bool TORBAPAudioProcessorEditor::isTextEditorFocused() const
{
    for (auto* component = juce::Component::getCurrentlyFocusedComponent(); component != nullptr;
         component = component->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (component) != nullptr)
            return true;

    return false;
}

void TORBAPAudioProcessorEditor::toggleTuningPanel()
{
    const bool show = ! tuningPanel.isVisible();
    tuningPanel.setVisible (show);

    if (show)
    {
        refreshTuningReadouts();
        tuningPanel.toFront (false);
    }

    restackOverlays();
    repaint();
}
