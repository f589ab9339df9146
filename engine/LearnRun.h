#pragma once

/** The state of one learning pass: how long it may still run, the hit being captured and the
    pause after a stored hit. Owned and changed by the audio thread only. */
struct LearnRun
{
    bool learning = false;
    int mode = 0; // the Mode index learning started in
    int hits = 0; // hits stored by this pass
    int remainingSamples = 0;
    int captureCountdown = 0; // samples left in the current capture window
    int refractoryCountdown = 0; // samples before the next hit may be captured
    float elapsedSeconds = 0.0f;

    // Accumulators of the hit being captured.
    float peakBand1 = 0.0f;
    float peakBand2 = 0.0f;
    float peakBand3 = 0.0f;
    float peakAttack = 0.0f;
    float sumTotal = 0.0f;
    float sumWeightedIndex = 0.0f;
    float sumDecayDepth = 0.0f;
    int sampleCount = 0;

    /** Everything back to idle. */
    void clear() noexcept { *this = LearnRun {}; }

    /** Drops the hit being captured: the capture countdown and the accumulators. */
    void clearAccumulators() noexcept
    {
        captureCountdown = 0;
        peakBand1 = peakBand2 = peakBand3 = peakAttack = 0.0f;
        sumTotal = sumWeightedIndex = sumDecayDepth = 0.0f;
        sampleCount = 0;
    }
};
