// The editor's two call-outs, the state menu and the preset browser, from opening to the box's
// deletion: closed by the editor (the state menu with its fade), dismissed by a click outside,
// one closing the other, the editor closing while one is open or fading, and close requests
// from other threads, also while the editor's destructor runs.

#include "editor/VyxStateMenu.h"
#include "support/EditorTestSupport.h"
#include "support/EditorWindowTestSupport.h"
#include "support/ScopedConfigFolder.h"
#include "uikit/EmbeddedDialogs.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using EditorTestSupport::Access;
using SafeComponent = juce::Component::SafePointer<juce::Component>;

int modalComponents()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents();
}

/** A dialog whose deletion, which the editor's destructor carries out, asks the editor from
    another thread to close its call-outs. */
class CloseRequestOnDeletion : public VyxDialog::VyxModalContent
{
public:
    explicit CloseRequestOnDeletion (TORBAPAudioProcessorEditor& editorToAsk)
        : editor (editorToAsk)
    {
        setSize (300, 200);
    }

    ~CloseRequestOnDeletion() override
    {
        requestedWhileClosing = Access::isClosing (editor);
        std::thread other ([this]
        {
            editor.closeStateMenu();
            editor.closePresetCallout();
        });
        other.join();
    }

    TORBAPAudioProcessorEditor& editor;
    static inline bool requestedWhileClosing = false;
};

class CalloutLifecycleTest : public ::testing::Test
{
protected:
    void SetUp() override { open(); }

    /** A new editor in a window of its own, as a host opens one. */
    void open()
    {
        shown = std::make_unique<EditorTestSupport::EditorInAWindow> (processor);
        ASSERT_NE (shown->editor, nullptr);
    }

    TORBAPAudioProcessorEditor& editor() { return *shown->editor; }
    BarButton& button (const char* name) { return Access::get<BarButton> (editor(), name); }

    std::array<BarButton*, 3> presetBar()
    {
        return { &button ("previousPresetButton"), &button ("presetDisplay"), &button ("nextPresetButton") };
    }

    /** Right-clicks "A" and answers the state menu's box. */
    juce::Component* openStateMenu()
    {
        shown->click (shown->centreOf (button ("slotAButton")), true);
        return Access::stateMenuCallout (editor());
    }

    /** Opens the preset browser as a click on the preset display does, and answers its box. */
    juce::Component* openBrowser()
    {
        editor().showPresetMenu();
        return Access::presetCallout (editor());
    }

    bool presetBarLocked()
    {
        for (auto* barButton : presetBar())
            if (! barButton->hoverLocked)
                return false;
        return true;
    }

    StateTestSupport::ScopedConfigFolder config;
    const TestUtils::ScopedDisplayFocus focus;
    TORBAPAudioProcessor processor;
    std::unique_ptr<EditorTestSupport::EditorInAWindow> shown;
};

TEST_F (CalloutLifecycleTest, ClosingTheStateMenuTwiceFadesTheFirstBoxOutOnce)
{
    const SafeComponent box (openStateMenu());
    ASSERT_NE (box, nullptr);
    TestUtils::pumpMessages (300);
    const SafeComponent menu (box->getChildComponent (0));

    editor().closeStateMenu();

    // At once it is no longer the menu: hidden, deaf to clicks, its picture fading out.
    EXPECT_EQ (Access::stateMenuCallout (editor()), nullptr);
    ASSERT_NE (box, nullptr);
    EXPECT_FALSE (box->isVisible());
    bool clicksOnBox = true, clicksOnMenu = true;
    box->getInterceptsMouseClicks (clicksOnBox, clicksOnMenu);
    EXPECT_FALSE (clicksOnBox);
    EXPECT_FALSE (clicksOnMenu);
    EXPECT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (box.getComponent()));

    // Nor does it wear the editor's look any more: the editor may close before the box goes.
    EXPECT_NE (&box->getLookAndFeel(), Access::calloutLookAndFeel (editor()));

    editor().closeStateMenu();
    EXPECT_EQ (Access::stateMenuCallout (editor()), nullptr);

    // Deleted with its menu once the fade is over; the modal state ends with it.
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return box == nullptr && menu == nullptr; }));
    EXPECT_EQ (modalComponents(), 0);
}

