/*
 * Checks the editor's layout and painting. The parameterised suite takes Placement rows, finds
 * each control by name, and compares its parent and bounds with the row; its processor and editor
 * are built once and shared by the cases instead of being built per case. Other tests check the
 * tuning panel's page buttons and which controls each page shows. Further tests paint the editor
 * at 1x and 2x and sample a few pixels, and compare the editor with both panels open against its
 * closed picture with each panel's own painting laid over it.
 */
#include "editor/TORBAPAudioProcessorEditor.h"
#include "support/AudioTestUtils.h"
#include "support/ComponentImages.h"
#include "support/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using EditorTestSupport::Access;

/** Where a control sits: its bounds in its parent, which is the editor or one of its panels. */
struct Placement
{
    const char* control;
    const char* parent;
    int x, y, width, height;
};

// gtest prints a parameter with this, so a failing case names its control.
std::ostream& operator<< (std::ostream& stream, const Placement& placement)
{
    return stream << placement.control;
}

class EditorLayoutTest : public ::testing::TestWithParam<Placement>
{
protected:
    static void SetUpTestSuite()
    {
        // Shared by every case of the suite; the cases only read bounds and parents.
        processor = std::make_unique<TORBAPAudioProcessor>();
        editor = std::make_unique<TORBAPAudioProcessorEditor> (*processor);
    }

    static void TearDownTestSuite()
    {
        // The editor goes before the processor it was built over.
        editor.reset();
        processor.reset();
    }

    static inline std::unique_ptr<TORBAPAudioProcessor> processor;
    static inline std::unique_ptr<TORBAPAudioProcessorEditor> editor;
};

TEST_P (EditorLayoutTest, ControlSitsAtItsRectangle)
{
    const auto& placement = GetParam();
    auto* control = Access::find (*editor, placement.control);
    ASSERT_NE (control, nullptr);

    const juce::String parentName (placement.parent);
    // "editor" means the editor itself; any other parent is looked up by name.
    auto* expectedParent = parentName == "editor" ? static_cast<juce::Component*> (editor.get())
                                                  : Access::find (*editor, parentName);
    EXPECT_EQ (control->getParentComponent(), expectedParent);
    EXPECT_EQ (control->getBounds(), juce::Rectangle<int> (placement.x, placement.y, placement.width, placement.height));
}

// The header row reads "<" 172-206, the display 206-610, ">" 610-644, "A" 656-690, "B" 690-724,
// "+" 736-770, "BYP" 782-832.
INSTANTIATE_TEST_SUITE_P (HeaderRow, EditorLayoutTest, ::testing::Values (
    Placement { "previousPresetButton", "editor", 172, 15, 34, 34 },
    Placement { "presetDisplay", "editor", 206, 15, 404, 34 },
    Placement { "nextPresetButton", "editor", 610, 15, 34, 34 },
    Placement { "slotAButton", "editor", 656, 15, 34, 34 },
    Placement { "slotBButton", "editor", 690, 15, 34, 34 },
    Placement { "advancedToggle", "editor", 736, 15, 34, 34 },
    Placement { "bypassButton", "editor", 782, 15, 50, 34 },
    Placement { "headerUnderlay", "editor", 0, 0, 880, 416 }),
    [] (const auto& testCase) { return std::string (testCase.param.control); });

// The small knobs are 64 wide with an 80 step (48, 128, 208, 288), and the mode buttons touch each
// other: 456 + 64 = 520, 520 + 64 = 584.
INSTANTIATE_TEST_SUITE_P (MainPanel, EditorLayoutTest, ::testing::Values (
    Placement { "reductionKnob", "editor", 56, 224, 128, 128 },
    Placement { "tailKnob", "editor", 216, 224, 128, 128 },
    Placement { "inKnob", "editor", 48, 112, 64, 64 },
    Placement { "debleedKnob", "editor", 128, 112, 64, 64 },
    Placement { "holdKnob", "editor", 208, 112, 64, 64 },
    Placement { "outKnob", "editor", 288, 112, 64, 64 },
    Placement { "thresholdThumb", "editor", 392, 144, 32, 240 },
    Placement { "basicButton", "editor", 456, 112, 64, 32 },
    Placement { "kickButton", "editor", 520, 112, 64, 32 },
    Placement { "snareButton", "editor", 584, 112, 64, 32 },
    Placement { "tomsButton", "editor", 648, 112, 64, 32 },
    Placement { "waveformDisplay", "editor", 432, 144, 304, 224 },
    Placement { "panelToggleHitbox", "editor", 32, 0, 128, 64 },
    Placement { "panelDismissOverlay", "editor", 0, 0, 880, 416 },
    Placement { "bypassOverlay", "editor", 0, 64, 880, 352 }),
    [] (const auto& testCase) { return std::string (testCase.param.control); });

