// The preset bar of the built module as a DAW shows it: the browser opened with a click on the
// preset display, presets chosen, saved, overwritten and deleted with the mouse and the keyboard
// of the virtual screen, over real preset files in a private application-data folder. What the
// module did is read back from the files and from the state the host saves.

#include "hosted/support/HostedEditorWindow.h"
#include "hosted/support/HostedPlugin.h"
#include "hosted/support/VirtualScreen.h"
#include "support/AudioTestUtils.h"
#include "support/ScopedConfigFolder.h"
#include "support/StoredInterfaceScale.h"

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

class PresetBarOnScreen : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (GetParam() != 100)
        {
            ASSERT_TRUE (TestUtils::storeInterfaceScale (config.getFolder(), GetParam()));
        }

        host = std::make_unique<TestUtils::HostedPlugin>();
        ASSERT_NE (host->instance, nullptr) << host->loadError;
        window = std::make_unique<HostedEditorWindow> (*host->instance, HostedEditorWindow::defaultPosition, 500);
        ASSERT_NE (window->getEditor(), nullptr);
    }

    void TearDown() override
    {
        window.reset();
        host.reset();
    }

    float scale() const { return static_cast<float> (GetParam()) / 100.0f; }
    juce::Point<int> onScreen (juce::Point<int> design) const { return (design.toFloat() * scale()).roundToInt(); }

    void click (juce::Point<int> design, int settleMs = 300) const
    {
        ASSERT_TRUE (window->click (onScreen (design))) << "xdotool could not click";
        TestUtils::pumpMessages (settleMs);
    }

    void type (const juce::String& keys, juce::Point<int> pointerAt) const
    {
        ASSERT_TRUE (window->pressKeys (keys, onScreen (pointerAt))) << "xdotool could not type";
        TestUtils::pumpMessages (300);
    }

    /** Opens the browser with a click on the preset display and lets it fade in. */
    void openBrowser() const { click (presetDisplayCentre, 450); }

    /** The editor as the screen shows it, kept for looking at under the given name. */
    juce::Image screenshot (const juce::String& name) const
    {
        const auto folder = juce::SystemStats::getEnvironmentVariable ("TORB_TEST_PICTURES", "/tmp");
        return window->screenshot (juce::File (folder).getChildFile (name + "-" + juce::String (GetParam()) + ".png"));
    }

    juce::Colour at (const juce::Image& shot, juce::Point<int> design) const
    {
        const auto p = onScreen (design);
        return shot.getPixelAt (p.x, p.y);
    }

    /** The plug-in's own document inside the state the host would save. */
    std::unique_ptr<juce::XmlElement> savedState() const
    {
        juce::MemoryBlock hostState, document;
        host->instance->getStateInformation (hostState);
        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
            if (const auto* component = xml->getChildByName ("IComponent"))
                document.fromBase64Encoding (component->getAllSubText());
        return juce::AudioProcessor::getXmlFromBinary (document.getData(), static_cast<int> (document.getSize()));
    }

    juce::String slotAPath() const
    {
        const auto state = savedState();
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

    /** Waits for the screen to show what the check wants; false when it never did. */
    bool screenShows (const juce::String& name, const std::function<bool (const juce::Image&)>& check) const
    {
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            const auto shot = screenshot (name);
            if (shot.isValid() && check (shot))
                return true;
            TestUtils::pumpMessages (150);
        }
        return false;
    }

    /** A dialog covers the editor: its backdrop darkens the header's preset bar. */
    bool dialogShown (const juce::Image& shot) const { return at (shot, { 180, 32 }).getBrightness() < 0.12f; }

    StateTestSupport::ScopedConfigFolder config;
    std::unique_ptr<TestUtils::HostedPlugin> host;
    std::unique_ptr<HostedEditorWindow> window;
};

//==============================================================================
TEST_P (PresetBarOnScreen, TheBrowserOpensFromTheDisplayAndLoadsTheChosenPreset)
{
    ASSERT_EQ (slotAPath(), "Factory/Default");
    const auto before = screenshot ("torb-hosted-preset-bar");
    ASSERT_TRUE (before.isValid());
    EXPECT_FALSE (browserShown (before));

    openBrowser();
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
    EXPECT_EQ (slotAPath(), "Factory/Kick Natural Decay");
    EXPECT_EQ (parameterText ("Mode"), "Kick");
    EXPECT_TRUE (screenShows ("torb-hosted-browser-closed", [this] (const juce::Image& shot) { return ! browserShown (shot); }));

    // A change makes the display add " *": more ink right of the name than before.
    const auto clean = screenshot ("torb-hosted-preset-loaded");
    host->parameterNamed ("Hold")->setValueNotifyingHost (0.9f);
    EXPECT_TRUE (screenShows ("torb-hosted-preset-modified", [&] (const juce::Image& shot)
    {
        int changed = 0;
        for (int x = 420; x < 600; ++x)
            for (int y = 20; y < 45; ++y)
                changed += at (shot, { x, y }) != at (clean, { x, y }) ? 1 : 0;
        return changed > 10;
    }));
    EXPECT_EQ (savedState()->getChildByName ("UI")->getStringAttribute ("dirtyA"), "1");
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
        EXPECT_EQ (slotAPath(), expected);
    }
}

