/*
 * Tests for MixingDebleedExperiment: its defaults, the mode index taken from a raw float, the
 * clamped cutoff per mode, the clamped indexed values, its switches, its reset, and the effective
 * cutoff. A setter that accepts its input always notifies, even when the value is unchanged. It
 * calls the host callback first and the UI refresh second. Non-finite input and out-of-range
 * indices are dropped without any notification.
 */
#include "engine/MixingDebleedExperiment.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// These are raw mode values as a host would pass them: 0 selects mode 0 and 1 selects mode 1.
constexpr float rawBasic = 0.0f;
constexpr float rawKick = 1.0f;

/** An experiment record that counts its notifications and checks their order. */
struct CountingExperiment
{
    // setCallbacks takes the host callback first and the refresh callback second. lastWasHost
    // records which one fired last, so a test can check the order.
    CountingExperiment()
    {
        experiment.setCallbacks ([this] { ++hostNotifications; lastWasHost = true; },
                                 [this] { ++refreshes; lastWasHost = false; });
    }

    MixingDebleedExperiment experiment;
    int hostNotifications = 0;
    int refreshes = 0;
    bool lastWasHost = false;
};

TEST (MixingDebleedExperiment, StartsFromTheDefaults)
{
    const MixingDebleedExperiment e;
    EXPECT_TRUE (e.isMixingExperimentEnabled());
    EXPECT_TRUE (e.isSnarePlusEnabled());

    // Every mode starts at its own entry in mixingCutoffDefaultHz.
    for (int mode = 0; mode < numMixingModes; ++mode)
        EXPECT_EQ (e.getMixingCutoffForMode (static_cast<float> (mode)), mixingCutoffDefaultHz[static_cast<size_t> (mode)]);

    for (unsigned i = 0; i < numMixingValues; ++i)
    {
        EXPECT_EQ (e.getMixingValue (i), mixingValueDefault[i]);
        // Every default lies within its own min to max range.
        EXPECT_LE (mixingValueMin[i], mixingValueDefault[i]);
        EXPECT_LE (mixingValueDefault[i], mixingValueMax[i]);
    }
}

//==============================================================================
struct ModeIndexCase
{
    float rawMode;
    int expectedIndex;
};

class MixingModeIndexTest : public testing::TestWithParam<ModeIndexCase> {};

TEST_P (MixingModeIndexTest, TruncatesAndClamps)
{
    const auto& c = GetParam();
    // The raw value is truncated and then clamped to 0 to 3. Per the table, NaN and both
    // infinities give 0, while 1.0e20 gives 3.
    EXPECT_EQ (MixingDebleedExperiment::modeIndexFromRaw (c.rawMode), c.expectedIndex);
}

INSTANTIATE_TEST_SUITE_P (Table, MixingModeIndexTest,
                          testing::Values (ModeIndexCase { 0.0f, 0 }, ModeIndexCase { 1.0f, 1 }, ModeIndexCase { 1.99f, 1 },
                                           ModeIndexCase { 2.7f, 2 }, ModeIndexCase { 3.0f, 3 }, ModeIndexCase { 9.0f, 3 },
                                           ModeIndexCase { -1.0f, 0 }, ModeIndexCase { 1.0e20f, 3 },
                                           ModeIndexCase { -1.0e20f, 0 }, ModeIndexCase { nan, 0 },
                                           ModeIndexCase { inf, 0 }));

//==============================================================================
TEST (MixingDebleedExperiment, CutoffOfTheCurrentModeIsClampedAndAlwaysNotifies)
{
    CountingExperiment c;

    // Mode 1's floor is 250, so 100 Hz is raised to 250.
    c.experiment.setMixingCutoffForMode (rawKick, 100.0f);
    EXPECT_EQ (c.experiment.cutoffHz[1].load(), 250.0f);
    EXPECT_EQ (c.hostNotifications, 1);
    EXPECT_EQ (c.refreshes, 1);
    // Refresh fired last, so the host was notified before the UI.
    EXPECT_FALSE (c.lastWasHost); // host first, then the UI refresh

    c.experiment.setMixingCutoffForMode (rawKick, 250.0f); // no change, still notified
    EXPECT_EQ (c.hostNotifications, 2);

    // 3.4 truncates to mode 3, and 9000 is lowered to that mode's ceiling of 6000.
    c.experiment.setMixingCutoffForMode (3.4f, 9000.0f);
    EXPECT_EQ (c.experiment.cutoffHz[3].load(), 6000.0f);

    // Modes 0 and 2 are untouched and keep their default of 1500.
    EXPECT_EQ (c.experiment.cutoffHz[0].load(), 1500.0f);
    EXPECT_EQ (c.experiment.cutoffHz[2].load(), 1500.0f);
}

TEST (MixingDebleedExperiment, NonFiniteCutoffIsIgnoredSilently)
{
    CountingExperiment c;

    for (const float hz : { nan, inf, -inf })
        c.experiment.setMixingCutoffForMode (rawKick, hz);

    // Mode 1 keeps its default of 300 Hz, and neither callback fired.
    EXPECT_EQ (c.experiment.cutoffHz[1].load(), 300.0f);
    EXPECT_EQ (c.hostNotifications + c.refreshes, 0);
}

//==============================================================================
struct MixingValueCase
{
    // The index is unsigned, so an index past the end, even 4000000000, is just out of range.
    unsigned index;
    float input;
    float expected; // the value read back at the index afterwards
    bool notifies;
};

class MixingValueTest : public testing::TestWithParam<MixingValueCase> {};

