/*
 * Drives the preset browser call-out against a real processor whose preset manager holds the
 * shipped presets plus one saved user preset. Each test scans the preset names, builds menu rows
 * for a current path and the shared folder-state map, and hands them to a PresetCalloutContent
 * whose callbacks append strings to a log. Tests then check the content's size, scroll position
 * and selection, the exact sequence of logged callbacks, or pixels painted by a CallOutBox over a
 * backdrop. Folder states live in the fixture, so they persist across browsers created within one
 * test. The painting tests also save their pictures to files for inspection.
 */
#include "editor/PresetCalloutContent.h"

#include "editor/PresetMenuRows.h"
#include "editor/PresetNameList.h"
#include "engine/TORBAPAudioProcessor.h"
#include "state/FactoryPresets.h"
#include "state/PresetManager.h"
#include "support/AudioTestUtils.h"
#include "support/ComponentImages.h"
#include "support/StateTestSupport.h"
#include "uikit/TransparentCalloutLaf.h"

#include <gtest/gtest.h>

#include <memory>

using namespace StateTestSupport;
using VyxDialog::PresetCalloutContent;

namespace
{
/** The editor's dark backdrop under a call-out that draws no background of its own. */
struct Backdrop : juce::Component
{
    static constexpr juce::uint32 colour = 0xFF2A2E33;

    // These bounds are the area the call-out is fitted into when updatePosition is called.
    Backdrop() { setSize (880, 416); }
    // Filling the whole area gives the pixels the call-out leaves transparent a fixed value in
    // captured pictures.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (colour)); }
};

/** The width of the preset bar the browser hangs from. */
constexpr int browserWidth = 404;

/** The preset browser over real preset folders: the ten shipped presets and the user's own,
    with the callbacks writing into a log as the editor's would act. */
class PresetBrowserTest : public testing::Test
{
protected:
    // Each test starts with one user preset, My Kick, so the menu has a deletable preset and a
    // USER header to click.
    PresetBrowserTest()
    {
        juce::String path;
        EXPECT_TRUE (presets.saveUserPreset ("My Kick", path).wasOk());
    }

    // Mirrors the editor's setup: scan names, build rows that mark currentPath and apply
    // folderStates, then size the content by heightForRows of the visible row count. Each callback
    // logs a string, so a preset click is expected to leave "chosen <path>" and then "close".
    std::unique_ptr<PresetCalloutContent> makeContent (const juce::String& currentPath)
    {
        const auto menu = buildPresetMenuRows (scanPresetNameList (presets), currentPath, folderStates);
        auto content = std::make_unique<PresetCalloutContent> (
            menu.rows,
            [this] (const juce::String& path) { log.push_back ("chosen " + path); },
            [this] { log.push_back ("save"); },
            [this] { log.push_back ("delete"); },
            menu.canDelete, &folderStates,
            [this] { log.push_back ("close"); });
        // Height follows the visible rows up to a cap of twelve: 28 per row plus 8, so 12 rows
        // give 344 and 6 rows give 176.
        content->setSize (browserWidth, PresetCalloutContent::heightForRows (menu.visibleRowCount));
        return content;
    }

    // The scroll offset in pixels; divided by the 28-pixel row height it gives the top row's
    // index.
    int viewY (PresetCalloutContent& content) { return content.getList().getViewport()->getViewPositionY(); }

    /** The index of the first shown row with this label. */
    static int rowWithLabel (PresetCalloutContent& content, const juce::String& label)
    {
        const auto& rows = content.getVisibleRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].label == label)
                return static_cast<int> (i);
        // -1 when no row matches, which the click test's ASSERT_GE turns into a failure.
        return -1;
    }

    // Members are built in declaration order, so config exists before the processor and its preset
    // manager are constructed, and outlives them on destruction.
    ScopedConfigFolder config;
    TORBAPAudioProcessor processor;
    PresetManager& presets = *processor.getPresetManager();
    // Folder name to open flag. The content gets this map's address and writes header toggles back
    // into it.
    PresetFolderStates folderStates;
    std::vector<juce::String> log;
};

