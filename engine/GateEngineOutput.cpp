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

    for (int j = 0; j < length; ++j)
    {
        const auto js = static_cast<size_t> (j);
        const int i = start + j;
        const float mixW = mixingWeightSmoother.getNextValue();
        const float dry[2] = { ch.dry[0][js], ch.dry[1][js] };

        const float env = ch.env[js], quick = ch.quick[js];
        const bool allowed = ch.sectionsAllowed[js];
        sections[0].trackLevelOnset (quick, env, k.thrOpen, k.thrClose, allowed);
        sections[1].trackTransientOnset (ch.mono[js], quick, env, k.thrOpen, k.thrClose, allowed);

        std::array<float, 2> lowPassed {};
        if (k.mixPath)
            for (int c = 0; c < C; ++c)
                lowPassed[(size_t) c] = sectionTapFir[(size_t) c].processSample (ch.tap[(size_t) c][js]);

        // Both sections run every sample; only the outputs that are mixed in are worked out.
        sectionSplit.processSample (sectionTapFir, lowPassed, dry[0], dry[1], C, ch.highGain[js] * ch.bodyAtt[js]);
        const float w = snarePlusSmoother.getNextValue();
        const auto runSection = [&] (DebleedSection& section, bool outputUsed)
        {
            if (outputUsed)
                return section.processSample (sectionSplit, ch.floor[js]);
            section.advanceSample (sectionSplit, ch.floor[js]);
            return DebleedSection::Output {};
        };
        const auto rA = runSection (sections[0], mixW > 0.0f && ! (w >= 1.0f));
        const auto rB = runSection (sections[1], mixW > 0.0f && w > 0.0f);
        DebleedSection::Output r = rA;
        if (w >= 1.0f)
            r = rB;
        else if (w > 0.0f)
            r = { rA.left + (rB.left - rA.left) * w, rA.right + (rB.right - rA.right) * w };

        const float rOut[2] = { r.left, r.right };
        for (int c = 0; c < C; ++c)
        {
            auto& out = ch.out[(size_t) c][js];
            if (mixW >= 1.0f)
                out = rOut[c];
            else if (mixW > 0.0f)
                out += (rOut[c] - out) * mixW;
        }

        if (i == k.n - 1)
        {
            const float dbA = sections[0].getReductionDb();
            const float dbB = sections[1].getReductionDb();
            const float reductionDb = w >= 1.0f ? dbB : (w > 0.0f ? dbA + (dbB - dbA) * w : dbA);
            newEngineHfDb.store (reductionDb, std::memory_order_relaxed);
            newEngineLateCount.store (static_cast<std::uint64_t> (sections[w >= 0.5f ? 1 : 0].getOverlapCount()));
        }
    }
}
