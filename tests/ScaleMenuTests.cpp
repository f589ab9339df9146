/*
 * Drives a scale menu, opened from a resize grip in a wrapper window, with synthetic mouse and key
 * events. It checks the menu's layout, fades, dismissal and the scale it asks for. The fixture,
 * built on RescaleFixture, opens the window at a chosen percent on a display of a set size. Its
 * helpers click the grip, read the menu's rows and wait for a menu state by pumping the message
 * loop. The menu is expected to go from closed through opening and open to closing and back to
 * closed. Fades and removal run on timers, so most checks wait for the state they need first.
 */
#include "support/RescaleTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Surface = vyxRescale::Surface;
using TestUtils::HostWindow;

class ScaleMenuFixture : public TestUtils::RescaleFixture
{
protected:
    /** Opens the wrapper at percent on the current display. */
    void openAt (int percent)
    {
        // Only a percent other than 100 is written before opening. Opening at 100 therefore starts
        // with no saved scale, so a later readScaleFile() of 0 shows that nothing was saved.
        if (percent != 100)
            writeScaleFile (percent);
        open();
        // A fatal assertion here only leaves this helper. Callers wrap it in
        // ASSERT_NO_FATAL_FAILURE so that the test stops as well.
        ASSERT_TRUE (settlesAt (percent));
    }

    Surface::ResizeButton& grip() { return surface().getResizeButton(); }

    // This is the grip's centre in window coordinates, which is where sendClick expects its
    // position.
    juce::Point<float> gripCentre() { return inWindow (grip(), grip().getLocalBounds().getCentre().toFloat()); }

    void clickGrip() { TestUtils::sendClick (*window, gripCentre()); }

    bool menuReaches (Surface::MenuState state)
    {
        // Returns what pumpUntil returns, and callers assert on it. Used for states that are
        // reached only after timer callbacks or posted messages.
        return TestUtils::pumpUntil ([&] { return surface().getMenuState() == state; });
    }

    /** Clicks the grip and waits for the fade-in to end. */
    void openMenuByClick()
    {
        clickGrip();
        // The click alone must switch the state to opening, before any message is pumped. Only the
        // fade-in needs the loop.
        ASSERT_EQ (surface().getMenuState(), Surface::opening);
        ASSERT_TRUE (menuReaches (Surface::open));
    }

    // Counts as taking clicks only if both the component and its children intercept them. A
    // closing menu box is expected to fail this, so clicks pass through it while it fades.
    static bool takesClicks (juce::Component& component)
    {
        bool self = false, children = false;
        component.getInterceptsMouseClicks (self, children);
        return self && children;
    }

    std::vector<juce::String> rowTexts()
    {
        // Left empty when the surface has no menu.
        std::vector<juce::String> texts;
        if (auto* menu = surface().getMenu())
            for (auto& row : menu->rows)
                texts.push_back (row->getButtonText());
        return texts;
    }

    void pressEscape()
    {
        // The key goes straight to the window's peer, as a host keystroke would, and then takes
        // JUCE's normal focus and key routing.
        window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    }

    // This is the same clock that LinearFadeWatch reads, so the start times taken here line up
    // with its elapsed time.
    static double now() { return juce::Time::getMillisecondCounterHiRes(); }
};

/** Follows an amount that a timer moves linearly from one end to the other over 250 ms, as seen
    after every turn of the message loop: whether it ever moved back, and whether it ever got
    ahead of the time since before the move began (startMs). A loaded machine runs the timer
    late, which only keeps the amount behind. */
struct LinearFadeWatch
{
    LinearFadeWatch (double startMsToUse, bool risingToUse, float firstAmount)
        : startMs (startMsToUse), rising (risingToUse), last (firstAmount)
    {
        // The first amount is checked as well, so a fade that starts already part way along counts
        // as ahead.
        look (firstAmount);
    }

