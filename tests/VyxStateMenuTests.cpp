/*
 * Exercises VyxStateMenu, a four-row menu whose constructor takes the first row's text, whether
 * paste is enabled, one callback per row action and an onDismiss callback. LoggedMenu records
 * every callback in order, so tests can check that a click runs the row's action and then the
 * dismissal, unless the action has deleted the menu. Layout tests check 32-pixel rows, rounded
 * outer corners and a transparent menu. A picture test paints the menu inside a call-out drawn by
 * TransparentCalloutLaf_Global over a dark backdrop.
 */
#include "editor/VyxStateMenu.h"

#include "support/AudioTestUtils.h"
#include "support/ComponentImages.h"
#include "uikit/TransparentCalloutLaf.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
/** A menu whose actions write their names into a log, as does its onDismiss. */
struct LoggedMenu
{
    // The lambdas capture this, so a LoggedMenu must not be copied or moved. log is declared
    // before menu, so it exists before any callback can write to it.
    explicit LoggedMenu (int slot, bool pasteEnabled = true)
        : menu (VyxStateMenu::copyToOtherTextFor (slot), pasteEnabled,
                [this] { log.push_back ("copyToOther"); }, [this] { log.push_back ("copy"); },
                [this] { log.push_back ("paste"); }, [this] { log.push_back ("reset"); },
                [this] { log.push_back ("dismiss"); })
    {
        // Uses the menu's own size constants; the rows are checked below as 160 wide and 32 high.
        menu.setSize (VyxStateMenu::menuWidth, VyxStateMenu::menuHeight);
    }

    // Delivers a press and then a release to the row itself, which the button handles as one
    // click.
    void click (int item)
    {
        auto& button = menu.getItem (item);
        button.mouseDown (ComponentImages::leftButton (button));
        button.mouseUp (ComponentImages::leftButton (button));
    }

    std::vector<std::string> log;
    VyxStateMenu menu;
};

TEST (VyxStateMenuTest, HasFourRowsNamedForTheSlot)
{
    for (const int slot : { 0, 1 })
    {
        LoggedMenu logged (slot);
        // The first row's text follows from the slot: slot 0 copies A to B, and slot 1 copies B to
        // A.
        EXPECT_EQ (logged.menu.getItem (0).getButtonText(), slot == 0 ? "Copy A to B" : "Copy B to A");
        EXPECT_EQ (logged.menu.getItem (1).getButtonText(), "Copy state");
        EXPECT_EQ (logged.menu.getItem (2).getButtonText(), "Paste state");
        EXPECT_EQ (logged.menu.getItem (3).getButtonText(), "Reset to default");
    }
}

