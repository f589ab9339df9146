/*
 * Routes the clicks of the buttons the editor listens to into actions, and holds the helpers those
 * actions use. buttonClicked compares the clicked button with each known button in turn. Slot,
 * preset, link, shortcut, mode, page and learn-start buttons go to helpers and return early.
 * Tuning-panel switches change the processor and then fall through to refreshTuningReadouts. The
 * mode and mixing selectors read their state back from the processor's parameter tree rather than
 * from the buttons. The info and advanced panels fade in and out through overlayAnimator.
 */
#include "editor/TORBAPAudioProcessorEditor.h"

#include "editor/ApplyToggleColours.h"
#include "editor/MakerLinks.h"
#include "uikit/ShortcutPreference.h"
#include "uikit/ToggleColours.h"

namespace
{
constexpr int panelFadeMs = 250;
constexpr int numModes = 4;
constexpr float clickFlashAlpha = 0.4f;

/** The BODY values of the NEW engine are the last four. */
constexpr unsigned firstBodyValue = 7;

} // namespace

//==============================================================================
void TORBAPAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // isClosing is set by the destructor, so clicks that arrive during teardown are ignored.
    if (isClosing || button == nullptr)
        return;

    // Bar buttons flash at 40% alpha on click, except the preset display, which opens a menu.
    if (dynamic_cast<BarButton*> (button) != nullptr && button != &presetDisplay)
        flashButton (*button, clickFlashAlpha);

    if (button == &slotAButton || button == &slotBButton)
    {
        selectSlot (button == &slotAButton ? 0 : 1);
        return;
    }

    if (button == &previousPresetButton || button == &nextPresetButton)
    {
        stepPreset (button == &nextPresetButton ? 1 : -1);
        return;
    }

    if (button == &presetDisplay)
    {
        togglePresetMenu();
        return;
    }

    if (button == &manualButton || button == &websiteButton)
    {
        MakerLinks::open (button == &manualButton ? MakerLinks::Page::manual : MakerLinks::Page::website);
        return;
    }

    if (button == &shortcutsButton)
    {
        toggleShortcutPreference();
        return;
    }

    // The array position is the mode index passed to setModeIndex: BASIC is 0 and TOMS is 3.
    const std::array<BarButton*, numModes> modeButtons { &basicButton, &kickButton, &snareButton, &tomsButton };

    for (int index = 0; index < numModes; ++index)
        if (button == modeButtons[(size_t) index])
        {
            setModeIndex (index);
            return;
        }

    // Page buttons map to tuning pages by their position in pageButtons, not by their captions.
    for (size_t page = 0; page < pageButtons.size(); ++page)
        if (button == pageButtons[page])
        {
            setTuningPage (static_cast<int> (page));
            return;
        }

    if (button == &learnStartButton)
    {
        toggleLearning();
        return;
    }

    // The tuning panel's switches change the processor; the panel then shows what it holds.
    if (button == &resetBodyButton)
    {
        // Restores each mixing value from index firstBodyValue (7) up to numMixingValues - 1 to
        // its default; lower indices keep their values.
        for (auto i = firstBodyValue; i < static_cast<unsigned> (numMixingValues); ++i)
            processor.setMixingValue (i, mixingValueDefault[i]);
    }
    else if (button == &newToggle)
    {
        // The NEW engine exists only with Mixing on; the button is disabled otherwise anyway.
        if (isMixingOn())
            processor.setMixingExperimentEnabled (! processor.isMixingExperimentEnabled());
    }
    else if (button == &snarePlusToggle)
    {
        processor.setSnarePlus (! processor.isSnarePlusEnabled());
    }
    else if (button == &resetNewButton)
    {
        processor.resetNewEngineSettings();
    }
    else if (button == &learnClearButton)
    {
        processor.clearLearnProfile();
    }
    else if (button == &learnToggle)
    {
        // The click has already flipped the toggle.
        processor.setLearnEnabled (learnToggle.getToggleState());
    }
    else if (button == &graphButton)
    {
        // Graph mode alternates between 2 and 1. Any value other than 2, including 0, becomes 2.
        processor.setGraphMode (processor.getGraphMode() == 2 ? 1 : 2);
    }
    else if (button == &debMixButton)
    {
        processor.setDebMixEnabled (! processor.isDebMixEnabled());
    }
    else if (button == &shellToggle)
    {
        processor.setShellEnabled (shellToggle.getToggleState());
    }
    else
    {
        // Bypass, Mixing and the advanced toggle act through their attachment or onClick.
        return;
    }

    // Only the tuning-panel branches reach this line, because every earlier branch returned.
    refreshTuningReadouts();
}

void TORBAPAudioProcessorEditor::selectSlot (int slot)
{
    const bool toA = slot == 0;
    // The guard starts before the processor switches state. The slot cache and preset label are
    // then rebuilt for the new slot.
    startLoadGuard();

    if (toA)
        processor.selectStateA();
    else
        processor.selectStateB();

    // Each button repaints only when its selection changes.
    slotAButton.setSelected (toA);
    slotBButton.setSelected (! toA);
    // activeSlot asks the processor, so the cache follows whichever state the processor actually
    // selected.
    initSlotCache (activeSlot());
    updatePresetLabel();
}

