// The engine's sidechain: the detector signal of Kick, Snare and Toms, built for the whole
// sub-block before anything else (the mixing onset search looks ahead in it).

#include "engine/GateEngine.h"

#include "engine/GateEngineDetail.h"
#include "engine/dsp/TptLanes.h"

using namespace GateEngineDetail;

bool GateEngine::updateSidechainCutoffs (float hp, float lp) noexcept
{
    // The filters follow the cutoffs once they have moved by more than a hundredth of a hertz.
    const bool hpMoved = std::abs (hp - lastSidechainHpfHz) > 0.01f;
    const bool lpMoved = std::abs (lp - lastSidechainLpfHz) > 0.01f;
    if (! (hpMoved || lpMoved))
        return false;

    for (int c = 0; c < 2; ++c)
    {
        if (hpMoved)
            setSvfCutoff (sidechainHighPass[(size_t) c], hp);
        if (lpMoved)
            setSvfCutoff (sidechainLowPass[(size_t) c], lp);
    }
    lastSidechainHpfHz = hp;
    lastSidechainLpfHz = lp;
    return true;
}

void GateEngine::runSidechain (juce::AudioBuffer<float>& buffer, int n, int channels, int mode, bool mixing) noexcept
{
    modeEqChain.updateModeEq (mode, sampleRate, mixing, tuning);

    const auto transientGainFor = [] (float td) { return decibelsToGain ((td - 50.0f) * 0.02f * 12.0f); };
    float transientGain = transientGainFor (transientSmoother.getCurrentValue());

    // In stereo both channels run side by side, left in lane 0 and right in lane 1, with the
    // filters' own arithmetic; their state lives in the lanes for the block. Both channels'
    // filters always share their settings.
    using Quad = ModeSidechainEq::StereoSample;
    const bool stereo = channels == 2;
    float* left = scratchBuffer.getWritePointer (0);
    float* right = stereo ? scratchBuffer.getWritePointer (1) : nullptr;

    /** The transient shaper and the high-pass and low-pass, per stereo sample. */
    struct StereoStages
    {
        Quad transientCoefs, transientInput, transient;
        float transientGain;
        TptLanes highPass, lowPass;
        float* left;
        float* right;

        Quad process (Quad x) noexcept
        {
            transient = transientInput * x + transientCoefs * transient;
            const Quad y = transient + (x - transient) * transientGain;

            // The high-pass output of the first filter feeds the low-pass output of the second.
            const Quad yLP = lowPass.lowPass (highPass.highPass (y));
            return yLP;
        }

        void operator() (int i, Quad x) noexcept
        {
            const Quad y = process (x);
            left[i] = y[0];
            right[i] = y[1];
        }
    };

    const Quad transientCoefs = Quad {} + transientCoef, transientInput = Quad {} + (1.0f - transientCoef);

    const auto makeStages = [&]
    {
        return StereoStages { transientCoefs, transientInput, Quad { transientEnv[0], transientEnv[1], 0.0f, 0.0f }, transientGain,
                              TptLanes (sidechainHighPass[0], sidechainHighPass[1]), TptLanes (sidechainLowPass[0], sidechainLowPass[1]),
                              left, right };
    };

    const bool settled = ! (sidechainHpfSmoother.isSmoothing() || sidechainLpfSmoother.isSmoothing() || transientSmoother.isSmoothing());
    if (stereo && settled)
    {
        // Nothing moves: every sample would see the smoothers' targets, so one cutoff check does,
        // and the EQ hands each sample straight on to the next stages in the same loop.
        updateSidechainCutoffs (sidechainHpfSmoother.getTargetValue(), sidechainLpfSmoother.getTargetValue());
        auto next = makeStages();
        next = modeEqChain.processStereo (buffer.getReadPointer (0), buffer.getReadPointer (1), n, next);

        next.highPass.store (sidechainHighPass[0], sidechainHighPass[1], channels);
        next.lowPass.store (sidechainLowPass[0], sidechainLowPass[1], channels);
        transientEnv = { next.transient[0], next.transient[1] };
        return;
    }

    for (int c = 0; c < channels; ++c)
        scratchBuffer.copyFrom (c, 0, buffer, c, 0, n);

    auto block = juce::dsp::AudioBlock<float> (scratchBuffer).getSubsetChannelBlock (0, (size_t) channels).getSubBlock (0, (size_t) n);
    modeEqChain.process (juce::dsp::ProcessContextReplacing<float> (block));

    auto next = makeStages();

    for (int i = 0; i < n; ++i)
    {
        const float hp = sidechainHpfSmoother.getNextValue();
        const float lp = sidechainLpfSmoother.getNextValue();
        if (transientSmoother.isSmoothing())
            transientGain = next.transientGain = transientGainFor (transientSmoother.getNextValue());

        if ((i % 8 == 0 || i == n - 1) && updateSidechainCutoffs (hp, lp))
        {
            next.highPass.loadCoefficients (sidechainHighPass[0]);
            next.lowPass.loadCoefficients (sidechainLowPass[0]);
        }

        if (stereo)
        {
            next (i, Quad { left[i], right[i], 0.0f, 0.0f });
        }
        else
        {
            const float x = left[i];
            auto& te = transientEnv[0];
            te = (1.0f - transientCoef) * x + transientCoef * te;
            float y = te + (x - te) * transientGain;
            y = sidechainHighPass[0].processSample (0, y);
            y = sidechainLowPass[0].processSample (0, y);
            left[i] = y;
        }
    }

    if (stereo)
    {
        next.highPass.store (sidechainHighPass[0], sidechainHighPass[1], channels);
        next.lowPass.store (sidechainLowPass[0], sidechainLowPass[1], channels);
        transientEnv = { next.transient[0], next.transient[1] };
    }
}

