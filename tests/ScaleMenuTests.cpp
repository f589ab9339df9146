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
        if (percent != 100)
            writeScaleFile (percent);
        open();
        ASSERT_TRUE (settlesAt (percent));
    }

    Surface::ResizeButton& grip() { return surface().getResizeButton(); }

    juce::Point<float> gripCentre() { return inWindow (grip(), grip().getLocalBounds().getCentre().toFloat()); }

    void clickGrip() { TestUtils::sendClick (*window, gripCentre()); }

    bool menuReaches (Surface::MenuState state, int timeoutMs = 1000)
    {
        return TestUtils::pumpUntil ([&] { return surface().getMenuState() == state; }, timeoutMs);
    }

    /** Clicks the grip and waits for the fade-in to end. */
    void openMenuByClick()
    {
        clickGrip();
        ASSERT_EQ (surface().getMenuState(), Surface::opening);
        ASSERT_TRUE (menuReaches (Surface::open));
    }

    static bool takesClicks (juce::Component& component)
    {
        bool self = false, children = false;
        component.getInterceptsMouseClicks (self, children);
        return self && children;
    }

    std::vector<juce::String> rowTexts()
    {
        std::vector<juce::String> texts;
        if (auto* menu = surface().getMenu())
            for (auto& row : menu->rows)
                texts.push_back (row->getButtonText());
        return texts;
    }

    void pressEscape()
    {
        window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    }
};

//==============================================================================
struct MenuCase
{
    const char* name;
    int displayWidth, displayHeight, percent;
    std::vector<const char*> rows;
    int currentRow; // -1: none
};

class ScaleMenuLayoutTest : public ScaleMenuFixture,
                            public testing::WithParamInterface<MenuCase> {};

TEST_P (ScaleMenuLayoutTest, ShowsTheScalesThatFitBesideTheGrip)
{
    const auto& c = GetParam();
    display.set ({ 0, 0, c.displayWidth, c.displayHeight });
    openAt (c.percent);
    openMenuByClick();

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
    EXPECT_EQ (box->getRight() + 4, grip().getX());
    EXPECT_FLOAT_EQ (box->getAlpha(), 1.0f);
    EXPECT_TRUE (juce::ModalComponentManager::getInstance()->isModal (box));

    for (size_t i = 0; i < menu->rows.size(); ++i)
    {
        const auto& row = *menu->rows[i];
        EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, (int) i * 32 + 4, 80, 32));
        EXPECT_EQ (row.isCurrent, (int) i == c.currentRow) << i;
        EXPECT_EQ (row.roundTop, i == 0);
        EXPECT_EQ (row.roundBottom, i + 1 == menu->rows.size());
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
    openAt (100);
    clickGrip();
    auto* box = surface().getMenuBox();
    ASSERT_NE (box, nullptr);
    EXPECT_LT (box->getAlpha(), 0.1f);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    TestUtils::pumpUntil ([&] { return juce::Time::getMillisecondCounterHiRes() - start > 125.0; });
    const auto halfway = box->getAlpha();
    const auto expected = (float) ((juce::Time::getMillisecondCounterHiRes() - start) / 250.0);
    EXPECT_NEAR (halfway, expected, 0.15f);
    EXPECT_EQ (surface().getMenuState(), Surface::opening);

    ASSERT_TRUE (menuReaches (Surface::open));
    EXPECT_FLOAT_EQ (box->getAlpha(), 1.0f);
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 200.0);

    pressEscape();
    EXPECT_EQ (surface().getMenuState(), Surface::closing);
    EXPECT_FALSE (takesClicks (*box));
    TestUtils::pumpMessages (120);
    EXPECT_GT (box->getAlpha(), 0.2f);
    EXPECT_LT (box->getAlpha(), 0.8f);
    EXPECT_FALSE (juce::ModalComponentManager::getInstance()->isModal (box));

    ASSERT_TRUE (menuReaches (Surface::closed));
    EXPECT_EQ (surface().getMenuBox(), nullptr);
    EXPECT_EQ (surface().getMenu(), nullptr);
}