    void look (float amount)
    {
        // Elapsed time is a fraction of the 250 ms fade. For example, 125 ms after startMs gives
        // 0.5.
        const auto elapsed = (float) ((juce::Time::getMillisecondCounterHiRes() - startMs) / 250.0);
        // A falling amount is turned into progress, so a falling amount of 0.3 counts as 0.7 of
        // the way.
        const auto progress = rising ? amount : 1.0f - amount;
        // The 0.01 slack absorbs timer rounding. A rising amount of 0.52 at 0.5 elapsed counts as
        // ahead.
        ahead += progress > elapsed + 0.01f ? 1 : 0;
        // Only a step against the fade's direction counts. An unchanged amount is allowed, so a
        // late timer that skips a turn does not fail the check.
        backwards += (rising ? amount < last : amount > last) ? 1 : 0;
        last = amount;
    }

    double startMs;
    bool rising;
    float last;
    int ahead = 0, backwards = 0;
};

//==============================================================================
struct MenuCase
{
    const char* name;
    int displayWidth, displayHeight, percent;
    std::vector<const char*> rows;
    // Index of the row expected to be marked as the current scale.
    int currentRow; // -1: none
};

class ScaleMenuLayoutTest : public ScaleMenuFixture,
                            public testing::WithParamInterface<MenuCase> {};

TEST_P (ScaleMenuLayoutTest, ShowsTheScalesThatFitBesideTheGrip)
{
    const auto& c = GetParam();
    display.set ({ 0, 0, c.displayWidth, c.displayHeight });
    ASSERT_NO_FATAL_FAILURE (openAt (c.percent));
    ASSERT_NO_FATAL_FAILURE (openMenuByClick());

    std::vector<juce::String> expected (c.rows.begin(), c.rows.end());
    EXPECT_EQ (rowTexts(), expected);

    auto* menu = surface().getMenu();
    auto* box = surface().getMenuBox();
    ASSERT_NE (menu, nullptr);
    ASSERT_NE (box, nullptr);

    // In design units, inside the content: rows of 80 x 32 with 4 above and below, the call-out's
    // right edge 4 left of the grip and its bottom 8 above the design area's bottom.
    const auto height = (int) c.rows.size() * 32 + 8;
    EXPECT_EQ (box->getParentComponent(), content);
    EXPECT_EQ (menu->getBounds(), juce::Rectangle<int> (0, 0, 80, height));
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (760, 416 - height - 8, 80, height));
    // With the box's right edge at 840, the grip is expected to start at 844.
    EXPECT_EQ (box->getRight() + 4, grip().getX());
    EXPECT_FLOAT_EQ (box->getAlpha(), 1.0f);
    // While open the box is modal, which is how a click elsewhere reaches it as a click outside.
    EXPECT_TRUE (juce::ModalComponentManager::getInstance()->isModal (box));

    for (size_t i = 0; i < menu->rows.size(); ++i)
    {
        const auto& row = *menu->rows[i];
        EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, (int) i * 32 + 4, 80, 32));
        EXPECT_EQ (row.isCurrent, (int) i == c.currentRow) << i;
        EXPECT_EQ (row.roundTop, i == 0);
        EXPECT_EQ (row.roundBottom, i + 1 == menu->rows.size());
        // getIntValue reads the leading digits, so "150%" gives 150. A row is expected to be
        // enabled exactly when the surface says that percent fits on the display.
        EXPECT_EQ (row.isEnabled(), surface().fitsOnDisplay (row.getButtonText().getIntValue()));
    }

    saveSnapshot (juce::String ("torb-menu-") + c.name);
}