// A panel's children are placed inside that panel: manualButton at 56, 152 in infoPanel at 8, 72
// lies at 64, 224 in the editor.
INSTANTIATE_TEST_SUITE_P (Panels, EditorLayoutTest, ::testing::Values (
    Placement { "infoPanel", "editor", 8, 72, 240, 288 },
    Placement { "manualButton", "infoPanel", 56, 152, 128, 32 },
    Placement { "websiteButton", "infoPanel", 56, 192, 128, 32 },
    Placement { "shortcutsButton", "infoPanel", 56, 232, 128, 32 },
    Placement { "advancedPanel", "editor", 744, 72, 128, 336 },
    Placement { "mixingButton", "advancedPanel", 16, 8, 96, 32 },
    Placement { "lpfKnob", "advancedPanel", 32, 48, 64, 64 },
    Placement { "transientKnob", "advancedPanel", 32, 136, 64, 64 },
    Placement { "hpfKnob", "advancedPanel", 32, 224, 64, 64 },
    Placement { "lpfLabel", "advancedPanel", 32, 114, 64, 16 },
    Placement { "tdLabel", "advancedPanel", 32, 202, 64, 16 },
    Placement { "hpfLabel", "advancedPanel", 32, 290, 64, 16 },
    Placement { "versionLabel", "advancedPanel", 8, 312, 112, 16 },
    Placement { "tuningPanel", "editor", 216, 84, 448, 344 }),
    [] (const auto& testCase) { return std::string (testCase.param.control); });

