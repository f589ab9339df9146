/*
 * Runs one learning pass on the audio thread. A taken command resets, stops or starts the run.
 * While learning, each sample goes to captureSample, where a candidate opens a capture window
 * whose accumulators collect peaks and sums. When that window's countdown reaches zero, storeHit
 * turns the accumulators into six features for the profile and starts the refractory pause. Every
 * state change is mirrored into the shared status with relaxed stores.
 */
#include "engine/LearnController.h"

#include <algorithm>
#include <cmath>

LearnController::LearnController (LearnStatus& statusToPublish, std::function<void()> uiRefreshRequest)
    : status (statusToPublish), uiRefresh (std::move (uiRefreshRequest))
{
}

void LearnController::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    run.clear();
    publishLearnStatus();
}

void LearnController::takeLearnCommand (std::atomic<int>& command, int modeIndex) noexcept
{
    handleCommand (command.exchange (static_cast<int> (LearnCommand::none)), modeIndex);
}

void LearnController::handleCommand (int command, int modeIndex) noexcept
{
    switch (static_cast<LearnCommand> (command))
    {
        case LearnCommand::clear:
            run.clear();
            profile.clear();
            break;

        case LearnCommand::stop:
            // A stop keeps the profile and every hit stored so far; only the partly captured hit
            // is dropped.
            run.learning = false;
            run.clearAccumulators();
            break;

        case LearnCommand::start:
            // In Basic (mode 0) the run stays idle and the old profile survives. Otherwise the
            // profile is emptied, so hits learned in two Modes never mix.
            run.clear();
            run.learning = modeIndex != 0; // there is nothing to learn in Basic
            run.mode = modeIndex;
            run.remainingSamples = samplesFor (learnSeconds);
            run.elapsedSeconds = 0.0f;

            if (run.learning)
                profile.clear();

            break;

        case LearnCommand::none:
        default:
            return;
    }

    publishLearnStatus();

    // The editor asked for its refresh when it left the command, possibly before this block
    // took it; ask again so that it sees the state the command produced.
    requestUiRefresh();
}

void LearnController::captureSample (int modeIndex, bool captureCandidate, const LearnSampleFeatures& f) noexcept
{
    // A Mode change during learning ends the pass. The hits already stored stay in the profile.
    if (modeIndex != run.mode)
    {
        stopLearning();
        return;
    }

    run.remainingSamples -= 1;
    // The max keeps a zero sample rate from dividing by zero.
    run.elapsedSeconds += static_cast<float> (1.0 / std::max (sampleRate, 1.0));

    if (run.refractoryCountdown > 0)
        run.refractoryCountdown -= 1;

    // A window opens only when none is running and the pause after the last stored hit has run
    // out. Candidates that arrive inside an open window are ignored.
    if (run.captureCountdown <= 0 && captureCandidate && run.refractoryCountdown < 1)
    {
        run.clearAccumulators();
        run.captureCountdown = samplesFor (captureWindowSeconds);
    }

    if (run.captureCountdown > 0)
    {
        run.peakBand1 = std::max (run.peakBand1, f.band1);
        run.peakBand2 = std::max (run.peakBand2, f.band2);
        run.peakBand3 = std::max (run.peakBand3, f.band3);
        run.peakAttack = std::max (run.peakAttack, f.attackExcess);
        run.sumTotal += f.total;
        run.sumWeightedIndex += f.total * f.spectralIndex;
        run.sumDecayDepth += f.decayDepth;
        run.sampleCount += 1;
        run.captureCountdown -= 1;

        // At 48 kHz the window is lround(2880) = 2880 samples, and the hit is stored on the last
        // of them.
        if (run.captureCountdown == 0)
            storeHit (modeIndex, f);
    }

    // This test runs after the store, so the tenth hit ends the pass on the same sample.
    if (run.hits >= LearnProfile::maxHits || run.remainingSamples < 1)
        stopLearning();
}

void LearnController::storeHit (int modeIndex, const LearnSampleFeatures& f) noexcept
{
    // The tiny offset keeps the shares finite when all three peaks are zero; the shares then come
    // out as 0.
    const float bandSum = run.peakBand1 + run.peakBand2 + run.peakBand3 + 1.0e-9f;

    LearnFeatures features {};
    features[lowShareFeature] = run.peakBand1 / bandSum;
    features[midShareFeature] = run.peakBand2 / bandSum;
    // When the window held no energy, the current sample's index and decay are used instead.
    features[spectralIndexFeature] = run.sumTotal > 1.0e-6f ? run.sumWeightedIndex / run.sumTotal : f.spectralIndex;
    features[attackExcessFeature] = run.peakAttack;
    features[decayDepthFeature] = run.sampleCount > 0 ? run.sumDecayDepth / static_cast<float> (run.sampleCount)
                                                      : f.decayDepth;
    features[highToMidFeature] = run.peakBand3 / (run.peakBand2 + 1.0e-9f);

    profile.addHit (modeIndex, features);
    run.hits = profile.hits;
    run.refractoryCountdown = samplesFor (refractorySeconds);

    publishLearnStatus();
    requestUiRefresh();
}

void LearnController::stopLearning() noexcept
{
    run.learning = false;
    run.clearAccumulators();
    publishLearnStatus();
    requestUiRefresh();
}

void LearnController::publishLearnStatus() noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;

    status.learning.store (run.learning, relaxed);
    status.hasProfile.store (profile.hits > 0, relaxed);
    // While learning, the read-out counts this pass's hits; otherwise it counts the profile's.
    status.hitCount.store (run.learning ? run.hits : profile.hits, relaxed);
    status.learnSeconds.store (run.elapsedSeconds, relaxed);
    // Until a hit is stored, the shown Mode is the one learning started in.
    status.profileMode.store (profile.hits >= 1 ? profile.mode : run.mode, relaxed);
    status.confidencePct.store (learnConfidencePct (profile, run.learning, run.hits), relaxed);
}

int LearnController::samplesFor (double seconds) const noexcept
{
    // Rounds to the nearest sample and never returns less than one; for example, 0.05 s at 44100
    // Hz gives 2205.
    return std::max (1, static_cast<int> (std::lround (sampleRate * seconds)));
}

void LearnController::requestUiRefresh() const
{
    if (uiRefresh)
        uiRefresh();
}
