/*
 * Tests the processor's session state. getStateInformation writes one XML document with a fixed
 * root tag, a fixed attribute order and children holding two base-64 parameter slots, slot
 * metadata and the mixing-experiment values; setStateInformation must restore it exactly.
 * HostStateTest builds a processor whose two slots differ in everything checked. Other tests save
 * it, edit the parsed document through tables of damage, convert it back to binary and restore it.
 * Damaged parts must fall back to valid values, while documents without a usable slot, and
 * unreadable bytes, must leave the processor unchanged.
 */
#include "engine/TORBAPAudioProcessor.h"
#include "state/StateTree.h"
#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace StateTestSupport;

namespace
{
// Captures the whole session as a host would.
juce::MemoryBlock save (TORBAPAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (TORBAPAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

// Parses saved bytes with the library's binary XML reader; a null result means the bytes were not
// such a document.
std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

// The reverse of documentOf: a test edits the XML, then hands host-format bytes back to restore.
juce::MemoryBlock binaryOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// Reads all 13 normalized baseline values of a slot, so slots can be compared as whole vectors.
std::vector<float> baselineOf (TORBAPAudioProcessor& processor, int slot)
{
    std::vector<float> values;
    for (int i = 0; i < 13; ++i)
        values.push_back (processor.getSlotBaselineValue (slot, i));
    return values;
}

//==============================================================================
/** A processor with two different slots, paths, baselines, dirty flags and mixing values. */
class HostStateTest : public testing::Test
{
protected:
    // Declared before the processor, so the config folder exists while the processor is built and
    // outlives it; members are destroyed in reverse order.
    ScopedConfigFolder config;
    TORBAPAudioProcessor original;

    // Slot A gets Tail 300, a preset path, both slot flags set, and a baseline with 0.6 and 0.3 at
    // indices 2 and 3. Slot B, left active, gets Tail 40, Mode 2, Threshold -33.5, a captured
    // baseline and its own path. The mixing values move off their defaults.
    void SetUp() override
    {
        original.prepareToPlay (48000.0, 512);

        setRealValue (original, "Tail", 300.0f); // slot A
        std::vector<float> baselineA (13, 0.0f);
        baselineA[3] = 0.3f;
        baselineA[2] = 0.6f;
        original.setSlotInfo (0, "User/Kick Tight", true, true, baselineA);

        original.selectStateB();
        setRealValue (original, "Tail", 40.0f);
        setRealValue (original, "Mode", 2.0f);
        setRealValue (original, "Threshold", -33.5f);
        // Captured after Tail, Mode and Threshold are set, so B's baseline holds them and B reads
        // as clean.
        original.captureSlotBaseline (1);
        original.setSlotPresetPath (1, "Factory/Snare");
        // Bypass is global and is set after the capture; TheDocumentHasItsFixedLayout checks that
        // slot snapshots do not carry it.
        setRealValue (original, "Bypass", 1.0f);

        auto& mixing = original.getMixingExperiment();
        mixing.enabled = false;
        mixing.snarePlus = false;
        mixing.cutoffHz[1] = 420.0f;
        mixing.values[8] = 1234.5f;
    }
};

TEST_F (HostStateTest, ARestoredSessionSavesTheSameDocument)
{
    const auto first = save (original);

    TORBAPAudioProcessor restored;
    restore (restored, first);
    const auto second = save (restored);

    // Equal text and equal bytes: a restore followed by a save must not reorder attributes,
    // reformat numbers or drop anything.
    EXPECT_EQ (documentOf (second)->toString(), documentOf (first)->toString());
    EXPECT_TRUE (second == first) << "byte for byte";

    EXPECT_FALSE (restored.isStateAActive());
    EXPECT_EQ (restored.getSlotPresetPath (0), "User/Kick Tight");
    EXPECT_EQ (restored.getSlotPresetPath (1), "Factory/Snare");
    EXPECT_TRUE (restored.isSlotDirty (0));
    EXPECT_FALSE (restored.isSlotDirty (1));
    EXPECT_EQ (baselineOf (restored, 0), baselineOf (original, 0));
    EXPECT_EQ (baselineOf (restored, 1), baselineOf (original, 1));
    EXPECT_EQ (realValue (restored, "Bypass"), 1.0f);
    EXPECT_NEAR (realValue (restored, "Tail"), 40.0f, 1.0e-3f);
    EXPECT_NEAR (realValue (restored, "Threshold"), -33.5f, 1.0e-3f);
    EXPECT_NEAR (tailOfSlot (restored, 0), 300.0f, 1.0e-3f);
    EXPECT_FALSE (restored.getMixingExperiment().enabled.load());
    EXPECT_FALSE (restored.getMixingExperiment().snarePlus.load());
    EXPECT_EQ (restored.getMixingExperiment().cutoffHz[1].load(), 420.0f);
    EXPECT_EQ (restored.getMixingExperiment().values[8].load(), 1234.5f);
}

TEST_F (HostStateTest, TheDocumentHasItsFixedLayout)
{
    const auto doc = documentOf (save (original));
    ASSERT_NE (doc, nullptr);
    // The root tag and the attribute order below are part of the format that saved sessions are
    // compared against.
    EXPECT_EQ (doc->getTagName(), "TORBStateV3_RESET");

    juce::StringArray attributes;
    for (int i = 0; i < doc->getNumAttributes(); ++i)
        attributes.add (doc->getAttributeName (i));
    EXPECT_EQ (attributes.joinIntoString (" "),
               "isStateA globalBypassOn presetAPath presetBPath presetA presetB uiShortcutsEnabled pluginVersion");
    EXPECT_EQ (doc->getStringAttribute ("isStateA"), "0");
    EXPECT_EQ (doc->getStringAttribute ("globalBypassOn"), "1");
    EXPECT_EQ (doc->getStringAttribute ("presetA"), "User/Kick Tight");
    EXPECT_EQ (doc->getStringAttribute ("uiShortcutsEnabled"), "1");
    EXPECT_EQ (doc->getStringAttribute ("pluginVersion"), "1.5.4");

    juce::StringArray children;
    for (const auto* child : doc->getChildIterator())
        children.add (child->getTagName());
    EXPECT_EQ (children.joinIntoString (" "), "STATE_A STATE_B UI MIXING_DEBLEED_EXPERIMENT");

    const auto* ui = doc->getChildByName ("UI");
    EXPECT_EQ (ui->getStringAttribute ("dirtyA"), "1");
    EXPECT_EQ (ui->getStringAttribute ("hasBaselineB"), "1");
    // The 13 baseline values are written with nine decimals, so 0.6 and 0.3 appear as their float
    // values 0.600000024 and 0.300000012 at indices 2 and 3.
    EXPECT_EQ (ui->getStringAttribute ("baselineA01"),
               "0.000000000,0.000000000,0.600000024,0.300000012,0.000000000,0.000000000,0.000000000,"
               "0.000000000,0.000000000,0.000000000,0.000000000,0.000000000,0.000000000");

    const auto* mixing = doc->getChildByName ("MIXING_DEBLEED_EXPERIMENT");
    juce::StringArray mixingAttributes;
    for (int i = 0; i < mixing->getNumAttributes(); ++i)
        mixingAttributes.add (mixing->getAttributeName (i));
    EXPECT_EQ (mixingAttributes.joinIntoString (" "),
               "enabled snarePlus cutoffBasicHz cutoffKickHz cutoffSnareHz cutoffTomsHz attackProtect wirePct "
               "cleanupPct bleedMemory bleedReject releaseShape punchPct bodyAmount bodyHz bodyHold bodyRelease");
    EXPECT_EQ (mixing->getStringAttribute ("enabled"), "0");
    // Cutoff index 1 is written as cutoffKickHz, following the Basic cutoff at index 0 in the
    // attribute order.
    EXPECT_DOUBLE_EQ (mixing->getDoubleAttribute ("cutoffKickHz"), 420.0);

    // The slots are base-64 snapshots without Bypass.
    juce::MemoryBlock slotA;
    // The slot's text is the base-64 form of a binary snapshot, which decodeStateSnapshot turns
    // back into a parameter tree.
    ASSERT_TRUE (slotA.fromBase64Encoding (doc->getChildByName ("STATE_A")->getAllSubText()));
    juce::ValueTree tree;
    ASSERT_TRUE (original.decodeStateSnapshot (slotA, tree));
    EXPECT_FALSE (tree.getChildWithProperty ("id", "Bypass").isValid());
    EXPECT_NEAR (static_cast<float> (tree.getChildWithProperty ("id", "Tail")["value"]), 300.0f, 1.0e-3f);
}

TEST (HostStateFresh, AnUnpreparedInstanceSavesAnEmptyStoredSlotThatRestoresAsACopy)
{
    ScopedConfigFolder config;
    TORBAPAudioProcessor fresh;
    setRealValue (fresh, "Hold", 222.0f);

    const auto block = save (fresh);
    // Without prepareToPlay slot B was never stored, so it saves as the library's base-64 text of
    // an empty block. Restoring then fills B with a copy of A, baseline included.
    EXPECT_EQ (documentOf (block)->getChildByName ("STATE_B")->getAllSubText(), "0.");

    TORBAPAudioProcessor restored;
    restore (restored, block);
    EXPECT_TRUE (restored.isStateAActive());
    EXPECT_NEAR (realValue (restored, "Hold"), 222.0f, 1.0e-3f);
    restored.selectStateB();
    EXPECT_NEAR (realValue (restored, "Hold"), 222.0f, 1.0e-3f) << "slot B is a copy of slot A";
    EXPECT_TRUE (restored.hasSlotBaseline (1));
}

//==============================================================================
struct DamageCase
{
    // name labels the case, damage edits the parsed document in place, and check asserts on the
    // processor restored from it; HostStateRefused leaves check empty.
    const char* name;
    std::function<void (juce::XmlElement&)> damage;
    std::function<void (TORBAPAudioProcessor&)> check;
};

void PrintTo (const DamageCase& c, std::ostream* os) { *os << c.name; }

// Pairs the populated fixture with a DamageCase row, so each row damages a save of the same
// two-slot processor.
class HostStateDamage : public HostStateTest, public testing::WithParamInterface<DamageCase> {};

TEST_P (HostStateDamage, RestoresAValidState)
{
    const auto& c = GetParam();
    auto doc = documentOf (save (original));
    c.damage (*doc);

    TORBAPAudioProcessor restored;
    // Restored into a fresh processor, so every value checked comes either from the damaged
    // document or from defaults.
    restore (restored, binaryOf (*doc));
    c.check (restored);
}

// Replaces the slot's text with a byte count and characters that, as the rows using this expect,
// do not decode into a snapshot.
void corruptSlot (juce::XmlElement& doc, const char* tag)
{
    auto* element = doc.getChildByName (tag);
    element->deleteAllTextElements();
    element->addTextElement ("12.garbage!!");
}

// Without usable metadata a slot must come back clean, with a baseline built from its own values:
// entry 3 equals the slot's Tail normalized by the Tail parameter's range.
void expectSlotsFromTheirOwnValues (TORBAPAudioProcessor& p, int slot)
{
    EXPECT_FALSE (p.isSlotDirty (slot));
    EXPECT_TRUE (p.hasSlotBaseline (slot));
    auto* tail = p.getValueTreeState().getParameter ("Tail");
    EXPECT_NEAR (p.getSlotBaselineValue (slot, 3), tail->convertTo0to1 (tailOfSlot (p, slot)), 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (
    Table, HostStateDamage,
    testing::Values (
        DamageCase { "corrupt stored slot",
                     [] (juce::XmlElement& d) { corruptSlot (d, "STATE_A"); },
                     [] (TORBAPAudioProcessor& p)
                     {
                         // A corrupt slot A is rebuilt as a clean copy of B, including B's preset
                         // path.
                         EXPECT_FALSE (p.isStateAActive());
                         EXPECT_NEAR (tailOfSlot (p, 0), 40.0f, 1.0e-3f) << "A is a copy of B";
                         EXPECT_EQ (p.getSlotPresetPath (0), "Factory/Snare");
                         EXPECT_FALSE (p.isSlotDirty (0));
                     } },
        DamageCase { "corrupt requested slot",
                     [] (juce::XmlElement& d) { corruptSlot (d, "STATE_B"); },
                     [] (TORBAPAudioProcessor& p)
                     {
                         EXPECT_TRUE (p.isStateAActive()) << "the valid slot becomes the active one";
                         // With B requested but corrupt, A becomes active, and B takes A's values,
                         // path, dirty flag and baseline.
                         EXPECT_NEAR (realValue (p, "Tail"), 300.0f, 1.0e-3f);
                         EXPECT_NEAR (tailOfSlot (p, 1), 300.0f, 1.0e-3f);
                         EXPECT_EQ (p.getSlotPresetPath (1), "User/Kick Tight");
                         EXPECT_TRUE (p.isSlotDirty (1));
                         EXPECT_FLOAT_EQ (p.getSlotBaselineValue (1, 3), 0.3f);
                     } },
        DamageCase { "slot of another type",
                     [] (juce::XmlElement& d)
                     {
                         // A well-formed binary document with a different root tag is as unusable
                         // as garbage, so A again copies B.
                         juce::MemoryBlock block;
                         juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("Other"), block);
                         auto* e = d.getChildByName ("STATE_A");
                         e->deleteAllTextElements();
                         e->addTextElement (block.toBase64Encoding());
                     },
                     [] (TORBAPAudioProcessor& p) { EXPECT_NEAR (tailOfSlot (p, 0), 40.0f, 1.0e-3f); } },
        DamageCase { "slot with an unknown parameter",
                     [] (juce::XmlElement& d)
                     {
                         // A slot naming a parameter the processor lacks is refused as a whole,
                         // not applied in part: A does not get Tail 5 and copies B's 40.
                         juce::MemoryBlock block;
                         juce::AudioProcessor::copyXmlToBinary (
                             *juce::parseXML (R"(<TORBParams><PARAM id="Tail" value="5"/><PARAM id="X" value="1"/></TORBParams>)"), block);
                         auto* e = d.getChildByName ("STATE_A");
                         e->deleteAllTextElements();
                         e->addTextElement (block.toBase64Encoding());
                     },
                     [] (TORBAPAudioProcessor& p) { EXPECT_NEAR (tailOfSlot (p, 0), 40.0f, 1.0e-3f); } },
        DamageCase { "byte count beyond the characters",
                     [] (juce::XmlElement& d)
                     {
                         // Keeps the base-64 characters but claims two billion bytes before the
                         // '.'; the slot must be refused, and A copies B.
                         auto* e = d.getChildByName ("STATE_A");
                         const auto text = e->getAllSubText();
                         e->deleteAllTextElements();
                         e->addTextElement ("2000000000" + text.fromFirstOccurrenceOf (".", true, false));
                     },
                     [] (TORBAPAudioProcessor& p) { EXPECT_NEAR (tailOfSlot (p, 0), 40.0f, 1.0e-3f); } },
        DamageCase { "missing UI element",
                     [] (juce::XmlElement& d) { d.removeChildElement (d.getChildByName ("UI"), true); },
                     [] (TORBAPAudioProcessor& p)
                     {
                         expectSlotsFromTheirOwnValues (p, 0);
                         expectSlotsFromTheirOwnValues (p, 1);
                         EXPECT_EQ (p.getSlotPresetPath (0), "User/Kick Tight");
                     } },
        DamageCase { "12 baseline values",
                     [] (juce::XmlElement& d)
                     {
                         // Dropping the last value leaves 12 of the 13, so A's baseline is rebuilt
                         // from its own values, while B keeps the 26.5 / 60 at index 2 that it
                         // captured.
                         auto* ui = d.getChildByName ("UI");
                         ui->setAttribute ("baselineA01", ui->getStringAttribute ("baselineA01").upToLastOccurrenceOf (",", false, false));
                     },
                     [] (TORBAPAudioProcessor& p)
                     {
                         expectSlotsFromTheirOwnValues (p, 0);
                         EXPECT_NEAR (p.getSlotBaselineValue (1, 2), 26.5f / 60.0f, 1.0e-6f) << "slot B keeps its own";
                     } },
        DamageCase { "non-numeric baseline value",
                     [] (juce::XmlElement& d)
                     {
                         // One non-numeric entry rejects the whole list, not just that entry.
                         auto* ui = d.getChildByName ("UI");
                         ui->setAttribute ("baselineA01", ui->getStringAttribute ("baselineA01").replace ("0.600000024", "0.6x"));
                     },
                     [] (TORBAPAudioProcessor& p) { expectSlotsFromTheirOwnValues (p, 0); } },
        DamageCase { "missing mixing element",
                     [] (juce::XmlElement& d) { d.removeChildElement (d.getChildByName ("MIXING_DEBLEED_EXPERIMENT"), true); },
                     [] (TORBAPAudioProcessor& p)
                     {
                         // Without the mixing element every value takes its default and both
                         // switches come back on.
                         const auto& m = p.getMixingExperiment();
                         EXPECT_TRUE (m.enabled.load());
                         EXPECT_TRUE (m.snarePlus.load());
                         for (size_t i = 0; i < 4; ++i)
                             EXPECT_EQ (m.cutoffHz[i].load(), mixingCutoffDefaultHz[i]);
                         for (size_t i = 0; i < 11; ++i)
                             EXPECT_EQ (m.values[i].load(), mixingValueDefault[i]);
                     } },
        DamageCase { "mixing element with one shared cutoff",
                     [] (juce::XmlElement& d)
                     {
                         // A lone cutoffHz attribute is applied to all four cutoffs.
                         d.removeChildElement (d.getChildByName ("MIXING_DEBLEED_EXPERIMENT"), true);
                         d.createNewChildElement ("MIXING_DEBLEED_EXPERIMENT")->setAttribute ("cutoffHz", "2000");
                     },
                     [] (TORBAPAudioProcessor& p)
                     {
                         for (size_t i = 0; i < 4; ++i)
                             EXPECT_EQ (p.getMixingExperiment().cutoffHz[i].load(), 2000.0f);
                     } },
        DamageCase { "mixing element with a shared and an own cutoff and bad numbers",
                     [] (juce::XmlElement& d)
                     {
                         // A per-drum cutoff overrides the shared one, yet a kick cutoff of 100
                         // comes back as 250. wirePct (values[1]) is not finite and gets its
                         // default, bodyHz (values[8]) is clamped to 6000, and " no" reads as off.
                         d.removeChildElement (d.getChildByName ("MIXING_DEBLEED_EXPERIMENT"), true);
                         auto* m = d.createNewChildElement ("MIXING_DEBLEED_EXPERIMENT");
                         m->setAttribute ("cutoffHz", "2000");
                         m->setAttribute ("cutoffKickHz", "100");
                         m->setAttribute ("wirePct", "1e999");
                         m->setAttribute ("bodyHz", "99999");
                         m->setAttribute ("enabled", " no");
                     },
                     [] (TORBAPAudioProcessor& p)
                     {
                         const auto& m = p.getMixingExperiment();
                         EXPECT_EQ (m.cutoffHz[0].load(), 2000.0f);
                         EXPECT_EQ (m.cutoffHz[1].load(), 250.0f);
                         EXPECT_EQ (m.cutoffHz[3].load(), 2000.0f);
                         EXPECT_EQ (m.values[1].load(), 75.0f) << "not finite: the default";
                         EXPECT_EQ (m.values[8].load(), 6000.0f) << "clamped";
                         EXPECT_FALSE (m.enabled.load());
                         EXPECT_TRUE (m.snarePlus.load());
                     } },
        DamageCase { "only the short preset attributes",
                     [] (juce::XmlElement& d)
                     {
                         // With only the short presetA attribute, A's path still comes from it,
                         // and B, left without any path, gets Factory/Default.
                         d.removeAttribute ("presetAPath");
                         d.removeAttribute ("presetBPath");
                         d.removeAttribute ("presetB");
                         d.setAttribute ("presetA", "User/Old");
                     },
                     [] (TORBAPAudioProcessor& p)
                     {
                         EXPECT_EQ (p.getSlotPresetPath (0), "User/Old");
                         EXPECT_EQ (p.getSlotPresetPath (1), "Factory/Default");
                     } },
        DamageCase { "former root tag",
                     [] (juce::XmlElement& d) { d.setTagName ("QVRStateV3_RESET"); },
                     [] (TORBAPAudioProcessor& p)
                     {
                         // The former root tag is still accepted as this format.
                         EXPECT_FALSE (p.isStateAActive());
                         EXPECT_EQ (p.getSlotPresetPath (1), "Factory/Snare");
                     } },
        DamageCase { "bypass decided by the document only",
                     [] (juce::XmlElement& d) { d.setAttribute ("globalBypassOn", "0"); },
                     [] (TORBAPAudioProcessor& p) { EXPECT_EQ (realValue (p, "Bypass"), 0.0f); } },
        DamageCase { "shortcuts off",
                     [] (juce::XmlElement& d) { d.setAttribute ("uiShortcutsEnabled", "  -0"); },
                     [] (TORBAPAudioProcessor& p) { EXPECT_EQ (p.getUiShortcutsPreference(), 0); } },
        DamageCase { "shortcuts with a huge number",
                     [] (juce::XmlElement& d) { d.setAttribute ("uiShortcutsEnabled", "99999999999999999999"); },
                     [] (TORBAPAudioProcessor& p) { EXPECT_EQ (p.getUiShortcutsPreference(), 1); } }),
    [] (const testing::TestParamInfo<DamageCase>& caseInfo) { return "Case" + std::to_string (caseInfo.index); });

//==============================================================================
/** Documents that must leave the processor exactly as it was. */
class HostStateRefused : public HostStateTest, public testing::WithParamInterface<DamageCase> {};

// Saves before restoring and compares bytes, so applying any part of a refused document fails the
// test.
TEST_P (HostStateRefused, ChangesNothing)
{
    const auto& c = GetParam();
    auto doc = documentOf (save (original));
    c.damage (*doc);

    const auto before = save (original);
    restore (original, binaryOf (*doc));
    EXPECT_TRUE (save (original) == before) << c.name;
}

INSTANTIATE_TEST_SUITE_P (
    Table, HostStateRefused,
    testing::Values (
        DamageCase { "foreign root", [] (juce::XmlElement& d) { d.setTagName ("SomebodyElsesState"); }, {} },
        DamageCase { "both slots invalid",
                     [] (juce::XmlElement& d)
                     {
                         // Both slots are corrupt while the other attributes differ from the
                         // processor; none of them may be applied when neither slot can be
                         // restored.
                         corruptSlot (d, "STATE_A");
                         corruptSlot (d, "STATE_B");
                         d.setAttribute ("isStateA", "1");
                         d.setAttribute ("globalBypassOn", "0");
                         d.getChildByName ("MIXING_DEBLEED_EXPERIMENT")->setAttribute ("enabled", "1");
                     },
                     {} },
        DamageCase { "no slots at all",
                     [] (juce::XmlElement& d)
                     {
                         d.deleteAllChildElementsWithTagName ("STATE_A");
                         d.deleteAllChildElementsWithTagName ("STATE_B");
                     },
                     {} }),
    [] (const testing::TestParamInfo<DamageCase>& caseInfo) { return "Case" + std::to_string (caseInfo.index); });

TEST_F (HostStateTest, UnreadableBytesChangeNothing)
{
    const auto good = save (original);
    const auto before = save (original);

    // Every truncation of a real document, and a few kinds of garbage.
    for (size_t length = 0; length < good.getSize(); length += 7)
        original.setStateInformation (good.getData(), static_cast<int> (length));
    original.setStateInformation (nullptr, 100);
    original.setStateInformation (good.getData(), -5);
    const char garbage[] = "VC2!\xff\xff\xff\x7f<TORBStateV3_RESET";
    original.setStateInformation (garbage, sizeof (garbage));

    EXPECT_TRUE (save (original) == before);
}

TEST_F (HostStateTest, AHugeSlotIsReadAndCompleted)
{
    // 100000 repetitions of one parameter: valid (same value each time), reduced to one.
    std::string text ("<TORBParams>");
    // Duplicate entries with equal values are accepted, and the stored snapshot keeps one, so it
    // stays under 2000 bytes.
    for (int i = 0; i < 100000; ++i)
        text += "<PARAM id=\"Tail\" value=\"321.0\"/>";
    text += "</TORBParams>";
    const auto block = binaryFromXmlText (juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())));

    auto doc = documentOf (save (original));
    auto* slotB = doc->getChildByName ("STATE_B");
    slotB->deleteAllTextElements();
    slotB->addTextElement (block.toBase64Encoding());

    TORBAPAudioProcessor restored;
    restore (restored, binaryOf (*doc));
    EXPECT_NEAR (realValue (restored, "Tail"), 321.0f, 1.0e-3f);

    juce::MemoryBlock stored;
    ASSERT_TRUE (restored.getSlotSnapshot (1, stored));
    EXPECT_LT (stored.getSize(), 2000u);
}

TEST_F (HostStateTest, ThePreferenceFileWinsOverTheSessionForShortcuts)
{
    auto doc = documentOf (save (original));
    doc->setAttribute ("uiShortcutsEnabled", "0");

    TORBAPAudioProcessor fixedByFile;
    // A preference already set on the processor, here 3, wins over the session's 0.
    fixedByFile.setUiShortcutsPreference (3);
    restore (fixedByFile, binaryOf (*doc));
    EXPECT_EQ (fixedByFile.getUiShortcutsPreference(), 3);
}

TEST_F (HostStateTest, ASnapshotsOwnBypassNeverDecides)
{
    // A document whose active slot carries Bypass on while the document says off.
    auto doc = documentOf (save (original));
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (
        *juce::parseXML (R"(<TORBParams><PARAM id="Tail" value="77"/><PARAM id="Bypass" value="1"/></TORBParams>)"), block);
    auto* slotB = doc->getChildByName ("STATE_B");
    slotB->deleteAllTextElements();
    slotB->addTextElement (block.toBase64Encoding());
    // Bypass follows the document's attribute alone, while the slot's Tail is still applied.
    doc->setAttribute ("globalBypassOn", "0");

    TORBAPAudioProcessor restored;
    restore (restored, binaryOf (*doc));
    EXPECT_EQ (realValue (restored, "Bypass"), 0.0f);
    EXPECT_NEAR (realValue (restored, "Tail"), 77.0f, 1.0e-3f);
    EXPECT_NEAR (realValue (restored, "Hold"), 50.0f, 1.0e-3f) << "missing parameters take their defaults";
}
} // namespace
