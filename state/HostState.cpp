// The host state document: what a DAW stores in its project for each plug-in instance.
//
// One XML element "TORBStateV3_RESET" (documents with the root "QVRStateV3_RESET" are read the
// same way) in the framework's binary XML container, holding both A/B slots as base-64
// snapshots with their preset paths, dirty flags and baselines, the active slot, the bypass and
// keyboard-shortcut flags, the mixing de-bleed settings and the version. Reading validates each
// slot on its own, repairs a broken slot from the other one and changes nothing at all when
// neither slot can be read.

#include "engine/TORBAPAudioProcessor.h"

#include "state/HostStateMixing.h"
#include "state/HostStateText.h"
#include "state/StateSlotRecord.h"
#include "state/StateTree.h"
#include "state/StateXmlReader.h"

#include <array>

namespace
{
// Written as the root; setStateInformation also accepts formerRootTag, so documents under either
// name restore alike.
constexpr const char* rootTag = "TORBStateV3_RESET";
constexpr const char* formerRootTag = "QVRStateV3_RESET";
// Indexed by slot number, so slot 0 is A and slot 1 is B; the letter builds names such as STATE_A,
// presetBPath and baselineA01.
constexpr const char* slotLetters[] = { "A", "B" };

#ifdef JucePlugin_VersionString
constexpr const char* pluginVersion = JucePlugin_VersionString;
#else
constexpr const char* pluginVersion = "1.5.4";
#endif

const char* flagText (bool on) noexcept { return on ? "1" : "0"; }
} // namespace

//==============================================================================
juce::String TORBAPAudioProcessor::joinSlotBaseline (int slot) const
{
    std::vector<float> values;
    // clampSlot keeps any slot number on one of the two baselines; each atomic is loaded once into
    // a plain vector for joinBaseline.
    for (const auto& value : slotBaseline[(size_t) clampSlot (slot)])
        values.push_back (value.load());
    return HostStateText::joinBaseline (values);
}

void TORBAPAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // setStateInformation takes the same lock, so the slots cannot be replaced while they are
    // captured and encoded.
    const juce::ScopedLock lock (stateLock);

    juce::XmlElement root (rootTag);
    root.setAttribute ("isStateA", flagText (isStateA.load()));
    root.setAttribute ("globalBypassOn", flagText (readRaw (bypassParam, 0.0f) >= 0.5f));
    root.setAttribute ("presetAPath", slotPresetPath[0]);
    root.setAttribute ("presetBPath", slotPresetPath[1]);
    // Paths go under both names; reading prefers presetAPath or presetBPath and falls back to the
    // short name.
    root.setAttribute ("presetA", slotPresetPath[0]);
    root.setAttribute ("presetB", slotPresetPath[1]);
    root.setAttribute ("uiShortcutsEnabled", flagText ((uiShortcutsPreference.load() & 1) != 0));

    // The document holds the live values for the active slot.
    captureStateSnapshot (isStateA.load() ? stateSlotA : stateSlotB);

    root.createNewChildElement ("STATE_A")->addTextElement (stateSlotA.toBase64Encoding());
    root.createNewChildElement ("STATE_B")->addTextElement (stateSlotB.toBase64Encoding());

    auto* ui = root.createNewChildElement ("UI");
    // Without its baseline flag, a slot's stored baseline and dirty flag are ignored on restore.
    ui->setAttribute ("dirtyA", flagText (slotDirty[0].load()));
    ui->setAttribute ("dirtyB", flagText (slotDirty[1].load()));
    ui->setAttribute ("hasBaselineA", flagText (slotHasBaseline[0].load()));
    ui->setAttribute ("hasBaselineB", flagText (slotHasBaseline[1].load()));
    ui->setAttribute ("baselineA01", joinSlotBaseline (0));
    ui->setAttribute ("baselineB01", joinSlotBaseline (1));

    HostStateMixing::write (mixingExperiment, *root.createNewChildElement (HostStateMixing::elementTag));

    root.setAttribute ("pluginVersion", pluginVersion);

    copyXmlToBinary (root, destData);
}

