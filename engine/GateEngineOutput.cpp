// The last pass over a chunk: the mixing de-bleed sections, the bypass crossfade and the Out gain.

#include "engine/GateEngine.h"

#include "engine/GateEngineDetail.h"

using namespace GateEngineDetail;

void GateEngine::mixOutput (const BlockConstants& k, int start, int length, float* const* channels) noexcept
{
    auto& ch = chunk;
    if (! k.runs)
        ch.out = ch.dry;

    // 12. Mixing sections. The mixing weight moves on every sample, mixed in or not.
    if (k.runs && k.mixing)
    {
        mixSections (k, start, length);
    }
    else if (mixingWeightSmoother.isSmoothing())
    {
        for (int j = 0; j < length; ++j)
            mixingWeightSmoother.getNextValue();
    }

    // 13. Final mix. While the bypass crossfade rests, its value is the same for every sample.
    const int C = k.channels;
    if (bypassSmoother.isSmoothing())
    {
        for (int j = 0; j < length; ++j)
        {
            const auto js = static_cast<size_t> (j);
            const int i = start + j;
            const float bp = bypassSmoother.getNextValue();
            const float o = k.outStart + k.outStep * static_cast<float> (i);
            for (int c = 0; c < C; ++c)
                channels[c][i] = o * (bp * ch.out[(size_t) c][js] + (1.0f - bp) * ch.dry[(size_t) c][js]);
        }
        return;
    }

    const float bp = bypassSmoother.getTargetValue();
    for (int c = 0; c < C; ++c)
    {
        const auto& out = ch.out[(size_t) c];
        const auto& dry = ch.dry[(size_t) c];
        float* destination = channels[c] + start;
        for (int j = 0; j < length; ++j)
        {
            const float o = k.outStart + k.outStep * static_cast<float> (start + j);
            destination[j] = o * (bp * out[(size_t) j] + (1.0f - bp) * dry[(size_t) j]);
        }
    }
}

void GateEngine::mixSections (const BlockConstants& k, int start, int length) noexcept
{
    const int C = k.channels;
    auto& ch = chunk;

    // The mixing weight and the Snare+ weight move on every sample; they decide which section
    // outputs are worked out: both sections run every sample, only the outputs mixed in are made.
    std::array<float, chunkSize> mixWeight, snarePlus;
    std::array<bool, chunkSize> levelUsed, transientUsed;
    const bool atRest = ! mixingWeightSmoother.isSmoothing() && ! snarePlusSmoother.isSmoothing();
    for (size_t j = 0; j < static_cast<size_t> (length); ++j)
    {
        // At rest both give their targets (as getNextValue would, without the calls).
        const float mixW = mixWeight[j] = atRest ? mixingWeightSmoother.getTargetValue() : mixingWeightSmoother.getNextValue();
        const float w = snarePlus[j] = atRest ? snarePlusSmoother.getTargetValue() : snarePlusSmoother.getNextValue();
        levelUsed[j] = mixW > 0.0f && ! (w >= 1.0f);
        transientUsed[j] = mixW > 0.0f && w > 0.0f;
    }

    std::array<DebleedSection::Output, chunkSize> levelOut, transientOut;
    DebleedSection::PairRun run;
    run.length = length;
    run.channels = C;
    run.useFir = k.mixPath;
    run.openThreshold = k.thrOpen;
    run.closeThreshold = k.thrClose;
    run.quickEnv = ch.quick.data();
    run.detectorEnv = ch.env.data();
    run.transientInput = ch.mono.data();
    run.allowed = ch.sectionsAllowed.data();
    run.floorGain = ch.floor.data();
    run.highGain = ch.highGain.data();
    run.bodyAtt = ch.bodyAtt.data();
    run.tap = { ch.tap[0].data(), ch.tap[1].data() };
    run.dry = { ch.dry[0].data(), ch.dry[1].data() };
    run.levelOutputUsed = levelUsed.data();
    run.transientOutputUsed = transientUsed.data();
    run.levelOutput = levelOut.data();
    run.transientOutput = transientOut.data();
    DebleedSection::runPair (sections[0], sections[1], sectionSplit, sectionTapFir, run);

    for (size_t j = 0; j < static_cast<size_t> (length); ++j)
    {
        const float mixW = mixWeight[j], w = snarePlus[j];
        const auto rA = levelOut[j], rB = transientOut[j];
        DebleedSection::Output r = rA;
        if (w >= 1.0f)
            r = rB;
        else if (w > 0.0f)
            r = { rA.left + (rB.left - rA.left) * w, rA.right + (rB.right - rA.right) * w };

        const float rOut[2] = { r.left, r.right };
        for (int c = 0; c < C; ++c)
        {
            auto& out = ch.out[(size_t) c][j];
            if (mixW >= 1.0f)
                out = rOut[c];
            else if (mixW > 0.0f)
                out += (rOut[c] - out) * mixW;
        }
    }

    if (start + length == k.n)
    {
        const float w = snarePlus[static_cast<size_t> (length - 1)];
        const float dbA = sections[0].getReductionDb();
        const float dbB = sections[1].getReductionDb();
        const float reductionDb = w >= 1.0f ? dbB : (w > 0.0f ? dbA + (dbB - dbA) * w : dbA);
        newEngineHfDb.store (reductionDb, std::memory_order_relaxed);
        newEngineLateCount.store (static_cast<std::uint64_t> (sections[w >= 0.5f ? 1 : 0].getOverlapCount()));
    }
}