// Some rows share a rectangle, such as shellDbKnob and releaseMsKnob at 16, 48, or mixingKnob0 and
// mixingKnob7 at 36, 80; the page test below puts each of these pairs on different pages.
INSTANTIATE_TEST_SUITE_P (TuningPanel, EditorLayoutTest, ::testing::Values (
    Placement { "pageButton0", "tuningPanel", 16, 10, 39, 28 },
    Placement { "pageButton8", "tuningPanel", 392, 10, 39, 28 },
    Placement { "resetBodyButton", "tuningPanel", 160, 46, 128, 28 },
    Placement { "newToggle", "tuningPanel", 16, 46, 128, 28 },
    Placement { "resetNewButton", "tuningPanel", 304, 46, 128, 28 },
    Placement { "snarePlusToggle", "tuningPanel", 164, 46, 120, 28 },
    Placement { "bodyNoteLabel", "tuningPanel", 16, 230, 416, 100 },
    Placement { "mixingKnob0", "tuningPanel", 36, 80, 64, 64 },
    Placement { "mixingKnob3", "tuningPanel", 348, 80, 64, 64 },
    Placement { "mixingKnob4", "tuningPanel", 88, 170, 64, 64 },
    Placement { "mixingKnob6", "tuningPanel", 296, 170, 64, 64 },
    Placement { "mixingKnob7", "tuningPanel", 36, 80, 64, 64 },
    Placement { "mixingKnob10", "tuningPanel", 348, 80, 64, 64 },
    Placement { "mixingKnobLabel0", "tuningPanel", 16, 145, 104, 20 },
    Placement { "mixingKnobLabel5", "tuningPanel", 172, 235, 104, 20 },
    Placement { "mixingKnobLabel9", "tuningPanel", 224, 145, 104, 20 },
    Placement { "engineReadoutLabel", "tuningPanel", 16, 260, 416, 22 },
    Placement { "newNoteLabel", "tuningPanel", 16, 285, 416, 52 },
    Placement { "shellDbKnob", "tuningPanel", 16, 48, 64, 64 },
    Placement { "shellDbLabel", "tuningPanel", 16, 114, 64, 16 },
    Placement { "shellToggle", "tuningPanel", 96, 66, 112, 28 },
    Placement { "releaseMsKnob", "tuningPanel", 16, 48, 64, 64 },
    Placement { "retriggerMsKnob", "tuningPanel", 336, 48, 64, 64 },
    Placement { "strTrimPctKnob", "tuningPanel", 336, 152, 64, 64 },
    Placement { "strTrimPctLabel", "tuningPanel", 336, 218, 64, 16 },
    Placement { "waveRoundnessPctKnob", "tuningPanel", 256, 152, 64, 64 },
    Placement { "graphButton", "tuningPanel", 336, 236, 64, 24 },
    Placement { "debMixButton", "tuningPanel", 96, 236, 64, 24 },
    Placement { "graphSpeedMsKnob", "tuningPanel", 336, 264, 64, 64 },
    Placement { "graphSpeedMsLabel", "tuningPanel", 336, 330, 64, 16 },
    Placement { "retainRejectPctKnob", "tuningPanel", 16, 48, 64, 64 },
    Placement { "decayWeightPctKnob", "tuningPanel", 256, 152, 64, 64 },
    Placement { "learnStartButton", "tuningPanel", 16, 54, 82, 28 },
    Placement { "learnClearButton", "tuningPanel", 108, 54, 82, 28 },
    Placement { "learnToggle", "tuningPanel", 200, 54, 116, 28 },
    Placement { "influencePctKnob", "tuningPanel", 16, 96, 64, 64 },
    Placement { "influencePctLabel", "tuningPanel", 16, 162, 64, 16 },
    Placement { "learnStateLabel", "tuningPanel", 102, 98, 256, 20 },
    Placement { "learnModeLabel", "tuningPanel", 102, 126, 256, 20 },
    Placement { "learnHitsLabel", "tuningPanel", 102, 154, 256, 20 },
    Placement { "learnConfidenceLabel", "tuningPanel", 102, 182, 256, 20 },
    Placement { "learnProgress", "tuningPanel", 368, 126, 64, 32 },
    Placement { "kickBodyHzKnob", "tuningPanel", 16, 48, 58, 58 },
    Placement { "kickBodyHzLabel", "tuningPanel", 16, 107, 58, 16 },
    Placement { "kickTomHzKnob", "tuningPanel", 366, 48, 58, 58 },
    Placement { "kickTomLiveDbKnob", "tuningPanel", 86, 146, 58, 58 },
    Placement { "kickTomLiveDbLabel", "tuningPanel", 86, 205, 58, 16 },
    Placement { "snareTomLiveDbKnob", "tuningPanel", 226, 146, 58, 58 },
    Placement { "tomKickMixDbKnob", "tuningPanel", 16, 146, 58, 58 }),
    [] (const auto& testCase) { return std::string (testCase.param.control); });

//==============================================================================
TEST (EditorLayout, TheTuningPanelHasItsPageButtonsInARow)
{
    TORBAPAudioProcessor processor;
    TORBAPAudioProcessorEditor editor (processor);

    for (int k = 0; k < 9; ++k)
    {
        auto* button = Access::find (editor, "pageButton" + juce::String (k));
        ASSERT_NE (button, nullptr);
        // The buttons are 39 wide with an 8 gap, a step of 47, so k = 8 gives 16 + 376 = 392, the
        // same as the pageButton8 row.
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (16 + k * 47, 10, 39, 28)) << k;
        EXPECT_EQ (static_cast<juce::Button*> (button)->getButtonText(), "P" + juce::String (k));
    }
}

