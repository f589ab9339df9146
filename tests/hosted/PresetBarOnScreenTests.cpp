// The preset bar of the built module as a DAW shows it: the browser opened with a click on the
// preset display, presets chosen, saved, overwritten and deleted with the mouse and the keyboard
// of the virtual screen, over real preset files in a private application-data folder. What the
// module did is read back from the files and from the state the host saves.

#include "hosted/support/HostedEditorAtScale.h"
#include "hosted/support/VirtualScreen.h"
#include "support/AudioTestUtils.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
/** Places in the 880 x 416 design. The browser hangs from the preset bar (172..644) with its
    top at y 37; its rows are 28 px high from y 41. */
constexpr int barCentreX = 408;
const juce::Point<int> presetDisplayCentre { barCentreX, 32 };
constexpr int firstRowTop = 41;
constexpr int rowHeight = 28;

/** The buttons of a 480 x 180 confirmation centred over the editor. */
const juce::Point<int> confirmButton { 366, 260 };
const juce::Point<int> cancelButton { 514, 260 };
const juce::Point<int> onlyButton { 440, 260 };

/** The centre of the name dialog (640 x 224, centred). */
const juce::Point<int> nameDialogCentre { 440, 208 };

juce::Point<int> rowCentre (int row) { return { barCentreX, firstRowTop + row * rowHeight + rowHeight / 2 }; }

class PresetBarOnScreen : public HostedEditorAtScale
{
protected:
    void SetUp() override
    {
        HostedEditorAtScale::SetUp();
        if (! HasFatalFailure())
            openWindow();
    }

    juce::Point<int> onScreen (juce::Point<int> design) const { return HostedEditorAtScale::onScreen (design.toFloat()); }

    void click (juce::Point<int> design) const
    {
        ASSERT_TRUE (window->click (onScreen (design))) << "xdotool could not click";
    }

    void type (const juce::String& keys, juce::Point<int> pointerAt) const
    {
        ASSERT_TRUE (window->pressKeys (keys, onScreen (pointerAt))) << "xdotool could not type";
    }

    /** Opens the browser with a click on the preset display and waits until it shows. */
    void openBrowser() const
    {
        click (presetDisplayCentre);
        ASSERT_TRUE (screenShows ("torb-hosted-browser", [this] (const juce::Image& shot) { return browserShown (shot); }));
    }

    /** The file a screenshot of the given name is kept in for looking at. */
    juce::File picture (const juce::String& name) const
    {
        return VirtualScreen::pictureFile (name + "-" + juce::String (GetParam()));
    }

    juce::Colour at (const juce::Image& shot, juce::Point<int> design) const
    {
        const auto p = onScreen (design);
        return shot.getPixelAt (p.x, p.y);
    }

    juce::String slotAPath() const
    {
        const auto state = TestUtils::stateDocument (*host->instance);
        return state != nullptr ? state->getStringAttribute ("presetAPath") : juce::String();
    }

    juce::String parameterText (const juce::String& name) const
    {
        auto* parameter = host->parameterNamed (name);
        return parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String();
    }

    juce::File presetFolder (const juce::String& name) const
    {
        return config.getFolder().getChildFile ("Vyxsen/TORB/Presets").getChildFile (name);
    }

    juce::File userPreset (const juce::String& name) const { return presetFolder ("User").getChildFile (name + ".vyx"); }

    /** A user preset with the shipped Kick Natural Decay's values. */
    juce::File writeUserPreset (const juce::String& name) const
    {
        const auto file = userPreset (name);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (presetFolder ("Factory").getChildFile ("Kick Natural Decay.vyx").copyFileTo (file));
        return file;
    }

    /** True while the browser's card covers the area under the preset bar: the pixels between
        its rows are the card's even grey, where the editor shows its knobs. */
    bool browserShown (const juce::Image& shot) const
    {
        const auto card = at (shot, { 600, 150 });
        return card.getSaturation() < 0.08f && card.getBrightness() > 0.2f && card.getBrightness() < 0.4f;
    }

    /** Waits for the screen to show what the check wants (HostedEditorWindow::screenshotUntil);
        false when it never did. */
    bool screenShows (const juce::String& name, const std::function<bool (const juce::Image&)>& check) const
    {
        return window->screenshotUntil ([&check] (const juce::Image& shot)
                                        { return check (shot) ? juce::StringArray() : juce::StringArray ("not shown"); },
                                        picture (name))
            .isEmpty();
    }

    /** Waits until the active slot holds the preset; false when it never did. */
    bool slotAHolds (const juce::String& path) const
    {
        return TestUtils::pumpUntil ([&] { return slotAPath() == path; });
    }

    /** A dialog covers the editor: its backdrop darkens the header's preset bar. */
    bool dialogShown (const juce::Image& shot) const { return at (shot, { 180, 32 }).getBrightness() < 0.12f; }

