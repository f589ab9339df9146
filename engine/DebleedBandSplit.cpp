#include "engine/DebleedBandSplit.h"

#include <algorithm>
#include <cmath>

namespace
{
float gainFromDb (float db) noexcept
{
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

    if (newSettings.mixingCutoffHz >= 0.0f && newSettings.mixingCutoffHz != settings.mixingCutoffHz)
        for (auto& filter : mixingHighPass)
            filter.setCutoffFrequency (newSettings.mixingCutoffHz);

    if (newSettings.bodyCutoffHz >= 0.0f && newSettings.bodyCutoffHz != settings.bodyCutoffHz)
        for (auto& filter : bodyLowPass)
            filter.setCutoffFrequency (newSettings.bodyCutoffHz);

    settings = newSettings;
}

//==============================================================================
void DebleedBandSplit::processSample (const std::array<LinearPhaseFir, 2>& newTapFilters,
                                      const std::array<float, 2>& lowPassed, float dryL, float dryR, int channels,
                                      float gateGain) noexcept
{
    tapFilters = &newTapFilters;
    numChannels = static_cast<size_t> (std::clamp (channels, 1, 2));
    dry = { dryL, dryR };
    const bool useFir = settings.useFir;

    // Each channel: the part below the mixing cutoff and three bands above it.
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        const float high = useFir ? dry[ch] - lowPassed[ch] : mixingHighPass[ch].processSample (0, dry[ch]);
        low[ch] = dry[ch] - high;
        split3k[ch] = high + (split3k[ch] - high) * settings.split3kCoef;
        split8k[ch] = high + (split8k[ch] - high) * settings.split8kCoef;
        bands[ch] = { split3k[ch], split8k[ch] - split3k[ch], high - split8k[ch] };
    }

    // The depth, and how far it pulls the bands between hits: the gate's gain to the power
    // cleanup, unless the gate is certainly not below the depth.
    q = depthSmoother.getNextValue();
    const float cleanup = settings.cleanup;
    if (! (q == depthCache.q && cleanup == depthCache.cleanup))
        depthCache = depthFor (q, cleanup);

    const float depthGain = depthCache.gain;
    betweenHits = 1.0f;
    if (q > 0.0f)
    {
        const float gate = std::clamp (gateGain, 1.0e-12f, 1.0f);
        betweenHits = (depthGain == 0.0f || gate == 1.0f || gate >= depthCache.gateAtLeast) ? depthGain
                                                                                       : std::min (gatePower (gate, cleanup), depthGain);
    }

    // The bands' magnitudes over the channels and their fast followers.
    for (size_t i = 0; i < static_cast<size_t> (numBands); ++i)
    {
        float v = std::abs (bands[0][i]);
        if (numChannels > 1)
            v = std::max (v, std::abs (bands[1][i]));

        magnitude[i] = v;
        fast[i] = v + (fast[i] - v) * settings.fastCoef;
    }

    bodyAmount = bodySmoother.getNextValue();

    // The body low-pass advances every sample; the linear-phase one is only read when asked for.
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        body[ch] = useFir ? 0.0f : bodyLowPass[ch].processSample (0, low[ch]);
        bodyKnown[ch] = ! useFir;
    }
}

float DebleedBandSplit::getBody (size_t ch) noexcept
{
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