// Each page shows its own controls and hides the others'; a knob and its caption go together.
TEST (EditorLayout, EachTuningPageShowsOnlyItsControls)
{
    TORBAPAudioProcessor processor;
    TORBAPAudioProcessorEditor editor (processor);

    struct Page
    {
        int page;
        std::vector<const char*> shown;
    };

    // Each page lists some of its own controls, not all of them.
    const std::vector<Page> pages {
        { 0, { "shellDbKnob", "shellDbLabel", "shellToggle" } },
        { 1, { "releaseMsKnob", "cutHzKnob", "graphSpeedMsKnob", "graphButton", "debMixButton", "strTrimPctLabel" } },
        { 2, { "retainRejectPctKnob", "decayWeightPctKnob", "eventConfirmMsLabel" } },
        { 3, { "influencePctKnob", "learnStartButton", "learnToggle", "learnStateLabel", "learnProgress" } },
        { 4, { "kickBodyHzKnob", "kickTomLiveDbLabel" } },
        { 5, { "snareBodyHzKnob", "snareTomLiveDbKnob" } },
        { 6, { "tomBodyHzKnob", "tomKickLiveDbKnob" } },
        { 7, { "newToggle", "snarePlusToggle", "resetNewButton", "engineReadoutLabel", "newNoteLabel", "mixingKnob0",
               "mixingKnob6", "mixingKnobLabel6" } },
        { 8, { "resetBodyButton", "bodyNoteLabel", "mixingKnob7", "mixingKnob10", "mixingKnobLabel10" } },
    };

    for (const auto& page : pages)
    {
        editor.setTuningPage (page.page);
        EXPECT_EQ (Access::currentPage (editor), page.page);

        // Every listed control is checked on every page: it must be visible exactly when its own
        // page is the current one.
        for (const auto& other : pages)
            for (const auto* name : other.shown)
                EXPECT_EQ (Access::find (editor, name)->isVisible(), other.page == page.page)
                    << name << " on page " << page.page;

        // The page buttons stay visible whichever page is showing.
        for (int k = 0; k < 9; ++k)
            EXPECT_TRUE (Access::find (editor, "pageButton" + juce::String (k))->isVisible());
    }

    // The loop last set page 8, so this checks only that 42 leaves the page at 8, not whether it
    // is clamped or ignored.
    editor.setTuningPage (42);
    EXPECT_EQ (Access::currentPage (editor), 8);
}

//==============================================================================
// Painted headless at 1x and 2x: the background's captions with every main control over them.
class EditorPictureTest : public ::testing::TestWithParam<float>
{
protected:
    TORBAPAudioProcessor processor;
};

TEST_P (EditorPictureTest, TheWholeEditorPaintsOverItsBackground)
{
    const auto scale = GetParam();
    TORBAPAudioProcessorEditor editor (processor);
    // Lets anything posted while the editor was built run before it is painted.
    TestUtils::pumpMessages (50);

    const auto image = ComponentImages::paint (editor, scale);
    // The name carries the scale in percent: 100 or 200.
    ComponentImages::saveForViewing (image, "torb-editor-" + juce::String (juce::roundToInt (scale * 100.0f)));

    // The image is the editor's size times the scale, so 1760 by 832 at 2x.
    ASSERT_EQ (image.getWidth(), juce::roundToInt (880.0f * scale));
    ASSERT_EQ (image.getHeight(), juce::roundToInt (416.0f * scale));

    // Points are given in editor coordinates and scaled, so (488, 128) at 2x reads the pixel at
    // (976, 256).
    const auto at = [&] (int x, int y) { return image.getPixelAt (juce::roundToInt ((float) x * scale),
                                                                  juce::roundToInt ((float) y * scale)); };

    // The background fills every corner: nothing is left unpainted.
    for (const auto corner : { juce::Point<int> { 1, 1 }, { 878, 1 }, { 1, 414 }, { 878, 414 } })
        EXPECT_EQ (at (corner.x, corner.y).getAlpha(), 255);

    // The selected Mode button (BASIC) is drawn in the accent, the others are not.
    const auto basic = at (488, 128);
    // These are the centres of the buttons: BASIC at 456 + 32 = 488 and KICK at 520 + 32 = 552,
    // both at y 112 + 16 = 128. Accent red beats green by more than 40, while KICK's red and green
    // stay within 40 of each other.
    const auto kick = at (552, 128);
    EXPECT_GT (basic.getRed(), basic.getGreen() + 40) << basic.toDisplayString (true);
    EXPECT_LT (std::abs (kick.getRed() - kick.getGreen()), 40) << kick.toDisplayString (true);

    // The waveform's outline is drawn in its accent along its left edge.
    const auto outline = at (433, 256);
    // x 433 is one pixel inside the waveform's left edge at 432, and y 256 is its middle: 144 +
    // 224 / 2.
    EXPECT_GT (outline.getRed(), 150) << outline.toDisplayString (true);
    EXPECT_GT (outline.getBlue(), 120) << outline.toDisplayString (true);
}

