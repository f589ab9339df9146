#include "uikit/AaxAutomationAttachments.h"

namespace vyxAaxAutomation
{
const juce::Identifier& parameterPropertyId()
{
    static const juce::Identifier id { "vyxAaxAutomationParameter" };
    return id;
}

void tagControlWithParameter (juce::Component& component, juce::AudioProcessorValueTreeState& tree,
                              const juce::String& parameterId)
{
    if (tree.processor.wrapperType != juce::AudioProcessor::wrapperType_AAX)
        return;

    component.getProperties().remove (parameterPropertyId());

    if (auto* parameter = tree.getParameter (parameterId); parameter != nullptr && parameter->isAutomatable())
        component.getProperties().set (parameterPropertyId(), parameter->getParameterIndex());
}

std::unique_ptr<juce::SliderParameterAttachment> makeSliderAttachment (juce::AudioProcessorValueTreeState& tree,
                                                                       const juce::String& parameterId,
                                                                       juce::Slider& slider)
{
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    if (auto* parameter = tree.getParameter (parameterId))
        attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, slider, tree.undoManager);

    tagControlWithParameter (slider, tree, parameterId);
    return attachment;
}

std::unique_ptr<juce::ButtonParameterAttachment> makeButtonAttachment (juce::AudioProcessorValueTreeState& tree,
                                                                       const juce::String& parameterId,
                                                                       juce::Button& button)
{
    std::unique_ptr<juce::ButtonParameterAttachment> attachment;
    if (auto* parameter = tree.getParameter (parameterId))
        attachment = std::make_unique<juce::ButtonParameterAttachment> (*parameter, button, tree.undoManager);

    tagControlWithParameter (button, tree, parameterId);
    return attachment;
}
} // namespace vyxAaxAutomation