INSTANTIATE_TEST_SUITE_P (Table, ScaleMenuLayoutTest,
    testing::Values (MenuCase { "allFit", 1920, 1200, 100, { "75%", "100%", "150%", "200%" }, 1 },
                     MenuCase { "at150On1440x900", 1440, 900, 150, { "75%", "100%", "150%" }, 2 },
                     MenuCase { "twoFit", 1280, 800, 100, { "75%", "100%" }, 1 },
                     MenuCase { "at200", 1920, 1200, 200, { "75%", "100%", "150%", "200%" }, 3 },
                     MenuCase { "noneFits", 400, 300, 75, { "75%" }, 0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
using ScaleMenuTest = ScaleMenuFixture;

TEST_F (ScaleMenuTest, FadesInAndOutLinearlyOver250Milliseconds)
{
    ASSERT_NO_FATAL_FAILURE (openAt (100));
    const auto openedAt = now();
    clickGrip();
    // A SafePointer turns null once the component is deleted. This lets the later loops notice the
    // box being removed without touching a freed object.
    const juce::Component::SafePointer<juce::Component> box (surface().getMenuBox());
    ASSERT_NE (box, nullptr);
    // The box starts fully transparent, and the fade-in raises it from there.
    EXPECT_EQ (box->getAlpha(), 0.0f);

    // Rising steadily, never ahead of the time, and opening until the fade's whole length has
    // passed.
    LinearFadeWatch fadeIn (openedAt, true, box->getAlpha());
    int notOpening = 0;
    ASSERT_TRUE (TestUtils::pumpUntil ([&]
    {
        fadeIn.look (box->getAlpha());
        // Counts any turn where the box is still not opaque but the state has already left
        // opening. The state must stay opening for the whole fade.
        notOpening += (box->getAlpha() < 1.0f && surface().getMenuState() != Surface::opening) ? 1 : 0;
        return surface().getMenuState() != Surface::opening;
    }));
    EXPECT_EQ (surface().getMenuState(), Surface::open);
    EXPECT_FLOAT_EQ (box->getAlpha(), 1.0f);
    EXPECT_GE (now() - openedAt, 250.0);
    EXPECT_EQ (fadeIn.ahead, 0);
    EXPECT_EQ (fadeIn.backwards, 0);
    EXPECT_EQ (notOpening, 0);

    const auto closedAt = now();
    pressEscape();
    EXPECT_EQ (surface().getMenuState(), Surface::closing);
    // A closing box stops intercepting clicks at once, before its fade-out starts.
    EXPECT_FALSE (takesClicks (*box));

    // It leaves its modal state at once (from a posted message), long before its fade ends.
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return box == nullptr || ! juce::ModalComponentManager::getInstance()->isModal (box); }));

    // On a slow machine the box may already be gone by now. The watch then starts from an amount
    // of 0.
    LinearFadeWatch fadeOut (closedAt, false, box != nullptr ? box->getAlpha() : 0.0f);
    ASSERT_TRUE (TestUtils::pumpUntil ([&]
    {
        if (box != nullptr)
            fadeOut.look (box->getAlpha());
        return surface().getMenuState() == Surface::closed;
    }));
    // Reaching closed means the box has been deleted, not just hidden.
    EXPECT_EQ (box, nullptr);
    EXPECT_GE (now() - closedAt, 250.0);
    EXPECT_EQ (fadeOut.ahead, 0);
    EXPECT_EQ (fadeOut.backwards, 0);
    EXPECT_EQ (surface().getMenuBox(), nullptr);
    EXPECT_EQ (surface().getMenu(), nullptr);
}