TEST_F (PresetBrowserTest, OpensWithTwelveOfSixteenRowsShownAndTheRowAboveTheCurrentOneAtTheTop)
{
    auto content = makeContent ("Factory/Kick Super Tight");

    // 16 rows exceed the cap, so the box is 344 high. The list is inset 4 pixels on each side,
    // which leaves 336, and it scrolls.
    EXPECT_EQ (content->getVisibleRows().size(), 16u);
    EXPECT_EQ (content->getHeight(), 344);
    EXPECT_EQ (content->getList().getBounds(), juce::Rectangle<int> (4, 4, browserWidth - 8, 336));
    EXPECT_TRUE (content->getList().getVerticalScrollBar().isVisible());

    // Kick Super Tight is row 4; Kick Starting Point, above it, is the first row shown.
    EXPECT_EQ (content->getList().getSelectedRow(), 4);
    // The current row, 4, is selected, and the view scrolls so that row 3 is on top: 3 * 28 = 84
    // pixels.
    EXPECT_EQ (viewY (*content), 3 * 28);
}

TEST_F (PresetBrowserTest, CollapsingFactoryShrinksTheBoxToSixRowsAndKeepsItsTopLeftCorner)
{
    Backdrop editor;
    TransparentCalloutLaf_Global calloutLook;
    auto content = makeContent ("User/My Kick");

    // The target area sits under the preset bar. With no arrow and the transparent look-and-feel,
    // the box is just the content.
    juce::CallOutBox box (*content, { 238, 34, browserWidth, 30 }, &editor);
    box.setLookAndFeel (&calloutLook);
    box.setArrowSize (0.0f);
    box.updatePosition ({ 238, 34, browserWidth, 30 }, editor.getLocalBounds());
    // The corner before any resize; each later resize must keep it.
    const auto corner = box.getPosition();

    const auto factoryHeader = content->getVisibleRows()[0];
    ASSERT_EQ (factoryHeader.label, "FACTORY");
    content->toggleFolder (factoryHeader);

    // With Factory collapsed, 6 rows remain, giving 28 * 6 + 8 = 176. The view returns to the top
    // and no row is selected.
    EXPECT_EQ (content->getVisibleRows().size(), 6u);
    EXPECT_EQ (content->getHeight(), 28 * 6 + 8);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (corner.x, corner.y, browserWidth, 176));
    EXPECT_EQ (content->getVisibleRows()[0].label, "FACTORY");
    EXPECT_EQ (viewY (*content), 0);
    EXPECT_EQ (content->getList().getNumSelectedRows(), 0);
    EXPECT_FALSE (folderStates.at ("Factory"));

    // The box puts itself back once more after its own re-centring.
    TestUtils::pumpMessages (30);
    // Pumping messages lets any deferred repositioning run; the corner must still hold afterwards.
    EXPECT_EQ (box.getPosition(), corner);

    // Reopening brings back the 12-row cap of 344 at the same corner.
    content->toggleFolder (factoryHeader);
    EXPECT_EQ (content->getHeight(), 344);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (corner.x, corner.y, browserWidth, 344));

    // Clears the box's pointer to the local look-and-feel before the test's locals are destroyed.
    box.setLookAndFeel (nullptr);
}

TEST_F (PresetBrowserTest, FolderStatesOutliveTheBrowserAndNewFoldersStartOpen)
{
    {
        auto content = makeContent ("Factory/Default");
        // A new map gains one entry per top-level folder, each starting open.
        EXPECT_EQ (folderStates.size(), 2u);
        EXPECT_TRUE (folderStates.at ("Factory"));
        EXPECT_TRUE (folderStates.at ("User"));
        // The click collapses USER, and the write lands in the fixture's map, which outlives this
        // content at the closing brace.
        content->listBoxItemClicked (rowWithLabel (*content, "USER"), ComponentImages::leftButton (*content));
    }
    EXPECT_FALSE (folderStates.at ("User"));

    auto reopened = makeContent ("Factory/Default");
    // One row fewer than 16 because the closed User folder hides My Kick.
    EXPECT_EQ (reopened->getVisibleRows().size(), 15u);
    EXPECT_FALSE (reopened->isFolderOpen (reopened->getVisibleRows()[static_cast<size_t> (rowWithLabel (*reopened, "USER"))]));
    EXPECT_TRUE (log.empty()) << "a header click calls nothing in the editor";
}

