#pragma once

#include "engine/EngineTuning.h"
#include "engine/dsp/Biquad.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

/** One peak band of the mode EQ. */
struct ModeEqBand
{
    float hz = 200.0f;
    float q = 1.0f;
    float gainDb = 0.0f;
};

/** The mode EQ's settings: high-pass and low-pass corners, then four peak bands. */
struct ModeEqSettings
{
    static constexpr int numValues = 14;

    float highPassHz = 20.0f;
    float lowPassHz = 8000.0f;
    std::array<ModeEqBand, 4> bands { ModeEqBand { 200.0f, 1.0f, 0.0f }, ModeEqBand { 1800.0f, 1.0f, 0.0f },
                                      ModeEqBand { 200.0f, 1.0f, 0.0f }, ModeEqBand { 350.0f, 1.0f, 0.0f } };

    /** The 14 values in their fixed order (high-pass, low-pass, then hz, q, gain of each band). */
    std::array<float, numValues> values() const noexcept;
};

/** The settings for a Mode (1 Kick, 2 Snare, 3 Toms; any other index gives the neutral base
    values) from the drum tuning values. Of each band's two cuts, the one ending in "Mix" is
    used while mixing is set, the "Live" one otherwise. */
ModeEqSettings modeEqSettings (int modeIndex, bool mixing, const EngineTuning& tuning) noexcept;

/** The detector (sidechain) equaliser of Kick, Snare and Toms: a high-pass of two identical
    stages, four peak bands and a low-pass of two identical stages, stereo. With mixing off the
    second high-pass and low-pass stages are bypassed (12 dB per octave slopes), with mixing on
    both run (24 dB per octave).

    Every stage computes exactly what juce::dsp::IIR::Filter computes in a processor chain,
    block by block (its states are rounded to zero at the end of each block as there, and a
    bypassed stage keeps filtering), but keeps the states in registers: one channel runs all
    stages of a sample in turn, two channels run in vector lanes with groups of stages working
    on successive samples at once. Nothing allocates;
    update does nothing while the settings stay within 0.01 of those last applied, and leaves
    the filter state alone when it recomputes. */
class ModeSidechainEq
{
public:
    /** Positions in the chain. */
    enum Stage
    {
        highPass1 = 0,
        highPass2 = 1,
        band1 = 2,
        band2 = 3,
        band3 = 4,
        band4 = 5,
        lowPass1 = 6,
        lowPass2 = 7,
        numStages = 8
    };

    /** Resets; the next update computes every stage for the rate. */
    void prepare (double sampleRate, int maximumBlockSize);
    void reset() noexcept;

    /** Recomputes the coefficients when the Mode, the mixing flag or any of the 14 settings
        moved by more than 0.01 since the last update. Returns true when it recomputed. */
    bool updateModeEq (int modeIndex, double sampleRate, bool mixing, const EngineTuning& tuning) noexcept;

    /** Filters the first one or two channels of the context's output block (after copying the
        input there when the two differ). A bypassed stage, or every stage of a bypassed context,
        still runs its state but lets its input through, as in the framework's chain. */
    template <typename ProcessContext>
    void process (const ProcessContext& context) noexcept
    {
        auto&& output = context.getOutputBlock();
        if (context.usesSeparateInputAndOutputBlocks())
            output.copyFrom (context.getInputBlock());
        processInPlace (output, context.isBypassed);
    }

    /** Two channels side by side: left in lane 0, right in lane 1, lanes 2 and 3 zero. */
    using StereoSample = float __attribute__ ((vector_size (4 * sizeof (float))));

    /** Filters a stereo block (as process does, not bypassed) and hands each filtered sample to
        then (index, sample), in order, so that a caller can run its next stages in the same loop
        as the EQ. Sample i is read from left[i] and right[i] before then is called for i, so then
        may write its result back there. Returns then, with whatever state it kept. */
    template <typename Then>
    Then processStereo (const float* left, const float* right, int numSamples, Then then) noexcept
    {
        return runStereo (left, right, numSamples, secondStagesBypassed, false, std::move (then));
    }

