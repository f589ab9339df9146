// The editor's buttons clicked on the screen in a VST3 host's window, at 100 % and 200 %: what
// each click changes in the hosted instance (its parameters and their gestures, its document,
// the preference file, the web page it would open) and what the screen then shows.

#include "hosted/support/HostedEditorAtScale.h"
#include "hosted/support/VirtualScreen.h"
#include "support/AudioTestUtils.h"
#include "support/ParameterWatcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace
{
/** Puts a stand-in for xdg-open first on the PATH: the address the editor hands to the system's
    browser launcher lands in a file instead of a browser. */
class RecordedBrowser
{
public:
    RecordedBrowser()
    {
        folder.createDirectory();
        const auto script = folder.getChildFile ("xdg-open");
        // Written without a byte-order header and with plain newline endings, so the shebang line
        // is the file's first bytes and the shell can run the script.
        script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.getFullPathName() + "'\n", false,
                                false, "\n");
        script.setExecutePermission (true);

        // PATH is saved before it is changed so the destructor can put it back; when PATH is
        // unset, the fallback given here is what gets restored.
        previousPath = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
        ::setenv ("PATH", (folder.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    }

    // Restores PATH and deletes the folder with its record, so each test starts with no recorded
    // addresses and later tests reach the system's own launcher again.
    ~RecordedBrowser()
    {
        ::setenv ("PATH", previousPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    // One entry per launcher call, in call order; trimEnd drops the final newline so the last line
    // does not add an empty entry.
    juce::StringArray addresses() const { return juce::StringArray::fromLines (opened.loadFileAsString().trimEnd()); }

private:
    // Declared before opened on purpose: members initialise in declaration order, and opened is
    // derived from folder.
    juce::File folder { juce::File::createTempFile ("torb-browser") };
    juce::File opened { folder.getChildFile ("opened.txt") };
    juce::String previousPath;
};

// Accent test: strong red and blue with weak green; isPinkKnob below differs only in allowing blue
// down to 110 instead of 130.
bool isAccent (juce::Colour c) { return c.getRed() > 170 && c.getBlue() > 130 && c.getGreen() < 140; }
// Off buttons are judged by red and blue within 11 of 0x2d (45), so 34 to 56 pass, e.g. red 50 and
// blue 40; green is not checked.
bool isButtonOff (juce::Colour c) { return std::abs (c.getRed() - 0x2d) < 12 && std::abs (c.getBlue() - 0x2d) < 12; }
bool isPinkKnob (juce::Colour c) { return c.getRed() > 170 && c.getBlue() > 110 && c.getGreen() < 140; }

// Parameterised by the scale percent (100 or 200), which GetParam also appends to every
// screenshot's file name so both scales keep their pictures.
class EditorButtonsOnScreen : public HostedEditorAtScale
{
protected:
    // The window opens only when the base setup succeeded, so no test runs against a half-built
    // host.
    void SetUp() override
    {
        HostedEditorAtScale::SetUp();
        if (! HasFatalFailure())
            openWindow();
    }

    /** A click at a point of the design (880 x 416), on the screen. */
    void click (float x, float y)
    {
        // ASSERT_TRUE here ends only this helper, not the test; the message pump afterwards lets
        // the editor handle the click before the caller checks its effect.
        ASSERT_TRUE (window->click (onScreen ({ x, y })));
        TestUtils::pumpMessages (60);
    }

    // skip chooses a later parameter with the same name, e.g. parameter ("Mode", 1) takes the
    // second one, which the advanced-panel test uses as the mixing switch.
    juce::AudioProcessorParameter& parameter (const char* name, int skip = 0)
    {
        auto* found = host->parameterNamed (name, skip);
        EXPECT_NE (found, nullptr) << name;
        return *found;
    }

    using Checks = std::function<juce::StringArray (const std::function<juce::Colour (float, float)>& at)>;

    /** What the checks find wrong in the screen's picture of the editor, with the pointer moved
        off it so that no hover highlight shows; taken again while they fail
        (HostedEditorWindow::screenshotUntil). The checks read the pixels at points of the design. */
    juce::StringArray screenshotAndCheck (const juce::String& name, const Checks& checks) const
    {
        VirtualScreen::runWhilePumping ({ "xdotool", "mousemove", "5", "5" });

        return window->screenshotUntil ([&checks, this] (const juce::Image& shot)
        {
            // A design point is multiplied by scale() and rounded to the nearest pixel; with a
            // scale of 2.0, (433.5, 256) reads pixel (867, 512).
            return checks ([&shot, this] (float x, float y)
                           { return shot.getPixelAt (juce::roundToInt (x * scale()), juce::roundToInt (y * scale())); });
        }, VirtualScreen::pictureFile (name + "-" + juce::String (GetParam())));
    }

    // Problems are collected rather than reported at once, so a failing check returns a list that
    // screenshotUntil can retry on and the test prints in full.
    static void expect (juce::StringArray& problems, bool holds, const juce::String& what)
    {
        if (! holds)
            problems.add (what);
    }

    /** The active slot as the hosted instance's document tells it: "1" for A, "0" for B. */
    juce::String activeSlotIsA() const
    {
        // With no document the result is empty, which matches neither "1" nor "0", so the callers'
        // checks fail instead of dereferencing null.
        const auto document = TestUtils::stateDocument (*host->instance);
        return document != nullptr ? document->getStringAttribute ("isStateA") : juce::String();
    }
};

//==============================================================================
TEST_P (EditorButtonsOnScreen, TheModeButtonsAndTheModeParameterFollowEachOther)
{
    auto& mode = parameter ("Mode");
    ASSERT_EQ (mode.getText (0.0f, 100), "Basic");
    TestUtils::ParameterWatcher gestures (mode);

    // The order visits every button, changes the value on each click and ends on Basic; button
    // index centres sit at x 488 + 64 × index, e.g. index 3 at x 680.
    for (const int index : { 1, 3, 2, 0 })
    {
        click (488.0f + 64.0f * static_cast<float> (index), 128.0f);
        // Normalised value times 3 gives the button index, e.g. index 2 is 2/3; the tolerance
        // absorbs float rounding.
        EXPECT_TRUE (TestUtils::pumpUntil ([&] { return std::abs (mode.getValue() * 3.0f - static_cast<float> (index)) < 0.01f; }))
            << "Mode after a click on button " << index << ": " << mode.getValue();
    }

    // Four clicks must give exactly four begin/end pairs, one gesture per click.
    EXPECT_EQ (gestures.gestureBegins, 4);
    EXPECT_EQ (gestures.gestureEnds, 4);

    // The host's automation selects SNARE on the screen.
    mode.setValueNotifyingHost (2.0f / 3.0f);
    // 2/3 selects index 2; the checks sample each button at x 462 + 64 × i, row 140, and only i =
    // 2 may show the accent.
    const auto problems = screenshotAndCheck ("torb-buttons-mode-snare", [] (const auto& at)
    {
        juce::StringArray p;
        for (int i = 0; i < 4; ++i)
            expect (p, isAccent (at (462.0f + 64.0f * static_cast<float> (i), 140.0f)) == (i == 2),
                    "Mode button " + juce::String (i) + ": " + at (462.0f + 64.0f * static_cast<float> (i), 140.0f).toDisplayString (true));
        return p;
    });
    EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");
}

TEST_P (EditorButtonsOnScreen, BypassSwitchesInOneGesturePerClickAndDimsTheControls)
{
    auto& bypass = parameter ("Bypass");
    TestUtils::ParameterWatcher gestures (bypass);

    click (807.0f, 32.0f);
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return bypass.getValue() > 0.5f; }));
    // The watcher lives for the whole test, so counts accumulate: 1 after this click, 2 after the
    // second.
    EXPECT_EQ (gestures.gestureBegins, 1);
    EXPECT_EQ (gestures.gestureEnds, 1);

    auto problems = screenshotAndCheck ("torb-buttons-bypassed", [] (const auto& at)
    {
        juce::StringArray p;
        // Dimming is judged at the Reduction knob's point, which is pink only while the controls
        // are live.
        expect (p, ! isPinkKnob (at (120.0f, 288.0f)), "Reduction knob not dimmed: " + at (120.0f, 288.0f).toDisplayString (true));
        return p;
    });
    EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");

    click (807.0f, 32.0f);
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return bypass.getValue() < 0.5f; }));
    EXPECT_EQ (gestures.gestureBegins, 2);
    EXPECT_EQ (gestures.gestureEnds, 2);

    problems = screenshotAndCheck ("torb-buttons-not-bypassed", [] (const auto& at)
    {
        juce::StringArray p;
        expect (p, isPinkKnob (at (120.0f, 288.0f)), "Reduction knob still dimmed: " + at (120.0f, 288.0f).toDisplayString (true));
        return p;
    });
    EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");
}

