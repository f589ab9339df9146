#pragma once

#include "engine/MixingDebleedExperiment.h"

#include <juce_core/juce_core.h>

/** The "MIXING_DEBLEED_EXPERIMENT" element of the host state document. */
namespace HostStateMixing
{
inline constexpr const char* elementTag = "MIXING_DEBLEED_EXPERIMENT";

/** The attribute of each cutoff, in Mode order, and of each of the eleven values. */
inline constexpr std::array<const char*, MixingDebleedExperiment::numModes> cutoffKeys {
    "cutoffBasicHz", "cutoffKickHz", "cutoffSnareHz", "cutoffTomsHz"
};
inline constexpr std::array<const char*, MixingDebleedExperiment::numValues> valueKeys {
    "attackProtect", "wirePct", "cleanupPct", "bleedMemory", "bleedReject", "releaseShape",
    "punchPct", "bodyAmount", "bodyHz", "bodyHold", "bodyRelease"
};

/** Writes the record as attributes of element: "enabled", "snarePlus", the four cutoffs, the
    eleven values. */
void write (const MixingDebleedExperiment& experiment, juce::XmlElement& element);

/** Restores the record from element, which may be null: what is missing takes its default, a
    number that is not finite takes its default, a finite one is clamped to its range. A single
    "cutoffHz" applies to every mode whose own cutoff is missing. */
void read (const juce::XmlElement* element, MixingDebleedExperiment& experiment);
} // namespace HostStateMixing
