#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The processor's 14 host parameters in three groups ("General", "Gate", "Advanced"), with
    their ranges, defaults and value texts. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/** A float parameter with a version-1 parameter id. */
std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::String& id,
                                                               const juce::String& hostName,
                                                               juce::NormalisableRange<float> range,
                                                               float defaultValue,
                                                               juce::AudioParameterFloatAttributes attributes);

/** The "Mode" choice (version 0, host name "Mode"). */
std::unique_ptr<juce::AudioParameterChoice> makeModeParameter (const juce::StringArray& choices,
                                                               int defaultIndex);

/** A range whose centre sits at half travel, linear on both sides of it. */
juce::NormalisableRange<float> makeCentredRange (float start, float end, float centre);

/** A range with interval 1 whose skew puts the centre at half travel. */
juce::NormalisableRange<float> makeSkewedRange (float start, float end, float centre);

/** Decibels with two decimals followed by the suffix; typed text through parseValueWithUnit. */
juce::AudioParameterFloatAttributes makeDecibelAttributes (const juce::String& suffix);

/** Whole units followed by the suffix; typed text through parseValueWithUnit. */
juce::AudioParameterFloatAttributes makeUnitAttributes (const juce::String& suffix);
