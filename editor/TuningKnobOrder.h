#pragma once

#include "engine/EngineTuning.h"

#include <array>

/** The order in which the editor declares, builds and destroys its tuning knobs and their
    captions. It follows the engine's table except for "SHELL dB", which the editor keeps after
    the display values, at the end of the general group. */
inline constexpr std::array<TuningValue, numTuningValues> tuningKnobOrder {
    TuningValue::releaseMs,        TuningValue::releaseShapePct,  TuningValue::cutHz,
    TuningValue::debleedReleaseMs, TuningValue::retriggerMs,      TuningValue::strTrimPct,
    TuningValue::cymbalBiasPct,    TuningValue::hfExpPct,         TuningValue::waveThicknessPx,
    TuningValue::waveRoundnessPct, TuningValue::graphSpeedMs,     TuningValue::shellDb,
    TuningValue::retainRejectPct,  TuningValue::sidechainBiasPct, TuningValue::snareBodyPct,
    TuningValue::snareCrackPct,    TuningValue::subVetoPct,       TuningValue::onsetReqPct,
    TuningValue::eventConfirmMs,   TuningValue::decayWeightPct,   TuningValue::influencePct,
    TuningValue::kickBodyHz,       TuningValue::kickBodyDb,       TuningValue::kickSnareHz,
    TuningValue::kickSnareMixDb,   TuningValue::kickSnareLiveDb,  TuningValue::kickTomHz,
    TuningValue::kickTomMixDb,     TuningValue::kickTomLiveDb,    TuningValue::snareBodyHz,
    TuningValue::snareBodyDb,      TuningValue::snareCrackHz,     TuningValue::snareCrackDb,
    TuningValue::snareKickHz,      TuningValue::snareKickMixDb,   TuningValue::snareKickLiveDb,
    TuningValue::snareTomHz,       TuningValue::snareTomMixDb,    TuningValue::snareTomLiveDb,
    TuningValue::tomBodyHz,        TuningValue::tomBodyDb,        TuningValue::tomSnareHz,
    TuningValue::tomSnareMixDb,    TuningValue::tomSnareLiveDb,   TuningValue::tomKickHz,
    TuningValue::tomKickMixDb,     TuningValue::tomKickLiveDb
};

/** The captions of the first knobs ("REL MS" to "INFLUENCE") are declared before the learn
    read-outs, those of the drum pages after them. */
inline constexpr int numLeadingTuningCaptions = 21;
inline constexpr int numTrailingTuningCaptions = numTuningValues - numLeadingTuningCaptions;

/** Where a tuning value's knob stands in tuningKnobOrder. */
constexpr int tuningKnobPosition (TuningValue value) noexcept
{
    for (int i = 0; i < numTuningValues; ++i)
        if (tuningKnobOrder[static_cast<size_t> (i)] == value)
            return i;

    return -1;
}

static_assert (tuningKnobPosition (TuningValue::influencePct) == numLeadingTuningCaptions - 1);

/** Every value appears exactly once. */
static_assert ([]
{
    for (const auto& spec : tuningValueSpecs)
        if (tuningKnobPosition (spec.id) < 0)
            return false;
    return true;
}());
