/*
 * Validates, repairs and strips parameter trees, in XML and ValueTree form, for presets and
 * snapshots. validateStateXml vets an XML document against the parameter set using
 * parseStrictNumber; fillMissingParams clamps, snaps, deduplicates and completes a tree's PARAM
 * children; the removal helpers drop LEARN_PROFILE children, the Bypass PARAM and the root's
 * isStateA property. decodeSnapshotTree and writeTreeAsBinaryXml convert between trees and JUCE's
 * binary XML, and every tree decodeSnapshotTree returns has already been sanitised.
 */
#include "state/StateTree.h"

#include "engine/ParameterIds.h"
#include "state/StateXmlReader.h"

#include <cmath>
#include <set>
#include <vector>

namespace
{
const juce::Identifier paramType { "PARAM" };
const juce::Identifier learnProfileType { "LEARN_PROFILE" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
const juce::Identifier isStateAProperty { "isStateA" };

bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

/** Keeps the direct children for which keep answers true, in order. A tree may hold very many
    children: they are filtered in one pass instead of being removed one by one. */
template <typename Predicate>
void keepChildrenWhere (juce::ValueTree& tree, Predicate&& keep)
{
    std::vector<juce::ValueTree> kept;
    kept.reserve (static_cast<size_t> (tree.getNumChildren()));
    for (const auto& child : tree)
        if (keep (child))
            kept.push_back (child);

    // When every child is kept the tree is left untouched, so its listeners see no removal or
    // re-append.
    if (static_cast<int> (kept.size()) == tree.getNumChildren())
        return;

    // The kept children are reattached in their original order.
    tree.removeAllChildren (nullptr);
    for (auto& child : kept)
        tree.appendChild (child, nullptr);
}

/** The default of a parameter as a real value, as stored in a tree. */
double realDefaultValue (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    const float normalised = juce::jlimit (0.0f, 1.0f, parameter.getDefaultValue());
    return static_cast<double> (range.snapToLegalValue (range.convertFrom0to1 (normalised)));
}
} // namespace

//==============================================================================
bool parseStrictNumber (const juce::String& text, double& out)
{
    auto p = text.getCharPointer();

    // The accepted form is an optional sign, digits, an optional point with digits and an optional
    // exponent; empty text, surrounding spaces, hex and words such as "inf" all fail.
    if (*p == '+' || *p == '-')
        ++p;

    int mantissaDigits = 0;
    while (isDigit (*p))
    {
        ++p;
        ++mantissaDigits;
    }
    if (*p == '.')
    {
        ++p;
        while (isDigit (*p))
        {
            ++p;
            ++mantissaDigits;
        }
    }
    // At least one mantissa digit is needed: "5.", ".5" and "-0.25" pass, "." and "-" do not.
    if (mantissaDigits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        // An exponent needs at least one digit, so "1e" and "1e+" fail.
        if (! isDigit (*p))
            return false;
        while (isDigit (*p))
            ++p;
    }
    if (! p.isEmpty())
        return false;

    const double value = text.getDoubleValue();
    // Text of the right form may still lie outside the double range, as "1e999" does; a value that
    // reads as not finite is refused.
    if (! std::isfinite (value))
        return false;

    out = value;
    return true;
}

//==============================================================================
bool validateStateElement (const juce::XmlElement& element,
                           const juce::AudioProcessorValueTreeState& state,
                           const juce::StringArray& ignoredChildTags,
                           std::map<juce::String, double>& firstValues)
{
    const auto tag = element.getTagName();
    // Ignored tags are accepted before any other test, and nothing inside them is inspected.
    if (ignoredChildTags.contains (tag))
        return true;

    if (tag != paramType.toString())
        return false;

    // A PARAM must be a leaf carrying both id and value; further attributes are allowed.
    if (element.getFirstChildElement() != nullptr)
        return false;
    if (! element.hasAttribute (idProperty.toString()) || ! element.hasAttribute (valueProperty.toString()))
        return false;

    const auto id = element.getStringAttribute (idProperty.toString());
    if (id.isEmpty() || state.getParameter (id) == nullptr)
        return false;

    double value = 0.0;
    if (! parseStrictNumber (element.getStringAttribute (valueProperty.toString()), value))
        return false;

    // A repeated id passes only with the value its first occurrence had: two "Mode" PARAMs holding
    // 1 and 1 pass, 1 and 2 fail.
    const auto [first, inserted] = firstValues.emplace (id, value);
    return inserted || first->second == value;
}

bool validateStateXml (const juce::XmlElement& xml,
                       const juce::AudioProcessorValueTreeState& state,
                       const juce::StringArray& ignoredChildTags)
{
    if (xml.getTagName() != parameterTreeType.toString())
        return false;

    std::map<juce::String, double> firstValues;
    // Only direct children of the root are checked; a root with no children passes.
    for (const auto* child : xml.getChildIterator())
        if (! validateStateElement (*child, state, ignoredChildTags, firstValues))
            return false;

    return true;
}

//==============================================================================
void setParamValueInTree (juce::ValueTree tree, const juce::String& id, double value)
{
    // The first direct child whose id property equals id is reused; otherwise a new PARAM is
    // appended at the end.
    auto child = tree.getChildWithProperty (idProperty, id);
    if (! child.isValid())
    {
        child = juce::ValueTree (paramType);
        child.setProperty (idProperty, id, nullptr);
        tree.appendChild (child, nullptr);
    }
    child.setProperty (valueProperty, value, nullptr);
}

bool fillMissingParams (juce::ValueTree& tree,
                        const juce::AudioProcessorValueTreeState& state,
                        const juce::StringArray& exceptIds)
{
    if (! tree.isValid() || tree.getType() != parameterTreeType)
        return false;

    // All work happens on a deep copy, so a failure returns with tree unchanged.
    auto copy = tree.createCopy();
    std::set<juce::String> seen;
    std::vector<juce::ValueTree> kept;
    kept.reserve (static_cast<size_t> (copy.getNumChildren()));

    for (auto child : copy)
    {
        // Children that are not PARAM stay where they are.
        if (! child.hasType (paramType))
        {
            kept.push_back (child);
            continue;
        }

        const auto id = child.getProperty (idProperty).toString();
        auto* parameter = state.getParameter (id);
        // Unknown ids, excepted ids and later repeats of an id are dropped, so the first
        // occurrence wins. The repeat check comes before parsing, so a later duplicate with an
        // unreadable value is dropped rather than failing the call.
        if (parameter == nullptr || exceptIds.contains (id) || seen.count (id) != 0)
            continue;

        double value = 0.0;
        // An unreadable value in a PARAM that would be kept fails the whole call.
        if (! parseStrictNumber (child.getProperty (valueProperty).toString(), value))
            return false;

        const auto& range = parameter->getNormalisableRange();
        // Out-of-range values are clamped, then snapped: for a 0 to 10 range with step 1, "12.7"
        // becomes 10 and "3.4" becomes 3.
        const float clamped = juce::jlimit (range.start, range.end, static_cast<float> (value));
        child.setProperty (valueProperty, static_cast<double> (range.snapToLegalValue (clamped)), nullptr);
        seen.insert (id);
        kept.push_back (child);
    }

    if (static_cast<int> (kept.size()) != copy.getNumChildren())
    {
        copy.removeAllChildren (nullptr);
        for (auto& child : kept)
            copy.appendChild (child, nullptr);
    }

    // Each ranged parameter not yet seen and not excepted is appended with its default, in the
    // processor's parameter order; excepted ids are neither kept nor added.
    for (auto* p : state.processor.getParameters())
    {
        const auto* parameter = dynamic_cast<const juce::RangedAudioParameter*> (p);
        if (parameter == nullptr)
            continue;

        const auto id = parameter->getParameterID();
        if (! exceptIds.contains (id) && seen.count (id) == 0)
            setParamValueInTree (copy, id, realDefaultValue (*parameter));
    }

    tree = copy;
    return true;
}

//==============================================================================
void removeLearnProfileChildren (juce::ValueTree tree)
{
    keepChildrenWhere (tree, [] (const juce::ValueTree& child) { return ! child.hasType (learnProfileType); });

    // Recursion runs after filtering and only into surviving children, which removes LEARN_PROFILE
    // children at every depth.
    for (auto child : tree)
        removeLearnProfileChildren (child);
}

void removeParamChildren (juce::ValueTree tree, const juce::String& id)
{
    // Only direct children are searched, and every matching PARAM is removed, not just the first.
    keepChildrenWhere (tree, [&id] (const juce::ValueTree& child)
                       { return ! (child.hasType (paramType) && child.getProperty (idProperty).toString() == id); });
}

bool carryOverParam (const juce::ValueTree& from, juce::ValueTree to, const juce::String& id)
{
    // All of to's PARAMs for id go first; if from has none, to ends up with none and false is
    // returned.
    removeParamChildren (to, id);

    for (const auto& child : from)
    {
        if (child.hasType (paramType) && child.getProperty (idProperty).toString() == id)
        {
            // Only the first match in from is deep-copied, and it is appended after to's other
            // children.
            to.appendChild (child.createCopy(), nullptr);
            return true;
        }
    }
    return false;
}

void sanitiseSnapshotTree (juce::ValueTree tree)
{
    removeLearnProfileChildren (tree);
    // isStateA is removed from the root only, and Bypass only from the root's direct children.
    tree.removeProperty (isStateAProperty, nullptr);
    removeParamChildren (tree, ParameterIds::bypass);
}

//==============================================================================
bool writeTreeAsBinaryXml (const juce::ValueTree& tree, juce::MemoryBlock& out)
{
    const auto xml = tree.createXml();
    if (xml == nullptr)
        return false;

    juce::AudioProcessor::copyXmlToBinary (*xml, out);
    // An invalid tree yields no XML, and an empty encoding also counts as failure.
    return out.getSize() > 0;
}

bool decodeSnapshotTree (const juce::MemoryBlock& snapshot, juce::ValueTree& out)
{
    if (snapshot.isEmpty())
        return false;

    const auto xml = StateXmlReader::readBinary (snapshot);
    if (xml == nullptr)
        return false;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return false;

    sanitiseSnapshotTree (tree);
    // out is assigned only on success, so a failed decode leaves it as it was.
    out = tree;
    return true;
}