TEST_F (ScaleMenuTest, AClickOutsideDismissesTheMenuWithoutReachingTheEditor)
{
    openAt (100);
    openMenuByClick();

    int contentPresses = 0;
    struct Counter : juce::MouseListener
    {
        explicit Counter (int& n) : presses (n) {}
        void mouseDown (const juce::MouseEvent&) override { ++presses; }
        int& presses;
    } counter (contentPresses);
    content->addMouseListener (&counter, false);

    TestUtils::sendClick (*window, { 100.0f, 100.0f });
    EXPECT_EQ (surface().getMenuState(), Surface::closing);
    EXPECT_EQ (contentPresses, 0);
    ASSERT_TRUE (menuReaches (Surface::closed));

    content->removeMouseListener (&counter);
}

TEST_F (ScaleMenuTest, TheGripClosesTheMenuAndReopensTheFadingOne)
{
    openAt (100);
    openMenuByClick();
    auto* box = surface().getMenuBox();

    // While modal, a click on the grip counts as a click outside.
    clickGrip();
    EXPECT_EQ (surface().getMenuState(), Surface::closing);
    TestUtils::pumpMessages (100);
    const auto alphaBefore = box->getAlpha();
    ASSERT_GT (alphaBefore, 0.2f);

    clickGrip();
    EXPECT_EQ (surface().getMenuState(), Surface::opening);
    EXPECT_EQ (surface().getMenuBox(), box);
    EXPECT_NEAR (box->getAlpha(), alphaBefore, 0.1f);
    EXPECT_TRUE (takesClicks (*box));
    EXPECT_TRUE (juce::ModalComponentManager::getInstance()->isModal (box));

    ASSERT_TRUE (menuReaches (Surface::open));
    EXPECT_EQ (surface().getMenuBox(), box);
    EXPECT_FLOAT_EQ (box->getAlpha(), 1.0f);
}

TEST_F (ScaleMenuTest, ARowAsksForItsScaleAndTheFileKeepsIt)
{
    openAt (100);
    openMenuByClick();

    auto& row = *surface().getMenu()->rows[2];
    ASSERT_EQ (row.getButtonText(), "150%");
    TestUtils::sendMouse (*window, inWindow (row, row.getLocalBounds().getCentre().toFloat()), {});
    TestUtils::pumpMessages (300);
    saveSnapshot ("torb-menu-hover");

    TestUtils::sendClick (*window, inWindow (row, row.getLocalBounds().getCentre().toFloat()));
    EXPECT_EQ (surface().getMenuState(), Surface::closing);
    EXPECT_EQ (surface().getRequestedPercent(), 150);

    ASSERT_TRUE (settlesAt (150));
    ASSERT_TRUE (menuReaches (Surface::closed));
    EXPECT_EQ (readScaleFile(), 150);

    openMenuByClick();
    EXPECT_TRUE (surface().getMenu()->rows[2]->isCurrent);
    EXPECT_FALSE (surface().getMenu()->rows[1]->isCurrent);
    saveSnapshot ("torb-menu-at150");
}

TEST_F (ScaleMenuTest, AScaleThatNoLongerFitsOnlyClosesTheMenu)
{
    openAt (100);
    openMenuByClick();

    auto& row = *surface().getMenu()->rows[3];
    ASSERT_EQ (row.getButtonText(), "200%");
    display.set ({ 0, 0, 1440, 900 });
    TestUtils::sendClick (*window, inWindow (row, row.getLocalBounds().getCentre().toFloat()));

    EXPECT_EQ (surface().getMenuState(), Surface::closing);
    EXPECT_EQ (surface().getRequestedPercent(), 0);
    TestUtils::pumpMessages (300);
    EXPECT_EQ (surface().getCurrentPercent(), 100);
    EXPECT_EQ (readScaleFile(), 0);
}

TEST_F (ScaleMenuTest, TheOnlyRowOfADisplayWhereNothingFitsDoesNothing)
{
    display.set ({ 0, 0, 400, 300 });
    openAt (75);
    openMenuByClick();

    auto& row = *surface().getMenu()->rows[0];
    EXPECT_FALSE (row.isEnabled());
    TestUtils::sendClick (*window, inWindow (row, row.getLocalBounds().getCentre().toFloat()));
    EXPECT_EQ (surface().getMenuState(), Surface::open);
    EXPECT_EQ (surface().getRequestedPercent(), 0);
}