    /** The coefficients of a stage as { b0, b1, b2, a1, a2 } (a0 = 1). */
    std::array<float, 5> getStageCoefficients (int stage) const noexcept;
    bool isStageBypassed (int stage) const noexcept;

private:
    void processInPlace (const juce::dsp::AudioBlock<float>& block, bool allPass) noexcept;

    template <bool secondStagesPass, bool allPass>
    void processChannel (float* samples, int numSamples, int channel) noexcept;

    using Quad = float __attribute__ ((vector_size (4 * sizeof (float))));
    using QuadMask = int __attribute__ ((vector_size (4 * sizeof (int))));
    using Oct = float __attribute__ ((vector_size (8 * sizeof (float))));
    using OctMask = int __attribute__ ((vector_size (8 * sizeof (int))));

    /** True where the processor has eight-float vectors (and the rest of x86-64-v3): the
        cascade then runs in four groups of stages, built for that processor, else in two.
        (clang cannot ask for the whole level at once, so its builds keep to two groups.) */
    static bool hasEightFloatVectors() noexcept
    {
#if defined(__x86_64__) && ! defined(__clang__)
        return __builtin_cpu_supports ("x86-64-v3");
#else
        return false;
#endif
    }

    template <typename Then>
    Then runStereo (const float* left, const float* right, int numSamples, bool secondStagesPass, bool allPass, Then then) noexcept
    {
#if defined(__x86_64__)
        if (hasEightFloatVectors())
            return runStereoEightFloat (left, right, numSamples, secondStagesPass, allPass, std::move (then));
#endif
        return runStereoGroups<2> (left, right, numSamples, secondStagesPass, allPass, std::move (then));
    }

#if defined(__x86_64__)
    template <typename Then>
    __attribute__ ((target ("arch=x86-64-v3"))) Then runStereoEightFloat (const float* left, const float* right, int numSamples,
                                                                          bool secondStagesPass, bool allPass, Then then) noexcept
    {
        return runStereoGroups<4> (left, right, numSamples, secondStagesPass, allPass, std::move (then));
    }
#endif

    /** Always inlined, so that it is built for the processor its caller is built for. */
    template <int groups, typename Then>
    __attribute__ ((always_inline)) Then runStereoGroups (const float* left, const float* right, int numSamples,
                                                          bool secondStagesPass, bool allPass, Then then) noexcept
    {
        if (allPass)
            return runStereoInParts<groups, false, true> (left, right, numSamples, std::move (then));
        if (secondStagesPass)
            return runStereoInParts<groups, true, false> (left, right, numSamples, std::move (then));
        return runStereoInParts<groups, false, false> (left, right, numSamples, std::move (then));
    }

