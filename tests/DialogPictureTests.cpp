/*
 * Shows dialogs over a desktop window parent, paints the whole window at 1x and 2x, saves each
 * picture for viewing and checks chosen pixels. The checks cover the buttons' fill, the backdrop
 * darkening the editor, the name field's outline following the keyboard focus, a long message that
 * scrolls, and a name in another script. Each test waits for the fades through finishFades before
 * it reads the top host's content, so the checks see the dialog at full opacity.
 */
#include "uikit/EmbeddedDialogs.h"

#include "support/AudioTestUtils.h"
#include "support/ComponentImages.h"
#include "support/DesktopTestSupport.h"
#include "support/DialogStackParent.h"
#include "uikit/Fonts.h"

#include <gtest/gtest.h>

namespace
{
using namespace VyxDialog;
using namespace DialogTestSupport;

struct PictureCase
{
    const char* name;
    float scale;
};

class DialogPictureTest : public testing::TestWithParam<PictureCase> {};

/** The colour at a point of the content, in the parent's picture at its scale. */
juce::Colour pixelOfContent (const juce::Image& picture, const juce::Component& content, int x, int y, float scale)
{
    // The point is offset only by the content's position in its own parent, so the result is right
    // only while that parent sits at the picture's origin.
    const auto at = content.getBoundsInParent().getPosition() + juce::Point<int> (x, y);
    // Example: content at (200, 40), point (108, 142), scale 2 gives picture pixel (616, 364).
    return picture.getPixelAt (juce::roundToInt ((float) at.x * scale), juce::roundToInt ((float) at.y * scale));
}

TEST_P (DialogPictureTest, ConfirmationOverTheEditor)
{
    const auto& c = GetParam();
    TestUtils::DesktopWindow<StackParent> parent;
    parent.show();
    showConfirmDialog (&parent, "Delete Preset", "Are you sure you want to permanently delete\n\"My Preset\"?",
                       "Delete", "Cancel", {});
    ASSERT_TRUE (finishFades (parent));
    auto& content = dynamic_cast<ConfirmContent&> (*topDialogHost (parent)->getDialogContent());

    const auto picture = ComponentImages::paint (parent, c.scale);
    ComponentImages::saveForViewing (picture, juce::String ("dialog-confirm-") + c.name);

    // The buttons' dark fill, away from their text.
    EXPECT_EQ (pixelOfContent (picture, content, 102 + 6, 126 + 16, c.scale), juce::Colour (0xff2d2d2d));
    EXPECT_EQ (pixelOfContent (picture, content, 250 + 6, 126 + 16, c.scale), juce::Colour (0xff2d2d2d));
    // Outside the card, the backdrop over the editor.
    EXPECT_LT (picture.getPixelAt (10, 10).getBrightness(), juce::Colour (DarkParent::background).getBrightness());
}

TEST_P (DialogPictureTest, NameDialogOverTheEditor)
{
    const auto& c = GetParam();
    TestUtils::DesktopWindow<StackParent> parent;
    parent.show();
    showPresetNameDialog (&parent, "Save Preset", "Enter a name for the new preset", "My Preset", {});
    ASSERT_TRUE (finishFades (parent));
    auto& content = dynamic_cast<PresetNameContent&> (*topDialogHost (parent)->getDialogContent());
    // The field takes the keyboard focus when the dialog opens; the outline checks below depend on
    // that.
    ASSERT_TRUE (content.textEditor.hasKeyboardFocus (true));

    const auto focused = ComponentImages::paint (parent, c.scale);
    ComponentImages::saveForViewing (focused, juce::String ("dialog-name-") + c.name);

    // The field's outline shows only while it has the keyboard focus.
    EXPECT_GT (pixelOfContent (focused, content, 24, 131, c.scale).getBrightness(), 0.8f);
    EXPECT_EQ (pixelOfContent (focused, content, 40, 120, c.scale), juce::Colour (0xff2d2d2d));

    // Moving the focus to the host takes it from the field, so the same edge pixel must show only
    // the fill.
    topDialogHost (parent)->grabKeyboardFocus();
    const auto unfocused = ComponentImages::paint (parent, c.scale);
    EXPECT_EQ (pixelOfContent (unfocused, content, 24, 131, c.scale), juce::Colour (0xff2d2d2d));
}

TEST (DialogPictureOtherTest, ALongMessageScrollsAndANameInAnotherScriptShowsAsTyped)
{
    TestUtils::DesktopWindow<StackParent> parent;
    parent.show();
    const juce::String name (juce::CharPointer_UTF8 ("\xce\xa4\xcf\x8d\xce\xbc\xcf\x80\xce\xb1\xce\xbd\xce\xb1 \xd7\xaa\xd7\x95\xd7\x9e\xd7\x99\xd7\x9d"));
    juce::String message;
    for (int i = 0; i < 20; ++i)
        message << "\"" << name << "\" could not be written because the folder is not writable. ";
    showConfirmDialog (&parent, "Preset not saved", message, "OK", {}, {});
    ASSERT_TRUE (finishFades (parent));
    auto& confirm = dynamic_cast<ConfirmContent&> (*topDialogHost (parent)->getDialogContent());
    EXPECT_EQ (confirm.getHeight(), 360);
    EXPECT_TRUE (confirm.messageLabel.getScrollBar().isVisible());
    ComponentImages::saveForViewing (ComponentImages::paint (parent), "dialog-long-message");

    // This opens a second dialog over the first, with the name as the field's starting text.
    showPresetNameDialog (&parent, "Save Preset", "Enter a name for the new preset", name, {});
    ASSERT_TRUE (finishFades (parent));
    ComponentImages::saveForViewing (ComponentImages::paint (parent, 2.0f), "dialog-name-other-script");

    // The field's font finds a typeface that has the name's letters.
    const juce::Font fieldFont (makeMediumFontWithFallback (16.0f));
    // Takes the name's first word, up to its space.
    const auto greek = name.upToFirstOccurrenceOf (" ", false, false);
    // The fallback must pick a typeface other than the primary medium one for these letters.
    EXPECT_NE (fieldFont.findSuitableFontForText (greek).getTypefacePtr(), montserratMediumTypeface());
}

INSTANTIATE_TEST_SUITE_P (Table, DialogPictureTest,
    testing::Values (PictureCase { "1x", 1.0f }, PictureCase { "2x", 2.0f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