TEST_F (ScaleMenuTest, DoesNotOpenWhileAScaleIsPendingOrAnotherComponentIsModal)
{
    openAt (100);

    window->policy = HostWindow::Policy::ignore;
    surface().applyPercent (150, false);
    clickGrip();
    EXPECT_EQ (surface().getMenuState(), Surface::closed);
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return surface().getRequestedPercent() == 0; }, 3000));

    juce::Component dialog;
    content->addAndMakeVisible (dialog);
    dialog.setBounds (0, 0, 100, 100);
    dialog.enterModalState (false);
    surface().openMenu();
    EXPECT_EQ (surface().getMenuState(), Surface::closed);
    dialog.exitModalState (0);
    content->removeChildComponent (&dialog);

    openMenuByClick();
}

TEST_F (ScaleMenuTest, ThePartOfTheGripThatTheEditorCoversIsNeitherDrawnNorClickable)
{
    openAt (100);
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

    EXPECT_FALSE (grip().hitTest (5, 14));
    EXPECT_TRUE (grip().hitTest (22, 14));

    TestUtils::sendClick (*window, inWindow (grip(), { 5.0f, 14.0f }));
    EXPECT_EQ (surface().getMenuState(), Surface::closed);
    TestUtils::sendClick (*window, inWindow (grip(), { 22.0f, 14.0f }));
    EXPECT_EQ (surface().getMenuState(), Surface::opening);
}

TEST_F (ScaleMenuTest, APressThatStartsElsewhereDoesNotOpenTheMenu)
{
    openAt (100);
    const auto elsewhere = juce::Point<float> (600.0f, 300.0f);
    TestUtils::sendMouse (*window, elsewhere, {});
    TestUtils::sendMouse (*window, elsewhere, juce::ModifierKeys::leftButtonModifier);
    TestUtils::sendMouse (*window, gripCentre(), juce::ModifierKeys::leftButtonModifier);
    TestUtils::sendMouse (*window, gripCentre(), {});
    EXPECT_EQ (surface().getMenuState(), Surface::closed);
}

TEST_F (ScaleMenuTest, TheGripLightsUpWhileHeldAndWhileTheMenuIsOpen)
{
    openAt (100);
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return grip().getHoverAmount() <= 0.0f; }, 1000));

    // Held down: the highlight rises linearly over 250 ms.
    TestUtils::sendMouse (*window, gripCentre(), {});
    TestUtils::sendMouse (*window, gripCentre(), juce::ModifierKeys::leftButtonModifier);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    TestUtils::pumpUntil ([&] { return juce::Time::getMillisecondCounterHiRes() - start > 125.0; });
    const auto expected = (float) ((juce::Time::getMillisecondCounterHiRes() - start) / 250.0);
    EXPECT_NEAR (grip().getHoverAmount(), expected, 0.2f);
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return grip().getHoverAmount() >= 1.0f; }, 1000));

    // Released: the menu opens and keeps it lit until the menu is dismissed.
    TestUtils::sendMouse (*window, gripCentre(), {});
    ASSERT_EQ (surface().getMenuState(), Surface::opening);
    TestUtils::pumpMessages (300);
    EXPECT_FLOAT_EQ (grip().getHoverAmount(), 1.0f);

    surface().dismissMenu();
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return grip().getHoverAmount() <= 0.0f; }, 1000));
}

TEST_F (ScaleMenuTest, HidingTheWindowRemovesTheMenuAtTheNextTick)
{
    openAt (100);
    openMenuByClick();

    window->setVisible (false);
    ASSERT_TRUE (menuReaches (Surface::closed, 500));
    EXPECT_EQ (surface().getMenuBox(), nullptr);
}

TEST_F (ScaleMenuTest, LoweringTheScaleByItselfFadesTheMenuOut)
{
    openAt (150);
    openMenuByClick();

    display.set ({ 0, 0, 1280, 800 });
    ASSERT_TRUE (menuReaches (Surface::closed, 1000));
    ASSERT_TRUE (settlesAt (100));
    EXPECT_EQ (readScaleFile(), 150);
}
} // namespace
