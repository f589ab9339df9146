#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The texts inside the host state document, read with the care that data from a host
    session deserves: it may be truncated, corrupt or hostile. */
namespace HostStateText
{
/** A boolean text: true when its first non-blank character is 1, t, T, y or Y. */
bool readFlag (const juce::String& text);

/** Whether a decimal integer text (optional leading white space and sign, then the leading
    digits; no number reads 0) is non-zero. Never overflows, however long the digits run. */
bool isNonZeroInteger (const juce::String& text);

/** Decodes the framework's base-64 text form of a memory block ("<byte count>.<characters>").
    Refuses, without allocating, a byte count that is not plain decimal digits or that the
    characters cannot hold, and characters outside the alphabet. Surrounding white space is
    ignored. */
bool decodeBase64Block (const juce::String& text, juce::MemoryBlock& out);

/** The 13 baseline values: each in fixed notation with exactly nine decimals, joined by ",". */
juce::String joinBaseline (const std::vector<float>& values);

/** Splits a baseline text at every ","; true with the values clamped to 0..1 only when there
    are exactly count tokens and each is a strict number. */
bool splitBaseline (const juce::String& text, size_t count, std::vector<float>& values);
} // namespace HostStateText
