#pragma once

#include "engine/MixingDebleedExperiment.h"

#include <juce_core/juce_core.h>

/** The "MIXING_DEBLEED_EXPERIMENT" element of the host state document. */
namespace HostStateMixing
{
inline constexpr const char* elementTag = "MIXING_DEBLEED_EXPERIMENT";

/** Writes the record as attributes of element: "enabled", "snarePlus", the four cutoffs, the
    eleven values. */
void write (const MixingDebleedExperiment& experiment, juce::XmlElement& element);

/** Restores the record from element, which may be null: what is missing takes its default, a
    number that is not finite takes its default, a finite one is clamped to its range. A single
    "cutoffHz" applies to every mode whose own cutoff is missing. */
void read (const juce::XmlElement* element, MixingDebleedExperiment& experiment);
} // namespace HostStateMixing
