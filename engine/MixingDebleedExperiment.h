#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <string_view>
#include <utility>

/** Tables of the mixing de-bleed experiment (the editor's "NEW" engine): the per-mode cutoffs,
    indexed by the Mode parameter's index (Basic, Kick, Snare, Toms), and the eleven indexed
    values with their saved keys, captions, ranges, knob steps and units. */
inline constexpr int numMixingModes = 4;
inline constexpr int numMixingValues = 11;

inline constexpr float mixingCutoffMinHz = 250.0f;
inline constexpr float mixingCutoffMaxHz = 6000.0f;
inline constexpr std::array<float, numMixingModes> mixingCutoffDefaultHz { 1500.0f, 300.0f, 1500.0f, 800.0f };
inline constexpr std::array<std::string_view, numMixingModes> mixingCutoffKeys { "cutoffBasicHz", "cutoffKickHz",
                                                                                 "cutoffSnareHz", "cutoffTomsHz" };

//                                                                0       1       2       3       4       5       6       7       8        9       10
inline constexpr std::array<float, numMixingValues> mixingValueMin     { 1.0f,   0.0f,   0.0f,   10.0f,  0.0f,   0.0f,   0.0f,   0.0f,   150.0f,  0.0f,   5.0f };
inline constexpr std::array<float, numMixingValues> mixingValueDefault { 8.0f,   75.0f,  125.0f, 100.0f, 10.0f,  50.0f,  0.0f,   0.0f,   800.0f,  30.0f,  80.0f };
inline constexpr std::array<float, numMixingValues> mixingValueMax     { 100.0f, 100.0f, 200.0f, 500.0f, 100.0f, 100.0f, 100.0f, 100.0f, 6000.0f, 150.0f, 300.0f };
inline constexpr std::array<float, numMixingValues> mixingValueStep    { 0.01f,  1.0f,   1.0f,   1.0f,   1.0f,   1.0f,   1.0f,   1.0f,   1.0f,    1.0f,   1.0f };

inline constexpr std::array<std::string_view, numMixingValues> mixingValueKeys {
    "attackProtect", "wirePct", "cleanupPct", "bleedMemory", "bleedReject", "releaseShape",
    "punchPct", "bodyAmount", "bodyHz", "bodyHold", "bodyRelease"
};

inline constexpr std::array<std::string_view, numMixingValues> mixingValueCaptions {
    "PROTECT ms", "WIRE %", "CLEAN %", "MEMORY ms", "REJECT %", "SHAPE %",
    "PUNCH %", "BODY %", "BODY Hz", "BODY HOLD", "BODY RELEASE"
};

inline constexpr std::array<std::string_view, numMixingValues> mixingValueUnits {
    "ms", "%", "%", "ms", "%", "%", "%", "%", "Hz", "ms", "ms"
};

/** Settings of the alternative de-bleed path used with Mixing on. Unlike the tuning block it is
    saved with the instance's host state (not in presets or A/B slots).

    The fields are relaxed atomics: the message thread writes them, the audio thread reads them
    every block. The operations below clamp silently, ignore non-finite values and indices out of
    range, and after a change tell the host that non-parameter state changed and then ask for a
    UI refresh, through the two callbacks the owner sets once. State restore writes the fields
    directly, without those notifications. */
class MixingDebleedExperiment
{
public:
    MixingDebleedExperiment() noexcept { resetToDefaults(); }

    /** Sets the two notifications (message thread): first the host one, then the UI refresh. */
    void setCallbacks (std::function<void()> hostNotification, std::function<void()> uiRefresh)
    {
        notifyHost = std::move (hostNotification);
        requestUiRefresh = std::move (uiRefresh);
    }

    /** Every field back to its default, without notifications (construction, state restore). */
    void resetToDefaults() noexcept
    {
        enabled.store (true, std::memory_order_relaxed);
        snarePlus.store (true, std::memory_order_relaxed);

        for (size_t i = 0; i < cutoffHz.size(); ++i)
            cutoffHz[i].store (mixingCutoffDefaultHz[i], std::memory_order_relaxed);

        for (size_t i = 0; i < values.size(); ++i)
            values[i].store (mixingValueDefault[i], std::memory_order_relaxed);
    }

