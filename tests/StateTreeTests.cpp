/*
 * Checks the functions that read, validate and repair parameter trees, plus the processor's
 * encoding, decoding and applying of snapshots. Text values must be plain decimal numbers.
 * Validation judges each child of a TORBParams root against the processor's parameters. The
 * repairs complete, clean or update a tree in place and leave it untouched when they fail.
 * Snapshots are expected to come out without Bypass, the isStateA flag or LEARN_PROFILE elements.
 * Each fixture test uses a fresh processor in a scratch config folder, whose parameters supply the
 * ranges and defaults the checks use.
 */
#include "engine/TORBAPAudioProcessor.h"
#include "state/StateTree.h"
#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

using namespace StateTestSupport;

namespace
{
//==============================================================================
struct StrictNumberCase
{
    // Each case holds the text to parse, whether it should be accepted, and the number it should
    // yield if accepted.
    const char* text;
    bool accepted;
    double value;
};

class StateTreeStrictNumber : public testing::TestWithParam<StrictNumberCase> {};

TEST_P (StateTreeStrictNumber, AcceptsOnlyPlainNumbers)
{
    const auto& c = GetParam();
    // This sentinel shows whether a refused text wrote to the output anyway.
    double out = -12345.0;
    EXPECT_EQ (parseStrictNumber (c.text, out), c.accepted) << c.text;
    if (c.accepted)
        EXPECT_DOUBLE_EQ (out, c.value) << c.text;
    else
        EXPECT_EQ (out, -12345.0) << "a refused text must leave the output alone: " << c.text;
}

// Worked: "5." and ".5" are accepted because digits on one side of the point are enough. An
// exponent needs digits after it, so "1e" and "1e+" are refused. Surrounding spaces, units, hex,
// "inf" and "nan" are refused. "1e999" overflows a double and is refused.
INSTANTIATE_TEST_SUITE_P (Table, StateTreeStrictNumber,
                          testing::Values (StrictNumberCase { "5.", true, 5.0 },
                                           StrictNumberCase { ".5", true, 0.5 },
                                           StrictNumberCase { "-1e-3", true, -0.001 },
                                           StrictNumberCase { "+2.25E+2", true, 225.0 },
                                           StrictNumberCase { "-24", true, -24.0 },
                                           StrictNumberCase { "", false, 0.0 },
                                           StrictNumberCase { ".", false, 0.0 },
                                           StrictNumberCase { "e5", false, 0.0 },
                                           StrictNumberCase { "1e", false, 0.0 },
                                           StrictNumberCase { "1e+", false, 0.0 },
                                           StrictNumberCase { "1.2.3", false, 0.0 },
                                           StrictNumberCase { " 1", false, 0.0 },
                                           StrictNumberCase { "1 ", false, 0.0 },
                                           StrictNumberCase { "--1", false, 0.0 },
                                           StrictNumberCase { "3.5dB", false, 0.0 },
                                           StrictNumberCase { "0x10", false, 0.0 },
                                           StrictNumberCase { "inf", false, 0.0 },
                                           StrictNumberCase { "nan", false, 0.0 },
                                           StrictNumberCase { "1e999", false, 0.0 }));

//==============================================================================
/** A processor in a scratch application-data folder. */
class StateTreeTest : public testing::Test
{
protected:
    ScopedConfigFolder config;
    TORBAPAudioProcessor processor;

    juce::AudioProcessorValueTreeState& state() { return processor.getValueTreeState(); }

    static juce::ValueTree treeFromXml (const juce::String& text)
    {
        // parseXML returns null for malformed text. That case gives an invalid, empty ValueTree.
        const auto xml = juce::parseXML (text);
        return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
    }

    static juce::ValueTree paramChild (const juce::ValueTree& tree, const juce::String& id)
    {
        // Returns the first direct child whose id matches, whatever its type.
        return tree.getChildWithProperty ("id", id);
    }

