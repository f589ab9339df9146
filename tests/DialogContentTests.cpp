/*
 * Tests the dialog content components and the host that shows them. ConfirmContent is 480 wide,
 * and its height follows the message's ideal height, clamped between 180 and 360.
 * PresetNameContent and TextInputContent are 640 wide and have fixed rows. EmbeddedDialogHost
 * centres its content and turns keys into integer results. Parameter tables drive the button
 * texts, the message heights and the key cases, and each case is named by its name field. The
 * expected rectangles are worked out from these widths, so a change in a margin or button size
 * moves many numbers at once.
 */
#include "uikit/ConfirmContent.h"
#include "uikit/EmbeddedDialogHost.h"
#include "uikit/Fonts.h"
#include "uikit/MeasureTextWidth.h"
#include "uikit/PresetNameContent.h"

#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace VyxDialog;
using namespace DialogTestSupport;
using Rect = juce::Rectangle<int>;

juce::String linesOfText (int count)
{
    juce::StringArray lines;
    for (int i = 0; i < count; ++i)
        lines.add ("Line " + juce::String (i + 1));
    return lines.joinIntoString ("\n");
}

// The empty text measures exactly 0. The doubled text is the mark, two spaces and the mark again,
// so it must measure more than twice the mark alone.
TEST (MeasureTextWidthTest, MeasuresTheGlyphsOnOneLine)
{
    const juce::Font bold (makeBoldFont (16.0f));
    EXPECT_EQ (measureTextWidth ({}, bold), 0);

    const auto mark = measureTextWidth ("Vyxsen  |", bold);
    EXPECT_GT (mark, 60);
    EXPECT_LT (mark, 100);
    EXPECT_GT (measureTextWidth ("Vyxsen  |  Vyxsen  |", bold), 2 * mark);

    // A long text stays on one line.
    const auto long200 = measureTextWidth (juce::String::repeatedString ("a", 200), bold);
    // The result stays near a hundred times the width of "aa" only if the measure keeps all 200
    // glyphs on one line. Each "aa" width is a rounded int, so the rounding of 100 copies can add
    // up to about 100 px; the tolerance allows for that.
    EXPECT_NEAR (long200, 100 * measureTextWidth ("aa", bold), 100);
}

TEST (ConfirmContentTest, ANoticeWithOneButtonCentresItAt176)
{
    ConfirmContent content ("Preset not loaded", "We couldn't load this preset. Please try again.", "OK", {});

    EXPECT_EQ (content.getWidth(), 480);
    EXPECT_EQ (content.getHeight(), 180);
    EXPECT_EQ (content.confirmButton.getButtonText(), "OK");
    EXPECT_TRUE (content.confirmButton.isVisible());
    EXPECT_FALSE (content.cancelButton.isVisible());
    // A lone 128 px button is centred in 480: (480 - 128) / 2 = 176. The top 126 is the 180 px
    // height minus 54, which leaves 22 px below the 32 px button.
    EXPECT_EQ (content.confirmButton.getBounds(), Rect (176, 126, 128, 32));
}

struct ConfirmCase
{
    const char* name;
    const char* confirmText;
    const char* cancelText;
    const char* shownConfirm;
    // When this is null, cancelButton must be hidden and confirm centred alone.
    const char* shownCancel; // nullptr: no cancel button
};

class ConfirmButtonsTest : public testing::TestWithParam<ConfirmCase> {};

TEST_P (ConfirmButtonsTest, ShowsTheTextsUpperCasedAndPlacesTheButtons)
{
    const auto& c = GetParam();
    ConfirmContent content ("Title", "Message", c.confirmText, c.cancelText);
    const auto h = content.getHeight();

    EXPECT_EQ (content.confirmButton.getButtonText(), c.shownConfirm);
    if (c.shownCancel == nullptr)
    {
        EXPECT_FALSE (content.cancelButton.isVisible());
        // The button sits 54 px above the bottom whatever the height, and it uses the same
        // centring as the 176 worked out above.
        EXPECT_EQ (content.confirmButton.getBounds(), Rect (176, h - 54, 128, 32));
    }
    else
    {
        EXPECT_TRUE (content.cancelButton.isVisible());
        EXPECT_EQ (content.cancelButton.getButtonText(), c.shownCancel);
        // Two 128 px buttons with a 20 px gap span 276, so the first starts at (480 - 276) / 2 =
        // 102 and the second at 102 + 128 + 20 = 250.
        EXPECT_EQ (content.confirmButton.getBounds(), Rect (102, h - 54, 128, 32));
        EXPECT_EQ (content.cancelButton.getBounds(), Rect (250, h - 54, 128, 32));
    }
}