    /** The Mode index of a raw Mode value: truncated towards zero, clamped to 0..3 (a non-finite
        value counts as Basic). */
    static int modeIndexFromRaw (float rawMode) noexcept
    {
        if (! std::isfinite (rawMode))
            return 0;

        return static_cast<int> (std::clamp (rawMode, 0.0f, static_cast<float> (numMixingModes - 1)));
    }

    //==============================================================================
    bool isMixingExperimentEnabled() const noexcept { return enabled.load (std::memory_order_relaxed); }
    bool isSnarePlusEnabled() const noexcept { return snarePlus.load (std::memory_order_relaxed); }

    /** The cutoff of the Mode whose raw value is given. */
    float getMixingCutoffForMode (float rawMode) const noexcept
    {
        return cutoffHz[static_cast<size_t> (modeIndexFromRaw (rawMode))].load (std::memory_order_relaxed);
    }

    /** With Mixing on (raw value above 0.5) and the experiment enabled, the current Mode's cutoff;
        otherwise the tuning block's cutHz. */
    float getEffectiveCutHz (float tuningCutHz, float rawMode, float rawMixing) const noexcept
    {
        if (rawMixing > 0.5f && isMixingExperimentEnabled())
            return getMixingCutoffForMode (rawMode);

        return tuningCutHz;
    }

    /** Value 0..10; 0 for any larger index. */
    float getMixingValue (unsigned index) const noexcept
    {
        if (index >= values.size())
            return 0.0f;

        return values[index].load (std::memory_order_relaxed);
    }

    //==============================================================================
    /** Stores hz, clamped to 250..6000, as the cutoff of the given Mode. The host is told even
        when the stored value did not change. */
    void setMixingCutoffForMode (float rawMode, float hz)
    {
        if (! std::isfinite (hz))
            return;

        const auto index = static_cast<size_t> (modeIndexFromRaw (rawMode));
        cutoffHz[index].store (std::clamp (hz, mixingCutoffMinHz, mixingCutoffMaxHz),
                               std::memory_order_relaxed);
        notifyChange();
    }

    /** Stores value i clamped to its range; an index of 11 or more or a non-finite value is
        ignored without any notification. */
    void setMixingValue (unsigned index, float value)
    {
        if (index >= values.size() || ! std::isfinite (value))
            return;

        values[index].store (std::clamp (value, mixingValueMin[index], mixingValueMax[index]), std::memory_order_relaxed);
        notifyChange();
    }

    void setSnarePlus (bool on)
    {
        snarePlus.store (on, std::memory_order_relaxed);
        notifyChange();
    }

    void setMixingExperimentEnabled (bool on)
    {
        enabled.store (on, std::memory_order_relaxed);
        notifyChange();
    }

    /** The editor's "RESET NEW": values 0..6 and SNARE + back to their defaults (each with its
        own notifications), then the four cutoffs (no further host notification), then one more
        refresh. The BODY values 7..10 and the enabled switch keep their current values. */
    void resetNewEngineSettings()
    {
        for (unsigned i = 0; i <= 6; ++i)
            setMixingValue (i, mixingValueDefault[i]);

        setSnarePlus (true);

        for (size_t i = 0; i < cutoffHz.size(); ++i)
            cutoffHz[i].store (mixingCutoffDefaultHz[i], std::memory_order_relaxed);

        if (requestUiRefresh)
            requestUiRefresh();
    }

    //==============================================================================
    std::atomic<bool> enabled { true };
    std::atomic<bool> snarePlus { true };
    std::array<std::atomic<float>, numMixingModes> cutoffHz;
    std::array<std::atomic<float>, numMixingValues> values;

private:
    void notifyChange() const
    {
        if (notifyHost)
            notifyHost();

        if (requestUiRefresh)
            requestUiRefresh();
    }

    std::function<void()> notifyHost;
    std::function<void()> requestUiRefresh;
};
