#pragma once

#include "engine/Biquad.h"
#include "engine/EngineTuning.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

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

    /** The coefficients of a stage as { b0, b1, b2, a1, a2 } (a0 = 1). */
    std::array<float, 5> getStageCoefficients (int stage) const noexcept;
    bool isStageBypassed (int stage) const noexcept;

private:
    void processInPlace (const juce::dsp::AudioBlock<float>& block, bool allPass) noexcept;

    template <bool secondStagesPass, bool allPass>
    void processChannel (float* samples, int numSamples, int channel) noexcept;

    template <bool secondStagesPass, bool allPass>
    void processStereo (float* left, float* right, int numSamples) noexcept;

    std::array<std::array<Biquad, 2>, numStages> stages; // [stage][channel]
    bool secondStagesBypassed = false;

    int cachedMode = -1;
    bool cachedMixing = false;
    std::array<float, ModeEqSettings::numValues> cachedValues {};
};