TEST_F (ScaleMenuTest, OnlyAClickPicksAScaleNeverAKey)
{
    ASSERT_NO_FATAL_FAILURE (openAt (100));
    ASSERT_NO_FATAL_FAILURE (openMenuByClick());

    // Neither end row may hold keyboard focus, so no key can act on a row.
    for (auto* row : { surface().getMenu()->rows.front().get(), surface().getMenu()->rows.back().get() })
        EXPECT_FALSE (row->hasKeyboardFocus (false)) << row->getButtonText();

    // Return, space, down arrow, tab and the digit 2 each try a different way a key could pick or
    // move to a row.
    const juce::KeyPress keys[] = { juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::spaceKey),
                                    juce::KeyPress (juce::KeyPress::downKey), juce::KeyPress (juce::KeyPress::tabKey),
                                    juce::KeyPress ('2', {}, '2') };
    for (const auto& key : keys)
    {
        window->getPeer()->handleKeyPress (key);
        TestUtils::pumpMessages (20);
        // A requested percent of 0 means no scale change is pending.
        EXPECT_EQ (surface().getRequestedPercent(), 0) << key.getTextDescription();
        EXPECT_EQ (surface().getCurrentPercent(), 100) << key.getTextDescription();
    }

    pressEscape();
    EXPECT_EQ (surface().getMenuState(), Surface::closing);
    ASSERT_TRUE (menuReaches (Surface::closed));
    EXPECT_EQ (surface().getCurrentPercent(), 100);
    EXPECT_EQ (readScaleFile(), 0); // nothing was saved
}

TEST_F (ScaleMenuTest, AClickOutsideDismissesTheMenuWithoutReachingTheEditor)
{
    ASSERT_NO_FATAL_FAILURE (openAt (100));
    ASSERT_NO_FATAL_FAILURE (openMenuByClick());

    int contentPresses = 0;
    // Counts presses that reach the editor content. The listener is added without nested children,
    // so only presses on the content itself count.
    struct Counter : juce::MouseListener
    {
        explicit Counter (int& n) : presses (n) {}
        void mouseDown (const juce::MouseEvent&) override { ++presses; }
        int& presses;
    } counter (contentPresses);
    content->addMouseListener (&counter, false);

    // Point (100, 100) in the window is far from the box, which sits near the bottom right of the
    // design area.
    TestUtils::sendClick (*window, { 100.0f, 100.0f });
    EXPECT_EQ (surface().getMenuState(), Surface::closing);
    EXPECT_EQ (contentPresses, 0);
    ASSERT_TRUE (menuReaches (Surface::closed));

    // Counter is a local, so it must be removed before it goes out of scope. Otherwise content
    // would keep a pointer to a dead listener.
    content->removeMouseListener (&counter);
}

TEST_F (ScaleMenuTest, TheGripClosesTheMenuAndReopensTheFadingOne)
{
    ASSERT_NO_FATAL_FAILURE (openAt (100));

    // Once the menu has left its modal state and begun to fade, a click on the grip reopens it
    // from where it got to. A machine that stalls for the whole fade before the menu leaves its
    // modal state finds it gone; the menu is then opened and closed again.
    juce::Component::SafePointer<juce::Component> box;
    // A null box after an attempt means the menu was deleted before it was seen fading out of its
    // modal state. The menu is then opened and closed again, up to 20 times.
    for (int attempt = 0; attempt < 20 && box == nullptr; ++attempt)
    {
        ASSERT_NO_FATAL_FAILURE (openMenuByClick());
        box = surface().getMenuBox();

        // While modal, a click on the grip counts as a click outside.
        clickGrip();
        EXPECT_EQ (surface().getMenuState(), Surface::closing);

        ASSERT_TRUE (TestUtils::pumpUntil ([&]
        {
            return box == nullptr || (! juce::ModalComponentManager::getInstance()->isModal (box) && box->getAlpha() < 1.0f);
        }));
    }
    ASSERT_NE (box, nullptr);
    const auto alphaBefore = box->getAlpha();
    // The alpha must be above 0 so that the reopen below starts part way through the fade.
    ASSERT_GT (alphaBefore, 0.0f);

    clickGrip();
    EXPECT_EQ (surface().getMenuState(), Surface::opening);
    EXPECT_EQ (surface().getMenuBox(), box);
    // Reopening keeps the same box and resumes from its current alpha instead of starting the fade
    // again from 0.
    EXPECT_FLOAT_EQ (box->getAlpha(), alphaBefore);
    EXPECT_TRUE (takesClicks (*box));
    EXPECT_TRUE (juce::ModalComponentManager::getInstance()->isModal (box));

    ASSERT_TRUE (menuReaches (Surface::open));
    EXPECT_EQ (surface().getMenuBox(), box);
    EXPECT_FLOAT_EQ (box->getAlpha(), 1.0f);
}

