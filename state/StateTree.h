#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

/** Operations on parameter trees: the live tree of the processor's parameter tree state, slot
    snapshots, the slots of the host state and preset files all carry one.

    A parameter tree has the type "TORBParams" and one "PARAM" child per parameter, with the
    properties "id" (text) and "value" (the real, unnormalised value). Stored data may also hold
    "LEARN_PROFILE" elements and a root property "isStateA"; the product writes neither and
    removes both wherever it meets them. A snapshot is a sanitised tree (no "LEARN_PROFILE", no
    "isStateA", no Bypass "PARAM") in the framework's binary XML form; an empty block means
    "no snapshot". Trees are value-tree handles: an operation on a handle changes the shared
    node. None of these functions throws on bad data: failures are reported by the result. */

/** The value-tree type of the parameter tree. */
inline const juce::Identifier parameterTreeType { "TORBParams" };

/** True when the text is exactly an optionally signed decimal number with an optional exponent
    ("5.", ".5", "-1e-3"; not "", ".", "e5", "1e", " 1", "inf", "nan" or "1e999"); the value is
    then written to out. */
bool parseStrictNumber (const juce::String& text, double& out);

/** Checks one child element of a state or preset element. firstValues records the value of the
    first "PARAM" of each id, so that a repeated id must repeat the value. */
bool validateStateElement (const juce::XmlElement& element,
                           const juce::AudioProcessorValueTreeState& state,
                           const juce::StringArray& ignoredChildTags,
                           std::map<juce::String, double>& firstValues);

/** True when xml is a parameter tree of the state's type whose children are all either listed
    in ignoredChildTags or valid "PARAM" elements: no child nodes, a non-empty id naming one of
    the state's parameters, a strict number as value, the same value for a repeated id. */
bool validateStateXml (const juce::XmlElement& xml,
                       const juce::AudioProcessorValueTreeState& state,
                       const juce::StringArray& ignoredChildTags);

/** Sets "value" on the first child whose "id" is id, appending a "PARAM" child when none has. */
void setParamValueInTree (juce::ValueTree tree, const juce::String& id, double value);

/** Completes a parameter tree of the state's type: stored values are clamped to their range and
    snapped, unknown, excepted and repeated "PARAM" children are removed, and every parameter
    the tree lacks (except exceptIds) is added with its default value. Works on a copy that
    replaces the handle's node only on success; false (tree untouched) for a tree of another
    type or a value that is not a strict number. */
bool fillMissingParams (juce::ValueTree& tree,
                        const juce::AudioProcessorValueTreeState& state,
                        const juce::StringArray& exceptIds);

/** Removes every "LEARN_PROFILE" element at any depth. */
void removeLearnProfileChildren (juce::ValueTree tree);

/** Removes every direct "PARAM" child whose id is id. */
void removeParamChildren (juce::ValueTree tree, const juce::String& id);

/** Replaces to's "PARAM" children of id by a copy of from's first one. False (and to left
    without such a child) when from has none. */
bool carryOverParam (const juce::ValueTree& from, juce::ValueTree to, const juce::String& id);

/** Strips what a snapshot never carries: "LEARN_PROFILE" elements, the root property
    "isStateA" and the Bypass "PARAM". */
void sanitiseSnapshotTree (juce::ValueTree tree);

/** Writes the tree as binary XML into out (replacing its content); false when the tree yields
    no XML or out stays empty. */
bool writeTreeAsBinaryXml (const juce::ValueTree& tree, juce::MemoryBlock& out);

/** Reads a snapshot block into a sanitised tree. False for an empty or unreadable block. */
bool decodeSnapshotTree (const juce::MemoryBlock& snapshot, juce::ValueTree& out);
