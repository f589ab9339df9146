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

    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        if (editor == nullptr || editor->isTextEditorFocused())
            return false;

        if ((editor->getProcessor().getUiShortcutsPreference() & 1) == 0)
            return false;

        const auto command = commandFor (key);

        if (command == 0)
            return false;

        editor->handleCommandMessage (command);
        return true;
    }

private:
    /** The command of a key, or 0. Letters count by the character they type, in either case. A
        key held with Ctrl, Alt or Cmd is the host's or the system's: Ctrl+C must never copy
        one slot over the other. */
    static int commandFor (const juce::KeyPress& key)
    {
        const auto modifiers = key.getModifiers();

        if (modifiers.isCommandDown() || modifiers.isCtrlDown() || modifiers.isAltDown())
            return 0;

        switch (juce::CharacterFunctions::toLowerCase (key.getTextCharacter()))
        {
            case 'i': return TORBAPAudioProcessorEditor::commandToggleAdvanced;
            case 'a': return TORBAPAudioProcessorEditor::commandToggleSlot;
            case 'b': return TORBAPAudioProcessorEditor::commandToggleBypass;
            case 'c': return TORBAPAudioProcessorEditor::commandCopyToOtherSlot;
            case 'g': return TORBAPAudioProcessorEditor::commandToggleTuningPanel;
            case 'p': return TORBAPAudioProcessorEditor::commandTogglePresetMenu;
            default: break;
        }

        if (! modifiers.isShiftDown())
            return 0;

        if (key.getKeyCode() == juce::KeyPress::rightKey)
            return TORBAPAudioProcessorEditor::commandNextPreset;

        if (key.getKeyCode() == juce::KeyPress::leftKey)
            return TORBAPAudioProcessorEditor::commandPreviousPreset;

        return 0;
    }

    juce::Component::SafePointer<TORBAPAudioProcessorEditor> editor;
};
} // namespace

std::unique_ptr<juce::KeyListener> TORBAPAudioProcessorEditor::createKeyListener (TORBAPAudioProcessorEditor& editor)
{
    return std::make_unique<InfoKeyListener> (editor);
}

void TORBAPAudioProcessorEditor::handleCommandMessage (int commandId)
{
    switch (commandId)
    {
        case commandToggleAdvanced:
        {
            // As a click: the button's flash and its own action, then the panel once more, so
            // the key leaves text and panel right even if the click's action did not run.
            advancedToggle.setToggleState (! advancedToggle.getToggleState(), juce::sendNotificationSync);
            showAdvancedPanel (advancedToggle.getToggleState());
            break;
        }

        case commandToggleSlot:
            selectSlot (1 - activeSlot());
            break;

        case commandToggleBypass:
        {
            if (auto* bypass = processor.getValueTreeState().getParameter (ParameterIds::bypass))
            {
                bypass->beginChangeGesture();
                bypass->setValueNotifyingHost (bypass->getValue() < 0.5f ? 1.0f : 0.0f);
                bypass->endChangeGesture();
            }
            break;
        }

        case commandCopyToOtherSlot:
        {
            const auto from = activeSlot();
            const auto to = 1 - from;

            if (processor.copySlot (from, to))
                syncSlotCache (to);

            // The target flashes even when the copy failed: the key was heard.
            flashSlotButton (-1);
            break;
        }

        case commandToggleTuningPanel:
            toggleTuningPanel();
            break;

        case commandTogglePresetMenu:
        {
            const auto* before = presetCallout.getComponent();
            const bool wasOpen = before != nullptr && before->isVisible();
            togglePresetMenu();

            // A click leaves the display's highlight to the pointer on it; after a key the
            // display stays lit with its arrows while the browser is open.
            if (! wasOpen && presetCallout != nullptr)
                presetDisplay.animateHoverTo (1.0f);

            break;
        }

        case commandNextPreset:
            buttonClicked (&nextPresetButton);
            break;

        case commandPreviousPreset:
            buttonClicked (&previousPresetButton);
            break;

        default:
            break;
    }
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