// Names the two cases Single and Double.
INSTANTIATE_TEST_SUITE_P (Scales, EditorPictureTest, ::testing::Values (1.0f, 2.0f),
                          [] (const auto& testCase) { return testCase.param > 1.5f ? "Double" : "Single"; });

// The advanced and the info panel opened as their clicks open them, their fades ended: each
// shows on top of the editor exactly as it paints on its own, and the rest of the editor is left
// as it was. (The tuning panel's pages: TuningPanelTest.PicturesOfEveryPage.)
TEST (EditorPictures, PanelsOpen)
{
    TORBAPAudioProcessor processor;
    TORBAPAudioProcessorEditor editor (processor);
    TestUtils::pumpMessages (50);
    // The closed picture is taken while both panels are still hidden.
    const auto closed = ComponentImages::paint (editor);

    auto& info = *Access::find (editor, "infoPanel");
    auto& advanced = *Access::find (editor, "advancedPanel");
    auto& advancedToggle = Access::get<juce::Button> (editor, "advancedToggle");
    auto& animator = Access::overlayAnimator (editor);
    ASSERT_FALSE (info.isVisible());
    ASSERT_FALSE (advanced.isVisible());

    editor.toggleInfoPanel();
    // The info panel is opened through its method and the advanced panel by a click on its toggle.
    advancedToggle.triggerClick();
    // Waits until both panels are visible and the animator is done with both, so their alpha has
    // settled.
    ASSERT_TRUE (TestUtils::pumpUntil ([&]
    {
        return info.isVisible() && advanced.isVisible() && ! animator.isAnimating (&info)
               && ! animator.isAnimating (&advanced);
    }));
    EXPECT_EQ (info.getAlpha(), 1.0f);
    EXPECT_EQ (advanced.getAlpha(), 1.0f);
    // The toggle reads "-" while the advanced panel is open.
    EXPECT_EQ (advancedToggle.getButtonText(), "-");

    const auto open = ComponentImages::paint (editor);
    ComponentImages::saveForViewing (open, "torb-editor-panels");

    for (const auto* name : { "infoPanel", "advancedPanel" })
    {
        // Every 8th pixel: the panel as it paints on its own (its card, a little translucent,
        // and its controls) laid over what the editor showed there before.
        auto* panel = Access::find (editor, name);
        // The panel painted alone, in its own coordinates.
        const auto own = ComponentImages::paint (*panel);
        int samples = 0, covered = 0, wrong = 0;
        juce::String firstWrong;

        for (int y = 0; y < panel->getHeight(); y += 8)
            for (int x = 0; x < panel->getWidth(); x += 8)
            {
                // Adding the panel's position turns panel coordinates into editor coordinates.
                const auto at = panel->getPosition() + juce::Point<int> (x, y);
                const auto shown = open.getPixelAt (at.x, at.y);
                // The expected pixel is the closed picture's pixel with the panel's own pixel laid
                // over it by its alpha.
                const auto expected = closed.getPixelAt (at.x, at.y).overlaidWith (own.getPixelAt (x, y));
                ++samples;
                // Points where the panel's alpha is at least 0xc0 (192 of 255) count as covered;
                // more than three quarters must be covered, so a nearly clear panel cannot pass
                // just by matching the picture underneath.
                covered += own.getPixelAt (x, y).getAlpha() >= 0xc0 ? 1 : 0;

                // Allows a difference of 2; only the first mismatch is described, and every one is
                // counted.
                if (! ComponentImages::closeTo (shown, expected, 2) && wrong++ == 0)
                    firstWrong << x << ", " << y << ": " << shown.toDisplayString (true) << " for "
                               << expected.toDisplayString (true);
            }

        EXPECT_EQ (wrong, 0) << name << " differs at " << wrong << " of " << samples << " points, first at " << firstWrong;
        EXPECT_GT (covered, samples * 3 / 4) << name;
    }

    // Outside the panels the editor shows as before.
    for (const auto point : { juce::Point<int> { 300, 200 }, { 488, 128 }, { 20, 390 } })
        EXPECT_EQ (open.getPixelAt (point.x, point.y), closed.getPixelAt (point.x, point.y)) << point.toString();
}
} // namespace
