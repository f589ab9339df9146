#include "editor/HoverListBox.h"

#include "support/AudioTestUtils.h"
#include "support/ComponentImages.h"

#include <gtest/gtest.h>

namespace
{
/** Thirty plain rows. */
struct PlainRows : juce::ListBoxModel
{
    int getNumRows() override { return 30; }
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
};

struct HoverListBoxTest : testing::Test
{
    HoverListBoxTest()
    {
        list.setRowHeight (28);
        list.setBounds (0, 0, 200, 280);
        list.updateContent();
    }

    juce::Component& firstRowComponent() { return *list.getViewport()->getViewedComponent()->getChildComponent (0); }
    int viewY() { return list.getViewport()->getViewPositionY(); }

    PlainRows model;
    VyxDialog::HoverListBox list { "PresetList", &model };
};

TEST_F (HoverListBoxTest, TracksTheRowUnderThePointerUntilItLeaves)
{
    list.getViewport()->setViewPosition (0, 56); // rows 2 and on are shown
    list.mouseMove (ComponentImages::mouseEvent (list, {}, { 50.0f, 30.0f }));
    EXPECT_EQ (list.getHoverRow(), 3);

    // Moves reported by a row component are read in the list's own coordinates.
    auto& row = firstRowComponent();
    list.mouseDrag (ComponentImages::mouseEvent (row, {}, { 10.0f, 5.0f }).getEventRelativeTo (&row));
    EXPECT_EQ (list.getHoverRow(), list.getRowContainingPosition (10, row.getY() - 56 + 5));

    list.mouseMove (ComponentImages::mouseEvent (list, {}, { 250.0f, 30.0f }));
    EXPECT_EQ (list.getHoverRow(), -1) << "beside the list";

    int exits = 0;
    list.onMouseExit = [&exits] { ++exits; };
    list.mouseMove (ComponentImages::mouseEvent (list, {}, { 50.0f, 100.0f }));
    list.mouseExit (ComponentImages::mouseEvent (list, {}, { 50.0f, 100.0f }));
    EXPECT_EQ (list.getHoverRow(), -1);
    EXPECT_EQ (exits, 1);
}

TEST_F (HoverListBoxTest, AWheelOverTheRowsScrollsOnceAndOneOverTheListItselfScrollsToo)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -0.25f;

    for (const bool smooth : { false, true })
    {
        list.getViewport()->setViewPosition (0, 0);
        wheel.isSmooth = smooth;

        // The row passes the wheel up to the viewport, which scrolls ...
        auto& row = firstRowComponent();
        const auto fromRow = ComponentImages::mouseEvent (row, {}, { 10.0f, 10.0f });
        row.mouseWheelMove (fromRow, wheel);
        const auto afterRow = viewY();
        EXPECT_GT (afterRow, 0);

        // ... and the list, hearing the same event as the rows' listener, leaves it alone.
        list.mouseWheelMove (fromRow, wheel);
        EXPECT_EQ (viewY(), afterRow) << (smooth ? "smooth" : "notched");

        // A wheel over the list's own area goes to its scroll bar, which moves the view when
        // its change message arrives.
        list.mouseWheelMove (ComponentImages::mouseEvent (list, {}, { 10.0f, 10.0f }), wheel);
        TestUtils::pumpMessages (20);
        EXPECT_GT (viewY(), afterRow);
    }
}
} // namespace
