#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <string_view>
#include <utility>

/** How a tuning knob shows its value. */
enum class TuningDisplay
{
    integer,                  // whole numbers
    integerSecondsFrom1000ms, // whole numbers, switching to seconds from 1000 ms on
    twoDecimals               // two decimals
};

/** The hidden tuning values, one row each, in their fixed order. This one table is the source of
    the enum `TuningValue`, the range table `tuningValueSpecs` and the named getters and setters of
    `EngineTuning` (getReleaseMs, setReleaseMs, ...): a value is added or changed here only.

    Columns: field, field name with a capital (for get/set), caption on the tuning page, unit,
    minimum, maximum, default, knob step, knob display, tuning page. */
#define TORB_ENGINE_TUNING_VALUES(X) \
    X (releaseMs,         ReleaseMs,         "REL MS",    "ms",  1.0f,    300.0f,   50.0f,   1.0f,  integerSecondsFrom1000ms, 1) \
    X (releaseShapePct,   ReleaseShapePct,   "REL SHAPE", "%",   0.0f,    100.0f,   0.0f,    1.0f,  integer,                  1) \
    X (cutHz,             CutHz,             "CUT Hz",    "Hz",  250.0f,  6000.0f,  330.0f,  1.0f,  integer,                  1) \
    X (debleedReleaseMs,  DebleedReleaseMs,  "DEB REL",   "ms",  10.0f,   300.0f,   70.0f,   1.0f,  integerSecondsFrom1000ms, 1) \
    X (retriggerMs,       RetriggerMs,       "RETRIG",    "ms",  0.0f,    40.0f,    3.0f,    0.1f,  twoDecimals,              1) \
    X (strTrimPct,        StrTrimPct,        "STR TRIM",  "%",   0.0f,    200.0f,   100.0f,  1.0f,  integer,                  1) \
    X (cymbalBiasPct,     CymbalBiasPct,     "CYM BIAS",  "%",   0.0f,    200.0f,   100.0f,  1.0f,  integer,                  1) \
    X (hfExpPct,          HfExpPct,          "HF EXP",    "%",   0.0f,    200.0f,   100.0f,  1.0f,  integer,                  1) \
    X (shellDb,           ShellDb,           "SHELL dB",  "dB",  0.0f,    12.0f,    1.0f,    0.1f,  twoDecimals,              0) \
    X (waveThicknessPx,   WaveThicknessPx,   "W THICK",   "px",  1.0f,    10.0f,    3.0f,    0.1f,  twoDecimals,              1) \
    X (waveRoundnessPct,  WaveRoundnessPct,  "W ROUND",   "%",   0.0f,    100.0f,   100.0f,  1.0f,  integer,                  1) \
    X (graphSpeedMs,      GraphSpeedMs,      "GRAPH SPD", "ms",  100.0f,  30000.0f, 5000.0f, 1.0f,  integerSecondsFrom1000ms, 1) \
    X (retainRejectPct,   RetainRejectPct,   "RET/REJ",   "%",   0.0f,    100.0f,   50.0f,   1.0f,  integer,                  2) \
    X (sidechainBiasPct,  SidechainBiasPct,  "SC BIAS",   "%",   0.0f,    100.0f,   60.0f,   1.0f,  integer,                  2) \
    X (snareBodyPct,      SnareBodyPct,      "SNR BODY",  "%",   0.0f,    200.0f,   100.0f,  1.0f,  integer,                  2) \
    X (snareCrackPct,     SnareCrackPct,     "SNR CRK",   "%",   0.0f,    200.0f,   100.0f,  1.0f,  integer,                  2) \
    X (subVetoPct,        SubVetoPct,        "SUB VETO",  "%",   0.0f,    200.0f,   100.0f,  1.0f,  integer,                  2) \
    X (onsetReqPct,       OnsetReqPct,       "ONSET REQ", "%",   0.0f,    200.0f,   100.0f,  1.0f,  integer,                  2) \
    X (eventConfirmMs,    EventConfirmMs,    "EVT CONF",  "ms",  0.0f,    8.0f,     0.0f,    0.1f,  twoDecimals,              2) \
    X (decayWeightPct,    DecayWeightPct,    "DECAY WT",  "%",   0.0f,    200.0f,   100.0f,  1.0f,  integer,                  2) \
    X (influencePct,      InfluencePct,      "INFLUENCE", "%",   0.0f,    200.0f,   100.0f,  1.0f,  integer,                  3) \
    X (kickBodyHz,        KickBodyHz,        "K BD Hz",   "Hz",  35.0f,   120.0f,   56.0f,   1.0f,  integer,                  4) \
    X (kickBodyDb,        KickBodyDb,        "K BD dB",   "dB",  -6.0f,   12.0f,    12.0f,   0.1f,  twoDecimals,              4) \
    X (kickSnareHz,       KickSnareHz,       "K SNR Hz",  "Hz",  800.0f,  3500.0f,  1800.0f, 1.0f,  integer,                  4) \
    X (kickSnareMixDb,    KickSnareMixDb,    "K SNR M",   "dB",  -30.0f,  0.0f,     -16.0f,  0.1f,  twoDecimals,              4) \
    X (kickSnareLiveDb,   KickSnareLiveDb,   "K SNR L",   "dB",  -30.0f,  0.0f,     -8.0f,   0.1f,  twoDecimals,              4) \
    X (kickTomHz,         KickTomHz,         "K TOM Hz",  "Hz",  120.0f,  700.0f,   340.0f,  1.0f,  integer,                  4) \
    X (kickTomMixDb,      KickTomMixDb,      "K TOM M",   "dB",  -30.0f,  0.0f,     -14.0f,  0.1f,  twoDecimals,              4) \
    X (kickTomLiveDb,     KickTomLiveDb,     "K TOM L",   "dB",  -30.0f,  0.0f,     -6.0f,   0.1f,  twoDecimals,              4) \
    X (snareBodyHz,       SnareBodyHz,       "S BD Hz",   "Hz",  120.0f,  350.0f,   200.0f,  1.0f,  integer,                  5) \
    X (snareBodyDb,       SnareBodyDb,       "S BD dB",   "dB",  -6.0f,   12.0f,    10.0f,   0.1f,  twoDecimals,              5) \
    X (snareCrackHz,      SnareCrackHz,      "S CRK Hz",  "Hz",  900.0f,  3500.0f,  1800.0f, 1.0f,  integer,                  5) \
    X (snareCrackDb,      SnareCrackDb,      "S CRK dB",  "dB",  -6.0f,   12.0f,    5.0f,    0.1f,  twoDecimals,              5) \
    X (snareKickHz,       SnareKickHz,       "S KIK Hz",  "Hz",  40.0f,   120.0f,   55.0f,   1.0f,  integer,                  5) \
    X (snareKickMixDb,    SnareKickMixDb,    "S KIK M",   "dB",  -30.0f,  0.0f,     -18.0f,  0.1f,  twoDecimals,              5) \
    X (snareKickLiveDb,   SnareKickLiveDb,   "S KIK L",   "dB",  -30.0f,  0.0f,     -13.0f,  0.1f,  twoDecimals,              5) \
    X (snareTomHz,        SnareTomHz,        "S TOM Hz",  "Hz",  90.0f,   300.0f,   145.0f,  1.0f,  integer,                  5) \
    X (snareTomMixDb,     SnareTomMixDb,     "S TOM M",   "dB",  -30.0f,  0.0f,     -12.0f,  0.1f,  twoDecimals,              5) \
    X (snareTomLiveDb,    SnareTomLiveDb,    "S TOM L",   "dB",  -30.0f,  0.0f,     -8.0f,   0.1f,  twoDecimals,              5) \
    X (tomBodyHz,         TomBodyHz,         "T BD Hz",   "Hz",  70.0f,   250.0f,   100.0f,  1.0f,  integer,                  6) \
    X (tomBodyDb,         TomBodyDb,         "T BD dB",   "dB",  -6.0f,   12.0f,    8.0f,    0.1f,  twoDecimals,              6) \
    X (tomSnareHz,        TomSnareHz,        "T SNR Hz",  "Hz",  900.0f,  3500.0f,  2200.0f, 1.0f,  integer,                  6) \
    X (tomSnareMixDb,     TomSnareMixDb,     "T SNR M",   "dB",  -30.0f,  0.0f,     -15.0f,  0.1f,  twoDecimals,              6) \
    X (tomSnareLiveDb,    TomSnareLiveDb,    "T SNR L",   "dB",  -30.0f,  0.0f,     -8.0f,   0.1f,  twoDecimals,              6) \
    X (tomKickHz,         TomKickHz,         "T KIK Hz",  "Hz",  40.0f,   120.0f,   40.0f,   1.0f,  integer,                  6) \
    X (tomKickMixDb,      TomKickMixDb,      "T KIK M",   "dB",  -30.0f,  0.0f,     -20.0f,  0.1f,  twoDecimals,              6) \
    X (tomKickLiveDb,     TomKickLiveDb,     "T KIK L",   "dB",  -30.0f,  0.0f,     -11.0f,  0.1f,  twoDecimals,              6)

