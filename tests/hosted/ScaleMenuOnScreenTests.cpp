// The scale menu of the built module as a DAW shows it: opened with a click on the grip in the
// editor's bottom right corner, answered with the keyboard and the mouse of the virtual screen.
// What it chose shows in the size of the next editor the host opens.

#include "hosted/support/HostedEditorAtScale.h"
#include "hosted/support/VirtualScreen.h"
#include "support/AudioTestUtils.h"
#include "support/StoredInterfaceScale.h"

#include <gtest/gtest.h>

namespace
{
/** Places in the 880 x 416 design. The grip (28 x 28) sits 36 px from the right edge and 34 px
    from the bottom; the menu (80 wide, four rows of 32 px between 4 px of padding) stands 4 px
    left of it, its bottom 8 px above the editor's. */
const juce::Point<int> gripCentre { 858, 396 };
constexpr int menuLeft = 760;
constexpr int menuTop = 272;
constexpr int firstRowTop = menuTop + 4;
constexpr int rowHeight = 32;

juce::Point<int> rowCentre (int row) { return { menuLeft + 40, firstRowTop + row * rowHeight + rowHeight / 2 }; }

/** Two points on the menu's plain fill: its top padding, and the left of the 75% row. */
const juce::Point<int> menuFillPoints[] { { menuLeft + 40, menuTop + 2 }, { menuLeft + 4, rowCentre (0).y } };
const juce::Colour menuFill { 0xff383838 };

class ScaleMenuOnScreen : public HostedEditorAtScale
{
protected:
    void SetUp() override
    {
        HostedEditorAtScale::SetUp();
        if (! HasFatalFailure())
            openSettledWindow();
    }

    /** Shows the editor and lets it settle its scale with the host before anything is clicked:
        until the host has kept the size it asked for over two ticks of its 200 ms timer, a new
        editor opens no scale menu. A user's first click comes later than that; the test waits a
        second (longer in a slower build). */
    void openSettledWindow()
    {
        openWindow();
        TestUtils::pumpMessages (TestUtils::waitLimit (1000));
    }

    juce::File picture (const juce::String& name) const { return VirtualScreen::pictureFile (name); }

    static juce::Colour at (const juce::Image& shot, juce::Point<int> p) { return shot.getPixelAt (p.x, p.y); }

    /** The menu stands fully faded in: its fill shows as it is. */
    static bool menuShown (const juce::Image& shot)
    {
        for (const auto p : menuFillPoints)
            if (at (shot, p) != menuFill)
                return false;
        return true;
    }

    /** The menu is gone: the editor shows there as it did before the menu opened. */
    static bool menuGone (const juce::Image& shot, const juce::Image& before)
    {
        for (const auto p : menuFillPoints)
            if (at (shot, p) != at (before, p))
                return false;
        return true;
    }

    bool screenShows (const juce::String& name, const std::function<bool (const juce::Image&)>& check) const
    {
        return window->screenshotUntil ([&check] (const juce::Image& shot)
                                        { return check (shot) ? juce::StringArray() : juce::StringArray ("not shown"); },
                                        picture (name))
            .isEmpty();
    }

    /** Clicks the grip and waits until the menu has faded in: keys typed during the fade may
        never reach the module through this host. */
    void openMenu() const
    {
        ASSERT_TRUE (window->click (gripCentre)) << "xdotool could not click";
        ASSERT_TRUE (screenShows ("torb-hosted-scale-menu", menuShown));
    }

    /** Closes the editor and opens the next one, as a host does when the user closes and reopens
        the plug-in's window. */
    void reopenWindow()
    {
        window.reset();
        openSettledWindow();
    }

    juce::Rectangle<int> editorSize() const { return window->getEditorArea().withZeroOrigin(); }
};

//==============================================================================
TEST_P (ScaleMenuOnScreen, KeysLeaveTheScaleAsItIsAndAClickOnARowChoosesIt)
{
    ASSERT_EQ (editorSize(), juce::Rectangle<int> (880, 416));
    const auto before = window->screenshot (picture ("torb-hosted-scale-before"));
    ASSERT_TRUE (before.isValid());
    ASSERT_FALSE (menuShown (before));

    // Return and Space pick nothing; Escape, typed after them, closes the menu. Once the screen
    // shows it closed, the keys before it have all been handled.
    ASSERT_NO_FATAL_FAILURE (openMenu());
    ASSERT_TRUE (window->pressKeys ("Return space Escape", gripCentre)) << "xdotool could not type";
    ASSERT_TRUE (screenShows ("torb-hosted-scale-keys", [&before] (const juce::Image& shot) { return menuGone (shot, before); }));
    TestUtils::pumpMessages (100);
    EXPECT_EQ (editorSize(), juce::Rectangle<int> (880, 416));

    ASSERT_NO_FATAL_FAILURE (reopenWindow());
    EXPECT_EQ (editorSize(), juce::Rectangle<int> (880, 416));

    // A click on 150% scales this editor and, once the editor has seen the host keep that size
    // and written it down, the next.
    ASSERT_NO_FATAL_FAILURE (openMenu());
    ASSERT_TRUE (window->click (rowCentre (2))) << "xdotool could not click";
    EXPECT_TRUE (TestUtils::pumpUntil ([this] { return editorSize() == juce::Rectangle<int> (1320, 624); }))
        << editorSize().toString();
    EXPECT_TRUE (TestUtils::pumpUntil ([this] { return TestUtils::storedInterfaceScale (config.getFolder()) == 150; }));

    ASSERT_NO_FATAL_FAILURE (reopenWindow());
    EXPECT_EQ (editorSize(), juce::Rectangle<int> (1320, 624));
}

INSTANTIATE_TEST_SUITE_P (AtFullSize, ScaleMenuOnScreen, testing::Values (100),
                          [] (const auto& testCase) { return "Percent" + std::to_string (testCase.param); });
} // namespace
