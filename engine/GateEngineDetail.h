#pragma once

#include "engine/GateEngine.h"

#include <algorithm>
#include <cmath>

/** What the engine's source files share: the Modes, the small per-sample helpers, the per-call
    constants of a sub-block and what the detection half of a sample hands to the de-bleed half. */
namespace GateEngineDetail
{
enum Mode
{
    basic = 0,
    kick = 1,
    snare = 2,
    toms = 3
};

/** The one-pole follower y = c y + (1 - c) x, with c chosen by the direction of x. */
inline void follow (float& y, float x, float risingCoef, float fallingCoef) noexcept
{
    const float c = x > y ? risingCoef : fallingCoef;
    y = c * y + (1.0f - c) * x;
}

inline int roundToSamples (double samples) noexcept
{
    return static_cast<int> (std::lround (samples));
}

inline float onePoleCoef (double sampleRate, double seconds) noexcept
{
    return static_cast<float> (std::exp (-1.0 / (sampleRate * seconds)));
}

/** The de-bleed envelope's floor for the part of the depth not kept (xKeep 0..1). */
inline float attenuationGain (float xKeep, float depthDb) noexcept
{
    return std::clamp (-(xKeep * depthDb) > -100.0f ? InlineMath::exp10Of (-xKeep * depthDb / 20.0f) : 0.0f, 0.0f, 1.0f);
}

/** The high-frequency gate's level limit and floor for the amount applied now. */
inline float hfGateLimit (float threshold, float hfAmountNow) noexcept
{
    return GateEngine::decibelsToGain (threshold - (7.0f * hfAmountNow + 4.0f));
}

inline float hfGateFloor (float hfAmountNow) noexcept
{
    return GateEngine::decibelsToGain (-18.0f * hfAmountNow);
}

/** What a keep factor sets for one sample: the de-bleed floor and the high-frequency gate's
    amount, level limit and floor. */
struct KeepGains
{
    float keep = 0.0f;
    float attGain = 1.0f;
    float hfLimit = 0.0f, hfFloor = 0.0f;
    float hfFloorRatio = 0.0f; // ratios below it take the HF gate to its floor (0: never assumed)
};
} // namespace GateEngineDetail

/** The per-call values of one sub-block. */
struct GateEngine::BlockConstants
{
    int n = 0;
    int channels = 0; // C: 1 or 2
    bool stereo = false;
    int mode = GateEngineDetail::basic;
    bool mixing = false;
    bool runs = true;
    bool collect = false;
    bool shellOn = false;
    float shellDb = 0.0f;
    bool shellActive = false; // the shell is on, has a boost and a Debleed above 25 %

    float threshold = 0.0f;
    int attackSamples = 1;
    float releaseCoef = 0.0f;
    int closeRampSamples = 1;
    float tailBlend = 0.0f, tailPeakFactor = 0.0f;
    int ringSamples = 1;
    float thrOpen = 0.0f, thrClose = 0.0f, thrM2 = 0.0f, thrM6 = 0.0f, thrM10 = 0.0f, thrCloseM6 = 0.0f;
    float floorStart = 0.0f, floorStep = 0.0f;

    float t25 = 0.0f, t50 = 0.0f, depthDb = 0.0f, depthGain = 1.0f, partialGain = 1.0f;
    bool debleedActive = false; // some depth is set: depthGain below 0.9999
    bool bodyCutOn = false;     // t50 above 1e-5: the body cut may act
    GateEngineDetail::KeepGains keepNothing, keepAll; // for a keep factor of 0 and for a hit well above the threshold
    float keepLevelFloor = 0.0f, keepLevelCeiling = 0.0f, bodyCutFloor = 0.0f;
    float bodyDepthDb = 0.0f, bodyThresholdDb = 0.0f, keepFloor = 0.0f, bodyFactor = 0.0f;
    int holdScaled = 0, releaseSamples = 1;
    float hfAmount = 0.0f, c2ms = 0.0f, cHold = 0.0f, c1ms = 0.0f, cDebRel = 0.0f;
    float releaseShape = 0.0f, cymbalBias = 0.0f, retainReject = 0.0f, sidechainBias = 0.0f;
    float snareBody = 0.0f, snareCrack = 0.0f, subVeto = 0.0f, onsetReq = 0.0f, decayWeight = 0.0f;
    float influencePct = 0.0f;
    int eventConfirm = 0;
    bool learnOn = false;
    float onsetSlope = 0.0f, onsetLevel = 0.0f;
    float periodicWeight = 1.0f; // how periodic the last measurement found the drum, as a score

    int lookahead = 0, lead = 0, tapOffset = 0;
    bool mixPath = false;
    int readA = 0, readB = 0;

    float outStart = 1.0f, outStep = 0.0f;

    const float* detector[2] = { nullptr, nullptr };
};

/** What the detection half of a sample hands to the de-bleed half. */
struct GateEngine::SampleState
{
    float mainLevel = 0.0f;
    float env = 0.0f;
    bool above = false;
    bool onset = false;
    float score = 1.0f;
    bool openOk = true;
    bool learnOk = true;
    bool trigger = false;
    bool openNow = false;
    bool wasOpen = false;
    float floor = 0.0f;
};