    /** The name dialog shows with its field taking the typing: the field's outline is lit. */
    bool nameFieldShown (const juce::Image& shot) const
    {
        for (int x = 138; x < 153; ++x)
            if (at (shot, { x, 228 }).getBrightness() > 0.6f)
                return true;
        return false;
    }

    /** A confirmation or a notice (480 x 180) shows: the start of its title is lit, where under
        the backdrop the editor and the name dialog show nothing bright. Its buttons take clicks
        from then on. */
    bool confirmationShown (const juce::Image& shot) const
    {
        int lit = 0;
        for (int y = 128; y < 146; ++y)
            for (int x = 215; x < 266; ++x)
                lit += at (shot, { x, y }).getBrightness() > 0.6f ? 1 : 0;
        return dialogShown (shot) && lit > 50;
    }
};

//==============================================================================
TEST_P (PresetBarOnScreen, TheBrowserOpensFromTheDisplayAndLoadsTheChosenPreset)
{
    ASSERT_EQ (slotAPath(), "Factory/Default");
    const auto before = window->screenshot (picture ("torb-hosted-preset-bar"));
    ASSERT_TRUE (before.isValid());
    EXPECT_FALSE (browserShown (before));

    ASSERT_NO_FATAL_FAILURE (openBrowser());
    EXPECT_TRUE (screenShows ("torb-hosted-browser", [this, &before] (const juce::Image& shot)
    {
        // The card hangs from the bar, as wide as it; the current preset (Default, row 1) on
        // its dark row, the editor's knobs still showing beside and below it.
        const auto current = at (shot, { 300, rowCentre (1).y });
        return browserShown (shot) && current.getBrightness() < 0.15f
            && at (shot, { 120, 288 }).getRed() > 170                 // the Reduction knob beside it
            && at (shot, { 600, 395 }) == at (before, { 600, 395 }); // the editor below it
    }));

    click (rowCentre (2)); // Kick Natural Decay
    EXPECT_TRUE (slotAHolds ("Factory/Kick Natural Decay")) << slotAPath();
    EXPECT_EQ (parameterText ("Mode"), "Kick");
    EXPECT_TRUE (screenShows ("torb-hosted-browser-closed", [this] (const juce::Image& shot) { return ! browserShown (shot); }));

    // A change makes the display add " *": more ink right of the name than before.
    const auto clean = window->screenshot (picture ("torb-hosted-preset-loaded"));
    host->parameterNamed ("Hold")->setValueNotifyingHost (0.9f);
    EXPECT_TRUE (screenShows ("torb-hosted-preset-modified", [&] (const juce::Image& shot)
    {
        int changed = 0;
        for (int x = 420; x < 600; ++x)
            for (int y = 20; y < 45; ++y)
                changed += at (shot, { x, y }) != at (clean, { x, y }) ? 1 : 0;
        return changed > 10;
    }));
    EXPECT_EQ (TestUtils::stateDocument (*host->instance)->getChildByName ("UI")->getStringAttribute ("dirtyA"), "1");
}

TEST_P (PresetBarOnScreen, TheArrowsStepThroughTheSortedListAndWrapAround)
{
    writeUserPreset ("Zed");
    const juce::Point<int> previous { 189, 32 }, next { 627, 32 };

    // Factory/Default is first, User/Zed last.
    const std::pair<juce::Point<int>, const char*> steps[] {
        { next, "Factory/Kick Natural Decay" }, { previous, "Factory/Default" },
        { previous, "User/Zed" },              { next, "Factory/Default" },
    };

    for (const auto& [arrow, expected] : steps)
    {
        click (arrow);
        ASSERT_TRUE (slotAHolds (expected)) << slotAPath();
    }
}

TEST_P (PresetBarOnScreen, SavingANewPresetTakesTheTypedName)
{
    ASSERT_NO_FATAL_FAILURE (openBrowser());
    click (rowCentre (0)); // FACTORY folds: the separator, Save Preset, Delete Current Preset follow
    click (rowCentre (2)); // Save Preset

    ASSERT_TRUE (screenShows ("torb-hosted-name-dialog", [this] (const juce::Image& shot) { return nameFieldShown (shot); }));
    type ("H o s t e d space K i c k Return", nameDialogCentre);

    EXPECT_TRUE (slotAHolds ("User/Hosted Kick")) << slotAPath();
    EXPECT_TRUE (userPreset ("Hosted Kick").existsAsFile());
    EXPECT_TRUE (screenShows ("torb-hosted-saved", [this] (const juce::Image& shot) { return ! dialogShown (shot); }));
}

