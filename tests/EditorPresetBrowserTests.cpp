// The preset browser of a real editor in a window on the desktop, over real preset folders:
// where it hangs, its rows and folders, what a click on a row does, and the toggle with its
// reopen block.

#include "editor/PresetCalloutContent.h"
#include "editor/TORBAPAudioProcessorEditor.h"
#include "state/PresetManager.h"
#include "support/ComponentImages.h"
#include "support/DesktopTestSupport.h"
#include "support/EditorTestSupport.h"
#include "support/PresetTestSupport.h"
#include "uikit/EmbeddedDialogs.h"

#include <gtest/gtest.h>

namespace
{
using EditorTestSupport::Access;
using VyxDialog::PresetCalloutContent;

/** The preset bar's three buttons side by side, from "<" to ">". */
const juce::Rectangle<int> presetBar { 172, 15, 472, 34 };

class EditorPresetBrowserTest : public testing::Test
{
protected:
    EditorPresetBrowserTest()
    {
        EXPECT_TRUE (presets.writePresetFile (presets.getUserFolder().getChildFile ("My Kick.vyx")).wasOk());

        // The box closes itself while the process is not the active one: the window takes the
        // focus, as a host's window does when the user works in it.
        editor->grabKeyboardFocus();
        TestUtils::pumpUntil ([this] { return editor->hasKeyboardFocus (true); });
    }

    ~EditorPresetBrowserTest() override
    {
        window.reset();
        editor.reset();
        TestUtils::pumpMessages (20);
    }

    juce::CallOutBox* box() const { return dynamic_cast<juce::CallOutBox*> (Access::presetCallout (*editor)); }
    PresetCalloutContent* content() const
    {
        return dynamic_cast<PresetCalloutContent*> (Access::presetCalloutContent (*editor));
    }

    /** The first shown row with this label, or -1. */
    int rowWithLabel (const juce::String& label) const
    {
        const auto& rows = content()->getVisibleRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].label == label)
                return static_cast<int> (i);
        return -1;
    }

    int rowOfKind (int kind) const
    {
        const auto& rows = content()->getVisibleRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].kind == kind)
                return static_cast<int> (i);
        return -1;
    }

    /** Scrolls a row into view and clicks it through the window, as the mouse would. */
    void clickRow (int row)
    {
        ASSERT_GE (row, 0);
        auto& list = content()->getList();
        list.scrollToEnsureRowIsOnscreen (row);
        const auto area = editor->getLocalArea (&list, list.getRowPosition (row, true));
        TestUtils::sendClick (*window, area.getCentre().toFloat());
        TestUtils::pumpMessages (30);
    }

    bool barHoverLocked (bool locked) const
    {
        for (const auto* name : { "previousPresetButton", "presetDisplay", "nextPresetButton" })
            if (Access::get<BarButton> (*editor, name).hoverLocked != locked)
                return false;
        return true;
    }

    /** Waits until the framework has taken the closed box away. */
    void waitForNoBrowser()
    {
        EXPECT_TRUE (TestUtils::pumpUntil ([this]
        {
            for (auto* child : editor->getChildren())
                if (dynamic_cast<juce::CallOutBox*> (child) != nullptr)
                    return false;
            return true;
        }));
    }

    juce::String activePath() const { return processor.getSlotPresetPath (processor.getActiveSlot()); }

    TestUtils::ScopedDisplayFocus focus;
    StateTestSupport::ScopedConfigFolder config;
    TORBAPAudioProcessor processor;
    PresetManager& presets = *processor.getPresetManager();
    std::unique_ptr<TORBAPAudioProcessorEditor> editor = std::make_unique<TORBAPAudioProcessorEditor> (processor);
    std::unique_ptr<TestUtils::HostWindow> window = std::make_unique<TestUtils::HostWindow> (*editor);
};

//==============================================================================
TEST_F (EditorPresetBrowserTest, HangsFromThePresetBarWithTwelveRowsShownAndTheCurrentOneInView)
{
    editor->loadPreset ("Factory/Kick Super Tight");
    editor->togglePresetMenu();

    ASSERT_NE (box(), nullptr);
    ASSERT_NE (content(), nullptr);
    EXPECT_EQ (box()->getParentComponent(), editor.get());
    EXPECT_TRUE (box()->isCurrentlyModal());

    // As wide as the bar, its top 12 px over the bar's lower edge; 16 rows, 12 of them shown.
    EXPECT_EQ (box()->getBounds(), juce::Rectangle<int> (presetBar.getX(), presetBar.getBottom() - 12, presetBar.getWidth(), 344));
    EXPECT_EQ (content()->getBounds(), box()->getLocalBounds());
    EXPECT_EQ (content()->getVisibleRows().size(), 16u);

    // Kick Super Tight is row 4 (after FACTORY, Default and the two other kicks): selected,
    // with the row above it first in view.
    EXPECT_EQ (rowWithLabel ("Kick Super Tight"), 4);
    EXPECT_EQ (content()->getList().getSelectedRow(), 4);
    EXPECT_EQ (content()->getList().getViewport()->getViewPositionY(), 3 * 28);

    // It fades in over 250 ms; the bar keeps its highlight while it is open.
    EXPECT_LT (box()->getAlpha(), 1.0f);
    EXPECT_TRUE (barHoverLocked (true));
    ASSERT_TRUE (TestUtils::pumpUntil ([this] { return box() != nullptr && box()->getAlpha() == 1.0f; }));

    // It stays open while the user looks.
    TestUtils::pumpMessages (400);
    ASSERT_NE (box(), nullptr);
    EXPECT_TRUE (box()->isVisible());
}

