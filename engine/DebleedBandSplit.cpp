/*
 * Splits the signal and smooths the depth and body amount for the de-bleed sections. prepare sets
 * each filter's rate, gives both smoothers 20 ms ramps and resets. setSettings retargets the
 * smoothers and passes a cutoff to the filters only when it changes. getBody evaluates the
 * linear-phase body at most once per sample. depthFor and gatePower spare repeated pow calls when
 * their inputs repeat.
 */
#include "engine/DebleedBandSplit.h"

#include <algorithm>
#include <cmath>

namespace
{
float gainFromDb (float db) noexcept
{
    // -100 dB and below counts as silence. A depth of q = 1 gives -28 dB, about 0.04.
    return db > -100.0f ? std::pow (10.0f, db / 20.0f) : 0.0f;
}
} // namespace

DebleedBandSplit::DebleedBandSplit()
{
    for (auto& filter : mixingHighPass)
        filter.setType (juce::dsp::StateVariableTPTFilterType::highpass);

    for (auto& filter : bodyLowPass)
        filter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
}

void DebleedBandSplit::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    for (auto* group : { &mixingHighPass, &bodyLowPass })
        for (auto& filter : *group)
            filter.prepare ({ sampleRate, 1, 1 });

    bodySmoother.reset (sampleRate, 0.02);
    depthSmoother.reset (sampleRate, 0.02);

    // The filters' cutoffs are set again by the next settings.
    settings.mixingCutoffHz = settings.bodyCutoffHz = -1.0f;
    reset();
}

void DebleedBandSplit::reset() noexcept
{
    for (auto* group : { &mixingHighPass, &bodyLowPass })
        for (auto& filter : *group)
            filter.reset();

    split3k.fill (0.0f);
    split8k.fill (0.0f);
    fast.fill (0.0f);

    bodySmoother.setCurrentAndTargetValue (bodySmoother.getTargetValue());
    depthSmoother.setCurrentAndTargetValue (depthSmoother.getTargetValue());
}

void DebleedBandSplit::setSettings (const Settings& newSettings) noexcept
{
    depthSmoother.setTargetValue (newSettings.depth);
    bodySmoother.setTargetValue (newSettings.bodyAmount);

    // A negative cutoff means not set, and the filters keep their current one.
    if (newSettings.mixingCutoffHz >= 0.0f && newSettings.mixingCutoffHz != settings.mixingCutoffHz)
        for (auto& filter : mixingHighPass)
            filter.setCutoffFrequency (newSettings.mixingCutoffHz);

    if (newSettings.bodyCutoffHz >= 0.0f && newSettings.bodyCutoffHz != settings.bodyCutoffHz)
        for (auto& filter : bodyLowPass)
            filter.setCutoffFrequency (newSettings.bodyCutoffHz);

    settings = newSettings;
}

float DebleedBandSplit::getBody (size_t ch) noexcept
{
    // processSample clears bodyKnown on the linear-phase path, so the first request of each sample
    // evaluates the taps.
    if (! bodyKnown[ch])
    {
        body[ch] = (*tapFilters)[ch].outputWith (*settings.bodyTaps);
        bodyKnown[ch] = true;
    }
    return body[ch];
}

//==============================================================================
float DebleedBandSplit::gatePower (float gate, float cleanup) noexcept
{
    // The gate often holds its gain from one sample to the next.
    if (! (gate == powerGate && cleanup == powerCleanup))
    {
        powerGate = gate;
        powerCleanup = cleanup;
        power = std::pow (gate, cleanup);
    }
    return power;
}

DebleedBandSplit::DepthGains DebleedBandSplit::depthFor (float q, float cleanup) noexcept
{
    DepthGains d;
    d.q = q;
    d.cleanup = cleanup;
    d.gain = gainFromDb (-28.0f * q);

    // gate^cleanup >= gain once gate >= gain^(1 / cleanup); the margin outweighs the rounding of
    // both powers for the cleanup values it is used with.
    if (cleanup >= 0.05f && d.gain > 0.0f)
        d.gateAtLeast = 1.001f * std::pow (d.gain, 1.0f / cleanup);

    return d;
}
