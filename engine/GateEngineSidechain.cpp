// The engine's sidechain: the detector signal of Kick, Snare and Toms, built for the whole
// sub-block before anything else (the mixing onset search looks ahead in it).

#include "engine/GateEngine.h"

#include "engine/GateEngineDetail.h"

using namespace GateEngineDetail;

void GateEngine::runSidechain (juce::AudioBuffer<float>& buffer, int n, int channels, int mode, bool mixing) noexcept
{
    for (int c = 0; c < channels; ++c)
        scratchBuffer.copyFrom (c, 0, buffer, c, 0, n);

    modeEqChain.updateModeEq (mode, sampleRate, mixing, tuning);
    auto block = juce::dsp::AudioBlock<float> (scratchBuffer).getSubsetChannelBlock (0, (size_t) channels).getSubBlock (0, (size_t) n);
    modeEqChain.process (juce::dsp::ProcessContextReplacing<float> (block));

    const auto transientGainFor = [] (float td) { return decibelsToGain ((td - 50.0f) * 0.02f * 12.0f); };
    float transientGain = transientGainFor (transientSmoother.getCurrentValue());

    // In stereo both channels run side by side, left in lane 0 and right in lane 1 (lanes 2 and
    // 3 stay zero), with the filters' own arithmetic; their state lives in these vectors for the
    // block. Both channels' filters always share their settings.
    using Quad = float __attribute__ ((vector_size (4 * sizeof (float))));
    const bool stereo = channels == 2;
    float* left = scratchBuffer.getWritePointer (0);
    float* right = stereo ? scratchBuffer.getWritePointer (1) : nullptr;

    struct Lanes
    {
        Quad g {}, h {}, r2 {}, s1 {}, s2 {};

        void load (const Svf& l, const Svf& r) noexcept
        {
            loadCoefficients (l);
            const auto a = l.getState(), b = r.getState();
            s1 = Quad { a[0], b[0], 0.0f, 0.0f };
            s2 = Quad { a[1], b[1], 0.0f, 0.0f };
        }

        void loadCoefficients (const Svf& filter) noexcept
        {
            const auto c = filter.getCoefficients();
            g = Quad {} + c[0];
            h = Quad {} + c[1];
            r2 = Quad {} + c[2];
        }

        void store (Svf& l, Svf& r) const noexcept
        {
            l.setState ({ s1[0], s2[0] });
            r.setState ({ s1[1], s2[1] });
        }
    };

    Lanes highPass, lowPass;
    const Quad transientCoefs = Quad {} + transientCoef, transientInput = Quad {} + (1.0f - transientCoef);
    Quad transient {};
    if (stereo)
    {
        highPass.load (sidechainHighPass[0], sidechainHighPass[1]);
        lowPass.load (sidechainLowPass[0], sidechainLowPass[1]);
        transient = Quad { transientEnv[0], transientEnv[1], 0.0f, 0.0f };
    }

    for (int i = 0; i < n; ++i)
    {
        const float hp = sidechainHpfSmoother.getNextValue();
        const float lp = sidechainLpfSmoother.getNextValue();
        if (transientSmoother.isSmoothing())
            transientGain = transientGainFor (transientSmoother.getNextValue());

        if (i % 8 == 0 || i == n - 1)
        {
            const bool hpMoved = std::abs (hp - lastSidechainHpfHz) > 0.01f;
            const bool lpMoved = std::abs (lp - lastSidechainLpfHz) > 0.01f;
            if (hpMoved || lpMoved)
            {
                for (int c = 0; c < 2; ++c)
                {
                    if (hpMoved)
                        setSvfCutoff (sidechainHighPass[(size_t) c], hp);
                    if (lpMoved)
                        setSvfCutoff (sidechainLowPass[(size_t) c], lp);
                }
                lastSidechainHpfHz = hp;
                lastSidechainLpfHz = lp;
                highPass.loadCoefficients (sidechainHighPass[0]);
                lowPass.loadCoefficients (sidechainLowPass[0]);
            }
        }

        if (stereo)
        {
            const Quad x { left[i], right[i], 0.0f, 0.0f };
            transient = transientInput * x + transientCoefs * transient;
            const Quad y = transient + (x - transient) * transientGain;

            // The high-pass output of the first filter feeds the low-pass output of the second.
            const Quad yHP = highPass.h * (y - highPass.s1 * (highPass.g + highPass.r2) - highPass.s2);
            const Quad hpBP = yHP * highPass.g + highPass.s1;
            highPass.s1 = yHP * highPass.g + hpBP;
            const Quad hpLP = hpBP * highPass.g + highPass.s2;
            highPass.s2 = hpBP * highPass.g + hpLP;

            const Quad lpHP = lowPass.h * (yHP - lowPass.s1 * (lowPass.g + lowPass.r2) - lowPass.s2);
            const Quad lpBP = lpHP * lowPass.g + lowPass.s1;
            lowPass.s1 = lpHP * lowPass.g + lpBP;
            const Quad yLP = lpBP * lowPass.g + lowPass.s2;
            lowPass.s2 = lpBP * lowPass.g + yLP;

            left[i] = yLP[0];
            right[i] = yLP[1];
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
        highPass.store (sidechainHighPass[0], sidechainHighPass[1]);
        lowPass.store (sidechainLowPass[0], sidechainLowPass[1]);
        transientEnv = { transient[0], transient[1] };
    }
}

