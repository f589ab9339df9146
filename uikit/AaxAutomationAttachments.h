#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vyxAaxAutomation
{
/** The component property "vyxAaxAutomationParameter": the index, in the processor's parameter
    list, of the parameter a control stands for. Only controls of an editor under AAX carry it. */
const juce::Identifier& parameterPropertyId();

/** Under AAX, marks component with the index of the tree's parameter id (removing an older
    mark first); the mark is set only when the parameter exists and is automatable. Under every
    other wrapper it does nothing. */
void tagControlWithParameter (juce::Component& component, juce::AudioProcessorValueTreeState& tree,
                              const juce::String& parameterId);

/** A slider attachment to the tree's parameter id, or null when the tree has no such parameter;
    the slider is tagged for AAX either way. Keep the attachment for as long as the slider. */
std::unique_ptr<juce::SliderParameterAttachment> makeSliderAttachment (juce::AudioProcessorValueTreeState& tree,
                                                                       const juce::String& parameterId,
                                                                       juce::Slider& slider);

/** The same for a button: the attachment sets the button from the parameter at once and follows
    its clicks. */
std::unique_ptr<juce::ButtonParameterAttachment> makeButtonAttachment (juce::AudioProcessorValueTreeState& tree,
                                                                       const juce::String& parameterId,
                                                                       juce::Button& button);
} // namespace vyxAaxAutomation