TEST_P (PresetBarOnScreen, SavingANewPresetTakesTheTypedName)
{
    openBrowser();
    click (rowCentre (0)); // FACTORY folds: the separator, Save Preset, Delete Current Preset follow
    click (rowCentre (2)); // Save Preset

    EXPECT_TRUE (screenShows ("torb-hosted-name-dialog", [this] (const juce::Image& shot) { return dialogShown (shot); }));
    type ("H o s t e d space K i c k Return", nameDialogCentre);

    EXPECT_TRUE (userPreset ("Hosted Kick").existsAsFile());
    EXPECT_EQ (slotAPath(), "User/Hosted Kick");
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
        openBrowser();
        if (! overwrite)
            click (rowCentre (0)); // FACTORY folds (and stays folded)
        click (rowCentre (4));     // Save Preset, after USER, My Preset and the separator

        // The name offered is "My Preset": Return asks before overwriting.
        type ("Return", nameDialogCentre);
        EXPECT_TRUE (screenShows ("torb-hosted-overwrite", [this] (const juce::Image& shot) { return dialogShown (shot); }));
        click (overwrite ? confirmButton : cancelButton);

        EXPECT_EQ (file.loadFileAsString() == original, ! overwrite);
        EXPECT_EQ (slotAPath(), overwrite ? "User/My Preset" : "Factory/Default");
        TestUtils::pumpMessages (300);
    }
}

TEST_P (PresetBarOnScreen, ANameWithNothingUsableIsRejected)
{
    openBrowser();
    click (rowCentre (0));
    click (rowCentre (2));
    type ("slash slash Return", nameDialogCentre);

    EXPECT_TRUE (screenShows ("torb-hosted-invalid-name", [this] (const juce::Image& shot) { return dialogShown (shot); }));
    EXPECT_TRUE (presetFolder ("User").findChildFiles (juce::File::findFiles, true).isEmpty());
    click (onlyButton);
    EXPECT_TRUE (screenShows ("torb-hosted-invalid-name-closed", [this] (const juce::Image& shot) { return ! dialogShown (shot); }));
    EXPECT_EQ (slotAPath(), "Factory/Default");
}

TEST_P (PresetBarOnScreen, AUserPresetIsDeletedAfterConfirmationAFactoryPresetNever)
{
    const auto doomed = writeUserPreset ("Doomed");

    // With a factory preset current the dimmed row deletes nothing and asks nothing.
    openBrowser();
    click (rowCentre (0));
    click (rowCentre (5)); // Delete Current Preset, after USER, Doomed, separator and Save
    EXPECT_TRUE (screenShows ("torb-hosted-factory-not-deleted", [this] (const juce::Image& shot)
                              { return ! dialogShown (shot) && ! browserShown (shot); }));
    EXPECT_EQ (presetFolder ("Factory").findChildFiles (juce::File::findFiles, false, "*.vyx").size(), 10);

    openBrowser();
    click (rowCentre (2)); // Doomed
    ASSERT_EQ (slotAPath(), "User/Doomed");

    openBrowser();
    click (rowCentre (5));
    EXPECT_TRUE (screenShows ("torb-hosted-delete-confirmation", [this] (const juce::Image& shot) { return dialogShown (shot); }));
    EXPECT_TRUE (doomed.existsAsFile());
    click (confirmButton);

    EXPECT_FALSE (doomed.exists());
    EXPECT_EQ (slotAPath(), "Factory/Default");
    EXPECT_EQ (parameterText ("Mode"), "Basic");
}

TEST_P (PresetBarOnScreen, ACorruptPresetFileIsReported)
{
    const auto broken = userPreset ("Broken");
    broken.getParentDirectory().createDirectory();
    ASSERT_TRUE (broken.replaceWithText ("<TORBParams><PARAM id="));

    openBrowser();
    click (rowCentre (0));
    click (rowCentre (2)); // Broken

    EXPECT_TRUE (screenShows ("torb-hosted-preset-not-loaded", [this] (const juce::Image& shot) { return dialogShown (shot); }));
    EXPECT_EQ (slotAPath(), "Factory/Default");
    click (onlyButton);
    EXPECT_TRUE (screenShows ("torb-hosted-preset-not-loaded-closed", [this] (const juce::Image& shot) { return ! dialogShown (shot); }));
}

INSTANTIATE_TEST_SUITE_P (Scales, PresetBarOnScreen, testing::Values (100, 200),
                          [] (const auto& testCase) { return "Percent" + std::to_string (testCase.param); });
} // namespace