TEST (VyxStateMenuTest, RowsAre32PixelsFromTheTopAcrossTheWholeWidth)
{
    LoggedMenu logged (0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (logged.menu.getItem (i).getBounds(), juce::Rectangle<int> (0, 32 * i, 160, 32));

    // A shorter menu gives the last rows what is left.
    logged.menu.setSize (120, 80);
    // At 120 x 80 the rows keep their 32-pixel height until the space runs out: row 2 starts at 64
    // and gets the 16 pixels left, and row 3 gets 0.
    EXPECT_EQ (logged.menu.getItem (2).getBounds(), juce::Rectangle<int> (0, 64, 120, 16));
    EXPECT_EQ (logged.menu.getItem (3).getBounds().getHeight(), 0);
}

TEST (VyxStateMenuTest, OnlyTheOuterCornersAreRounded)
{
    LoggedMenu logged (0);
    // Corner flags per row, in the order getRoundedCorners fills them. Only the top row's first
    // two and the bottom row's last two are set, and every row has radius 12.
    const bool expected[4][4] = { { true, true, false, false }, { false, false, false, false },
                                  { false, false, false, false }, { false, false, true, true } };
    for (int i = 0; i < 4; ++i)
    {
        bool corners[4] {};
        logged.menu.getItem (i).getRoundedCorners (corners[0], corners[1], corners[2], corners[3]);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ (corners[c], expected[i][c]) << "row " << i << " corner " << c;
        EXPECT_EQ (logged.menu.getItem (i).getCornerRadius(), 12.0f);
    }
    // Not opaque, so whatever lies behind shows through the rounded corners.
    EXPECT_FALSE (logged.menu.isOpaque());
}

struct ClickCase
{
    int item;
    const char* action;
};

class VyxStateMenuClickTest : public testing::TestWithParam<ClickCase> {};

TEST_P (VyxStateMenuClickTest, ARowRunsItsActionThenDismissesTheMenu)
{
    // Slot 1 makes row 0 the B-to-A copy. The log must hold exactly the action and then "dismiss",
    // so a doubled call or a reversed order fails.
    LoggedMenu logged (1);
    logged.click (GetParam().item);
    EXPECT_EQ (logged.log, (std::vector<std::string> { GetParam().action, "dismiss" }));
}

INSTANTIATE_TEST_SUITE_P (Table, VyxStateMenuClickTest,
    testing::Values (ClickCase { 0, "copyToOther" }, ClickCase { 1, "copy" }, ClickCase { 2, "paste" },
                     ClickCase { 3, "reset" }),
    [] (const auto& testCase) { return std::string (testCase.param.action); });

TEST (VyxStateMenuTest, PasteIsDisabledWithoutAStateToPaste)
{
    // A disabled paste row ignores the click entirely, so not even onDismiss runs, while reset
    // stays enabled.
    LoggedMenu logged (0, false);
    EXPECT_FALSE (logged.menu.getItem (2).isEnabled());
    EXPECT_TRUE (logged.menu.getItem (3).isEnabled());

    logged.click (2);
    EXPECT_TRUE (logged.log.empty());
}

TEST (VyxStateMenuTest, AnActionThatDeletesTheMenuSkipsTheDismissal)
{
    int dismissals = 0;
    bool copied = false;
    std::unique_ptr<VyxStateMenu> menu;
    // The copy action resets the unique_ptr that owns the menu during the menu's own click. The
    // menu must then skip onDismiss, which the zero count checks.
    menu = std::make_unique<VyxStateMenu> (
        "Copy A to B", true, [] {}, [&] { copied = true; menu.reset(); }, [] {}, [] {},
        [&dismissals] { ++dismissals; });
    menu->setSize (VyxStateMenu::menuWidth, VyxStateMenu::menuHeight);

    auto& copyRow = menu->getItem (1);
    copyRow.mouseDown (ComponentImages::leftButton (copyRow));
    copyRow.mouseUp (ComponentImages::leftButton (copyRow));

    EXPECT_TRUE (copied);
    EXPECT_EQ (menu, nullptr);
    EXPECT_EQ (dismissals, 0);
}

//==============================================================================
/** The editor's dark backdrop under a call-out that draws no background of its own. */
struct Backdrop : juce::Component
{
    // The ARGB value is compared exactly with the painted pixels below.
    static constexpr juce::uint32 colour = 0xFF2A2E33;
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (colour)); }
};

TEST (VyxStateMenuPictureTest, ShowsFourDarkRowsInATransparentCallout)
{
    Backdrop editor;
    editor.setSize (260, 220);
    TransparentCalloutLaf_Global calloutLook;

    LoggedMenu logged (0, false);
    auto* menu = &logged.menu;
    // The menu is the call-out's content. The call-out sits inside the editor and points at the 48
    // x 30 area at (40, 8).
    juce::CallOutBox box (*menu, { 40, 8, 48, 30 }, &editor);
    // The look is set on the box, not the editor, so only the call-out draws without a background.
    box.setLookAndFeel (&calloutLook);
    box.updatePosition ({ 40, 8, 48, 30 }, editor.getLocalBounds());

    // The menu's bounds in editor coordinates, used to address picture pixels relative to the
    // menu's top-left.
    const auto menuBounds = editor.getLocalArea (menu, menu->getLocalBounds());
    for (const float scale : { 1.0f, 2.0f })
    {
        const auto picture = ComponentImages::paint (editor, scale);
        ComponentImages::saveForViewing (picture, "state-menu-" + juce::String (scale, 0) + "x");

        // Maps a menu-relative point into the scaled picture: at scale 2, point (150, 16) reads
        // pixel (2 * (menuX + 150), 2 * (menuY + 16)), rounded.
        const auto at = [&picture, scale, menuBounds] (int x, int y)
        {
            return picture.getPixelAt (juce::roundToInt ((float) (menuBounds.getX() + x) * scale),
                                       juce::roundToInt ((float) (menuBounds.getY() + y) * scale));
        };

        // No call-out background: beside the menu and in its rounded corner lies the backdrop.
        EXPECT_EQ (at (-8, 40).getARGB(), Backdrop::colour);
        EXPECT_EQ (at (0, 0).getARGB(), Backdrop::colour);
        // Each row's right end is the dark hover-fill colour.
        for (int row = 0; row < 4; ++row)
            EXPECT_TRUE (ComponentImages::closeTo (at (150, 32 * row + 16), juce::Colour (0xFF383838), 2)) << "row " << row;
    }

    box.setLookAndFeel (nullptr);
}
} // namespace