TEST_F (EditorPresetBrowserTest, ChoosingAPresetLoadsItClosesTheBrowserAndReleasesTheBar)
{
    editor->togglePresetMenu();
    ASSERT_NE (box(), nullptr);
    clickRow (rowWithLabel ("Snare Natural Decay"));

    EXPECT_EQ (activePath(), "Factory/Snare Natural Decay");
    EXPECT_EQ (Access::get<juce::Button> (*editor, "presetDisplay").getButtonText(), "Snare Natural Decay");
    EXPECT_EQ (box(), nullptr);
    EXPECT_TRUE (barHoverLocked (false));
    waitForNoBrowser();

    // Opened again, the new preset carries the tick.
    editor->togglePresetMenu();
    ASSERT_NE (box(), nullptr);
    EXPECT_EQ (content()->getList().getSelectedRow(), rowWithLabel ("Snare Natural Decay"));
}

TEST_F (EditorPresetBrowserTest, CollapsingAFolderShrinksTheBoxUnderItsCornerAndIsRememberedNextTime)
{
    editor->togglePresetMenu();
    ASSERT_NE (box(), nullptr);
    const auto corner = box()->getPosition();

    // Collapsed while the box still fades in: it keeps its new height once the fade is over.
    clickRow (rowWithLabel ("FACTORY"));
    EXPECT_EQ (content()->getVisibleRows().size(), 6u);
    const juce::Rectangle<int> collapsed (corner.x, corner.y, presetBar.getWidth(), 28 * 6 + 8);
    EXPECT_EQ (box()->getBounds(), collapsed);
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return ! juce::Desktop::getInstance().getAnimator().isAnimating (box()); }));
    TestUtils::pumpMessages (30);
    EXPECT_EQ (box()->getBounds(), collapsed);
    EXPECT_FALSE (Access::folderOpenStates (*editor).at ("Factory"));

    editor->closePresetCallout();
    waitForNoBrowser();
    TestUtils::pumpMessages (250);

    editor->togglePresetMenu();
    ASSERT_NE (box(), nullptr);
    EXPECT_EQ (content()->getVisibleRows().size(), 6u);
    EXPECT_EQ (box()->getHeight(), 176);
}

TEST_F (EditorPresetBrowserTest, AToggleThatClosesTheBrowserBlocksReopeningFor220Ms)
{
    editor->togglePresetMenu();
    ASSERT_NE (box(), nullptr);

    const auto closedAt = juce::Time::getMillisecondCounter();
    editor->togglePresetMenu();
    EXPECT_EQ (box(), nullptr);
    EXPECT_TRUE (barHoverLocked (false));
    EXPECT_TRUE (editor->isPresetMenuReopenBlocked());

    editor->togglePresetMenu();
    EXPECT_EQ (box(), nullptr);

    // The block ends no sooner than 220 ms after the close, however slowly the loop turns;
    // then a toggle opens the browser again.
    ASSERT_TRUE (TestUtils::pumpUntil ([this] { return ! editor->isPresetMenuReopenBlocked(); }));
    EXPECT_GE (juce::Time::getMillisecondCounter() - closedAt, 220u);
    editor->togglePresetMenu();
    EXPECT_NE (box(), nullptr);
}