TEST_P (EditorButtonsOnScreen, TheAdvancedPanelOpensWithTheMixingSwitchThatFollowsItsParameter)
{
    auto& mixing = parameter ("Mode", 1);
    // The second parameter named Mode reads MIXING at its top value, and the test starts from that
    // side.
    ASSERT_EQ (mixing.getText (1.0f, 100), "MIXING");
    ASSERT_GT (mixing.getValue(), 0.5f);

    // The pixel under the switch with the panel closed, kept so the final check can demand the
    // identical colour once the panel closes again.
    juce::Colour uncovered;
    auto problems = screenshotAndCheck ("torb-buttons-advanced-closed", [&uncovered] (const auto& at)
    {
        uncovered = at (766.0f, 96.0f);
        return juce::StringArray();
    });
    ASSERT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");

    // The same point toggles the advanced panel open here and closed at the end of the test.
    click (753.0f, 32.0f);
    problems = screenshotAndCheck ("torb-buttons-advanced-open", [] (const auto& at)
    {
        juce::StringArray p;
        expect (p, isAccent (at (766.0f, 96.0f)), "the MIXING switch is not on: " + at (766.0f, 96.0f).toDisplayString (true));
        return p;
    });
    EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");

    TestUtils::ParameterWatcher gestures (mixing);
    // A fresh watcher counts only this switch click, which must drop the value below 0.5 in a
    // single gesture.
    click (808.0f, 96.0f);
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return mixing.getValue() < 0.5f; }));
    EXPECT_EQ (gestures.gestureBegins, 1);
    EXPECT_EQ (gestures.gestureEnds, 1);

    problems = screenshotAndCheck ("torb-buttons-live", [] (const auto& at)
    {
        juce::StringArray p;
        expect (p, isButtonOff (at (766.0f, 96.0f)), "the switch does not show LIVE: " + at (766.0f, 96.0f).toDisplayString (true));
        return p;
    });
    EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");

    // From the host: the switch turns on again.
    mixing.setValueNotifyingHost (1.0f);
    problems = screenshotAndCheck ("torb-buttons-mixing", [] (const auto& at)
    {
        juce::StringArray p;
        expect (p, isAccent (at (766.0f, 96.0f)), "the switch does not show MIXING: " + at (766.0f, 96.0f).toDisplayString (true));
        return p;
    });
    EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");

    // Closed again, the main controls show where the panel was.
    click (753.0f, 32.0f);
    problems = screenshotAndCheck ("torb-buttons-advanced-closed-again", [&uncovered] (const auto& at)
    {
        juce::StringArray p;
        // Exact equality with the colour taken before opening, not a range, so any remnant of the
        // panel fails.
        expect (p, at (766.0f, 96.0f) == uncovered, "the panel still shows: " + at (766.0f, 96.0f).toDisplayString (true));
        return p;
    });
    EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");
}

