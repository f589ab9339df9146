#include "state/HostStateMixing.h"

#include "state/HostStateText.h"

#include <cmath>

namespace HostStateMixing
{
namespace
{
/** The attribute's number, or fallback when the element or the attribute is missing or the
    number is not finite; finite numbers are clamped (in double, before they become float). */
float readNumber (const juce::XmlElement* element, const char* key, float fallback, float minimum, float maximum)
{
    if (element == nullptr || ! element->hasAttribute (key))
        return fallback;

    const double value = element->getStringAttribute (key).getDoubleValue();
    if (! std::isfinite (value))
        return fallback;

    return static_cast<float> (juce::jlimit (static_cast<double> (minimum), static_cast<double> (maximum), value));
}

bool readSwitch (const juce::XmlElement* element, const char* key)
{
    if (element == nullptr || ! element->hasAttribute (key))
        return true;
    return HostStateText::readFlag (element->getStringAttribute (key));
}
} // namespace

void write (const MixingDebleedExperiment& experiment, juce::XmlElement& element)
{
    element.setAttribute ("enabled", experiment.enabled.load() ? "1" : "0");
    element.setAttribute ("snarePlus", experiment.snarePlus.load() ? "1" : "0");

    for (size_t i = 0; i < cutoffKeys.size(); ++i)
        element.setAttribute (cutoffKeys[i], static_cast<double> (experiment.cutoffHz[i].load()));

    for (size_t i = 0; i < valueKeys.size(); ++i)
        element.setAttribute (valueKeys[i], static_cast<double> (experiment.values[i].load()));
}

void read (const juce::XmlElement* element, MixingDebleedExperiment& experiment)
{
    using Record = MixingDebleedExperiment;

    experiment.snarePlus = readSwitch (element, "snarePlus");

    for (size_t i = 0; i < cutoffKeys.size(); ++i)
    {
        const float shared = readNumber (element, "cutoffHz", Record::defaultCutoffHz[i],
                                         Record::minimumCutoffHz, Record::maximumCutoffHz);
        // A mode's own cutoff replaces the shared one when present, even when it is not finite:
        // then the default applies.
        const bool ownPresent = element != nullptr && element->hasAttribute (cutoffKeys[i]);
        experiment.cutoffHz[i] = ownPresent ? readNumber (element, cutoffKeys[i], Record::defaultCutoffHz[i],
                                                          Record::minimumCutoffHz, Record::maximumCutoffHz)
                                            : shared;
    }

    experiment.enabled = readSwitch (element, "enabled");

    for (size_t i = 0; i < valueKeys.size(); ++i)
        experiment.values[i] = readNumber (element, valueKeys[i], Record::mixingValueDefault[i],
                                           Record::mixingValueMin[i], Record::mixingValueMax[i]);
}
} // namespace HostStateMixing
