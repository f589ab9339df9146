#pragma once

#include <atomic>

/** The learn read-out: written by the audio thread, read by the editor without a lock. Each
    field is a relaxed atomic; a read that mixes two publications only affects one refresh. */
struct LearnStatus
{
    std::atomic<bool> learning { false };
    std::atomic<bool> hasProfile { false };
    std::atomic<int> hitCount { 0 };
    std::atomic<float> learnSeconds { 0.0f };
    std::atomic<int> profileMode { 0 }; // 1 Kick, 2 Snare, 3 Toms; 0 none
    std::atomic<float> confidencePct { 0.0f }; // 0 .. 100
};