//==============================================================================
struct ClickCase
{
    // Also names the test instance through the suite's name generator.
    const char* name;
    const char* currentPath;
    const char* rowLabel; // the label of the clicked row; empty for the action rows
    int rowFromEnd;       // with an empty label: 1 delete, 2 save, 3 separator
    // Compared as a whole, so both the order and the absence of entries count.
    std::vector<juce::String> expectedLog;
};

class PresetBrowserClickTest : public PresetBrowserTest,
                               public testing::WithParamInterface<ClickCase> {};

TEST_P (PresetBrowserClickTest, RunsTheRowsActionAndClosesTheBox)
{
    const auto& testCase = GetParam();
    auto content = makeContent (testCase.currentPath);
    // Action rows are counted back from getNumRows: the last three are the separator, Save and
    // Delete.
    const auto row = juce::String (testCase.rowLabel).isNotEmpty()
                   ? rowWithLabel (*content, testCase.rowLabel)
                   : content->getNumRows() - testCase.rowFromEnd;
    ASSERT_GE (row, 0);

    content->listBoxItemClicked (row, ComponentImages::leftButton (*content));
    EXPECT_EQ (log, testCase.expectedLog);
}

// Preset rows log the choice and then close. Save logs save and then close. Delete logs delete
// only while a user preset is current, and otherwise only closes. The separator logs nothing and
// does not close.
INSTANTIATE_TEST_SUITE_P (Table, PresetBrowserClickTest,
    testing::Values (ClickCase { "preset", "Factory/Default", "Snare Natural Decay", 0,
                                 { "chosen Factory/Snare Natural Decay", "close" } },
                     ClickCase { "userPreset", "Factory/Default", "My Kick", 0, { "chosen User/My Kick", "close" } },
                     ClickCase { "save", "Factory/Default", "", 2, { "save", "close" } },
                     ClickCase { "deleteUserPreset", "User/My Kick", "", 1, { "delete", "close" } },
                     ClickCase { "deleteFactoryPreset", "Factory/Default", "", 1, { "close" } },
                     ClickCase { "separator", "Factory/Default", "", 3, {} }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (PresetBrowserTest, ACallbackThatDeletesTheBrowserEndsTheClick)
{
    int closes = 0;
    std::unique_ptr<PresetCalloutContent> content;
    // The map argument is empty and the content gets nullptr for folder states, so this browser
    // keeps no states between openings.
    const auto menu = buildPresetMenuRows (scanPresetNameList (presets), "Factory/Default", {});
    content = std::make_unique<PresetCalloutContent> (
        menu.rows, [&content] (const juce::String&) { content.reset(); }, [] {}, [] {}, menu.canDelete, nullptr,
        [&closes] { ++closes; });
    content->setSize (browserWidth, 344);

    // Row 2 is a preset row. Its callback destroys the browser, and close must not run afterwards,
    // so closes stays 0.
    content->listBoxItemClicked (2, ComponentImages::leftButton (*content));
    EXPECT_EQ (content, nullptr);
    EXPECT_EQ (closes, 0);

    // And the usual case: the close request itself deletes the browser.
    content = std::make_unique<PresetCalloutContent> (
        menu.rows, [] (const juce::String&) {}, [] {}, [] {}, menu.canDelete, nullptr,
        [&content, &closes] { ++closes; content.reset(); });
    content->setSize (browserWidth, 344);
    // Here the close request itself destroys the browser after counting once.
    content->listBoxItemClicked (2, ComponentImages::leftButton (*content));
    EXPECT_EQ (content, nullptr);
    EXPECT_EQ (closes, 1);
}

TEST_F (PresetBrowserTest, AnEmptyPresetFolderStillOpensWithTheDefaultPreset)
{
    // With the preset root gone, the scan finds nothing. The menu must still list FACTORY and
    // Default, in 5 rows (148 pixels) with no scrollbar.
    presets.getPresetRoot().deleteRecursively();
    auto content = makeContent ("Factory/Default");

    ASSERT_EQ (content->getVisibleRows().size(), 5u);
    EXPECT_EQ (content->getVisibleRows()[0].label, "FACTORY");
    EXPECT_EQ (content->getVisibleRows()[1].label, "Default");
    EXPECT_EQ (content->getHeight(), 5 * 28 + 8);
    EXPECT_FALSE (content->getList().getVerticalScrollBar().isVisible());
}

TEST_F (PresetBrowserTest, TheWarningTakesAtMostHalfOfTheHeight)
{
    // The flag is set only while the content is constructed and cleared at once, so later tests
    // see it false.
    factoryPresetUpdateFailed = true;
    auto content = makeContent ("Factory/Default");
    factoryPresetUpdateFailed = false;

    const auto& warning = content->getWarningLabel();
    EXPECT_TRUE (warning.isVisible());
    EXPECT_EQ (warning.getText(), "Some factory presets couldn't be updated. If this continues, contact support.");
    EXPECT_EQ (warning.getX(), 4);
    EXPECT_GT (warning.getHeight(), 14);
    // The label is capped at half of the 336-pixel inner height. The list starts right under it
    // and still ends at 340.
    EXPECT_LE (warning.getHeight(), 336 / 2);
    EXPECT_EQ (content->getList().getY(), 4 + warning.getHeight());
    EXPECT_EQ (content->getList().getBottom(), 340);

    // After another layout pass the warning is hidden and the list takes the whole inner area
    // again.
    content->resized();
    EXPECT_FALSE (warning.isVisible());
    EXPECT_EQ (content->getList().getBounds(), juce::Rectangle<int> (4, 4, browserWidth - 8, 336));
}

//==============================================================================
/** The browser in a call-out over the backdrop, as the editor shows it. */
struct ShownBrowser
{
    // Members initialise in declaration order, so editor and calloutLook exist before box is built
    // with the editor's address.
    ShownBrowser (PresetCalloutContent& contentToShow)
        : content (contentToShow), box (content, { 238, 34, browserWidth, 30 }, &editor)
    {
        box.setLookAndFeel (&calloutLook);
        box.setArrowSize (0.0f);
        box.updatePosition ({ 238, 34, browserWidth, 30 }, editor.getLocalBounds());
    }

    // box is destroyed before calloutLook, but the pointer is cleared first anyway.
    ~ShownBrowser() { box.setLookAndFeel (nullptr); }

    /** The colour at a point of a row, in the picture at the given scale. */
    juce::Colour rowPixel (const juce::Image& picture, float scale, int row, int x, int y)
    {
        const auto rowArea = content.getList().getRowPosition (row, true);
        const auto inEditor = editor.getLocalPoint (&content.getList(), rowArea.getPosition() + juce::Point<int> (x, y));
        return picture.getPixelAt (juce::roundToInt ((float) inEditor.x * scale), juce::roundToInt ((float) inEditor.y * scale));
    }

    /** Whether any pixel of a row's area in the 1x picture is nearly white. */
    bool rowHasWhiteInk (const juce::Image& picture, int row, int left, int right)
    {
        const auto rowArea = content.getList().getRowPosition (row, true);
        const auto origin = editor.getLocalPoint (&content.getList(), rowArea.getPosition());
        for (int y = origin.y; y < origin.y + rowArea.getHeight(); ++y)
            for (int x = origin.x + left; x < origin.x + right; ++x)
                if (picture.getPixelAt (x, y).getBrightness() > 0.9f)
                    return true;
        return false;
    }

    PresetCalloutContent& content;
    Backdrop editor;
    TransparentCalloutLaf_Global calloutLook;
    juce::CallOutBox box;
};

TEST_F (PresetBrowserTest, PaintsTheCurrentRowDarkWithATickAndTheHoveredRowGrey)
{
    auto content = makeContent ("Factory/Kick Super Tight");
    ShownBrowser shown (*content);

    // The pointer over Snare Natural Decay (row 5), as the list's mouse listener reports it.
    auto& list = content->getList();
    const auto over = list.getRowPosition (5, true).getCentre().toFloat();
    // Calling mouseMove directly sets the hover row as the list's listener would, with no real
    // pointer.
    list.mouseMove (ComponentImages::mouseEvent (list, {}, over));
    ASSERT_EQ (list.getHoverRow(), 5);

    for (const float scale : { 1.0f, 2.0f })
    {
        const auto picture = ComponentImages::paint (shown.editor, scale);
        ComponentImages::saveForViewing (picture, "preset-browser-" + juce::String (scale, 0) + "x");

        // x = 200 samples the current row well right of the tick.
        EXPECT_EQ (shown.rowPixel (picture, scale, 4, 200, 4), juce::Colour (0xFF1C1C1C)) << "current row";
        const auto hovered = shown.rowPixel (picture, scale, 5, 300, 4);
        EXPECT_GT (hovered.getBrightness(), 0.45f) << "hovered row";
        EXPECT_LT (hovered.getBrightness(), 0.65f) << "hovered row";

        // The tick: white strokes in the left 26 px of the current row only.
        if (scale == 1.0f)
        {
            EXPECT_TRUE (shown.rowHasWhiteInk (picture, 4, 10, 26));
            // Row 3 is the control: a row that is not current has no tick.
            EXPECT_FALSE (shown.rowHasWhiteInk (picture, 3, 10, 26));
        }
    }

    list.mouseExit (ComponentImages::mouseEvent (list, {}, over));
    // Leaving the list clears the hover row to -1.
    EXPECT_EQ (list.getHoverRow(), -1);
}

TEST_F (PresetBrowserTest, TheDeleteRowIsDimmedWhileAFactoryPresetIsCurrent)
{
    for (const auto* current : { "Factory/Default", "User/My Kick" })
    {
        auto content = makeContent (current);
        ShownBrowser shown (*content);
        // The viewport clamps the oversized offset, so the list scrolls to its end and Save and
        // Delete are visible.
        content->getList().getViewport()->setViewPosition (0, 10000);

        const auto picture = ComponentImages::paint (shown.editor);
        ComponentImages::saveForViewing (picture, "preset-browser-end-" + presetLabelFromPath (current).removeCharacters (" "));

        const auto deleteRow = content->getNumRows() - 1;
        // Delete has bright text only while a user preset is current. Save, just above it, is
        // always bright.
        EXPECT_EQ (shown.rowHasWhiteInk (picture, deleteRow, 10, 300), juce::String (current).startsWith ("User/")) << current;
        EXPECT_TRUE (shown.rowHasWhiteInk (picture, deleteRow - 1, 10, 300)) << "Save Preset";
    }
}

TEST_F (PresetBrowserTest, PaintsCollapsedFoldersAndASubfolderForLooking)
{
    // A preset in a User subfolder, listed under its relative path "Live/Kick A".
    const auto file = presets.getUserFolder().getChildFile ("Live/Kick A.vyx");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (presets.writePresetFile (file).wasOk());

    // Factory starts closed, so 7 rows are shown: 28 * 7 + 8 = 204.
    folderStates["Factory"] = false;
    auto content = makeContent ("User/Live/Kick A");
    ShownBrowser shown (*content);
    EXPECT_EQ (content->getHeight(), 28 * 7 + 8);
    EXPECT_EQ (content->getVisibleRows()[2].label, "Live/Kick A");

    for (const float scale : { 1.0f, 2.0f })
        ComponentImages::saveForViewing (ComponentImages::paint (shown.editor, scale),
                                         "preset-browser-collapsed-" + juce::String (scale, 0) + "x");
}
TEST_F (PresetBrowserTest, PaintsTheWarningAboveTheListForLooking)
{
    factoryPresetUpdateFailed = true;
    auto content = makeContent ("Factory/Default");
    ShownBrowser shown (*content);
    const auto picture = ComponentImages::paint (shown.editor, 2.0f);
    factoryPresetUpdateFailed = false;

    ComponentImages::saveForViewing (picture, "preset-browser-warning-2x");
    const auto& warning = content->getWarningLabel();
    // The label's bounds in editor coordinates, doubled to match the 2x picture; the test needs
    // some near-white pixel inside them.
    const auto area = shown.editor.getLocalArea (&warning, warning.getLocalBounds()) * 2;
    EXPECT_FALSE (ComponentImages::boundsOf (picture.getClippedImage (area), [] (juce::Colour c)
                  { return c.getBrightness() > 0.9f; }).isEmpty()) << "the warning's white text";
}
} // namespace