bool TORBAPAudioProcessorEditor::isMixingOn() const
{
    const auto* mixing = processor.getValueTreeState().getRawParameterValue (ParameterIds::mixing);
    // Reads the atomic raw value. A missing mixing parameter counts as off.
    return mixing != nullptr && mixing->load() > 0.5f;
}

void TORBAPAudioProcessorEditor::stepPreset (int direction)
{
    // The preset list is rebuilt only when it has been marked invalid.
    if (! presetNameListValid)
        refreshPresetList();

    if (presetManager == nullptr || presetNameList.empty())
        return;

    // The current slot's cached path is the starting point. An empty path falls back to the first
    // preset.
    auto current = cachedPresetPath[static_cast<size_t> (activeSlot())];

    if (current.isEmpty())
        current = presetNameList.front().path;

    int index = -1;

    for (size_t i = 0; i < presetNameList.size(); ++i)
        if (presetNameList[i].path.equalsIgnoreCase (current))
        {
            index = static_cast<int> (i);
            break;
        }

    // A path missing from the list counts as the first entry.
    const auto count = static_cast<int> (presetNameList.size());
    // Adding count keeps the sum non-negative when stepping back. With 5 presets, index 4 and
    // direction 1 give (5+1+4)%5 = 0, which wraps to the first preset. Index -1 (not found) and
    // direction -1 give (5-1+0)%5 = 4, the last preset.
    const auto next = (count + direction + juce::jmax (index, 0)) % count;
    loadPreset (presetNameList[static_cast<size_t> (next)].path);
}

void TORBAPAudioProcessorEditor::toggleShortcutPreference()
{
    // Bit 0 of the preference word is the shortcuts flag, and the new state is its inverse.
    const bool enabled = (processor.getUiShortcutsPreference() & 1) == 0;
    const auto product = processor.getName();

    vyxUiShortcuts::writePreference (processor.getUiShortcutsPreferenceWord(),
                                     vyxUiShortcuts::getPreferenceFile (product), enabled);

    // The standalone application's editors share nothing with one another.
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        vyxUiShortcuts::notifyOtherSubscriptions (&shortcutSubscription, product,
                                                  static_cast<int> (processor.wrapperType), enabled);

    // The toggle is redrawn from the processor's stored preference, not from the local enabled
    // value.
    refreshShortcutsToggle();
}

void TORBAPAudioProcessorEditor::toggleLearning()
{
    const bool wasLearning = processor.getLearnStatus().learning.load();
    // The text is chosen from the state before the command: an engine that was learning is being
    // stopped, so the button offers START again.
    const juce::String text (wasLearning ? "START" : "STOP");
    learnStartButton.setButtonText (text);

    if (wasLearning)
        processor.stopLearning();
    else
        processor.startLearning();

    refreshTuningReadouts();

    // The engine takes the command at its next block, so the refresh still saw the old state.
    learnStartButton.setButtonText (text);
}

//==============================================================================
void TORBAPAudioProcessorEditor::setModeIndex (int index)
{
    // Clamps the index to 0..3 and converts it to the parameter's normalised range. The begin/end
    // gesture pair makes the host record it as one change.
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

    // A choice parameter gives its index directly, and any other parameter type is denormalised
    // and rounded. If the parameter is missing, k stays 0 and BASIC shows selected.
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
        buttons[(size_t) i]->setSelected (i == k);
}

void TORBAPAudioProcessorEditor::refreshMixingSelector()
{
    const auto* mixing = processor.getValueTreeState().getParameter (ParameterIds::mixing);
    // Unlike isMixingOn, this reads the normalised value through the parameter object. Both count
    // values above 0.5 as on.
    const bool on = mixing != nullptr && mixing->getValue() > 0.5f;

    mixingButton.setButtonText (on ? "MIXING" : "LIVE");
    applyToggleColours (mixingButton, panelToggleColours (on));
}

void TORBAPAudioProcessorEditor::refreshShortcutsToggle()
{
    // Bit 0 set means shortcuts are on, the inverse of the test in toggleShortcutPreference.
    const bool on = (processor.getUiShortcutsPreference() & 1) != 0;

    // dontSendNotification keeps this refresh from reaching buttonClicked again.
    shortcutsButton.setToggleState (on, juce::dontSendNotification);
    applyToggleColours (shortcutsButton, headerToggleColours (on));
}

//==============================================================================
void TORBAPAudioProcessorEditor::toggleInfoPanel()
{
    if (! infoPanel.isVisible())
    {
        // The dismiss overlay covers the whole editor and sits just below the panel, so a click
        // outside the panel lands on the overlay.
        panelDismissOverlay.setBounds (getLocalBounds());
        panelDismissOverlay.toFront (false);
        panelDismissOverlay.setVisible (true);

        infoPanel.toFront (false);
        infoPanel.setVisible (true);
        // Alpha starts at 0, and animateComponent fades it to 1 over panelFadeMs (250 ms) without
        // moving it.
        infoPanel.setAlpha (0.0f);
        overlayAnimator.animateComponent (&infoPanel, infoPanel.getBounds(), 1.0f, panelFadeMs, false, 1.0, 1.0);
    }
    else
    {
        panelDismissOverlay.setVisible (false);
        fadeOutPanel (infoPanel);
    }

    // Any open modal dialog is raised back above the panel just brought forward.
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
    // The toggle shows "-" while the panel is open and "+" while it is closed.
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
        // Closing uses the same fade-out helper as the info panel.
        fadeOutPanel (advancedPanel);
    }
}