TEST_F (EditorPresetBrowserTest, TheActionRowsCloseTheBrowserAndStartTheirFlows)
{
    // Save Preset: the name dialog, proposing the current preset's name.
    editor->loadPreset ("User/My Kick");
    editor->togglePresetMenu();
    ASSERT_NE (box(), nullptr);
    clickRow (rowOfKind (PresetListEntry::savePreset));
    EXPECT_EQ (box(), nullptr);
    auto* host = dynamic_cast<VyxDialog::EmbeddedDialogHost*> (editor->getTopModal());
    ASSERT_NE (host, nullptr);
    auto* nameDialog = dynamic_cast<VyxDialog::PresetNameContent*> (host->getDialogContent());
    ASSERT_NE (nameDialog, nullptr);
    EXPECT_EQ (nameDialog->textEditor.getText(), "My Kick");
    nameDialog->cancelButton.triggerClick();
    ASSERT_TRUE (TestUtils::pumpUntil ([this] { return ! editor->hasModal(); }));
    waitForNoBrowser();

    // Delete Current Preset with a user preset current: the confirmation.
    editor->togglePresetMenu();
    ASSERT_NE (box(), nullptr);
    clickRow (rowOfKind (PresetListEntry::deleteCurrentPreset));
    EXPECT_EQ (box(), nullptr);
    host = dynamic_cast<VyxDialog::EmbeddedDialogHost*> (editor->getTopModal());
    ASSERT_NE (host, nullptr);
    auto* confirm = dynamic_cast<VyxDialog::ConfirmContent*> (host->getDialogContent());
    ASSERT_NE (confirm, nullptr);
    EXPECT_EQ (confirm->messageLabel.getText(), "Are you sure you want to permanently delete\n\"My Kick\"?");
    confirm->cancelButton.triggerClick();
    ASSERT_TRUE (TestUtils::pumpUntil ([this] { return ! editor->hasModal(); }));
    waitForNoBrowser();

    // With a factory preset current the dimmed row only closes the browser.
    editor->loadPreset ("Factory/Default");
    TestUtils::pumpMessages (250);
    editor->togglePresetMenu();
    ASSERT_NE (box(), nullptr);
    clickRow (rowOfKind (PresetListEntry::deleteCurrentPreset));
    EXPECT_EQ (box(), nullptr);
    EXPECT_FALSE (editor->hasModal());
    EXPECT_TRUE (presets.getUserFolder().getChildFile ("My Kick.vyx").existsAsFile());
}

TEST_F (EditorPresetBrowserTest, AClosedBrowserLeavesNoFrameBehindWhileTheFrameworkTakesItAway)
{
    editor->togglePresetMenu();
    ASSERT_TRUE (TestUtils::pumpUntil ([this] { return box() != nullptr && box()->getAlpha() == 1.0f; }));

    // The box goes only when the framework's posted dismissal arrives; a frame painted before
    // that must already look as it does afterwards, not show the framework's own call-out.
    editor->closePresetCallout();
    const auto closed = ComponentImages::paint (*editor);
    waitForNoBrowser();
    const auto gone = ComponentImages::paint (*editor);

    const juce::Rectangle<int> belowBar { presetBar.getX(), presetBar.getBottom() + 2, presetBar.getWidth(), 330 };
    EXPECT_TRUE (ComponentImages::samePixels (closed.getClippedImage (belowBar), gone.getClippedImage (belowBar)));
}

TEST_F (EditorPresetBrowserTest, AClosedBrowserKeepsItsFolderStatesToItselfUntilTheFrameworkDeletesIt)
{
    editor->togglePresetMenu();
    const juce::Component::SafePointer<PresetCalloutContent> closing (content());
    ASSERT_NE (closing.getComponent(), nullptr);

    // The box lives on until its posted dismissal arrives, possibly after the editor is gone:
    // from the close on, its content no longer writes into the editor's map.
    editor->closePresetCallout();
    ASSERT_NE (closing.getComponent(), nullptr);
    const auto header = closing->getVisibleRows().front();
    ASSERT_EQ (header.kind, PresetListEntry::folderHeader);
    closing->toggleFolder (header);
    EXPECT_FALSE (closing->isFolderOpen (header));
    EXPECT_TRUE (Access::folderOpenStates (*editor).at (header.folderKey()));
    waitForNoBrowser();
}

TEST_F (EditorPresetBrowserTest, AClickOutsideClosesItAndTheBarLetsGo)
{
    editor->togglePresetMenu();
    ASSERT_NE (box(), nullptr);
    TestUtils::pumpMessages (300);

    TestUtils::sendClick (*window, { 60.0f, 300.0f });
    ASSERT_TRUE (TestUtils::pumpUntil ([this] { return box() == nullptr; }));
    EXPECT_TRUE (TestUtils::pumpUntil ([this] { return barHoverLocked (false); }));
    waitForNoBrowser();
}

TEST_F (EditorPresetBrowserTest, AnOpenDialogStaysOnTopOfTheBrowser)
{
    editor->deleteCurrentPreset(); // "Factory presets cannot be deleted."
    auto* host = editor->getTopModal();
    ASSERT_NE (host, nullptr);

    editor->showPresetMenu();
    ASSERT_NE (box(), nullptr);
    EXPECT_EQ (editor->getChildComponent (editor->getNumChildComponents() - 1), host);
}

TEST_F (EditorPresetBrowserTest, WithNoPresetFileTheBrowserStillOffersTheDefaultAndTheActions)
{
    ASSERT_TRUE (presets.getFactoryFolder().deleteRecursively());
    ASSERT_TRUE (presets.getUserFolder().deleteRecursively());

    editor->togglePresetMenu();
    ASSERT_NE (box(), nullptr);

    juce::StringArray kinds;
    for (const auto& row : content()->getVisibleRows())
        kinds.add (juce::String (row.kind) + ":" + row.label);
    EXPECT_EQ (kinds.joinIntoString (","), "0:FACTORY,1:Default,2:,3:,4:");
    EXPECT_EQ (box()->getHeight(), 5 * 28 + 8);
}
} // namespace
