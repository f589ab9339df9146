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

    for (size_t i = 0; i < mixingCutoffKeys.size(); ++i)
        element.setAttribute (mixingCutoffKeys[i].data(), static_cast<double> (experiment.cutoffHz[i].load()));

    for (size_t i = 0; i < mixingValueKeys.size(); ++i)
        element.setAttribute (mixingValueKeys[i].data(), static_cast<double> (experiment.values[i].load()));
}

void read (const juce::XmlElement* element, MixingDebleedExperiment& experiment)
{
    experiment.snarePlus = readSwitch (element, "snarePlus");

    for (size_t i = 0; i < mixingCutoffKeys.size(); ++i)
    {
        const float shared = readNumber (element, "cutoffHz", mixingCutoffDefaultHz[i], mixingCutoffMinHz, mixingCutoffMaxHz);
        // A mode's own cutoff replaces the shared one when present, even when it is not finite:
        // then the default applies.
        const auto* key = mixingCutoffKeys[i].data();
        const bool ownPresent = element != nullptr && element->hasAttribute (key);
        experiment.cutoffHz[i] = ownPresent ? readNumber (element, key, mixingCutoffDefaultHz[i], mixingCutoffMinHz, mixingCutoffMaxHz)
                                            : shared;
    }

    experiment.enabled = readSwitch (element, "enabled");

    for (size_t i = 0; i < mixingValueKeys.size(); ++i)
        experiment.values[i] = readNumber (element, mixingValueKeys[i].data(), mixingValueDefault[i],
                                           mixingValueMin[i], mixingValueMax[i]);
}
} // namespace HostStateMixing
