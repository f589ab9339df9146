#pragma once

#include "engine/LearnCommand.h"
#include "engine/LearnProfile.h"
#include "engine/LearnRun.h"
#include "engine/LearnStatus.h"

#include <atomic>
#include <functional>

/** One sample's features as the learn capture needs them (the detector's band levels and
    shape measures of that sample). */
struct LearnSampleFeatures
{
    float band1 = 0.0f;
    float band2 = 0.0f;
    float band3 = 0.0f;
    float total = 0.0f; // the three band levels summed
    float spectralIndex = 0.0f;
    float attackExcess = 0.0f;
    float decayDepth = 0.0f;
};

/** The learn function on the audio thread: acts on the editor's commands, captures hits of the
    selected drum into the profile for up to 10 hits or 10 seconds, and publishes the read-out.

    A start in Kick, Snare or Toms clears the profile and learns until 10 hits are stored, 10
    seconds have passed, the Mode changes or a stop arrives; the profile is kept afterwards.
    Each hit is a 60 ms capture window opened by a candidate sample, and no new window opens
    within 50 ms after a stored hit. After every command, stored hit and end of learning it
    publishes the read-out and asks for a UI refresh.

    Every method but the constructor runs on the audio thread (or while it is stopped): nothing
    here allocates, locks or waits. The owner passes the read-out it shares with the editor and
    a lock-free UI refresh request. */
class LearnController
{
public:
    LearnController (LearnStatus& statusToPublish, std::function<void()> uiRefreshRequest);

    /** Sets the sample rate, clears the run (not the profile) and publishes. */
    void prepare (double newSampleRate) noexcept;

    /** Takes the pending command (exchanging it with none) and acts on it. */
    void takeLearnCommand (std::atomic<int>& command, int modeIndex) noexcept;

    /** Acts on one command; unknown values are ignored. */
    void handleCommand (int command, int modeIndex) noexcept;

    /** Per sample, after the sample's hit decision; does nothing unless learning. */
    void learnCapture (int modeIndex, bool captureCandidate, const LearnSampleFeatures& features) noexcept
    {
        if (run.learning)
            captureSample (modeIndex, captureCandidate, features);
    }

    /** Recomputes the shared read-out from the run and the profile. */
    void publishLearnStatus() noexcept;

    bool isLearning() const noexcept { return run.learning; }

    /** Samples left before the next hit may be captured (part of the engine's candidate test). */
    int getRefractoryCountdown() const noexcept { return run.refractoryCountdown; }

    const LearnProfile& getProfile() const noexcept { return profile; }
    const LearnRun& getRun() const noexcept { return run; }

    static constexpr double learnSeconds = 10.0;
    static constexpr double captureWindowSeconds = 0.06;
    static constexpr double refractorySeconds = 0.05;

private:
    void captureSample (int modeIndex, bool captureCandidate, const LearnSampleFeatures& features) noexcept;
    void storeHit (int modeIndex, const LearnSampleFeatures& features) noexcept;
    void stopLearning() noexcept;
    int samplesFor (double seconds) const noexcept;
    void requestUiRefresh() const;

    LearnStatus& status;
    std::function<void()> uiRefresh;
    double sampleRate = 44100.0;
    LearnProfile profile;
    LearnRun run;
};
