#include "engine/ModeSidechainEq.h"

#include "engine/SecondOrderCoefficients.h"

#include <algorithm>
#include <cmath>

std::array<float, ModeEqSettings::numValues> ModeEqSettings::values() const noexcept
{
    std::array<float, numValues> v {};
    v[0] = highPassHz;
    v[1] = lowPassHz;

    for (size_t i = 0; i < bands.size(); ++i)
    {
        v[2 + 3 * i] = bands[i].hz;
        v[3 + 3 * i] = bands[i].q;
        v[4 + 3 * i] = bands[i].gainDb;
    }

    return v;
}

ModeEqSettings modeEqSettings (int modeIndex, bool mixing, const EngineTuning& t) noexcept
{
    ModeEqSettings s;
    const auto cut = [mixing] (float mixDb, float liveDb) { return mixing ? mixDb : liveDb; };

    switch (modeIndex)
    {
        case 1: // Kick
            s.highPassHz = 30.0f;
            s.lowPassHz = 5000.0f;
            s.bands = { ModeEqBand { t.getKickBodyHz(), 1.0f, t.getKickBodyDb() },
                        ModeEqBand { 1800.0f, 1.0f, 0.0f },
                        ModeEqBand { t.getKickSnareHz(), 1.0f, cut (t.getKickSnareMixDb(), t.getKickSnareLiveDb()) },
                        ModeEqBand { t.getKickTomHz(), 0.9f, cut (t.getKickTomMixDb(), t.getKickTomLiveDb()) } };
            break;

        case 2: // Snare
            s.highPassHz = 160.0f;
            s.lowPassHz = 5000.0f;
            s.bands = { ModeEqBand { t.getSnareBodyHz(), 1.0f, t.getSnareBodyDb() },
                        ModeEqBand { t.getSnareCrackHz(), 1.0f, t.getSnareCrackDb() },
                        ModeEqBand { t.getSnareKickHz(), 1.0f, cut (t.getSnareKickMixDb(), t.getSnareKickLiveDb()) },
                        ModeEqBand { t.getSnareTomHz(), 0.95f, cut (t.getSnareTomMixDb(), t.getSnareTomLiveDb()) } };
            break;

        case 3: // Toms
            s.highPassHz = 70.0f;
            s.lowPassHz = 5000.0f;
            s.bands = { ModeEqBand { t.getTomBodyHz(), 1.0f, t.getTomBodyDb() },
                        ModeEqBand { 1800.0f, 1.0f, 0.0f },
                        ModeEqBand { t.getTomSnareHz(), 1.0f, cut (t.getTomSnareMixDb(), t.getTomSnareLiveDb()) },
                        ModeEqBand { t.getTomKickHz(), 1.0f, cut (t.getTomKickMixDb(), t.getTomKickLiveDb()) } };
            break;

        default: // Basic and anything unknown: the neutral base values
            break;
    }

    return s;
}

//==============================================================================
void ModeSidechainEq::prepare (double, int)
{
    reset();
    cachedMode = -1; // the next update computes every stage for the new rate
}

void ModeSidechainEq::reset() noexcept
{
    for (auto& stage : stages)
        for (auto& channel : stage)
            channel.reset();
}

std::array<float, 5> ModeSidechainEq::getStageCoefficients (int stage) const noexcept
{
    return stages[static_cast<size_t> (std::clamp (stage, 0, numStages - 1))][0].getCoefficients();
}

bool ModeSidechainEq::isStageBypassed (int stage) const noexcept
{
    return (stage == highPass2 || stage == lowPass2) && secondStagesBypassed;
}

template <bool secondStagesPass, bool allPass>
void ModeSidechainEq::processChannel (float* samples, int numSamples, int channel) noexcept
{
    // A stage that is passed still runs its state on what reaches it, and lets that through.
    std::array<Biquad, numStages> filters;
    for (size_t s = 0; s < filters.size(); ++s)
        filters[s] = stages[s][static_cast<size_t> (channel)];

    for (int i = 0; i < numSamples; ++i)
    {
        float x = samples[i];
        for (size_t s = 0; s < filters.size(); ++s)
        {
            const float y = filters[s].processSample (x);
            const bool passed = allPass || (secondStagesPass && (s == highPass2 || s == lowPass2));
            if (! passed)
                x = y;
        }
        samples[i] = x;
    }

    for (size_t s = 0; s < filters.size(); ++s)
    {
        filters[s].snapToZero();
        stages[s][static_cast<size_t> (channel)] = filters[s];
    }
}