TEST_P (PresetBarOnScreen, AnExistingNameIsOverwrittenOnlyAfterConfirmation)
{
    const auto file = writeUserPreset ("My Preset");
    const auto original = file.loadFileAsString();
    host->parameterNamed ("Hold")->setValueNotifyingHost (0.9f);

    for (const bool overwrite : { false, true })
    {
        SCOPED_TRACE (overwrite ? "overwrite" : "cancel");
        ASSERT_NO_FATAL_FAILURE (openBrowser());
        if (! overwrite)
            click (rowCentre (0)); // FACTORY folds (and stays folded)
        click (rowCentre (4));     // Save Preset, after USER, My Preset and the separator

        // The name offered is "My Preset": Return asks before overwriting.
        ASSERT_TRUE (screenShows ("torb-hosted-overwrite-name", [this] (const juce::Image& shot) { return nameFieldShown (shot); }));
        type ("Return", nameDialogCentre);
        ASSERT_TRUE (screenShows ("torb-hosted-overwrite", [this] (const juce::Image& shot) { return confirmationShown (shot); }));
        click (overwrite ? confirmButton : cancelButton);

        // Gone from the screen once the answer has been handled.
        EXPECT_TRUE (screenShows ("torb-hosted-overwrite-answered", [this] (const juce::Image& shot) { return ! dialogShown (shot); }));
        EXPECT_EQ (file.loadFileAsString() == original, ! overwrite);
        EXPECT_EQ (slotAPath(), overwrite ? "User/My Preset" : "Factory/Default");
    }
}

TEST_P (PresetBarOnScreen, ANameWithNothingUsableIsRejected)
{
    ASSERT_NO_FATAL_FAILURE (openBrowser());
    click (rowCentre (0));
    click (rowCentre (2));
    ASSERT_TRUE (screenShows ("torb-hosted-name-dialog", [this] (const juce::Image& shot) { return nameFieldShown (shot); }));
    type ("slash slash Return", nameDialogCentre);

    ASSERT_TRUE (screenShows ("torb-hosted-invalid-name", [this] (const juce::Image& shot) { return confirmationShown (shot); }));
    EXPECT_TRUE (presetFolder ("User").findChildFiles (juce::File::findFiles, true).isEmpty());
    click (onlyButton);
    EXPECT_TRUE (screenShows ("torb-hosted-invalid-name-closed", [this] (const juce::Image& shot) { return ! dialogShown (shot); }));
    EXPECT_EQ (slotAPath(), "Factory/Default");
}

TEST_P (PresetBarOnScreen, AUserPresetIsDeletedAfterConfirmationAFactoryPresetNever)
{
    const auto doomed = writeUserPreset ("Doomed");

    // With a factory preset current the dimmed row deletes nothing and asks nothing.
    ASSERT_NO_FATAL_FAILURE (openBrowser());
    click (rowCentre (0));
    click (rowCentre (5)); // Delete Current Preset, after USER, Doomed, separator and Save
    EXPECT_TRUE (screenShows ("torb-hosted-factory-not-deleted", [this] (const juce::Image& shot)
                              { return ! dialogShown (shot) && ! browserShown (shot); }));
    EXPECT_EQ (presetFolder ("Factory").findChildFiles (juce::File::findFiles, false, "*.vyx").size(), 10);

    ASSERT_NO_FATAL_FAILURE (openBrowser());
    click (rowCentre (2)); // Doomed
    ASSERT_TRUE (slotAHolds ("User/Doomed")) << slotAPath();

    ASSERT_NO_FATAL_FAILURE (openBrowser());
    click (rowCentre (5));
    ASSERT_TRUE (screenShows ("torb-hosted-delete-confirmation", [this] (const juce::Image& shot) { return confirmationShown (shot); }));
    EXPECT_TRUE (doomed.existsAsFile());
    click (confirmButton);

    EXPECT_TRUE (slotAHolds ("Factory/Default")) << slotAPath();
    EXPECT_FALSE (doomed.exists());
    EXPECT_EQ (parameterText ("Mode"), "Basic");
}

TEST_P (PresetBarOnScreen, ACorruptPresetFileIsReported)
{
    const auto broken = userPreset ("Broken");
    broken.getParentDirectory().createDirectory();
    ASSERT_TRUE (broken.replaceWithText ("<TORBParams><PARAM id="));

    ASSERT_NO_FATAL_FAILURE (openBrowser());
    click (rowCentre (0));
    click (rowCentre (2)); // Broken

    ASSERT_TRUE (screenShows ("torb-hosted-preset-not-loaded", [this] (const juce::Image& shot) { return confirmationShown (shot); }));
    EXPECT_EQ (slotAPath(), "Factory/Default");
    click (onlyButton);
    EXPECT_TRUE (screenShows ("torb-hosted-preset-not-loaded-closed", [this] (const juce::Image& shot) { return ! dialogShown (shot); }));
}

INSTANTIATE_TEST_SUITE_P (Scales, PresetBarOnScreen, testing::Values (100, 200),
                          [] (const auto& testCase) { return "Percent" + std::to_string (testCase.param); });
} // namespace
