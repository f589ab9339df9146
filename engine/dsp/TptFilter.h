#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>

/** A mono state-variable filter in the topology-preserving (TPT) form, small enough to inline
    into the per-sample loops. It computes exactly what juce::dsp::StateVariableTPTFilter
    computes for the same settings (the same coefficient formulas, in the same precision, and the
    same order of operations per sample), and takes the same calls, so the engine's filters can
    switch between the two; the channel argument of processSample is ignored. Everything but
    prepare is audio-thread safe (prepare is too: it only stores the rate). */
class TptFilter
{
public:
    using Type = juce::dsp::StateVariableTPTFilterType;

    TptFilter() noexcept { update(); }

    void setType (Type newType) noexcept { type = newType; }

    void setCutoffFrequency (float hz) noexcept
    {
        cutoffHz = hz;
        update();
    }

    void setResonance (float newResonance) noexcept
    {
        resonance = newResonance;
        update();
    }

    /** Takes the sample rate and resets. */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept
    {
        sampleRate = spec.sampleRate;
        reset();
        update();
    }

    void reset() noexcept { s1 = s2 = 0.0f; }

    /** { g, h, r2 } and { s1, s2 }, for code that runs several filters side by side in SIMD
        lanes with the same arithmetic as processSample. */
    std::array<float, 3> getCoefficients() const noexcept { return { g, h, r2 }; }
    std::array<float, 2> getState() const noexcept { return { s1, s2 }; }
    void setState (const std::array<float, 2>& state) noexcept
    {
        s1 = state[0];
        s2 = state[1];
    }

    float processSample (int /*channel*/, float x) noexcept
    {
        const float yHP = h * (x - s1 * (g + r2) - s2);

        const float yBP = yHP * g + s1;
        s1 = yHP * g + yBP;

        const float yLP = yBP * g + s2;
        s2 = yBP * g + yLP;

        switch (type)
        {
            case Type::lowpass:  return yLP;
            case Type::bandpass: return yBP;
            case Type::highpass: return yHP;
            default:             return yLP;
        }
    }

private:
    void update() noexcept
    {
        g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * static_cast<double> (cutoffHz) / sampleRate));
        r2 = static_cast<float> (1.0 / static_cast<double> (resonance));
        h = static_cast<float> (1.0 / (1.0 + static_cast<double> (r2 * g) + static_cast<double> (g * g)));
    }

    Type type = Type::lowpass;
    double sampleRate = 44100.0;
    float cutoffHz = 1000.0f;
    float resonance = static_cast<float> (1.0 / std::sqrt (2.0));
    float g = 0.0f, h = 0.0f, r2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;
};