template <bool secondStagesPass, bool allPass>
void ModeSidechainEq::processStereo (float* left, float* right, int numSamples) noexcept
{
    // The same arithmetic as processChannel, with the left channel in lane 0 and the right in
    // lane 1 of each vector (lanes 2 and 3 stay zero).
    using Quad = float __attribute__ ((vector_size (4 * sizeof (float))));

    std::array<Quad, numStages> b0, b1, b2, a1, a2, s1, s2;
    for (size_t s = 0; s < numStages; ++s)
    {
        const auto c = stages[s][0].getCoefficients();
        b0[s] = Quad {} + c[0];
        b1[s] = Quad {} + c[1];
        b2[s] = Quad {} + c[2];
        a1[s] = Quad {} + c[3];
        a2[s] = Quad {} + c[4];
        const auto l = stages[s][0].getState();
        const auto r = stages[s][1].getState();
        s1[s] = Quad { l[0], r[0], 0.0f, 0.0f };
        s2[s] = Quad { l[1], r[1], 0.0f, 0.0f };
    }

    for (int i = 0; i < numSamples; ++i)
    {
        Quad x { left[i], right[i], 0.0f, 0.0f };
        for (size_t s = 0; s < numStages; ++s)
        {
            const Quad y = (b0[s] * x) + s1[s];
            s1[s] = (b1[s] * x) - (a1[s] * y) + s2[s];
            s2[s] = (b2[s] * x) - (a2[s] * y);
            const bool passed = allPass || (secondStagesPass && (s == highPass2 || s == lowPass2));
            if (! passed)
                x = y;
        }
        left[i] = x[0];
        right[i] = x[1];
    }

    for (size_t s = 0; s < numStages; ++s)
        for (size_t ch = 0; ch < 2; ++ch)
        {
            auto& filter = stages[s][ch];
            filter.setState ({ s1[s][ch], s2[s][ch] });
            filter.snapToZero();
        }
}

void ModeSidechainEq::processInPlace (const juce::dsp::AudioBlock<float>& block, bool allPass) noexcept
{
    const auto numSamples = static_cast<int> (block.getNumSamples());
    const auto numChannels = std::min (static_cast<int> (block.getNumChannels()), 2);

    if (numChannels == 2)
    {
        auto* left = block.getChannelPointer (0);
        auto* right = block.getChannelPointer (1);
        if (allPass)
            processStereo<false, true> (left, right, numSamples);
        else if (secondStagesBypassed)
            processStereo<true, false> (left, right, numSamples);
        else
            processStereo<false, false> (left, right, numSamples);
        return;
    }

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = block.getChannelPointer (static_cast<size_t> (channel));
        if (allPass)
            processChannel<false, true> (samples, numSamples, channel);
        else if (secondStagesBypassed)
            processChannel<true, false> (samples, numSamples, channel);
        else
            processChannel<false, false> (samples, numSamples, channel);
    }
}

bool ModeSidechainEq::updateModeEq (int modeIndex, double sampleRate, bool mixing, const EngineTuning& tuning) noexcept
{
    const auto settings = modeEqSettings (modeIndex, mixing, tuning);
    const auto values = settings.values();

    if (modeIndex == cachedMode && mixing == cachedMixing)
    {
        bool moved = false;
        for (size_t i = 0; i < values.size(); ++i)
            moved = moved || ! (std::abs (values[i] - cachedValues[i]) <= 0.01f);

        if (! moved)
            return false;
    }

    const auto setStage = [this] (int stage, const BiquadCoefficients& coefficients)
    {
        for (auto& channel : stages[static_cast<size_t> (stage)])
            channel.setCoefficients (coefficients);
    };

    const auto highPass = modeEqHighPass (sampleRate, settings.highPassHz);
    setStage (highPass1, highPass);
    setStage (highPass2, highPass);

    for (int b = 0; b < 4; ++b)
    {
        const auto& band = settings.bands[static_cast<size_t> (b)];
        setStage (band1 + b, peakFilter (sampleRate, band.hz, band.q, band.gainDb));
    }

    const auto lowPass = modeEqLowPass (sampleRate, settings.lowPassHz);
    setStage (lowPass1, lowPass);
    setStage (lowPass2, lowPass);

    secondStagesBypassed = ! mixing;

    cachedValues = values;
    cachedMode = modeIndex;
    cachedMixing = mixing;
    return true;
}
