#include "engine/TORBAPAudioProcessor.h"
#include "state/PresetManager.h"
#include "support/AudioTestUtils.h"
#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace StateTestSupport;

namespace
{
/** The tracked values a state is recognised by; Bypass is left out, since presets never set it. */
std::vector<float> fingerprint (TORBAPAudioProcessor& processor)
{
    std::vector<float> values;
    for (const auto* id : ParameterIds::tracked)
        if (juce::String (id) != ParameterIds::bypass)
            values.push_back (realValue (processor, id));
    return values;
}

/** A host document of a fresh instance whose Tail, Hold and Mode are set and whose bypass is on
    or off. */
juce::MemoryBlock hostDocument (float tail, float hold, float mode, bool bypassOn)
{
    TORBAPAudioProcessor source;
    setRealValue (source, "Tail", tail);
    setRealValue (source, "Hold", hold);
    setRealValue (source, "Mode", mode);
    setRealValue (source, "Bypass", bypassOn ? 1.0f : 0.0f);

    juce::MemoryBlock document;
    source.getStateInformation (document);
    return document;
}

/** True when the tree state's tree holds the values its parameters hold. */
bool treeMatchesParameters (TORBAPAudioProcessor& processor)
{
    auto& state = processor.getValueTreeState();
    const auto tree = state.copyState();
    if (tree.getType() != juce::Identifier ("TORBParams"))
        return false;

    for (auto* parameter : processor.getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto child = tree.getChildWithProperty ("id", ranged->getParameterID());
        const auto real = ranged->convertFrom0to1 (ranged->getValue());
        if (! child.isValid() || std::abs (static_cast<float> (child["value"]) - real) > 1.0e-3f)
            return false;
    }
    return true;
}

struct HostDocument
{
    juce::MemoryBlock data;
    bool bypassOn;
};

/** The editor loads presets on the message thread while the host restores sessions on a thread
    of its own: each load and each restore must happen as a whole, one before the other. */
TEST (PresetLoadRaceTest, PresetLoadsAndHostRestoresOnTwoThreadsEachHappenAsAWhole)
{
    ScopedConfigFolder config;
    TORBAPAudioProcessor processor;
    auto& presets = *processor.getPresetManager();

    const juce::StringArray presetNames { "Factory/Kick Super Tight", "Factory/Snare Natural Decay",
                                          "Factory/Toms Natural Decay", "Factory/Default" };
    std::vector<juce::File> files;
    for (const auto& name : presetNames)
        files.push_back (presets.resolvePresetFile (name));

    const std::vector<HostDocument> documents { { hostDocument (333.0f, 120.0f, 2.0f, true), true },
                                                { hostDocument (777.0f, 300.0f, 1.0f, false), false } };

    // Every state the processor may end in: one of the presets or one of the documents.
    std::vector<std::vector<float>> candidates;
    {
        TORBAPAudioProcessor reference;
        for (const auto& file : files)
        {
            ASSERT_TRUE (reference.getPresetManager()->loadPresetFile (file));
            candidates.push_back (fingerprint (reference));
        }
        for (const auto& document : documents)
        {
            reference.setStateInformation (document.data.getData(), static_cast<int> (document.data.getSize()));
            candidates.push_back (fingerprint (reference));
        }
    }

    std::atomic<bool> stop { false };
    std::atomic<int> restores { 0 };
    std::atomic<int> lastDocument { -1 };
    std::thread host ([&]
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            const auto index = i % static_cast<int> (documents.size());
            const auto& document = documents[static_cast<size_t> (index)];
            processor.setStateInformation (document.data.getData(), static_cast<int> (document.data.getSize()));
            lastDocument = index;
            ++restores;
        }
    });

    constexpr int loads = 300;
    int refused = 0;
    for (int i = 0; i < loads; ++i)
    {
        if (! presets.loadPresetFile (files[static_cast<size_t> (i) % files.size()]))
            ++refused;

        // Let the processor's poller and the tree state's timer run in between, as they would.
        if (i % 25 == 0)
            TestUtils::pumpMessages (1);
    }

    // At least one restore after the last load, so the final state is a document's.
    const auto restoresAfterLoads = restores.load();
    while (restores.load() < restoresAfterLoads + 2)
        std::this_thread::yield();
    stop = true;
    host.join();
    TestUtils::pumpMessages (40);

    EXPECT_EQ (refused, 0);
    EXPECT_GT (restores.load(), 2);

    ASSERT_GE (lastDocument.load(), 0);
    const auto& last = documents[static_cast<size_t> (lastDocument.load())];
    EXPECT_EQ (realValue (processor, "Bypass") >= 0.5f, last.bypassOn) << "a preset load switched the bypass";
    EXPECT_EQ (fingerprint (processor), candidates[files.size() + static_cast<size_t> (lastDocument.load())]);
    EXPECT_TRUE (treeMatchesParameters (processor));
}
} // namespace