/** Names the tuning values by their field; the numeric value is the row of the table. */
enum class TuningValue : int
{
#define TORB_TUNING_ENUM_ROW(field, Name, caption, unit, minimum, maximum, defaultValue, step, display, page) field,
    TORB_ENGINE_TUNING_VALUES (TORB_TUNING_ENUM_ROW)
#undef TORB_TUNING_ENUM_ROW
};

/** One row of the tuning table. */
struct TuningValueSpec
{
    TuningValue id;
    std::string_view field;
    std::string_view caption;
    std::string_view unit;
    float minimum;
    float maximum;
    float defaultValue;
    float step;
    TuningDisplay display;
    int page;
};

inline constexpr int numTuningValues = 0
#define TORB_TUNING_COUNT_ROW(field, Name, caption, unit, minimum, maximum, defaultValue, step, display, page) + 1
    TORB_ENGINE_TUNING_VALUES (TORB_TUNING_COUNT_ROW)
#undef TORB_TUNING_COUNT_ROW
    ;

static_assert (numTuningValues == 47);

inline constexpr std::array<TuningValueSpec, numTuningValues> tuningValueSpecs {{
#define TORB_TUNING_SPEC_ROW(field, Name, caption, unit, minimum, maximum, defaultValue, step, display, page) \
    { TuningValue::field, #field, caption, unit, minimum, maximum, defaultValue, step, TuningDisplay::display, page },
    TORB_ENGINE_TUNING_VALUES (TORB_TUNING_SPEC_ROW)
#undef TORB_TUNING_SPEC_ROW
}};

constexpr const TuningValueSpec& specOf (TuningValue value) noexcept
{
    return tuningValueSpecs[static_cast<size_t> (value)];
}

/** Captions of the tuning switches; the graph button shows "GRAPH: " followed by a letter. */
inline constexpr std::string_view shellOnCaption = "SHELL: ON";
inline constexpr std::string_view shellOffCaption = "SHELL: OFF";
inline constexpr std::string_view learnOnCaption = "LEARN: ON";
inline constexpr std::string_view learnOffCaption = "LEARN: OFF";
inline constexpr std::string_view graphCaptionPrefix = "GRAPH: ";

/** The shared clamped store of every tuning value. A non-finite value is ignored; the value is
    clamped to [minimum, maximum]; a result within 1e-6 of the stored value changes nothing.
    Returns true only when the field was written. */
inline bool setTuningValueClamped (std::atomic<float>& field, float value, float minimum, float maximum) noexcept
{
    if (! std::isfinite (value))
        return false;

    const float clamped = value < minimum ? minimum : std::min (maximum, value);

    if (std::abs (field.load (std::memory_order_relaxed) - clamped) <= 1.0e-6f)
        return false;

    field.store (clamped, std::memory_order_relaxed);
    return true;
}

/** The hidden tuning block: 47 float values, the shell and learn switches and the waveform
    display's graph mode. Never saved; a new block starts from the table's defaults.

    The message thread writes through the setters, which clamp silently and call the refresh
    callback only when something really changed; the audio thread reads through the getters.
    Every field is a relaxed atomic, so a reader sees either the old or the new value of each
    field (a change spanning several fields may be seen half-done for one block). */
class EngineTuning
{
public:
    EngineTuning() noexcept
    {
        for (const auto& spec : tuningValueSpecs)
            values[static_cast<size_t> (spec.id)].store (spec.defaultValue, std::memory_order_relaxed);
    }

    /** Called by every setter after a real change (message thread). Set it once, before use. */
    void setRefreshCallback (std::function<void()> callback) { refreshCallback = std::move (callback); }

    //==============================================================================
    float get (TuningValue value) const noexcept
    {
        return values[static_cast<size_t> (value)].load (std::memory_order_relaxed);
    }

    /** Clamps into the value's range and stores; refreshes when the stored value changed. */
    bool set (TuningValue value, float newValue)
    {
        const auto& spec = specOf (value);
        const bool changed = setTuningValueClamped (field (value), newValue, spec.minimum, spec.maximum);

        if (changed)
            requestRefresh();

        return changed;
    }

    /** Direct access for code that performs the setter's steps itself. */
    std::atomic<float>& field (TuningValue value) noexcept { return values[static_cast<size_t> (value)]; }

#define TORB_TUNING_ACCESSOR_ROW(field, Name, caption, unit, minimum, maximum, defaultValue, step, display, page) \
    float get##Name() const noexcept { return get (TuningValue::field); } \
    bool set##Name (float newValue) { return set (TuningValue::field, newValue); }
    TORB_ENGINE_TUNING_VALUES (TORB_TUNING_ACCESSOR_ROW)
#undef TORB_TUNING_ACCESSOR_ROW

    //==============================================================================
    bool isShellEnabled() const noexcept { return shellEnabled.load (std::memory_order_relaxed); }
    bool isLearnEnabled() const noexcept { return learnEnabled.load (std::memory_order_relaxed); }
    int getGraphMode() const noexcept { return graphMode.load (std::memory_order_relaxed); }

    void setShellEnabled (bool shouldBeEnabled) { exchangeSwitch (shellEnabled, shouldBeEnabled); }
    void setLearnEnabled (bool shouldBeEnabled) { exchangeSwitch (learnEnabled, shouldBeEnabled); }

    /** Only 1 stays 1: every other mode (0, negative, above 2) becomes the default 2. */
    void setGraphMode (int mode)
    {
        const int normalised = mode == 1 ? 1 : 2;

        if (graphMode.exchange (normalised, std::memory_order_relaxed) != normalised)
            requestRefresh();
    }

    static constexpr int defaultGraphMode = 2;

private:
    void exchangeSwitch (std::atomic<bool>& flag, bool newValue)
    {
        if (flag.exchange (newValue, std::memory_order_relaxed) != newValue)
            requestRefresh();
    }

    void requestRefresh() const
    {
        if (refreshCallback)
            refreshCallback();
    }

    std::array<std::atomic<float>, numTuningValues> values;
    std::atomic<bool> shellEnabled { false };
    std::atomic<bool> learnEnabled { false };
    std::atomic<int> graphMode { defaultGraphMode };
    std::function<void()> refreshCallback;
};
