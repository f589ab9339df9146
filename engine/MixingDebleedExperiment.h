#pragma once

#include <array>
#include <atomic>

/** The settings of the alternative de-bleed path that runs with Mixing on: per-mode cutoffs, the
    "NEW" and "SNARE +" switches and eleven indexed values. Saved with the host state. The
    message thread writes the fields and the audio thread reads them, each one on its own, so
    every field is a relaxed atomic. */
struct MixingDebleedExperiment
{
    static constexpr int numModes = 4;
    static constexpr int numValues = 11;

    static constexpr float minimumCutoffHz = 250.0f;
    static constexpr float maximumCutoffHz = 6000.0f;

    /** Indexed by the Mode index: Basic, Kick, Snare, Toms. */
    static constexpr std::array<float, numModes> defaultCutoffHz { 1500.0f, 300.0f, 1500.0f, 800.0f };

    // The eleven values: protect ms, wire %, cleanup %, memory ms, reject %, shape %, punch %,
    // body %, body Hz, body hold ms, body release ms.
    static constexpr std::array<float, numValues> mixingValueMin { 1.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f,
                                                                   0.0f, 0.0f, 150.0f, 0.0f, 5.0f };
    static constexpr std::array<float, numValues> mixingValueDefault { 8.0f, 75.0f, 125.0f, 100.0f, 10.0f, 50.0f,
                                                                       0.0f, 0.0f, 800.0f, 30.0f, 80.0f };
    static constexpr std::array<float, numValues> mixingValueMax { 100.0f, 100.0f, 200.0f, 500.0f, 100.0f, 100.0f,
                                                                   100.0f, 100.0f, 6000.0f, 150.0f, 300.0f };

    MixingDebleedExperiment() noexcept
    {
        for (size_t i = 0; i < cutoffHz.size(); ++i)
            cutoffHz[i].store (defaultCutoffHz[i], std::memory_order_relaxed);
        for (size_t i = 0; i < values.size(); ++i)
            values[i].store (mixingValueDefault[i], std::memory_order_relaxed);
    }

    std::atomic<bool> enabled { true };
    std::atomic<bool> snarePlus { true };
    std::array<std::atomic<float>, numModes> cutoffHz;
    std::array<std::atomic<float>, numValues> values;
};
