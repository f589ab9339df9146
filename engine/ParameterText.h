#pragma once

#include <juce_core/juce_core.h>

/** The texts in which parameter values are shown and typed, shared by the host's parameter
    views, the editor's controls and the state code. Every text ignores the user's locale. */
namespace ParameterText
{
/** Two decimals in plain notation ("-0.00" reads "0.00"), then the suffix. */
juce::String formatDecibels (float value, const juce::String& suffix);

/** "MAX" at -119.999 dB and below, otherwise decibels with the suffix " dB". */
juce::String formatReduction (float value);

/** The value rounded to the nearest integer (ties to even), then the suffix. */
juce::String formatRounded (float value, const juce::String& suffix);

/** The value clamped to 0..100 and rounded (ties to even), then "%". */
juce::String formatPercent (float value);

/** "MAX" (any case) gives -120 dB, anything else parseValueWithUnit. */
float parseReduction (const juce::String& text);

/** parseValueWithUnit, clamped to 0..100. */
float parsePercent (const juce::String& text);

/** On for "on" or "true" in any case, or "1"; off for anything else. */
bool parseOnOff (const juce::String& text);

/** On (MIXING) only for "mixing" in any case; anything else is LIVE. */
bool parseMixing (const juce::String& text);
} // namespace ParameterText

/** The shared number parser: trims, removes one unit suffix ("%", "dB", "ms", "kHz", "Hz",
    "sec", "s" or "x"; kHz multiplies by 1000), accepts only an optionally signed decimal
    number with at most one point, and answers 0 for anything it cannot read. */
float parseValueWithUnit (const juce::String& text);