TEST_F (CalloutLifecycleTest, AClickOutsideDismissesTheStateMenuAndClearsTheBookkeeping)
{
    const SafeComponent box (openStateMenu());
    ASSERT_NE (box, nullptr);
    TestUtils::pumpMessages (300);

    // The preset bar lit as a browser leaves it: released once no call-out shows.
    for (auto* barButton : presetBar())
        barButton->setHoverLocked (true);

    const auto tailBefore = processor.getValueTreeState().getParameter ("Tail")->getValue();
    shown->click (shown->centreOf (*Access::find (editor(), "tailKnob")));

    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return box == nullptr; }));
    EXPECT_EQ (Access::stateMenuCallout (editor()), nullptr);
    EXPECT_EQ (modalComponents(), 0);
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return ! button ("presetDisplay").hoverLocked; }));
    EXPECT_FALSE (presetBarLocked());
    EXPECT_EQ (processor.getValueTreeState().getParameter ("Tail")->getValue(), tailBefore)
        << "the dismissing click does not reach the knob";

    // The menu opens again at once.
    EXPECT_NE (openStateMenu(), nullptr);
}

TEST_F (CalloutLifecycleTest, OpeningTheStateMenuClosesTheBrowserAndReleasesThePresetBar)
{
    const SafeComponent browser (openBrowser());
    ASSERT_NE (browser, nullptr);
    TestUtils::pumpMessages (50);
    ASSERT_TRUE (presetBarLocked());

    // The browser is modal: the right click reaches "A" only as an attempt outside the box, so
    // the state menu is opened as the click would open it.
    editor().showStateMenu (0, button ("slotAButton"));

    EXPECT_EQ (Access::presetCallout (editor()), nullptr);
    EXPECT_FALSE (presetBarLocked());
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return browser == nullptr; }));
    ASSERT_NE (Access::stateMenuCallout (editor()), nullptr);
    EXPECT_TRUE (Access::stateMenuCallout (editor())->isShowing());
}

TEST_F (CalloutLifecycleTest, OpeningTheBrowserClosesTheStateMenuWithItsFade)
{
    const SafeComponent menu (openStateMenu());
    ASSERT_NE (menu, nullptr);
    TestUtils::pumpMessages (300);

    const SafeComponent browser (openBrowser());
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (Access::stateMenuCallout (editor()), nullptr);
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return menu == nullptr; }));

    TestUtils::pumpMessages (300);
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->isShowing());
    EXPECT_TRUE (presetBarLocked());
}

TEST_F (CalloutLifecycleTest, ThePresetBarStaysLitWhileACallOutStillShows)
{
    // The browser's box hidden by the framework (a click outside it) posts the release; when
    // it arrives, a box that still shows keeps the preset bar lit.
    const SafeComponent browser (openBrowser());
    ASSERT_NE (browser, nullptr);
    TestUtils::pumpMessages (300);
    ASSERT_TRUE (presetBarLocked());

    editor().releasePresetBarHover();
    EXPECT_TRUE (presetBarLocked()) << "the browser still shows";

    browser->setVisible (false);
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return ! presetBarLocked(); }));
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return browser == nullptr; }));
    EXPECT_EQ (Access::presetCallout (editor()), nullptr);

    // The same with the state menu showing.
    ASSERT_NE (openStateMenu(), nullptr);
    for (auto* barButton : presetBar())
        barButton->setHoverLocked (true);

    editor().releasePresetBarHover();
    EXPECT_TRUE (presetBarLocked()) << "the state menu still shows";

    editor().closeStateMenu();
    editor().releasePresetBarHover();
    EXPECT_FALSE (presetBarLocked());
}