//==============================================================================
void TORBAPAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::ScopedLock lock (stateLock);

    const auto root = StateXmlReader::readBinary (data, sizeInBytes > 0 ? static_cast<size_t> (sizeInBytes) : 0);
    // An unreadable document or one with another root tag returns before anything is touched,
    // leaving the current state in place.
    if (root == nullptr || ! (root->hasTagName (rootTag) || root->hasTagName (formerRootTag)))
        return;

    // Each record starts invalid; a failed step below leaves that slot invalid and moves on to the
    // next one.
    std::array<StateSlotRecord, numSlots> records;
    const auto* ui = root->getChildByName ("UI");

    for (size_t s = 0; s < records.size(); ++s)
    {
        auto& record = records[s];
        const juce::String letter (slotLetters[s]);

        const auto* element = root->getChildByName ("STATE_" + letter);
        if (element == nullptr || ! HostStateText::decodeBase64Block (element->getAllSubText(), record.snapshot))
            continue;

        // The decoded bytes must themselves be binary XML of a parameter tree; any other tag
        // rejects the slot.
        const auto slotXml = StateXmlReader::readBinary (record.snapshot);
        if (slotXml == nullptr || ! slotXml->hasTagName (parameterTreeType.toString()))
            continue;

        auto tree = juce::ValueTree::fromXml (*slotXml);
        removeLearnProfileChildren (tree);

        // Learn-profile children are removed first, then the tree goes back to XML so that
        // validateStateXml checks exactly what will be kept.
        const auto checked = tree.createXml();
        if (checked == nullptr || ! validateStateXml (*checked, apvts, {}))
            continue;
        if (! fillMissingParams (tree, apvts, { ParameterIds::bypass }))
            continue;

        // The sanitised tree is written back into the snapshot, so the stored bytes match the tree
        // that passed; a failed write rejects the slot.
        sanitiseSnapshotTree (tree);
        if (! writeTreeAsBinaryXml (tree, record.snapshot))
            continue;

        record.valid = true;
        record.tree = tree;
        record.baseline.assign ((size_t) ParameterIds::numTracked, 0.0f);

        const bool hasBaseline = ui != nullptr && ui->getBoolAttribute ("hasBaseline" + letter, false);

        if (root->hasAttribute ("preset" + letter + "Path"))
            record.presetPath = root->getStringAttribute ("preset" + letter + "Path");
        else if (root->hasAttribute ("preset" + letter))
            record.presetPath = root->getStringAttribute ("preset" + letter);

        const auto baselineText = ui != nullptr ? ui->getStringAttribute ("baseline" + letter + "01") : juce::String();
        // The stored baseline is used only when its flag is set and the text splits into exactly
        // numTracked values; only then is the stored dirty flag restored.
        if (hasBaseline && HostStateText::splitBaseline (baselineText, (size_t) ParameterIds::numTracked, record.baseline))
        {
            record.dirty = ui->getBoolAttribute ("dirty" + letter, false);
        }
        else
        {
            // No usable baseline: the slot's own values become its baseline, and it is clean.
            record.dirty = false;
            for (size_t j = 0; j < record.baseline.size(); ++j)
            {
                const auto* parameter = trackedParameters[j];
                if (parameter == nullptr)
                    continue;

                // A missing child reads as 0.0; the value is snapped to a legal one before its
                // conversion to 0..1.
                const auto child = tree.getChildWithProperty ("id", trackedParameterIds[j]);
                const auto value = static_cast<float> (child.isValid() ? static_cast<double> (child["value"]) : 0.0);
                const auto& range = parameter->getNormalisableRange();
                record.baseline[j] = range.convertTo0to1 (range.snapToLegalValue (value));
            }
        }
    }

    // Only when both slots failed does the restore stop here, again without any change.
    if (! records[0].valid && ! records[1].valid)
        return;

    // A missing isStateA asks for A; an invalid requested slot hands over to the other, so
    // isStateA="0" with a broken B gives active 0.
    const bool requestsA = ! root->hasAttribute ("isStateA") || root->getBoolAttribute ("isStateA");
    const int requested = requestsA ? 0 : 1;
    const int active = records[(size_t) requested].valid ? requested : 1 - requested;

    // The broken slot takes a full copy of the good record, with snapshot, path, dirty flag and
    // baseline.
    if (! records[(size_t) (1 - active)].valid)
        records[(size_t) (1 - active)] = records[(size_t) active];

    const bool bypassOn = root->getBoolAttribute ("globalBypassOn", readRaw (bypassParam, 0.0f) >= 0.5f);

    // The snapshots are moved out here; the records' paths, dirty flags and baselines stay usable
    // for setSlotInfo below.
    stateSlotA = std::move (records[0].snapshot);
    stateSlotB = std::move (records[1].snapshot);
    isStateA.exchange (active == 0);

    // The shortcut preference file, once it has fixed the setting, wins over the session.
    const int shortcuts = ! root->hasAttribute ("uiShortcutsEnabled")
                                  || HostStateText::isNonZeroInteger (root->getStringAttribute ("uiShortcutsEnabled"))
                              ? 1
                              : 0;
    int word = uiShortcutsPreference.load();
    // compare_exchange_weak reloads word on each failure, so the loop stops once bit 1 is seen
    // set, even if set meanwhile, and otherwise stores 0 or 1 as the whole word.
    while ((word & 2) == 0 && ! uiShortcutsPreference.compare_exchange_weak (word, shortcuts))
    {
    }

    // A missing element gives a null pointer, which read turns into the defaults.
    HostStateMixing::read (root->getChildByName (HostStateMixing::elementTag), mixingExperiment);

    // The active snapshot is applied before bypass is set, so the document's bypass flag overrides
    // whatever the snapshot holds.
    applyStateSnapshot (active == 0 ? stateSlotA : stateSlotB);

    if (auto* bypass = apvts.getParameter (ParameterIds::bypass))
        bypass->setValueNotifyingHost (bypassOn ? 1.0f : 0.0f);

    for (int s = 0; s < numSlots; ++s)
    {
        const auto& record = records[(size_t) s];
        setSlotInfo (s, record.presetPath, record.dirty, true, record.baseline);
    }

    slotsInitialised = true;
}
