/*
 * Pins the exact ARGB colours that the header and the panel toggle give for their off and on
 * states. Each table case names the function, the state and the three expected colours, and the
 * table expects both functions to give the same colours.
 */
#include "uikit/ToggleColours.h"

#include <gtest/gtest.h>

namespace
{
struct ToggleCase
{
    const char* name;
    // Either colour function, called with the toggle state.
    ToggleColours (*colours) (bool);
    bool on;
    juce::uint32 fill, text, outline;
};

class ToggleColoursTest : public testing::TestWithParam<ToggleCase> {};

TEST_P (ToggleColoursTest, GivesTheStatesColours)
{
    const auto& c = GetParam();
    const auto colours = c.colours (c.on);
    EXPECT_EQ (colours.fill.getARGB(), c.fill);
    EXPECT_EQ (colours.text.getARGB(), c.text);
    EXPECT_EQ (colours.outline.getARGB(), c.outline);
}

INSTANTIATE_TEST_SUITE_P (Table, ToggleColoursTest,
    testing::Values (ToggleCase { "headerOff", headerToggleColours, false, 0xff2d2d2d, 0xffffffff, 0xff4c4c4c },
                     ToggleCase { "headerOn", headerToggleColours, true, 0xffd368ac, 0xffffffff, 0xffdc91c2 },
                     ToggleCase { "panelOff", panelToggleColours, false, 0xff2d2d2d, 0xffffffff, 0xff4c4c4c },
                     ToggleCase { "panelOn", panelToggleColours, true, 0xffd368ac, 0xffffffff, 0xffdc91c2 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
