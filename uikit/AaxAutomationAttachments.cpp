/*
 * Marks controls with the index, in the processor's parameter list, of the parameter they stand
 * for, and does so only under AAX. It also builds slider and button attachments that apply that
 * mark. Both builders go through one template. The template creates the framework attachment when
 * the tree has the parameter, then tags the control in every case. Under AAX, a missing or
 * non-automatable parameter therefore leaves the control with no tag at all.
 */
#include "uikit/AaxAutomationAttachments.h"

namespace vyxAaxAutomation
{
const juce::Identifier& parameterPropertyId()
{
    // A function-local static, built once on first use, so every caller shares the same
    // identifier.
    static const juce::Identifier id { "vyxAaxAutomationParameter" };
    return id;
}

void tagControlWithParameter (juce::Component& component, juce::AudioProcessorValueTreeState& tree,
                              const juce::String& parameterId)
{
    // Outside AAX, any tag already on the component is left as it is.
    if (tree.processor.wrapperType != juce::AudioProcessor::wrapperType_AAX)
        return;

    // The old tag is removed first, so retagging to a missing or non-automatable parameter leaves
    // no stale index behind.
    component.getProperties().remove (parameterPropertyId());

    if (auto* parameter = tree.getParameter (parameterId); parameter != nullptr && parameter->isAutomatable())
        component.getProperties().set (parameterPropertyId(), parameter->getParameterIndex());
}

namespace
{
/** The framework's attachment of a control to the tree's parameter, when there is one; tags the
    control for the AAX gestures either way. */
template <typename Attachment, typename Control>
std::unique_ptr<Attachment> makeAttachment (juce::AudioProcessorValueTreeState& tree,
                                            const juce::String& parameterId, Control& control)
{
    std::unique_ptr<Attachment> attachment;
    // When the id is unknown, the attachment stays null.
    if (auto* parameter = tree.getParameter (parameterId))
        attachment = std::make_unique<Attachment> (*parameter, control, tree.undoManager);

    // The tag is applied after the attachment exists, and it is applied even when the attachment
    // is null.
    tagControlWithParameter (control, tree, parameterId);
    return attachment;
}
} // namespace

std::unique_ptr<juce::SliderParameterAttachment> makeSliderAttachment (juce::AudioProcessorValueTreeState& tree,
                                                                       const juce::String& parameterId,
                                                                       juce::Slider& slider)
{
    return makeAttachment<juce::SliderParameterAttachment> (tree, parameterId, slider);
}

std::unique_ptr<juce::ButtonParameterAttachment> makeButtonAttachment (juce::AudioProcessorValueTreeState& tree,
                                                                       const juce::String& parameterId,
                                                                       juce::Button& button)
{
    return makeAttachment<juce::ButtonParameterAttachment> (tree, parameterId, button);
}
} // namespace vyxAaxAutomation