TEST_F (ScaleMenuTest, ARowAsksForItsScaleAndTheFileKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE (openAt (100));
    ASSERT_NO_FATAL_FAILURE (openMenuByClick());

    // At 100% on the default display the rows are 75%, 100%, 150% and 200%, so index 2 is 150%.
    auto& row = *surface().getMenu()->rows[2];
    ASSERT_EQ (row.getButtonText(), "150%");
    // Moving the mouse with no buttons held is a hover. The pump gives the hover highlight time to
    // settle before the snapshot.
    TestUtils::sendMouse (*window, inWindow (row, row.getLocalBounds().getCentre().toFloat()), {});
    TestUtils::pumpMessages (300);
    saveSnapshot ("torb-menu-hover");

    TestUtils::sendClick (*window, inWindow (row, row.getLocalBounds().getCentre().toFloat()));
    EXPECT_EQ (surface().getMenuState(), Surface::closing);
    // The click itself records the request, before the window has resized.
    EXPECT_EQ (surface().getRequestedPercent(), 150);

    ASSERT_TRUE (settlesAt (150));
    ASSERT_TRUE (menuReaches (Surface::closed));
    // The chosen scale is written to the scale file only after the window has settled at it.
    EXPECT_EQ (readScaleFile(), 150);

    ASSERT_NO_FATAL_FAILURE (openMenuByClick());
    EXPECT_TRUE (surface().getMenu()->rows[2]->isCurrent);
    EXPECT_FALSE (surface().getMenu()->rows[1]->isCurrent);
    saveSnapshot ("torb-menu-at150");
}

TEST_F (ScaleMenuTest, AScaleThatNoLongerFitsOnlyClosesTheMenu)
{
    ASSERT_NO_FATAL_FAILURE (openAt (100));
    ASSERT_NO_FATAL_FAILURE (openMenuByClick());

    auto& row = *surface().getMenu()->rows[3];
    ASSERT_EQ (row.getButtonText(), "200%");
    // The display shrinks while the menu is open, so the 200% row no longer fits when it is
    // clicked.
    display.set ({ 0, 0, 1440, 900 });
    TestUtils::sendClick (*window, inWindow (row, row.getLocalBounds().getCentre().toFloat()));

    EXPECT_EQ (surface().getMenuState(), Surface::closing);
    // The click closes the menu, but no request is made, neither at once nor after the menu
    // closes.
    EXPECT_EQ (surface().getRequestedPercent(), 0);
    ASSERT_TRUE (menuReaches (Surface::closed));
    EXPECT_EQ (surface().getRequestedPercent(), 0);
    EXPECT_EQ (surface().getCurrentPercent(), 100);
    EXPECT_EQ (readScaleFile(), 0);
}

TEST_F (ScaleMenuTest, TheOnlyRowOfADisplayWhereNothingFitsDoesNothing)
{
    display.set ({ 0, 0, 400, 300 });
    ASSERT_NO_FATAL_FAILURE (openAt (75));
    ASSERT_NO_FATAL_FAILURE (openMenuByClick());

    auto& row = *surface().getMenu()->rows[0];
    EXPECT_FALSE (row.isEnabled());
    TestUtils::sendClick (*window, inWindow (row, row.getLocalBounds().getCentre().toFloat()));
    // A disabled row swallows the click. It is not treated as a click outside, so the menu stays
    // open.
    EXPECT_EQ (surface().getMenuState(), Surface::open);
    EXPECT_EQ (surface().getRequestedPercent(), 0);
}