// An empty confirm text becomes "OK", an empty cancel text hides the cancel button, and any case
// comes out upper-cased.
INSTANTIATE_TEST_SUITE_P (Table, ConfirmButtonsTest,
    testing::Values (ConfirmCase { "deleteOrCancel", "Delete", "Cancel", "DELETE", "CANCEL" },
                     ConfirmCase { "overwrite", "OVERWRITE", "CANCEL", "OVERWRITE", "CANCEL" },
                     ConfirmCase { "emptyConfirmIsOk", "", "Keep", "OK", "KEEP" },
                     ConfirmCase { "bothEmpty", "", "", "OK", nullptr },
                     ConfirmCase { "lowerCaseNotice", "ok", "", "OK", nullptr }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

struct HeightCase
{
    const char* name;
    int lines;
    bool scrolls;
};

class ConfirmHeightTest : public testing::TestWithParam<HeightCase> {};

TEST_P (ConfirmHeightTest, FollowsTheMessageFrom180To360)
{
    const auto& c = GetParam();
    ConfirmContent content ("Title", linesOfText (c.lines), "OK", "CANCEL");
    const auto h = content.getHeight();
    // The message gets the full content width less 14 px on each side: 480 - 28 = 452.
    const auto ideal = content.messageLabel.getIdealHeight (452);

    // The message row is given 112 px of chrome: it starts at 46 and leaves 66 below it for the
    // buttons. One line gives ideal + 112 under 180, so the height is 180; thirty lines pass 360,
    // so the height is clamped there and the label scrolls.
    EXPECT_EQ (h, juce::jlimit (180, 360, ideal + 112));
    EXPECT_EQ (content.messageLabel.getBounds(), Rect (14, 46, 452, h - 112));
    EXPECT_EQ (content.messageLabel.getScrollBar().isVisible(), c.scrolls);

    // The header row: the maker's mark, then the title right after it.
    const auto mark = measureTextWidth ("Vyxsen  |", juce::Font (makeBoldFont (16.0f))) + 10;
    EXPECT_EQ (content.headerLabel.getText(), "Vyxsen  |");
    // The header is the measured mark plus 10 px of padding, starting at the 12 px left margin.
    EXPECT_EQ (content.headerLabel.getBounds(), Rect (12, 6, mark, 28));
    // The title starts where the header ends and runs to 12 + 456 = 468, the 12 px right margin of
    // the 480 px card.
    EXPECT_EQ (content.titleLabel.getBounds(), Rect (12 + mark, 6, 456 - mark, 28));
}

INSTANTIATE_TEST_SUITE_P (Table, ConfirmHeightTest,
    testing::Values (HeightCase { "oneLine", 1, false },
                     HeightCase { "twoLines", 2, false },
                     HeightCase { "eightLines", 8, false },
                     HeightCase { "thirtyLines", 30, true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (ConfirmContentTest, HeightsRunFromTheMinimumToTheMaximum)
{
    // Passing an empty cancel text checks the same height limits with a lone button.
    EXPECT_EQ (ConfirmContent ("T", "One line", "OK", {}).getHeight(), 180);
    const auto eight = ConfirmContent ("T", linesOfText (8), "OK", {}).getHeight();
    EXPECT_GT (eight, 180);
    EXPECT_LT (eight, 360);
    EXPECT_EQ (ConfirmContent ("T", linesOfText (30), "OK", {}).getHeight(), 360);
}

TEST (PresetNameContentTest, LaysTheRowsOutAt640By224)
{
    PresetNameContent content ("Save Preset", "Enter a name for the new preset", "My Preset");
    // Guards the fixed layout: a message needing more than 24 px would push the rows below down.
    ASSERT_LE (content.messageLabel.getIdealHeight (616), 24);

    EXPECT_EQ (content.getWidth(), 640);
    EXPECT_EQ (content.getHeight(), 224);
    // Only the header's position and height are pinned, because its width follows the measured
    // text.
    EXPECT_EQ (content.headerLabel.getBounds().withWidth (1), Rect (12, 6, 1, 36));
    EXPECT_EQ (content.titleLabel.getRight(), 628);
    EXPECT_EQ (content.messageLabel.getBounds(), Rect (12, 77, 616, 24));
    // The field is inset 24 px on each side: 640 - 48 = 592.
    EXPECT_EQ (content.textEditor.getBounds(), Rect (24, 115, 592, 32));
    // The buttons centre the same way at width 640: (640 - 276) / 2 = 182 and 182 + 148 = 330. The
    // y value 170 is 224 - 54.
    EXPECT_EQ (content.primaryButton.getBounds(), Rect (182, 170, 128, 32));
    EXPECT_EQ (content.cancelButton.getBounds(), Rect (330, 170, 128, 32));
    EXPECT_EQ (content.primaryButton.getButtonText(), "SAVE");
    EXPECT_EQ (content.cancelButton.getButtonText(), "CANCEL");
    EXPECT_EQ (content.textEditor.getText(), "My Preset");
    EXPECT_FLOAT_EQ (content.messageLabel.getFont().getHeight(), 15.0f);
    EXPECT_TRUE (content.confirmsOnReturnKey());
}

TEST (PresetNameContentTest, TheFieldAndMessageTakeTextInAnyScript)
{
    PresetNameContent content ("Save Preset", "Enter a name for the new preset", "My Preset");
    // Fallback fonts let the field and the message show letters that their primary typeface lacks.
    EXPECT_TRUE (content.textEditor.getFont().getFallbackEnabled());
    EXPECT_TRUE (content.messageLabel.getFont().getFallbackEnabled());
    EXPECT_FALSE (content.textEditor.isMultiLine());
    EXPECT_FALSE (content.textEditor.getReturnKeyStartsNewLine());

    using TE = juce::TextEditor;
    EXPECT_EQ (content.textEditor.findColour (TE::backgroundColourId), juce::Colour (0xff2d2d2d));
    EXPECT_EQ (content.textEditor.findColour (TE::highlightColourId), juce::Colour (0x42d368ac));
    EXPECT_EQ (content.textEditor.findColour (juce::CaretComponent::caretColourId), juce::Colour (0xffd368ac));
    // A transparent focused outline turns off the text editor's own outline; the picture tests
    // check what the field shows while it has focus.
    EXPECT_EQ (content.textEditor.findColour (TE::focusedOutlineColourId), juce::Colours::transparentBlack);
}

TEST (TextInputContentTest, AMultiLineFieldTakesTheRestAndReturnStartsANewLine)
{
    // The last argument false gives a multi-line field that does not submit on Return.
    TextInputContent content ("Notes", "Write something", "First", false);
    EXPECT_EQ (content.getWidth(), 640);
    EXPECT_EQ (content.getHeight(), 384);
    EXPECT_FALSE (content.confirmsOnReturnKey());
    EXPECT_TRUE (content.textEditor.isMultiLine());

    // band 48, message 40 high (its one line needs less), the field down to 72 px above the bottom.
    EXPECT_EQ (content.messageLabel.getBounds(), Rect (12, 54, 616, 28));
    // The field runs from 94 to 306, which leaves 78 px for the button row; the buttons start at
    // 330 = 384 - 54.
    EXPECT_EQ (content.textEditor.getBounds(), Rect (24, 94, 592, 212));
    EXPECT_EQ (content.primaryButton.getBounds(), Rect (182, 330, 128, 32));
    EXPECT_EQ (content.cancelButton.getBounds(), Rect (330, 330, 128, 32));

    int submits = 0;
    content.onSubmit = [&] { ++submits; };
    content.textEditor.moveCaretToEnd();
    // Return is consumed by the editor, which inserts a newline at the caret instead of calling
    // onSubmit.
    EXPECT_TRUE (content.textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (content.textEditor.getText(), "First\n");
    EXPECT_EQ (submits, 0);
}

TEST (TextInputContentTest, ReturnInASingleLineFieldSubmits)
{
    TextInputContent content ("Name", "Enter a name", "Abc", true);
    int submits = 0;
    content.onSubmit = [&] { ++submits; };
    // With the single-line flag, Return calls onSubmit once and leaves the text untouched.
    content.textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (submits, 1);
    EXPECT_EQ (content.textEditor.getText(), "Abc");
}

// The host: centring and the keyboard.

struct FixedContent : public VyxModalContent
{
    // A fixed 300×100 content whose Return behaviour the key table chooses.
    explicit FixedContent (bool confirms) : confirmsOnReturn (confirms) { setSize (300, 100); }
    bool confirmsOnReturnKey() const override { return confirmsOnReturn; }
    bool confirmsOnReturn;
};

TEST (EmbeddedDialogHostTest, CentresItsContentAndGivesAContentWithoutSizeTheDefault)
{
    EmbeddedDialogHost host (std::make_unique<FixedContent> (true), {});
    host.setBounds (0, 0, 880, 416);
    // Centred: (880 - 300) / 2 = 290 and (416 - 100) / 2 = 158.
    EXPECT_EQ (host.getDialogContent()->getBounds(), Rect (290, 158, 300, 100));

    host.getDialogContent()->setSize (0, 50);
    host.setBounds (0, 0, 881, 417);
    // A zero width makes the host apply the default 640×384. The odd host size shows the halves
    // rounding down: (881 - 640) / 2 = 120 and (417 - 384) / 2 = 16.
    EXPECT_EQ (host.getDialogContent()->getBounds(), Rect (120, 16, 640, 384));
}

struct KeyCase
{
    const char* name;
    juce::KeyPress key;
    bool contentConfirms;
    bool browserWait;
    bool closing;
    bool consumed;
    // The fields are: contentConfirms becomes confirmsOnReturnKey, browserWait is set as a host
    // property, closing starts a fade-out before the key, and consumed is keyPressed's return
    // value.
    int result; // -1: none
};

class EmbeddedDialogHostKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P (EmbeddedDialogHostKeyTest, TurnsKeysIntoAnswers)
{
    const auto& c = GetParam();
    std::vector<int> results;
    EmbeddedDialogHost host (std::make_unique<FixedContent> (c.contentConfirms),
                             [&] (int r) { results.push_back (r); });
    // The host reads this flag from its component properties by the name "browserWait".
    host.getProperties().set ("browserWait", c.browserWait);
    if (c.closing)
        host.beginFadeOut ({});

    EXPECT_EQ (host.keyPressed (c.key), c.consumed);
    if (c.result < 0)
        EXPECT_TRUE (results.empty());
    else
        EXPECT_EQ (results, std::vector<int> { c.result });
}

const juce::KeyPress returnKey { juce::KeyPress::returnKey };
const juce::KeyPress ctrlReturn { juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0 };
const juce::KeyPress escapeKey { juce::KeyPress::escapeKey };
const juce::KeyPress letterA { 'a', 0, 'a' };

// Escape gives 0 and Return gives 1. A plain Return passes on to a content that does not confirm
// on it, but Ctrl+Return confirms any content. The browserWait flag swallows Return without a
// result, and during a fade-out every key is swallowed with no result.
INSTANTIATE_TEST_SUITE_P (Table, EmbeddedDialogHostKeyTest,
    testing::Values (KeyCase { "escapeCancels", escapeKey, true, false, false, true, 0 },
                     KeyCase { "escapeCancelsAnyContent", escapeKey, false, false, false, true, 0 },
                     KeyCase { "returnConfirms", returnKey, true, false, false, true, 1 },
                     KeyCase { "returnPassesOnInAMultiLineContent", returnKey, false, false, false, false, -1 },
                     KeyCase { "ctrlReturnConfirmsAnyContent", ctrlReturn, false, false, false, true, 1 },
                     KeyCase { "returnWaitsForTheBrowser", returnKey, true, true, false, true, -1 },
                     KeyCase { "otherKeysPassOn", letterA, true, false, false, false, -1 },
                     KeyCase { "escapeWhileFadingOutIsIgnored", escapeKey, true, false, true, true, -1 },
                     KeyCase { "returnWhileFadingOutIsIgnored", returnKey, true, false, true, true, -1 },
                     KeyCase { "anyKeyWhileFadingOutIsSwallowed", letterA, true, false, true, true, -1 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (EmbeddedDialogHostTest, WithoutCallbackItStillTakesEscapeAndReturn)
{
    EmbeddedDialogHost host (std::make_unique<FixedContent> (true), {});
    // With no callback set, Escape and Return are still consumed and nothing is called.
    EXPECT_TRUE (host.keyPressed (escapeKey));
    EXPECT_TRUE (host.keyPressed (returnKey));

    // With no content, Return is not consumed but Escape still is.
    EmbeddedDialogHost empty (nullptr, {});
    EXPECT_FALSE (empty.keyPressed (returnKey));
    EXPECT_TRUE (empty.keyPressed (escapeKey));
}
} // namespace