TEST_P (EditorButtonsOnScreen, TheSlotButtonsSwitchTheActiveSlot)
{
    ASSERT_EQ (activeSlotIsA(), "1");

    // The button at x 707 selects slot B ("0") and the one at x 673 selects A again.
    click (707.0f, 32.0f);
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return activeSlotIsA() == "0"; }));

    click (673.0f, 32.0f);
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return activeSlotIsA() == "1"; }));
}

// The info panel from the hit area on the logo: MANUAL and WEBSITE hand the maker's fixed
// addresses to the system's browser launcher; SHORTCUTS writes the preference file.
TEST_P (EditorButtonsOnScreen, TheInfoPanelsButtonsOpenThePagesAndSwitchTheShortcuts)
{
    // Created before any click so the editor's launcher call already finds the recording script on
    // PATH; it is removed when the test ends.
    const RecordedBrowser browser;
    // The preference file is read from the fixture's config folder, where the editor writes it.
    const auto preference = config.getFolder().getChildFile ("Vyxsen").getChildFile ("Rescale-TORB-Shortcuts.pref");

    juce::Colour uncovered;
    auto problems = screenshotAndCheck ("torb-buttons-info-closed", [&uncovered] (const auto& at)
    {
        uncovered = at (70.0f, 240.0f);
        return juce::StringArray();
    });
    ASSERT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");

    // The hit area on the logo opens the info panel, whose buttons are then checked at x 70 in
    // rows 240, 280 and 320.
    click (96.0f, 32.0f);
    problems = screenshotAndCheck ("torb-buttons-info-open", [] (const auto& at)
    {
        juce::StringArray p;
        expect (p, isButtonOff (at (70.0f, 240.0f)), "no MANUAL button: " + at (70.0f, 240.0f).toDisplayString (true));
        expect (p, isButtonOff (at (70.0f, 280.0f)), "no WEBSITE button: " + at (70.0f, 280.0f).toDisplayString (true));
        expect (p, isAccent (at (70.0f, 320.0f)), "SHORTCUTS is not on: " + at (70.0f, 320.0f).toDisplayString (true));
        return p;
    });
    EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");

    // One at a time: the second launcher would otherwise race the first to the file.
    click (128.0f, 240.0f);
    // Waiting for each entry before the next click also fixes the expected order: manual page
    // first, then website.
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return browser.addresses().size() == 1; }))
        << browser.addresses().joinIntoString (", ");
    click (128.0f, 280.0f);
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return browser.addresses().size() == 2; }))
        << browser.addresses().joinIntoString (", ");
    EXPECT_EQ (browser.addresses().joinIntoString (", "), "https://vyxsen.com/torb/manual, https://vyxsen.com/torb");

    // SHORTCUTS starts on, so the first click must write "0\n" and the second "1\n".
    click (128.0f, 320.0f);
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return preference.loadFileAsString() == "0\n"; }))
        << preference.getFullPathName() << ": " << preference.loadFileAsString().quoted();
    problems = screenshotAndCheck ("torb-buttons-shortcuts-off", [] (const auto& at)
    {
        juce::StringArray p;
        expect (p, isButtonOff (at (70.0f, 320.0f)), "SHORTCUTS is not off: " + at (70.0f, 320.0f).toDisplayString (true));
        return p;
    });
    EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");

    click (128.0f, 320.0f);
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return preference.loadFileAsString() == "1\n"; }));

    // A click beside the panel closes it.
    click (600.0f, 300.0f);
    // Closing is confirmed by the MANUAL button's point returning to the exact colour it had
    // before the panel opened.
    problems = screenshotAndCheck ("torb-buttons-info-closed-again", [&uncovered] (const auto& at)
    {
        juce::StringArray p;
        expect (p, at (70.0f, 240.0f) == uncovered, "the panel still shows: " + at (70.0f, 240.0f).toDisplayString (true));
        return p;
    });
    EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");
}

// Each test runs twice, named with the suffix Percent100 or Percent200.
INSTANTIATE_TEST_SUITE_P (Scales, EditorButtonsOnScreen, testing::Values (100, 200),
                          [] (const auto& testCase) { return "Percent" + std::to_string (testCase.param); });
} // namespace