TEST_P (MixingValueTest, ClampsIgnoresAndNotifies)
{
    const auto& c = GetParam();
    CountingExperiment e;

    // Index 0 clamps to 1 to 100 with a default of 8. Index 8 has a floor of 150, index 10 has a
    // ceiling of 300, and index 3 defaults to 100. Out-of-range indices read back 0.
    e.experiment.setMixingValue (c.index, c.input);
    EXPECT_EQ (e.experiment.getMixingValue (c.index), c.expected);
    EXPECT_EQ (e.hostNotifications, c.notifies ? 1 : 0);
    EXPECT_EQ (e.refreshes, c.notifies ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P (Table, MixingValueTest,
                          testing::Values (MixingValueCase { 0, 1000.0f, 100.0f, true },
                                           MixingValueCase { 0, 0.0f, 1.0f, true },
                                           MixingValueCase { 0, 2.5f, 2.5f, true },
                                           MixingValueCase { 0, 8.0f, 8.0f, true }, // unchanged, still notified
                                           MixingValueCase { 8, 10.0f, 150.0f, true },
                                           MixingValueCase { 10, 301.0f, 300.0f, true },
                                           MixingValueCase { 3, nan, 100.0f, false },
                                           MixingValueCase { 3, -inf, 100.0f, false },
                                           MixingValueCase { 11, 5.0f, 0.0f, false },
                                           MixingValueCase { 4000000000u, 5.0f, 0.0f, false }));

TEST (MixingDebleedExperiment, SwitchesNotifyEvenWithoutChange)
{
    CountingExperiment c;

    // true is already the default, yet the call still notifies.
    c.experiment.setSnarePlus (true);
    c.experiment.setMixingExperimentEnabled (false);
    EXPECT_TRUE (c.experiment.isSnarePlusEnabled());
    EXPECT_FALSE (c.experiment.isMixingExperimentEnabled());
    EXPECT_EQ (c.hostNotifications, 2);
    EXPECT_EQ (c.refreshes, 2);
}

TEST (MixingDebleedExperiment, ResetNewKeepsTheBodyValuesAndTheEnabledSwitch)
{
    CountingExperiment c;

    for (unsigned i = 0; i < numMixingValues; ++i)
        c.experiment.setMixingValue (i, mixingValueMax[i]);

    for (int mode = 0; mode < numMixingModes; ++mode)
        c.experiment.setMixingCutoffForMode (static_cast<float> (mode), 4000.0f);

    c.experiment.setSnarePlus (false);
    c.experiment.setMixingExperimentEnabled (false);
    c.hostNotifications = c.refreshes = 0;

    // The reset restores values 0 to 6, every cutoff and SNARE +. It leaves values 7 onward and
    // the experiment switch as they were.
    c.experiment.resetNewEngineSettings();

    for (unsigned i = 0; i <= 6; ++i)
        EXPECT_EQ (c.experiment.getMixingValue (i), mixingValueDefault[i]) << i;

    for (unsigned i = 7; i < numMixingValues; ++i)
        EXPECT_EQ (c.experiment.getMixingValue (i), mixingValueMax[i]) << i;

    EXPECT_EQ (c.experiment.getMixingValue (0), 8.0f); // "PROTECT ms"
    EXPECT_EQ (c.experiment.getMixingValue (8), 6000.0f); // "BODY Hz" keeps its value

    for (int mode = 0; mode < numMixingModes; ++mode)
        EXPECT_EQ (c.experiment.cutoffHz[static_cast<size_t> (mode)].load(), mixingCutoffDefaultHz[static_cast<size_t> (mode)]);

    EXPECT_TRUE (c.experiment.isSnarePlusEnabled());
    EXPECT_FALSE (c.experiment.isMixingExperimentEnabled());

    // Seven values and SNARE + notify the host; the cutoffs add one refresh of their own.
    EXPECT_EQ (c.hostNotifications, 8);
    EXPECT_EQ (c.refreshes, 9);
}

//==============================================================================
struct EffectiveCutCase
{
    float rawMixing;
    bool enabled;
    float rawMode;
    float expected;
};

class EffectiveCutTest : public testing::TestWithParam<EffectiveCutCase> {};

TEST_P (EffectiveCutTest, MixingCutoffOnlyWithMixingAndTheExperimentOn)
{
    const auto& c = GetParam();
    MixingDebleedExperiment e;
    // The switch is set on the field directly, so no callbacks are involved.
    e.enabled = c.enabled;
    // 777 is the cutoff returned whenever the mixing cutoff does not apply. Per the table, the
    // mixing cutoff applies only with the experiment on and a raw mixing value above 0.5: 0.5
    // gives 777, while 0.51 gives the mode's cutoff.
    EXPECT_EQ (e.getEffectiveCutHz (777.0f, c.rawMode, c.rawMixing), c.expected);
}

// These are the mode cutoffs: mode 1 is 300, mode 0 is 1500 and mode 3 is 800.
INSTANTIATE_TEST_SUITE_P (Table, EffectiveCutTest,
                          testing::Values (EffectiveCutCase { 0.0f, true, rawKick, 777.0f },
                                           EffectiveCutCase { 1.0f, false, rawKick, 777.0f },
                                           EffectiveCutCase { 0.5f, true, rawKick, 777.0f },
                                           EffectiveCutCase { 1.0f, true, rawKick, 300.0f },
                                           EffectiveCutCase { 0.51f, true, rawBasic, 1500.0f },
                                           EffectiveCutCase { 1.0f, true, 3.0f, 800.0f }));
} // namespace
