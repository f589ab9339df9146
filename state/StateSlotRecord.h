#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

/** One slot as it is read back from a host state document, before it is applied. Built in
    pairs (A, then B); copy assignment makes an invalid slot a copy of the valid one. */
struct StateSlotRecord
{
    juce::MemoryBlock snapshot;
    juce::ValueTree tree;
    juce::String presetPath { "Factory/Default" };
    std::vector<float> baseline;
    bool valid = false;
    bool dirty = false;
};
