#include "editor/TORBAPAudioProcessorEditor.h"

#include "editor/ApplyToggleColours.h"
#include "uikit/ToggleColours.h"

namespace
{
constexpr int panelFadeMs = 250;
constexpr int numModes = 4;
} // namespace

//==============================================================================
void TORBAPAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // Not built yet: the click flash and the actions of the slot, preset, link, shortcut, Mode,
    // page and tuning-panel buttons. Until then a click changes nothing.
    juce::ignoreUnused (button);
}

void TORBAPAudioProcessorEditor::stepPreset (int direction)
{
    // Not built yet: loading the previous or next preset of the list.
    juce::ignoreUnused (direction);
}

void TORBAPAudioProcessorEditor::toggleShortcutPreference()
{
    // Not built yet: switching the shortcut preference and telling the other editors.
}

void TORBAPAudioProcessorEditor::toggleLearning()
{
    // Not built yet: starting or stopping the learn function.
}

//==============================================================================
void TORBAPAudioProcessorEditor::setModeIndex (int index)
{
    if (auto* mode = processor.getValueTreeState().getParameter (ParameterIds::mode))
    {
        const auto k = juce::jlimit (0, numModes - 1, index);
        mode->beginChangeGesture();
        mode->setValueNotifyingHost (mode->convertTo0to1 (static_cast<float> (k)));
        mode->endChangeGesture();
    }

    refreshModeButtons();
}

void TORBAPAudioProcessorEditor::refreshModeButtons()
{
    int k = 0;

    if (auto* mode = processor.getValueTreeState().getParameter (ParameterIds::mode))
    {
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (mode))
            k = choice->getIndex();
        else
            k = juce::roundToInt (mode->convertFrom0to1 (mode->getValue()));

        k = juce::jlimit (0, numModes - 1, k);
    }

    const std::array<BarButton*, numModes> buttons { &basicButton, &kickButton, &snareButton, &tomsButton };

    for (int i = 0; i < numModes; ++i)
    {
        auto& button = *buttons[(size_t) i];
        const bool selected = i == k;

        if (button.isSelected() != selected)
        {
            button.setSelected (selected);
            button.repaint();
        }
    }
}

void TORBAPAudioProcessorEditor::refreshMixingSelector()
{
    const auto* mixing = processor.getValueTreeState().getParameter (ParameterIds::mixing);
    const bool on = mixing != nullptr && mixing->getValue() > 0.5f;

    mixingButton.setButtonText (on ? "MIXING" : "LIVE");
    applyToggleColours (mixingButton, panelToggleColours (on));
}

void TORBAPAudioProcessorEditor::refreshShortcutsToggle()
{
    const bool on = (processor.getUiShortcutsPreference() & 1) != 0;

    shortcutsButton.setToggleState (on, juce::dontSendNotification);
    applyToggleColours (shortcutsButton, headerToggleColours (on));
}

//==============================================================================
void TORBAPAudioProcessorEditor::toggleInfoPanel()
{
    if (! infoPanel.isVisible())
    {
        panelDismissOverlay.setBounds (getLocalBounds());
        panelDismissOverlay.toFront (false);
        panelDismissOverlay.setVisible (true);

        infoPanel.toFront (false);
        infoPanel.setVisible (true);
        infoPanel.setAlpha (0.0f);
        overlayAnimator.animateComponent (&infoPanel, infoPanel.getBounds(), 1.0f, panelFadeMs, false, 1.0, 1.0);
    }
    else
    {
        panelDismissOverlay.setVisible (false);
        fadeOutPanel (infoPanel);
    }

    bringTopModalToFront();
    restackOverlays();
}

void TORBAPAudioProcessorEditor::advancedToggleClicked()
{
    // Clicking has already flipped the toggle.
    showAdvancedPanel (advancedToggle.getToggleState());
}

void TORBAPAudioProcessorEditor::showAdvancedPanel (bool shouldShow)
{
    advancedToggle.setButtonText (shouldShow ? "-" : "+");

    if (shouldShow)
    {
        advancedPanel.toFront (false);
        advancedPanel.setVisible (true);
        advancedPanel.setAlpha (0.0f);
        overlayAnimator.animateComponent (&advancedPanel, advancedPanel.getBounds(), 1.0f, panelFadeMs, false, 1.0,
                                          1.0);
        bringTopModalToFront();
    }
    else
    {
        fadeOutPanel (advancedPanel);
    }
}
