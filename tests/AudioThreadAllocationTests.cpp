/*
 * Checks that the engine's audio-thread code paths run without heap allocations or locks. Each
 * test builds and prepares its objects first. It then opens a RealtimeProbe::Scope, which counts
 * allocations and locks while it lives. Next it drives the code in a loop and expects both counts
 * to be zero. Results are summed into a sink that must stay finite, so the work is actually used.
 * The first test proves that the probe really sees allocations, so a zero in the later tests means
 * something.
 */
#include "engine/DebleedSection.h"
#include "engine/MixingDebleedExperiment.h"
#include "engine/ModeSidechainEq.h"
#include "engine/Periodicity.h"
#include "engine/ShapeCurves.h"
#include "engine/dsp/FirLowPassBank.h"

#include "support/RealtimeProbe.h"

#include <gtest/gtest.h>

namespace
{

void* volatile escaped = nullptr; // keeps the compiler from eliding the allocations below

TEST (AudioThreadAllocation, CounterSeesHeapAllocations)
{
    const RealtimeProbe::Scope probe;
    escaped = new int (3);
    delete static_cast<int*> (escaped);
    escaped = std::malloc (16);
    std::free (escaped);
    juce::HeapBlock<float> block (100); // the framework's own buffers use malloc
    escaped = block.get();
    // Three allocations are counted: the new, the malloc and the HeapBlock constructor. The delete
    // and free add nothing, so only allocations are tallied, not releases.
    EXPECT_EQ (probe.counts().allocations, 3);
}

TEST (AudioThreadAllocation, FirBankSelectionDoesNotAllocate)
{
    FirLowPassBank bank;
    // The bank is built and a first selection made before the probe opens, so only later
    // selections and lookups are counted.
    bank.buildFirBank (48000.0);
    bank.selectLowPassFir (300.0f);

    const RealtimeProbe::Scope probe;
    float sink = 0.0f;
    for (int i = 0; i < 2000; ++i)
    {
        // i * 7 stays below 15000 for i < 2000, so the cutoff climbs in 7 Hz steps from 100 up to
        // 14093 Hz.
        const float cutoff = 100.0f + static_cast<float> (i * 7 % 15000);
        bank.selectLowPassFir (cutoff);
        const auto& entry = bank.mixingFirFor (i % 2, cutoff * 0.5f);
        sink += bank.lowPassFir[0].processSample (static_cast<float> (i % 3)) + entry[64];
    }

    EXPECT_EQ (probe.counts().allocations, 0);
    EXPECT_EQ (probe.counts().locks, 0);
    EXPECT_TRUE (std::isfinite (sink));
}

TEST (AudioThreadAllocation, ModeEqUpdatesAndProcessingDoNotAllocate)
{
    EngineTuning tuning;
    ModeSidechainEq eq;
    eq.prepare (48000.0, 512);
    eq.updateModeEq (1, 48000.0, false, tuning);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();

    const RealtimeProbe::Scope probe;
    for (int i = 0; i < 200; ++i)
    {
        // Changing a tuning value every pass makes each updateModeEq call see a new setting
        // instead of a repeat.
        tuning.field (TuningValue::kickBodyDb).store (static_cast<float> (i % 12), std::memory_order_relaxed);
        // The mode cycles through 1, 2 and 3 and the flag alternates, so every combination is
        // updated while the probe is open.
        eq.updateModeEq (1 + i % 3, 48000.0, i % 2 == 0, tuning);
        juce::dsp::AudioBlock<float> block (buffer);
        eq.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    EXPECT_EQ (probe.counts().allocations, 0);
    EXPECT_EQ (probe.counts().locks, 0);
}

TEST (AudioThreadAllocation, DebleedSectionDoesNotAllocate)
{
    FirLowPassBank bank;
    bank.buildFirBank (48000.0);
    DebleedSection section;
    section.prepareSection (48000.0);

    std::array<float, DebleedSection::numValues> values {};
    // The values start from the mixing defaults, and only the fields under test are overridden.
    std::copy (mixingValueDefault.begin(), mixingValueDefault.end(), values.begin());
    values[DebleedSection::bodyPct] = 60.0f;
    values[DebleedSection::punchPct] = 40.0f;

    const RealtimeProbe::Scope probe;
    float sink = 0.0f;
    for (int block = 0; block < 20; ++block)
    {
        values[DebleedSection::protectMs] = 5.0f + static_cast<float> (block); // re-derives every block
        const float cutoff = 500.0f + 100.0f * static_cast<float> (block);
        section.setParameters (values, 80.0f, 40.0f, cutoff, 576, 96, 0.999f, 2, bank.mixingFirFor (0, cutoff), block % 2 == 0);
        section.setBodyCutoff (cutoff * 0.5f, bank.mixingFirFor (1, cutoff * 0.5f));

        for (int i = 0; i < 2048; ++i)
        {
            // The first 300 samples of each 2048-sample block are loud and the rest near silence,
            // so the onset trackers see a hit in every block.
            const bool hit = i < 300;
            // x = 0.8 * ((i * 37) % 11 - 5) / 5 spans -0.8 to 0.8. For example, at i = 1, 37 % 11
            // = 4 gives 0.8 * -1 / 5 = -0.16.
            const float x = hit ? 0.8f * static_cast<float> ((i * 37) % 11 - 5) / 5.0f : 0.01f;
            section.trackLevelOnset (hit ? 1.0f : 0.01f, hit ? 0.7f : 0.01f, 0.3f, 0.2f, true);
            section.trackTransientOnset (x, hit ? 1.0f : 0.01f, hit ? 0.7f : 0.01f, 0.3f, 0.2f, true);
            const auto out = section.processSample (x, x, x, x, 2, 0.1f, 0.5f);
            sink += out.left + section.getReductionDb();
        }

        // Clearing the tracker halfway through checks that clearing does not allocate either.
        if (block == 10)
            section.clearTransientTracker();
    }
    // resetSection runs inside the probe scope, so it is held to the same rule.
    section.resetSection();

    EXPECT_EQ (probe.counts().allocations, 0);
    EXPECT_EQ (probe.counts().locks, 0);
    EXPECT_TRUE (std::isfinite (sink));
}

TEST (AudioThreadAllocation, CurvesAndPeriodicityDoNotAllocate)
{
    raisedCosineCurve (0.0f); // the shared table is built on first use, before the audio thread runs
    PeriodicityRing ring;

    const RealtimeProbe::Scope probe;
    float sink = 0.0f;
    for (int i = 0; i < 1000; ++i)
    {
        ring.push (static_cast<float> (i % 40));
        sink += raisedCosineCurve (static_cast<float> (i) / 1000.0f) + smootherStepCurve (0.3f);
    }
    // The score is taken once, after the ring has been filled by the loop.
    sink += periodicityScore (48000, 60, 250, ring);

    EXPECT_EQ (probe.counts().allocations, 0);
    EXPECT_EQ (probe.counts().locks, 0);
    EXPECT_TRUE (std::isfinite (sink));
}
} // namespace
