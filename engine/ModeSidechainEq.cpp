#include "engine/ModeSidechainEq.h"

#include "engine/SecondOrderCoefficients.h"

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
void ModeSidechainEq::prepare (double sampleRate, int maximumBlockSize)
{
    chain.prepare ({ sampleRate, static_cast<juce::uint32> (std::max (maximumBlockSize, 1)), 2 });
    chain.reset();
    cachedMode = -1; // the next update computes every stage for the new rate
}

void ModeSidechainEq::reset() noexcept
{
    chain.reset();
}

juce::dsp::IIR::Coefficients<float>& ModeSidechainEq::stageCoefficients (int stage) const noexcept
{
    switch (stage)
    {
        case highPass1: return *chain.get<highPass1>().state;
        case highPass2: return *chain.get<highPass2>().state;
        case band1:     return *chain.get<band1>().state;
        case band2:     return *chain.get<band2>().state;
        case band3:     return *chain.get<band3>().state;
        case band4:     return *chain.get<band4>().state;
        case lowPass1:  return *chain.get<lowPass1>().state;
        default:        return *chain.get<lowPass2>().state;
    }
}

std::array<float, 5> ModeSidechainEq::getStageCoefficients (int stage) const noexcept
{
    const auto* raw = stageCoefficients (stage).getRawCoefficients();
    return { raw[0], raw[1], raw[2], raw[3], raw[4] };
}

bool ModeSidechainEq::isStageBypassed (int stage) const noexcept
{
    switch (stage)
    {
        case highPass2: return chain.isBypassed<highPass2>();
        case lowPass2:  return chain.isBypassed<lowPass2>();
        default:        return false;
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

    // Assigning into the existing objects reuses their storage: nothing is allocated.
    const auto highPass = modeEqHighPass (sampleRate, settings.highPassHz);
    stageCoefficients (highPass1) = highPass;
    stageCoefficients (highPass2) = highPass;

    for (int b = 0; b < 4; ++b)
    {
        const auto& band = settings.bands[static_cast<size_t> (b)];
        stageCoefficients (band1 + b) = peakFilter (sampleRate, band.hz, band.q, band.gainDb);
    }

    const auto lowPass = modeEqLowPass (sampleRate, settings.lowPassHz);
    stageCoefficients (lowPass1) = lowPass;
    stageCoefficients (lowPass2) = lowPass;

    chain.setBypassed<highPass2> (! mixing);
    chain.setBypassed<lowPass2> (! mixing);

    cachedValues = values;
    cachedMode = modeIndex;
    cachedMixing = mixing;
    return true;
}