TEST_F (ScaleMenuTest, DoesNotOpenWhileAScaleIsPendingOrAnotherComponentIsModal)
{
    ASSERT_NO_FATAL_FAILURE (openAt (100));

    // With the ignore policy the host window does not carry out the resize, which keeps the 150
    // request pending while the grip is clicked.
    window->policy = HostWindow::Policy::ignore;
    surface().applyPercent (150, false);
    clickGrip();
    EXPECT_EQ (surface().getMenuState(), Surface::closed);
    // Waits for the surface to report no pending request before the second condition is tried.
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return surface().getRequestedPercent() == 0; }));

    juce::Component dialog;
    content->addAndMakeVisible (dialog);
    dialog.setBounds (0, 0, 100, 100);
    // Passing false lets the dialog go modal without taking keyboard focus. Any modal component is
    // enough to block the menu.
    dialog.enterModalState (false);
    // openMenu is called directly here, so the refusal does not depend on the grip's click
    // handling.
    surface().openMenu();
    EXPECT_EQ (surface().getMenuState(), Surface::closed);
    dialog.exitModalState (0);
    content->removeChildComponent (&dialog);

    // Once nothing is pending and nothing else is modal, the menu opens normally.
    ASSERT_NO_FATAL_FAILURE (openMenuByClick());
}

TEST_F (ScaleMenuTest, ThePartOfTheGripThatTheEditorCoversIsNeitherDrawnNorClickable)
{
    ASSERT_NO_FATAL_FAILURE (openAt (100));
    // Counts pixels brighter than 0.5 in columns [fromX, toX). The grip's two halves are columns
    // 0–13 and 14–27.
    auto bright = [] (const juce::Image& image, int fromX, int toX)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = fromX; x < toX; ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                    ++count;
        return count;
    };

    const auto uncovered = grip().createComponentSnapshot (grip().getLocalBounds());
    EXPECT_GT (bright (uncovered, 0, 14), 0);
    EXPECT_GT (bright (uncovered, 14, 28), 0);

    // A panel of the editor slides over the grip's left half (design coordinates).
    content->occluded = { 700, 300, 144 + 14, 200 };
    content->repaint();
    grip().repaint();

    const auto covered = grip().createComponentSnapshot (grip().getLocalBounds());
    EXPECT_EQ (bright (covered, 0, 14), 0);
    EXPECT_GT (bright (covered, 14, 28), 0);
    TestUtils::pumpMessages (50);
    saveSnapshot ("torb-grip-covered");

    // The covered half fails hit-testing, so clicks there fall through instead of opening the
    // menu.
    EXPECT_FALSE (grip().hitTest (5, 14));
    EXPECT_TRUE (grip().hitTest (22, 14));

    TestUtils::sendClick (*window, inWindow (grip(), { 5.0f, 14.0f }));
    EXPECT_EQ (surface().getMenuState(), Surface::closed);
    TestUtils::sendClick (*window, inWindow (grip(), { 22.0f, 14.0f }));
    EXPECT_EQ (surface().getMenuState(), Surface::opening);
}

TEST_F (ScaleMenuTest, APressThatStartsElsewhereDoesNotOpenTheMenu)
{
    ASSERT_NO_FATAL_FAILURE (openAt (100));
    const auto elsewhere = juce::Point<float> (600.0f, 300.0f);
    TestUtils::sendMouse (*window, elsewhere, {});
    // The press starts away from the grip and is then dragged onto it and released there. Opening
    // needs a press that also began on the grip.
    TestUtils::sendMouse (*window, elsewhere, juce::ModifierKeys::leftButtonModifier);
    TestUtils::sendMouse (*window, gripCentre(), juce::ModifierKeys::leftButtonModifier);
    TestUtils::sendMouse (*window, gripCentre(), {});
    EXPECT_EQ (surface().getMenuState(), Surface::closed);
}