TEST_F (CalloutLifecycleTest, ClosingTheEditorWithACallOutOpenOrFadingLeavesNothingBehind)
{
    enum class Open
    {
        stateMenu,
        fadingStateMenu,
        browser,
        browserOverFadingStateMenu
    };

    for (const auto opened : { Open::stateMenu, Open::fadingStateMenu, Open::browser, Open::browserOverFadingStateMenu })
    {
        SCOPED_TRACE (static_cast<int> (opened));
        open();
        TestUtils::pumpMessages (50);

        std::vector<SafeComponent> boxes, contents;

        if (opened != Open::browser)
        {
            boxes.emplace_back (openStateMenu());
            ASSERT_NE (boxes.back(), nullptr);
            contents.emplace_back (boxes.back()->getChildComponent (0));
            TestUtils::pumpMessages (100);
        }

        if (opened == Open::fadingStateMenu)
            editor().closeStateMenu();

        if (opened == Open::browser || opened == Open::browserOverFadingStateMenu)
        {
            boxes.emplace_back (openBrowser());
            contents.emplace_back (boxes.back()->getChildComponent (0));
        }

        shown->close();

        // A box the framework has not deleted yet is out of the closed editor, and goes with
        // the next messages; the fade's timer finds nothing to touch.
        for (auto& box : boxes)
            EXPECT_TRUE (box == nullptr || box->getParentComponent() == nullptr);

        auto left = boxes;
        left.insert (left.end(), contents.begin(), contents.end());

        EXPECT_TRUE (TestUtils::pumpUntil ([&]
        {
            return std::all_of (left.begin(), left.end(), [] (const SafeComponent& c) { return c == nullptr; });
        }, 1000));
        TestUtils::pumpMessages (300);
        EXPECT_EQ (modalComponents(), 0);
    }
}

TEST_F (CalloutLifecycleTest, ACloseRequestFromAnotherThreadIsCarriedOutOnTheMessageThread)
{
    struct Case
    {
        const char* name;
        std::function<juce::Component*()> open;
        std::function<void()> close;
        std::function<juce::Component*()> current;
    };

    const Case cases[] {
        { "state menu", [this] { return openStateMenu(); }, [this] { editor().closeStateMenu(); },
          [this] { return Access::stateMenuCallout (editor()); } },
        { "browser", [this] { return openBrowser(); }, [this] { editor().closePresetCallout(); },
          [this] { return Access::presetCallout (editor()); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const SafeComponent box (c.open());
        ASSERT_NE (box, nullptr);

        std::thread other (c.close);
        other.join();

        // Nothing was touched on the other thread; the posted request closes the box.
        EXPECT_EQ (c.current(), box.getComponent());
        EXPECT_TRUE (TestUtils::pumpUntil ([&] { return box == nullptr; }));
        EXPECT_EQ (c.current(), nullptr);
    }
}

TEST_F (CalloutLifecycleTest, ACloseRequestFromAnotherThreadOnceTheEditorIsClosingPostsNothing)
{
    // While closing, a posted request would still find this editor alive and close its menu:
    // the menu staying open shows that nothing was posted.
    const SafeComponent menu (openStateMenu());
    ASSERT_NE (menu, nullptr);
    TestUtils::pumpMessages (300);

    Access::setClosing (editor(), true);
    std::thread other ([this]
    {
        editor().closeStateMenu();
        editor().closePresetCallout();
    });
    other.join();
    TestUtils::pumpMessages (300);

    EXPECT_EQ (Access::stateMenuCallout (editor()), menu.getComponent());
    ASSERT_NE (menu, nullptr);
    EXPECT_TRUE (menu->isShowing());

    Access::setClosing (editor(), false);
    editor().closeStateMenu();
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return menu == nullptr; }));
}

TEST_F (CalloutLifecycleTest, ACloseRequestFromAnotherThreadDuringTheDestructorIsHarmless)
{
    const SafeComponent menu (openStateMenu());
    ASSERT_NE (menu, nullptr);
    const SafeComponent browser (openBrowser());

    // A dialog is open: the destructor deletes it first, after it has set its closing flag.
    auto* editorPointer = &editor();
    VyxDialog::showEmbeddedDialog<CloseRequestOnDeletion> (
        editorPointer, [editorPointer] { return std::make_unique<CloseRequestOnDeletion> (*editorPointer); },
        {}, {});
    ASSERT_TRUE (editor().hasModal());

    CloseRequestOnDeletion::requestedWhileClosing = false;
    shown->close();
    EXPECT_TRUE (CloseRequestOnDeletion::requestedWhileClosing);

    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return menu == nullptr && browser == nullptr; }));
    TestUtils::pumpMessages (300);
    EXPECT_EQ (modalComponents(), 0);
}
} // namespace
