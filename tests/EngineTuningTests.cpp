/*
 * Checks the tuning block against its spec table and its setters. Each table row must sit at the
 * index of its id, have a range with minimum below maximum, keep its default inside that range and
 * use a unique field and caption. Every value must clamp to its row's range. Each setter must
 * report a change, and trigger one refresh, only when the stored value really moves. Tests that
 * count refreshes install a callback through CountingTuning, so each setter call's effect on the
 * counter is part of the expectation. The last test shows the setters also work with no callback
 * installed.
 */
#include "engine/EngineTuning.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

namespace
{
// These are non-finite inputs for the setter table. A setter given any of them keeps the old value
// and reports no change.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

/** A tuning block that counts its refresh requests. */
struct CountingTuning
{
    // The lambda captures this, so the counter it bumps belongs to this object. Tests therefore
    // build it in place and never copy it.
    CountingTuning() { tuning.setRefreshCallback ([this] { ++refreshes; }); }

    EngineTuning tuning;
    int refreshes = 0;
};

TEST (EngineTuningTable, RowsAreConsistent)
{
    std::set<std::string_view> fields, captions;

    for (size_t i = 0; i < tuningValueSpecs.size(); ++i)
    {
        const auto& spec = tuningValueSpecs[i];
        SCOPED_TRACE (std::string (spec.field));

        // Row i must carry id i, so a row can be found by indexing the table with its id.
        EXPECT_EQ (static_cast<size_t> (spec.id), i);
        EXPECT_LT (spec.minimum, spec.maximum);
        EXPECT_GE (spec.defaultValue, spec.minimum);
        EXPECT_LE (spec.defaultValue, spec.maximum);
        EXPECT_GT (spec.step, 0.0f);
        // For a repeated key, insert sets .second to false, so a duplicate field or caption fails
        // here.
        EXPECT_TRUE (fields.insert (spec.field).second);
        EXPECT_TRUE (captions.insert (spec.caption).second);
    }

    // This pins the row count, so adding or removing a row must update the number.
    EXPECT_EQ (fields.size(), 47u);
}

TEST (EngineTuning, StartsFromTheDefaults)
{
    const EngineTuning tuning;

    for (const auto& spec : tuningValueSpecs)
        EXPECT_EQ (tuning.get (spec.id), spec.defaultValue) << spec.field;

    EXPECT_FALSE (tuning.isShellEnabled());
    EXPECT_FALSE (tuning.isLearnEnabled());
    // Graph mode starts at 2, the value that setGraphMode gives every input other than 1.
    EXPECT_EQ (tuning.getGraphMode(), 2);
}

TEST (EngineTuning, EveryValueClampsToItsOwnRange)
{
    CountingTuning t;
    int expectedRefreshes = 0;

    for (const auto& spec : tuningValueSpecs)
    {
        // When the default already equals the minimum, setting below it clamps to the value
        // already stored, so set returns false and nothing refreshes. Such a row adds 1 to the
        // expected count; every other row adds 2, since both of its sets change the value.
        const bool startsAtMinimum = spec.defaultValue == spec.minimum;
        EXPECT_EQ (t.tuning.set (spec.id, spec.minimum - 1000.0f), ! startsAtMinimum) << spec.field;
        EXPECT_EQ (t.tuning.get (spec.id), spec.minimum) << spec.field;
        EXPECT_TRUE (t.tuning.set (spec.id, spec.maximum + 1000.0f)) << spec.field;
        EXPECT_EQ (t.tuning.get (spec.id), spec.maximum) << spec.field;
        expectedRefreshes += startsAtMinimum ? 1 : 2;
    }

    EXPECT_EQ (t.refreshes, expectedRefreshes);
}

//==============================================================================
struct SetterCase
{
    const char* name;
    bool (EngineTuning::*setter) (float);
    float (EngineTuning::*getter)() const noexcept;
    // This value is applied before the counter is cleared, so the case measures the change from it
    // rather than from the default.
    float before;        // stored first, without counting
    float input;
    float expectedStored;
    bool expectRefresh;
};

class EngineTuningSetterTest : public testing::TestWithParam<SetterCase> {};

TEST_P (EngineTuningSetterTest, ClampsAndRefreshesOnlyOnRealChange)
{
    const auto& c = GetParam();
    CountingTuning t;
    (t.tuning.*c.setter) (c.before);
    // Setting the before value may itself refresh, so the count is cleared to isolate the call
    // under test.
    t.refreshes = 0;

    EXPECT_EQ ((t.tuning.*c.setter) (c.input), c.expectRefresh);
    EXPECT_EQ ((t.tuning.*c.getter)(), c.expectedStored);
    EXPECT_EQ (t.refreshes, c.expectRefresh ? 1 : 0);
}

// ReleaseZero stores 1 and ReleaseHuge stores 300, so the release range runs from 1 to 300 ms.
// Setting 500 while already at 300 clamps to the stored value and reports nothing. Non-finite
// inputs leave 50 in place. The confirm pair shows that a change of 0.0000005 falls within the
// tolerance and is ignored, while a change of 0.000002 counts.
INSTANTIATE_TEST_SUITE_P (
    Table, EngineTuningSetterTest,
    testing::Values (
        SetterCase { "ReleaseZero", &EngineTuning::setReleaseMs, &EngineTuning::getReleaseMs, 50.0f, 0.0f, 1.0f, true },
        SetterCase { "ReleaseHuge", &EngineTuning::setReleaseMs, &EngineTuning::getReleaseMs, 50.0f, 1000.0f, 300.0f, true },
        SetterCase { "ReleaseNaN", &EngineTuning::setReleaseMs, &EngineTuning::getReleaseMs, 50.0f, nan, 50.0f, false },
        SetterCase { "ReleaseInf", &EngineTuning::setReleaseMs, &EngineTuning::getReleaseMs, 50.0f, inf, 50.0f, false },
        SetterCase { "ReleaseMinusInf", &EngineTuning::setReleaseMs, &EngineTuning::getReleaseMs, 50.0f, -inf, 50.0f, false },
        SetterCase { "ReleaseSame", &EngineTuning::setReleaseMs, &EngineTuning::getReleaseMs, 120.0f, 120.0f, 120.0f, false },
        SetterCase { "ReleaseAtMaximumAgain", &EngineTuning::setReleaseMs, &EngineTuning::getReleaseMs, 300.0f, 500.0f, 300.0f, false },
        SetterCase { "ConfirmBelowTolerance", &EngineTuning::setEventConfirmMs, &EngineTuning::getEventConfirmMs, 0.0f, 0.0000005f, 0.0f, false },
        SetterCase { "ConfirmAboveTolerance", &EngineTuning::setEventConfirmMs, &EngineTuning::getEventConfirmMs, 0.0f, 0.000002f, 0.000002f, true },
        SetterCase { "CutBelowRange", &EngineTuning::setCutHz, &EngineTuning::getCutHz, 330.0f, 100.0f, 250.0f, true },
        SetterCase { "KickSnareMixAboveZero", &EngineTuning::setKickSnareMixDb, &EngineTuning::getKickSnareMixDb, -16.0f, 3.0f, 0.0f, true },
        SetterCase { "TomKickLiveInRange", &EngineTuning::setTomKickLiveDb, &EngineTuning::getTomKickLiveDb, -11.0f, -29.5f, -29.5f, true },
        SetterCase { "GraphSpeedTop", &EngineTuning::setGraphSpeedMs, &EngineTuning::getGraphSpeedMs, 5000.0f, 30001.0f, 30000.0f, true }),
    [] (const testing::TestParamInfo<SetterCase>& caseInfo) { return std::string (caseInfo.param.name); });

//==============================================================================
struct GraphModeCase
{
    int input;
    int expected;
};

class EngineTuningGraphModeTest : public testing::TestWithParam<GraphModeCase> {};

TEST_P (EngineTuningGraphModeTest, OnlyOneStaysOne)
{
    const auto& c = GetParam();
    CountingTuning t;

    t.tuning.setGraphMode (c.input);
    EXPECT_EQ (t.tuning.getGraphMode(), c.expected);
    // The first call starts from the default, so it refreshes only when the result differs from
    // defaultGraphMode. For example, input 0 maps to 2 and causes no refresh.
    EXPECT_EQ (t.refreshes, c.expected != EngineTuning::defaultGraphMode ? 1 : 0);

    // Forcing mode 1 and then clearing the counter repeats the check from the other mode. Here
    // input 0 (giving 2) refreshes once, and only input 1 does not.
    t.tuning.setGraphMode (1);
    t.refreshes = 0;
    t.tuning.setGraphMode (c.input);
    EXPECT_EQ (t.tuning.getGraphMode(), c.expected);
    EXPECT_EQ (t.refreshes, c.expected != 1 ? 1 : 0);
}

// Every input except 1 maps to 2, including negatives and the lowest int.
INSTANTIATE_TEST_SUITE_P (Table, EngineTuningGraphModeTest,
                          testing::Values (GraphModeCase { 0, 2 }, GraphModeCase { 3, 2 }, GraphModeCase { -1, 2 },
                                           GraphModeCase { 2, 2 }, GraphModeCase { 1, 1 },
                                           GraphModeCase { std::numeric_limits<int>::min(), 2 }));

//==============================================================================
class EngineTuningSwitchTest : public testing::TestWithParam<bool> {};

TEST_P (EngineTuningSwitchTest, RefreshesOnlyWhenTheSwitchFlips)
{
    const bool shell = GetParam();
    CountingTuning t;
    // One test body exercises either switch, with the parameter picking shell or learn.
    const auto setSwitch = [&] (bool on) { shell ? t.tuning.setShellEnabled (on) : t.tuning.setLearnEnabled (on); };
    const auto isOn = [&] { return shell ? t.tuning.isShellEnabled() : t.tuning.isLearnEnabled(); };

    // Both switches start off, so turning one off changes nothing and must not refresh.
    setSwitch (false);
    EXPECT_EQ (t.refreshes, 0);

    setSwitch (true);
    EXPECT_TRUE (isOn());
    EXPECT_EQ (t.refreshes, 1);

    setSwitch (true);
    EXPECT_EQ (t.refreshes, 1);

    setSwitch (false);
    EXPECT_FALSE (isOn());
    EXPECT_EQ (t.refreshes, 2);
}

INSTANTIATE_TEST_SUITE_P (ShellAndLearn, EngineTuningSwitchTest, testing::Bool());

// With no callback installed, the setters must still store their values and return their results.
TEST (EngineTuning, SettersWorkWithoutARefreshCallback)
{
    EngineTuning tuning;
    EXPECT_TRUE (tuning.setShellDb (5.0f));
    tuning.setShellEnabled (true);
    tuning.setGraphMode (1);
    EXPECT_EQ (tuning.getShellDb(), 5.0f);
    EXPECT_TRUE (tuning.isShellEnabled());
    EXPECT_EQ (tuning.getGraphMode(), 1);
}
} // namespace