    template <int groups, bool secondStagesPass, bool allPass, typename Then>
    __attribute__ ((always_inline)) Then runStereoInParts (const float* left, const float* right, int numSamples, Then then) noexcept
    {
        // The same arithmetic as processChannel, one channel per lane, with the cascade split in
        // groups of stages that work at once: lanes 2g and 2g + 1 run group g on sample
        // i - 2g, which left the group before two steps earlier. Every stage of every channel
        // still sees its own samples in order, so each computes the very same floats; the
        // groups' recursions just overlap. Vectors are only passed by reference, so the code is
        // the same whether or not the processor has eight-float registers.
        static_assert (groups == 2 || groups == 4);
        using Vector = std::conditional_t<groups == 4, Oct, Quad>;
        using Mask = std::conditional_t<groups == 4, OctMask, QuadMask>;
        constexpr int perGroup = numStages / groups, delay = 2, lead = delay * (groups - 1);

        std::array<Vector, perGroup> b0, b1, b2, a1, a2, s1, s2;
        for (size_t p = 0; p < perGroup; ++p)
        {
            for (size_t g = 0; g < groups; ++g)
            {
                const auto stage = g * perGroup + p;
                const auto c = stages[stage][0].getCoefficients();
                for (size_t ch = 0; ch < 2; ++ch)
                {
                    const auto lane = 2 * g + ch;
                    b0[p][lane] = c[0];
                    b1[p][lane] = c[1];
                    b2[p][lane] = c[2];
                    a1[p][lane] = c[3];
                    a2[p][lane] = c[4];
                    s1[p][lane] = stages[stage][ch].getState()[0];
                    s2[p][lane] = stages[stage][ch].getState()[1];
                }
            }
        }

        // One step of every group on x (in place). At the edges of the block some groups hold
        // no sample; they keep their state (their lanes of running are 0).
        const auto step = [&] (Vector& x, const Mask* running) noexcept
        {
            for (size_t p = 0; p < perGroup; ++p)
            {
                const Vector y = (b0[p] * x) + s1[p];
                const Vector n1 = (b1[p] * x) - (a1[p] * y) + s2[p];
                const Vector n2 = (b2[p] * x) - (a2[p] * y);
                s1[p] = running == nullptr ? n1 : (*running != 0 ? n1 : s1[p]);
                s2[p] = running == nullptr ? n2 : (*running != 0 ? n2 : s2[p]);

                // Stage 1 is the second high-pass stage, stage 7 the second low-pass stage:
                // their lanes let x through.
                if constexpr (allPass)
                    continue;
                else if constexpr (secondStagesPass && groups == 4)
                    x = p == 1 ? __builtin_shufflevector (y, x, 8, 9, 2, 3, 4, 5, 14, 15) : y;
                else if constexpr (secondStagesPass)
                    x = p == 1 ? __builtin_shufflevector (y, x, 4, 5, 2, 3) : p == 3 ? __builtin_shufflevector (y, x, 0, 1, 6, 7) : y;
                else
                    x = y;
            }
        };

        // The outputs of the last two steps: a group's result enters the next group two steps
        // later.
        Vector previous {}, beforePrevious {};
        const auto advance = [&] (int i, bool edge) noexcept
        {
            Vector fresh {};
            if (i < numSamples)
            {
                fresh[0] = left[i];
                fresh[1] = right[i];
            }

            Vector x;
            if constexpr (groups == 4)
                x = __builtin_shufflevector (fresh, beforePrevious, 0, 1, 8, 9, 10, 11, 12, 13);
            else
                x = __builtin_shufflevector (fresh, beforePrevious, 0, 1, 4, 5);

            if (edge)
            {
                Mask running {};
                for (int g = 0; g < groups; ++g)
                {
                    const int sample = i - delay * g;
                    running[2 * g] = running[2 * g + 1] = sample >= 0 && sample < numSamples ? -1 : 0;
                }
                step (x, &running);
            }
            else
            {
                step (x, nullptr);
            }

            if (i >= lead)
                then (i - lead, StereoSample { x[2 * groups - 2], x[2 * groups - 1], 0.0f, 0.0f });
            beforePrevious = previous;
            previous = x;
        };

        int i = 0;
        for (; i < std::min (numSamples, lead); ++i)
            advance (i, true);
        for (; i < numSamples; ++i)
            advance (i, false);
        for (; i < numSamples + lead; ++i)
            advance (i, true);

        for (size_t p = 0; p < perGroup; ++p)
            for (size_t g = 0; g < groups; ++g)
                for (size_t ch = 0; ch < 2; ++ch)
                {
                    auto& filter = stages[g * perGroup + p][ch];
                    filter.setState ({ s1[p][2 * g + ch], s2[p][2 * g + ch] });
                    filter.snapToZero();
                }

        return then;
    }

    std::array<std::array<Biquad, 2>, numStages> stages; // [stage][channel]
    bool secondStagesBypassed = false;

    int cachedMode = -1;
    bool cachedMixing = false;
    std::array<float, ModeEqSettings::numValues> cachedValues {};
};