    static int countParams (const juce::ValueTree& tree, const juce::String& id)
    {
        int count = 0;
        // Only direct children of type PARAM are counted, so nested PARAMs and other element types
        // are left out.
        for (const auto& child : tree)
            count += child.hasType ("PARAM") && child.getProperty ("id").toString() == id ? 1 : 0;
        return count;
    }
};

//==============================================================================
struct ValidationCase
{
    const char* name;
    const char* children;
    // When this is set, LEARN_PROFILE is passed as a name to ignore.
    bool ignoreLearnProfile;
    bool valid;
};

class StateTreeValidation : public StateTreeTest, public testing::WithParamInterface<ValidationCase> {};

TEST_P (StateTreeValidation, JudgesEachChild)
{
    const auto& c = GetParam();
    // Wraps each case's children in a TORBParams root, the one root that validation accepts.
    const auto xml = juce::parseXML (juce::String ("<TORBParams>") + c.children + "</TORBParams>");
    ASSERT_NE (xml, nullptr) << c.name;

    // Elements with an ignored name are skipped together with everything inside them.
    const auto ignored = c.ignoreLearnProfile ? juce::StringArray { "LEARN_PROFILE" } : juce::StringArray();
    EXPECT_EQ (validateStateXml (*xml, state(), ignored), c.valid) << c.name;
}

// Repeated ids pass only when their values are numerically equal (1 and 1.0). A LEARN_PROFILE is
// accepted only when ignored, nested children included. The name generator yields Case0, Case1 and
// so on, because gtest parameter names may not hold spaces.
INSTANTIATE_TEST_SUITE_P (
    Table, StateTreeValidation,
    testing::Values (
        ValidationCase { "plain", R"(<PARAM id="Tail" value="120"/><PARAM id="Mode" value="2"/>)", false, true },
        ValidationCase { "empty", "", false, true },
        ValidationCase { "unit after the number", R"(<PARAM id="Tail" value="120ms"/>)", false, false },
        ValidationCase { "nested element", R"(<PARAM id="Tail" value="120"><X/></PARAM>)", false, false },
        ValidationCase { "text inside", R"(<PARAM id="Tail" value="120">7</PARAM>)", false, false },
        ValidationCase { "unknown id", R"(<PARAM id="Nope" value="1"/>)", false, false },
        ValidationCase { "id in the wrong case", R"(<PARAM id="tail" value="1"/>)", false, false },
        ValidationCase { "empty id", R"(<PARAM id="" value="1"/>)", false, false },
        ValidationCase { "no value", R"(<PARAM id="Tail"/>)", false, false },
        ValidationCase { "same id, values 1 and 2", R"(<PARAM id="Hold" value="1"/><PARAM id="Hold" value="2"/>)", false, false },
        ValidationCase { "same id, values 1 and 1.0", R"(<PARAM id="Hold" value="1"/><PARAM id="Hold" value="1.0"/>)", false, true },
        ValidationCase { "other element", R"(<PARAM id="Hold" value="1"/><EXTRA/>)", false, false },
        ValidationCase { "learn profile, not ignored", R"(<LEARN_PROFILE a="1"/>)", false, false },
        ValidationCase { "learn profile, ignored", R"(<LEARN_PROFILE a="1"><X/></LEARN_PROFILE>)", true, true }),
    [] (const testing::TestParamInfo<ValidationCase>& caseInfo) { return "Case" + std::to_string (caseInfo.index); });

TEST_F (StateTreeTest, ValidationRefusesAForeignRoot)
{
    const auto xml = juce::parseXML (R"(<OtherParams><PARAM id="Tail" value="1"/></OtherParams>)");
    // Every child here would be valid, but a root other than TORBParams fails the whole tree.
    EXPECT_FALSE (validateStateXml (*xml, state(), {}));
}

//==============================================================================
TEST_F (StateTreeTest, FillMissingParamsCompletesWithDefaultsAndDropsWhatDoesNotBelong)
{
    // Live values away from the defaults must not leak into the completed tree.
    setRealValue (processor, "Debleed", 80.0f);
    // Debleed and Mode are moved away from their defaults so that any leak of live values into the
    // filled tree would show.
    setRealValue (processor, "Mode", 3.0f);

    auto tree = treeFromXml (R"(<TORBParams>
        <PARAM id="Bypass" value="1"/>
        <PARAM id="Nope" value="3"/>
        <PARAM id="Threshold" value="-80"/>
        <PARAM id="Reduction" value="-50.4"/>
        <PARAM id="Tail" value="200"/>
        <PARAM id="Tail" value="300"/>
        <OTHER keep="yes"/>
    </TORBParams>)");

    // Ids in the last argument are removed from the tree, even when present, instead of being
    // filled.
    ASSERT_TRUE (fillMissingParams (tree, state(), { "Bypass" }));

    EXPECT_EQ (countParams (tree, "Bypass"), 0);
    EXPECT_EQ (countParams (tree, "Nope"), 0);
    // Of the two Tail entries only the first, 200, is kept.
    EXPECT_EQ (countParams (tree, "Tail"), 1);
    EXPECT_DOUBLE_EQ (static_cast<double> (paramChild (tree, "Tail")["value"]), 200.0);
    EXPECT_DOUBLE_EQ (static_cast<double> (paramChild (tree, "Threshold")["value"]), -60.0) << "clamped to the range";
    EXPECT_DOUBLE_EQ (static_cast<double> (paramChild (tree, "Reduction")["value"]), -50.0) << "snapped to whole dB";
    // Missing parameters take their defaults (Debleed 50, Mode 0, ScLpfFreq 20000), never the live
    // values set above.
    EXPECT_DOUBLE_EQ (static_cast<double> (paramChild (tree, "Debleed")["value"]), 50.0);
    EXPECT_DOUBLE_EQ (static_cast<double> (paramChild (tree, "Mode")["value"]), 0.0);
    EXPECT_DOUBLE_EQ (static_cast<double> (paramChild (tree, "ScLpfFreq")["value"]), 20000.0);
    EXPECT_TRUE (tree.getChildWithName ("OTHER").isValid()) << "elements other than PARAM are kept";

    // Every parameter but Bypass is present exactly once.
    for (const auto* id : { "In", "Out", "Threshold", "Tail", "Reduction", "Debleed", "Hold", "Mode",
                            "AdvancedPanelVisible", "Mixing", "ScHpfFreq", "ScLpfFreq", "ScTransientDesigner" })
        EXPECT_EQ (countParams (tree, id), 1) << id;
}

TEST_F (StateTreeTest, FillMissingParamsLeavesTheTreeAloneOnFailure)
{
    // Hold is valid, but Tail's "abc" makes the whole fill fail.
    auto tree = treeFromXml (R"(<TORBParams><PARAM id="Hold" value="20"/><PARAM id="Tail" value="abc"/></TORBParams>)");
    // The serialised text is kept to prove the failed fill changed nothing at all.
    const auto before = tree.toXmlString();

    EXPECT_FALSE (fillMissingParams (tree, state(), {}));
    EXPECT_EQ (tree.toXmlString(), before);

    auto foreign = treeFromXml (R"(<Other><PARAM id="Hold" value="20"/></Other>)");
    EXPECT_FALSE (fillMissingParams (foreign, state(), {}));
    // A foreign root is refused, and its single child is neither removed nor added to.
    EXPECT_EQ (foreign.getNumChildren(), 1);
}

TEST_F (StateTreeTest, SanitisingStripsLearnProfilesAtAnyDepthTheSlotFlagAndBypass)
{
    auto tree = treeFromXml (R"(<TORBParams isStateA="1">
        <PARAM id="Bypass" value="1"/>
        <PARAM id="Tail" value="200"/>
        <LEARN_PROFILE/>
        <GROUP><LEARN_PROFILE/><KEEP/></GROUP>
    </TORBParams>)");

    // Removes the isStateA property, Bypass and every LEARN_PROFILE at any depth, leaving other
    // elements as they are.
    sanitiseSnapshotTree (tree);

    EXPECT_FALSE (tree.hasProperty ("isStateA"));
    EXPECT_EQ (countParams (tree, "Bypass"), 0);
    EXPECT_EQ (countParams (tree, "Tail"), 1);
    EXPECT_FALSE (tree.getChildWithName ("LEARN_PROFILE").isValid());
    const auto group = tree.getChildWithName ("GROUP");
    ASSERT_TRUE (group.isValid());
    EXPECT_FALSE (group.getChildWithName ("LEARN_PROFILE").isValid());
    EXPECT_TRUE (group.getChildWithName ("KEEP").isValid());
}

TEST_F (StateTreeTest, CarryOverReplacesOrRemovesTheParam)
{
    const auto from = treeFromXml (R"(<TORBParams><PARAM id="Bypass" value="1"/></TORBParams>)");
    auto to = treeFromXml (R"(<TORBParams><PARAM id="Bypass" value="0"/><PARAM id="Bypass" value="0"/></TORBParams>)");

    // The two Bypass entries in the target collapse into one copy carrying the source's value,
    // "1".
    EXPECT_TRUE (carryOverParam (from, to, "Bypass"));
    EXPECT_EQ (countParams (to, "Bypass"), 1);
    EXPECT_EQ (paramChild (to, "Bypass")["value"].toString(), "1");

    // When the source lacks the param, the call returns false and removes it from the target
    // completely.
    EXPECT_FALSE (carryOverParam (juce::ValueTree ("TORBParams"), to, "Bypass"));
    EXPECT_EQ (countParams (to, "Bypass"), 0);
}

TEST_F (StateTreeTest, SetParamValueInTreeUpdatesOrAppends)
{
    auto tree = treeFromXml (R"(<TORBParams><PARAM id="Tail" value="5"/></TORBParams>)");
    setParamValueInTree (tree, "Tail", 42.0);
    // Tail's existing entry is rewritten, and Hold, which is absent, is appended. That leaves two
    // children.
    setParamValueInTree (tree, "Hold", 7.0);

    EXPECT_EQ (tree.getNumChildren(), 2);
    EXPECT_DOUBLE_EQ (static_cast<double> (paramChild (tree, "Tail")["value"]), 42.0);
    EXPECT_DOUBLE_EQ (static_cast<double> (paramChild (tree, "Hold")["value"]), 7.0);
}

//==============================================================================
TEST_F (StateTreeTest, DecodingAcceptsOnlyParameterTrees)
{
    juce::ValueTree tree;
    // Empty data, bytes that are not a tree, and a foreign root are all refused. A TORBParams tree
    // is accepted and comes back sanitised.
    EXPECT_FALSE (processor.decodeStateSnapshot ({}, tree));
    EXPECT_FALSE (processor.isValidStateSnapshot (juce::MemoryBlock ("garbage!", 8)));
    EXPECT_FALSE (processor.decodeStateSnapshot (binaryFromXmlText (R"(<Other><PARAM id="Tail" value="1"/></Other>)"), tree));
    EXPECT_TRUE (processor.decodeStateSnapshot (binaryFromXmlText (R"(<TORBParams isStateA="0"><PARAM id="Bypass" value="1"/></TORBParams>)"), tree));
    EXPECT_EQ (tree.getType().toString(), "TORBParams");
    EXPECT_EQ (tree.getNumChildren(), 0) << "the decoded tree is sanitised";
    EXPECT_FALSE (tree.hasProperty ("isStateA"));
}

TEST_F (StateTreeTest, CaptureHoldsTheLiveValuesWithoutBypass)
{
    setRealValue (processor, "Tail", 250.0f);
    setRealValue (processor, "Bypass", 1.0f);

    juce::MemoryBlock snapshot;
    // Takes a snapshot of the live state while Bypass is on, to show that Bypass is left out.
    processor.captureStateSnapshot (snapshot);

    juce::ValueTree tree;
    ASSERT_TRUE (processor.decodeStateSnapshot (snapshot, tree));
    EXPECT_EQ (countParams (tree, "Bypass"), 0);
    EXPECT_NEAR (static_cast<double> (paramChild (tree, "Tail")["value"]), 250.0, 1.0e-3);

    // Reads the XML straight from the binary, so the check covers the encoded data and not only
    // the decoded tree.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (snapshot.getData(), static_cast<int> (snapshot.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_FALSE (xml->hasAttribute ("isStateA"));
}

TEST_F (StateTreeTest, ApplyingASnapshotKeepsTheLiveBypass)
{
    ASSERT_EQ (realValue (processor, "Bypass"), 0.0f);
    setRealValue (processor, "Hold", 300.0f);

    // This snapshot carries Bypass on, a Tail, a LEARN_PROFILE, and no Hold.
    processor.applyStateSnapshot (binaryFromXmlText (R"(<TORBParams>
        <PARAM id="Bypass" value="1"/>
        <PARAM id="Tail" value="400"/>
        <LEARN_PROFILE/>
    </TORBParams>)"));

    EXPECT_EQ (realValue (processor, "Bypass"), 0.0f);
    EXPECT_NEAR (realValue (processor, "Tail"), 400.0f, 1.0e-3f);
    EXPECT_NEAR (realValue (processor, "Hold"), 50.0f, 1.0e-3f) << "a parameter the snapshot lacks falls to its default";
    // The snapshot's LEARN_PROFILE does not reach the live parameter state.
    EXPECT_FALSE (state().state.getChildWithName ("LEARN_PROFILE").isValid());

    // And the other way round: a bypassed processor stays bypassed.
    setRealValue (processor, "Bypass", 1.0f);
    // A snapshot with Bypass off does not turn off a live Bypass of 1.
    processor.applyStateSnapshot (binaryFromXmlText (R"(<TORBParams><PARAM id="Bypass" value="0"/></TORBParams>)"));
    EXPECT_EQ (realValue (processor, "Bypass"), 1.0f);
}

TEST_F (StateTreeTest, ApplyingUnreadableDataChangesNothing)
{
    setRealValue (processor, "Tail", 321.0f);
    processor.applyStateSnapshot ({});
    // Neither the empty block nor these bytes decode into a state, so Tail keeps its 321.
    processor.applyStateSnapshot (juce::MemoryBlock ("VC2!\x05\0\0\0<<<<<", 13));
    EXPECT_NEAR (realValue (processor, "Tail"), 321.0f, 1.0e-3f);
}
} // namespace
