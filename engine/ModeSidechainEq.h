#pragma once

#include "engine/Biquad.h"
#include "engine/EngineTuning.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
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
    bypassed stage keeps filtering), but runs all stages of a sample in turn with the states in
    registers. Nothing allocates;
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
        if (secondStagesBypassed)
            return runStereo<true, false> (left, right, numSamples, std::move (then));
        return runStereo<false, false> (left, right, numSamples, std::move (then));
    }

    /** The coefficients of a stage as { b0, b1, b2, a1, a2 } (a0 = 1). */
    std::array<float, 5> getStageCoefficients (int stage) const noexcept;
    bool isStageBypassed (int stage) const noexcept;

private:
    void processInPlace (const juce::dsp::AudioBlock<float>& block, bool allPass) noexcept;

    template <bool secondStagesPass, bool allPass>
    void processChannel (float* samples, int numSamples, int channel) noexcept;

    template <bool secondStagesPass, bool allPass, typename Then>
    Then runStereo (const float* left, const float* right, int numSamples, Then then) noexcept
    {
        // The same arithmetic as processChannel, one channel per lane, with the cascade split in
        // two halves that work at once: lanes 0 and 1 run stages 0-3 on sample i while lanes 2
        // and 3 run stages 4-7 on sample i - 2, which left the first half two steps earlier.
        // Every stage of every channel still sees its own samples in order, so each computes
        // the very same floats; the two halves' recursions just overlap.
        using Quad = StereoSample;
        using Mask = int __attribute__ ((vector_size (4 * sizeof (int))));
        constexpr size_t half = numStages / 2;

        std::array<Quad, half> b0, b1, b2, a1, a2, s1, s2;
        for (size_t k = 0; k < half; ++k)
        {
            const auto front = stages[k][0].getCoefficients();
            const auto back = stages[k + half][0].getCoefficients();
            b0[k] = Quad { front[0], front[0], back[0], back[0] };
            b1[k] = Quad { front[1], front[1], back[1], back[1] };
            b2[k] = Quad { front[2], front[2], back[2], back[2] };
            a1[k] = Quad { front[3], front[3], back[3], back[3] };
            a2[k] = Quad { front[4], front[4], back[4], back[4] };
            const auto fl = stages[k][0].getState(), fr = stages[k][1].getState();
            const auto bl = stages[k + half][0].getState(), br = stages[k + half][1].getState();
            s1[k] = Quad { fl[0], fr[0], bl[0], br[0] };
            s2[k] = Quad { fl[1], fr[1], bl[1], br[1] };
        }

        // One step of both halves on x; a half whose lanes hold no sample yet (the first two
        // steps) or any more (the last two) keeps its state.
        const auto step = [&] (Quad x, bool frontRuns, bool backRuns) noexcept
        {
            for (size_t k = 0; k < half; ++k)
            {
                const Quad y = (b0[k] * x) + s1[k];
                const Quad n1 = (b1[k] * x) - (a1[k] * y) + s2[k];
                const Quad n2 = (b2[k] * x) - (a2[k] * y);

                if (frontRuns && backRuns)
                {
                    s1[k] = n1;
                    s2[k] = n2;
                }
                else
                {
                    const Mask keep = frontRuns ? Mask { 0, 1, 6, 7 } : Mask { 4, 5, 2, 3 };
                    s1[k] = __builtin_shuffle (n1, s1[k], keep);
                    s2[k] = __builtin_shuffle (n2, s2[k], keep);
                }

                // Stage k + 4 is the second low-pass stage, stage k the second high-pass one.
                if constexpr (allPass)
                    continue;
                else if (secondStagesPass && k == highPass2)
                    x = __builtin_shuffle (y, x, Mask { 4, 5, 2, 3 });
                else if (secondStagesPass && k + half == lowPass2)
                    x = __builtin_shuffle (y, x, Mask { 0, 1, 6, 7 });
                else
                    x = y;
            }
            return x;
        };

        // The outputs of the last two steps: the first half's result of a sample enters the
        // second half two steps later.
        Quad previous {}, beforePrevious {};
        const auto input = [left, right] (int i) noexcept { return Quad { left[i], right[i], 0.0f, 0.0f }; };
        const auto advance = [&] (int i, bool frontRuns, bool backRuns) noexcept
        {
            if (! frontRuns && ! backRuns) // a one-sample block: it is between the halves
            {
                beforePrevious = previous;
                previous = Quad {};
                return;
            }

            const Quad fresh = frontRuns ? input (i) : Quad {};
            const Quad out = step (__builtin_shuffle (fresh, beforePrevious, Mask { 0, 1, 4, 5 }), frontRuns, backRuns);
            if (backRuns)
                then (i - 2, __builtin_shuffle (out, Quad {}, Mask { 2, 3, 4, 5 }));
            beforePrevious = previous;
            previous = out;
        };

        const int lead = std::min (numSamples, 2);
        for (int i = 0; i < lead; ++i)
            advance (i, true, false);
        for (int i = lead; i < 2; ++i)
            advance (i, false, false);
        for (int i = 2; i < numSamples; ++i)
            advance (i, true, true);
        for (int i = std::max (numSamples, 2); i < numSamples + 2; ++i)
            advance (i, false, true);

        for (size_t k = 0; k < half; ++k)
            for (size_t ch = 0; ch < 2; ++ch)
            {
                stages[k][ch].setState ({ s1[k][ch], s2[k][ch] });
                stages[k + half][ch].setState ({ s1[k][ch + 2], s2[k][ch + 2] });
                stages[k][ch].snapToZero();
                stages[k + half][ch].snapToZero();
            }

        return then;
    }

    std::array<std::array<Biquad, 2>, numStages> stages; // [stage][channel]
    bool secondStagesBypassed = false;

    int cachedMode = -1;
    bool cachedMixing = false;
    std::array<float, ModeEqSettings::numValues> cachedValues {};
};