TEST_F (ScaleMenuTest, TheGripLightsUpWhileHeldAndWhileTheMenuIsOpen)
{
    ASSERT_NO_FATAL_FAILURE (openAt (100));
    // Waits for any leftover hover highlight from opening to die away, so the rise is measured
    // from 0.
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return grip().getHoverAmount() <= 0.0f; }));

    // Held down: the highlight rises steadily to full over 250 ms, never ahead of the time.
    const auto pressedAt = now();
    // The mouse moves onto the grip before the press, as a real pointer would.
    TestUtils::sendMouse (*window, gripCentre(), {});
    TestUtils::sendMouse (*window, gripCentre(), juce::ModifierKeys::leftButtonModifier);
    LinearFadeWatch rise (pressedAt, true, grip().getHoverAmount());
    ASSERT_TRUE (TestUtils::pumpUntil ([&]
    {
        rise.look (grip().getHoverAmount());
        return grip().getHoverAmount() >= 1.0f;
    }));
    EXPECT_GE (now() - pressedAt, 250.0);
    EXPECT_EQ (rise.ahead, 0);
    EXPECT_EQ (rise.backwards, 0);

    // Released: the menu opens and keeps it lit. It never falls while the menu fades in and
    // stays open, and is full once the menu is.
    const auto releasedAt = now();
    TestUtils::sendMouse (*window, gripCentre(), {});
    ASSERT_EQ (surface().getMenuState(), Surface::opening);
    auto last = grip().getHoverAmount();
    int falls = 0;
    ASSERT_TRUE (TestUtils::pumpUntil ([&]
    {
        falls += grip().getHoverAmount() < last ? 1 : 0;
        last = grip().getHoverAmount();
        // Waits past the 250 ms fade, with 300 ms of margin, for the menu to be open and the
        // highlight full. Any drop in between counts as a fall.
        return surface().getMenuState() == Surface::open && now() - releasedAt > 300.0 && last >= 1.0f;
    }));
    EXPECT_EQ (falls, 0);
    EXPECT_FLOAT_EQ (grip().getHoverAmount(), 1.0f);

    // Dismissed: it falls back steadily to nothing.
    const auto dismissedAt = now();
    // Dismissing directly starts the same fade-out as any other way of closing.
    surface().dismissMenu();
    LinearFadeWatch fall (dismissedAt, false, grip().getHoverAmount());
    ASSERT_TRUE (TestUtils::pumpUntil ([&]
    {
        fall.look (grip().getHoverAmount());
        return grip().getHoverAmount() <= 0.0f;
    }));
    EXPECT_EQ (fall.ahead, 0);
    EXPECT_EQ (fall.backwards, 0);
}

TEST_F (ScaleMenuTest, HidingTheWindowRemovesTheMenuAtTheNextTick)
{
    ASSERT_NO_FATAL_FAILURE (openAt (100));
    ASSERT_NO_FATAL_FAILURE (openMenuByClick());

    window->setVisible (false);
    // Hiding the window is expected to remove the menu on a later tick. Pumping until closed
    // covers that delay.
    ASSERT_TRUE (menuReaches (Surface::closed));
    EXPECT_EQ (surface().getMenuBox(), nullptr);
}

TEST_F (ScaleMenuTest, LoweringTheScaleByItselfFadesTheMenuOut)
{
    ASSERT_NO_FATAL_FAILURE (openAt (150));
    ASSERT_NO_FATAL_FAILURE (openMenuByClick());

    // At 1280 × 800 only 75% and 100% fit, as in the twoFit case, so the surface drops from 150 to
    // 100 and closes the menu.
    display.set ({ 0, 0, 1280, 800 });
    ASSERT_TRUE (menuReaches (Surface::closed));
    ASSERT_TRUE (settlesAt (100));
    // The scale file still holds 150, because a drop forced by the display is not saved.
    EXPECT_EQ (readScaleFile(), 150);
}
} // namespace
