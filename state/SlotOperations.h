#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Sets the value of every "PARAM" child that names one of the state's parameters, at any
    depth, to the parameter's default (its real, snapped value). */
void resetTreeToDefaults (juce::ValueTree tree, const juce::AudioProcessorValueTreeState& state);
