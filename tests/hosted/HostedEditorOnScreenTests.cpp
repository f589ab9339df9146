// The module's editor as a DAW shows it: in a window of its own on the virtual screen, looked
// at, clicked, typed into, resized, opened and closed. What is checked holds for any editor.

#include "hosted/support/HostedEditorWindow.h"
#include "hosted/support/HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
class HostedEditorOnScreen : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NE (host.instance, nullptr) << host.loadError; }

    /** Checks that the window shows the editor at the known position, at the editor's size. */
    static void expectShownAtTheEditorsSize (const HostedEditorWindow& window)
    {
        ASSERT_NE (window.getEditor(), nullptr);
        EXPECT_TRUE (window.isShowing());
        EXPECT_FALSE (window.getEditorArea().isEmpty());
        EXPECT_EQ (window.getWindowArea(), window.getEditorArea());
        EXPECT_EQ (window.getWindowArea().getPosition(), HostedEditorWindow::defaultPosition);
    }

    /** Checks that the screen shows something painted in the editor's area, at its size. */
    static void expectPainted (const HostedEditorWindow& window)
    {
        EXPECT_TRUE (window.showsEditorPainted()) << "the editor's area is blank";
    }

    TestUtils::HostedPlugin host;
};

TEST_F (HostedEditorOnScreen, ShowsTheEditorAtItsSizeAndPaintsIt)
{
    const HostedEditorWindow window (*host.instance);
    expectShownAtTheEditorsSize (window);
    expectPainted (window);
}

TEST_F (HostedEditorOnScreen, TakesAClickAndAKeyPress)
{
    const HostedEditorWindow window (*host.instance);
    ASSERT_NE (window.getEditor(), nullptr);
    const auto centre = window.getEditorArea().withZeroOrigin().getCentre();

    EXPECT_TRUE (window.click (centre)) << "xdotool could not click";
    EXPECT_TRUE (window.pressKeys ("Escape", centre)) << "xdotool could not type";

    expectShownAtTheEditorsSize (window);
    expectPainted (window);
}

TEST_F (HostedEditorOnScreen, TheWindowFollowsTheEditorWhenResized)
{
    HostedEditorWindow window (*host.instance);
    ASSERT_NE (window.getEditor(), nullptr);
    const auto before = window.getEditorArea();

    window.resizeEditor (before.getWidth() + 120, before.getHeight() + 80);
    expectShownAtTheEditorsSize (window);
    expectPainted (window);
}

TEST_F (HostedEditorOnScreen, OpensAndClosesTwentyTimes)
{
    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE (i);
        const HostedEditorWindow window (*host.instance);
        expectShownAtTheEditorsSize (window);
        EXPECT_TRUE (window.hasPainted());
        if (testing::Test::HasFatalFailure())
            return;
    }

    const HostedEditorWindow last (*host.instance);
    expectShownAtTheEditorsSize (last);
    expectPainted (last);
}
} // namespace
