/*
 * Builds and runs a per-Mode sidechain EQ made of high-pass, peak and low-pass biquad stages, each
 * kept once per channel. modeEqSettings picks the corner frequencies and band values for a Mode
 * from the tuning, and the cut bands' gains depend on whether mixing is on. updateModeEq turns
 * these settings into coefficients, but only when the Mode or mixing flag changed or a value moved
 * by more than 0.01. It also decides whether the second high- and low-pass stages are passed
 * through. processInPlace sends a stereo block to runStereo and any other channel count to
 * processChannel. After prepare, the next updateModeEq always recomputes.
 */
#include "engine/ModeSidechainEq.h"

#include "engine/dsp/SecondOrderCoefficients.h"

#include <algorithm>
#include <cmath>

std::array<float, ModeEqSettings::numValues> ModeEqSettings::values() const noexcept
{
    // Layout: 0 is the high-pass, 1 the low-pass, then hz, q and gain for each band; band 1's
    // gain, for example, lands at v[7].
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
    // Picks a cut band's gain: the mix value with mixing on, the live value otherwise.
    const auto cut = [mixing] (float mixDb, float liveDb) { return mixing ? mixDb : liveDb; };

    switch (modeIndex)
    {
        case 1: // Kick
            s.highPassHz = 30.0f;
            s.lowPassHz = 5000.0f;
            // The second band of Kick (and of Toms below) sits at 1800 Hz with 0 dB gain.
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
    // Out-of-range stages are clamped. Channel 0 stands for every channel, since setStage writes
    // the same coefficients to each.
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
    // The filters are copied into locals for the sample loop and written back after it, so each
    // stage's state carries over to the next block.
    for (size_t s = 0; s < filters.size(); ++s)
        filters[s] = stages[s][static_cast<size_t> (channel)];

    for (int i = 0; i < numSamples; ++i)
    {
        float x = samples[i];
        for (size_t s = 0; s < filters.size(); ++s)
        {
            const float y = filters[s].processSample (x);
            // A passed stage still updates its state on its input, so when it is enabled later it
            // starts from state that followed the signal.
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

void ModeSidechainEq::processInPlace (const juce::dsp::AudioBlock<float>& block, bool allPass) noexcept
{
    const auto numSamples = static_cast<int> (block.getNumSamples());
    // Channels beyond the second are left untouched.
    const auto numChannels = std::min (static_cast<int> (block.getNumChannels()), 2);

    if (numChannels == 2)
    {
        auto* left = block.getChannelPointer (0);
        auto* right = block.getChannelPointer (1);
        const auto store = [left, right] (int i, StereoSample y) noexcept
        {
            left[i] = y[0];
            right[i] = y[1];
        };
        runStereo (left, right, numSamples, secondStagesBypassed, allPass, store);
        return;
    }

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = block.getChannelPointer (static_cast<size_t> (channel));
        // The flags are chosen outside the loop, so the passed test in processChannel's inner loop
        // is fixed at compile time.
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

    // The negated <= counts a NaN difference as a move, so NaN values never leave stale
    // coefficients in place.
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

    // Both high-pass stages get the same coefficients, so in series they form a steeper,
    // fourth-order slope; the low-pass pair below works the same way.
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

    // Without mixing, the second high- and low-pass stages are passed, so only one of each filters
    // the signal.
    secondStagesBypassed = ! mixing;

    cachedValues = values;
    cachedMode = modeIndex;
    cachedMixing = mixing;
    // True tells the caller that the coefficients were rewritten.
    return true;
}
