#include "uikit/ModalTransitionHost.h"

#include "support/AudioTestUtils.h"
#include "support/ComponentImages.h"
#include "support/DesktopTestSupport.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Vyxsen::ui::ModalTransitionHost;
using namespace DialogTestSupport;

int liveCards = 0;

/** A white card that counts how many exist and notes what it sees of its host as it goes. */
struct Card : public juce::Component
{
    Card() { setBounds (340, 158, 200, 100); }
    ~Card() override
    {
        if (auto* host = getParentComponent())
            hostStillHadLookAndFeel = &host->getLookAndFeel() == &ownLookAndFeel;
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }

    LiveCounter counter { liveCards };
    juce::LookAndFeel_V4 ownLookAndFeel;
    static inline bool hostStillHadLookAndFeel = false;
};

std::unique_ptr<ModalTransitionHost> makeHost (juce::Component& parent)
{
    auto host = std::make_unique<ModalTransitionHost> (std::make_unique<Card>());
    host->setBounds (parent.getLocalBounds());
    parent.addAndMakeVisible (*host);
    return host;
}

/** Waits out a whole fade and lets the host take its last step. */
void completeFade (ModalTransitionHost& host)
{
    juce::Thread::sleep (260);
    host.timerCallback();
}

/** The colour the parent's background takes under the backdrop at the given level. */
juce::Colour darkened (float level)
{
    const auto alpha = juce::roundToInt (ModalTransitionHost::backdropOpacity * level * 255.0f);
    return juce::Colour (DarkParent::background).overlaidWith (juce::Colour::fromRGBA (0, 0, 0, (juce::uint8) alpha));
}

void expectNear (juce::Colour actual, juce::Colour expected)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), 1) << actual.toString();
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 1) << actual.toString();
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 1) << actual.toString();
}

juce::Colour backdropPixel (DarkParent& parent)
{
    return ComponentImages::paint (parent).getPixelAt (20, 20);
}

TEST (ModalTransitionHostTest, HidesItsContentAtFirstAndTakesEveryClickOnItsArea)
{
    DarkParent parent;
    auto host = makeHost (parent);
    auto* content = host->getHostedContent();

    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getParentComponent(), host.get());
    EXPECT_TRUE (content->isVisible());
    EXPECT_EQ (content->getAlpha(), 0.0f);
    EXPECT_FALSE (host->isOpaque());
    EXPECT_TRUE (host->getWantsKeyboardFocus());
    EXPECT_FALSE (host->getMouseClickGrabsKeyboardFocus());

    EXPECT_EQ (parent.getComponentAt (10, 10), host.get());
    EXPECT_EQ (parent.getComponentAt (440, 200), content);
}

TEST (ModalTransitionHostTest, FadesInAlongTheSmoothstepOver250Ms)
{
    DarkParent parent;
    auto host = makeHost (parent);
    auto* content = host->getHostedContent();

    const auto startLo = nowHiRes();
    host->beginFadeIn();
    const auto startHi = nowHiRes();
    EXPECT_EQ (host->getBackdropLevel(), 0.0f);
    EXPECT_TRUE (host->isTimerRunning());
    EXPECT_EQ (host->getTimerInterval(), 16);

    juce::Thread::sleep (100);
    const auto nowLo = nowHiRes();
    host->timerCallback();
    const auto bounds = fadeBounds (startLo, startHi, nowLo, nowHiRes());

    EXPECT_GE (host->getBackdropLevel(), bounds.lo);
    EXPECT_LE (host->getBackdropLevel(), bounds.hi);
    EXPECT_GE (content->getAlpha(), bounds.lo - 1.0f / 255.0f);
    EXPECT_LE (content->getAlpha(), bounds.hi + 1.0f / 255.0f);
    EXPECT_LT (host->getBackdropLevel(), 1.0f);
    EXPECT_TRUE (host->isTimerRunning());

    // The real 16 ms timer finishes the fade.
    TestUtils::pumpUntil ([&] { return ! host->isTimerRunning(); });
    EXPECT_EQ (host->getBackdropLevel(), 1.0f);
    EXPECT_EQ (content->getAlpha(), 1.0f);
    EXPECT_FALSE (host->isTimerRunning());
    expectNear (backdropPixel (parent), darkened (1.0f));
}

TEST (ModalTransitionHostTest, FadesOutDisabledAndCallsBackOnceAtTheEnd)
{
    DarkParent parent;
    auto host = makeHost (parent);
    host->beginFadeIn();
    completeFade (*host);

    int finished = 0, secondCalled = 0, secondDropped = 0;
    host->beginFadeOut ([&] { ++finished; });
    EXPECT_TRUE (host->isFadingOut());
    EXPECT_FALSE (host->getHostedContent()->isEnabled());

    auto guard = std::make_shared<OnDestruction> ([&] { ++secondDropped; });
    host->beginFadeOut ([&, guard] { ++secondCalled; });
    guard.reset();
    EXPECT_EQ (secondDropped, 1);

    host->timerCallback();
    EXPECT_EQ (finished, 0);
    EXPECT_GT (host->getBackdropLevel(), 0.5f);

    TestUtils::pumpUntil ([&] { return finished > 0; });
    EXPECT_EQ (finished, 1);
    EXPECT_EQ (secondCalled, 0);
    EXPECT_EQ (host->getBackdropLevel(), 0.0f);
    EXPECT_EQ (host->getHostedContent()->getAlpha(), 0.0f);
    EXPECT_FALSE (host->isTimerRunning());

    host->timerCallback();
    EXPECT_EQ (finished, 1);
}

TEST (ModalTransitionHostTest, AFadeOutDuringTheFadeInStartsFromWhereTheFadeInGot)
{
    DarkParent parent;
    auto host = makeHost (parent);
    host->beginFadeIn();
    juce::Thread::sleep (100);
    host->timerCallback();
    const auto reached = host->getBackdropLevel();
    const auto alphaReached = host->getHostedContent()->getAlpha();
    ASSERT_GT (reached, 0.0f);
    ASSERT_LT (reached, 1.0f);

    host->beginFadeOut ({});
    host->timerCallback();
    EXPECT_LE (host->getBackdropLevel(), reached);
    EXPECT_GT (host->getBackdropLevel(), reached * 0.8f);
    EXPECT_LE (host->getHostedContent()->getAlpha(), alphaReached);

    completeFade (*host);
    EXPECT_EQ (host->getBackdropLevel(), 0.0f);
}

TEST (ModalTransitionHostTest, TheFadeOutCallbackMayDeleteTheHost)
{
    DarkParent parent;
    auto host = makeHost (parent);
    const auto cardsBefore = liveCards;
    host->beginFadeIn();
    host->beginFadeOut ([&host] { host.reset(); });

    TestUtils::pumpUntil ([&] { return host == nullptr; });
    EXPECT_EQ (host, nullptr);
    EXPECT_EQ (liveCards, cardsBefore - 1);
    EXPECT_EQ (parent.getNumChildComponents(), 0);
}

TEST (ModalTransitionHostTest, DeletingTheHostDropsItsCallbackAndLetsGoOfTheContentsLookAndFeel)
{
    DarkParent parent;
    auto host = makeHost (parent);
    const auto cardsBefore = liveCards;
    auto& card = dynamic_cast<Card&> (*host->getHostedContent());
    host->setLookAndFeel (&card.ownLookAndFeel);
    Card::hostStillHadLookAndFeel = true;

    int called = 0, dropped = 0;
    auto guard = std::make_shared<OnDestruction> ([&] { ++dropped; });
    host->beginFadeIn();
    host->beginFadeOut ([&, guard] { ++called; });
    guard.reset();

    host.reset();
    EXPECT_EQ (called, 0);
    EXPECT_EQ (dropped, 1);
    EXPECT_EQ (liveCards, cardsBefore - 1);
    EXPECT_FALSE (Card::hostStillHadLookAndFeel);
}

TEST (ModalTransitionHostTest, AHostWithoutParentOrContentFadesItsOwnBackdrop)
{
    ModalTransitionHost host (nullptr);
    host.setSize (100, 100);
    host.beginFadeIn();
    completeFade (host);
    EXPECT_EQ (host.getBackdropLevel(), 1.0f);
    EXPECT_TRUE (host.drawsBackdrop());

    int finished = 0;
    host.beginFadeOut ([&] { ++finished; });
    completeFade (host);
    EXPECT_EQ (host.getBackdropLevel(), 0.0f);
    EXPECT_EQ (finished, 1);
}

// Several dialogs under one parent share a single backdrop.

TEST (ModalBackdropTest, ADialogOpenedOverAnotherKeepsTheBackdropAtFullStrength)
{
    DarkParent parent;
    auto lower = makeHost (parent);
    lower->beginFadeIn();
    completeFade (*lower);
    const auto before = backdropPixel (parent);
    expectNear (before, darkened (1.0f));

    auto upper = makeHost (parent);
    upper->beginFadeIn();
    EXPECT_FALSE (lower->drawsBackdrop());
    EXPECT_TRUE (upper->drawsBackdrop());
    EXPECT_EQ (upper->getBackdropLevel(), 1.0f);
    expectNear (backdropPixel (parent), before);

    // All the way through the new dialog's fade-in the backdrop does not move, while its content
    // rises from nothing.
    for (int i = 0; i < 4; ++i)
    {
        juce::Thread::sleep (40);
        upper->timerCallback();
        EXPECT_EQ (upper->getBackdropLevel(), 1.0f);
        expectNear (backdropPixel (parent), before);
    }
    EXPECT_LT (upper->getHostedContent()->getAlpha(), 1.0f);
    EXPECT_GT (upper->getHostedContent()->getAlpha(), 0.0f);

    // The lower dialog's card stays visible beneath the same backdrop.
    lower->getHostedContent()->setBounds (20, 100, 100, 100);
    expectNear (ComponentImages::paint (parent).getPixelAt (60, 150), juce::Colours::white.overlaidWith (
        juce::Colour::fromRGBA (0, 0, 0, (juce::uint8) juce::roundToInt (0.55f * 255.0f))));
}

TEST (ModalBackdropTest, ADialogOpenedDuringAFadeInTakesTheBackdropAtItsLevel)
{
    DarkParent parent;
    auto lower = makeHost (parent);
    lower->beginFadeIn();
    juce::Thread::sleep (80);
    lower->timerCallback();
    const auto reached = lower->getBackdropLevel();
    ASSERT_GT (reached, 0.0f);
    ASSERT_LT (reached, 1.0f);

    auto upper = makeHost (parent);
    upper->beginFadeIn();
    EXPECT_EQ (upper->getBackdropLevel(), reached);
    EXPECT_FALSE (lower->drawsBackdrop());
    expectNear (backdropPixel (parent), darkened (reached));

    // The lower host's own fade goes on without drawing a second backdrop.
    completeFade (*lower);
    expectNear (backdropPixel (parent), darkened (reached));
    completeFade (*upper);
    EXPECT_EQ (upper->getBackdropLevel(), 1.0f);
}

TEST (ModalBackdropTest, ClosingTheUpperDialogHandsTheBackdropBackAtItsLevel)
{
    DarkParent parent;
    auto lower = makeHost (parent);
    lower->beginFadeIn();
    completeFade (*lower);
    auto upper = makeHost (parent);
    upper->beginFadeIn();
    completeFade (*upper);

    upper->beginFadeOut ({});
    EXPECT_TRUE (lower->drawsBackdrop());
    EXPECT_FALSE (upper->drawsBackdrop());
    EXPECT_EQ (lower->getBackdropLevel(), 1.0f);

    completeFade (*upper);
    expectNear (backdropPixel (parent), darkened (1.0f));

    // The last dialog keeps the backdrop and fades it out with its content.
    lower->beginFadeOut ({});
    EXPECT_TRUE (lower->drawsBackdrop());
    juce::Thread::sleep (125);
    lower->timerCallback();
    EXPECT_GT (lower->getBackdropLevel(), 0.0f);
    EXPECT_LT (lower->getBackdropLevel(), 1.0f);
    completeFade (*lower);
    expectNear (backdropPixel (parent), juce::Colour (DarkParent::background));
}

TEST (ModalBackdropTest, TheBackdropGoesToTheTopmostDialogStillOpen)
{
    DarkParent parent;
    auto bottom = makeHost (parent);
    bottom->beginFadeIn();
    auto middle = makeHost (parent);
    middle->beginFadeIn();
    auto top = makeHost (parent);
    top->beginFadeIn();
    EXPECT_TRUE (top->drawsBackdrop());
    EXPECT_FALSE (middle->drawsBackdrop());
    EXPECT_FALSE (bottom->drawsBackdrop());

    // A closing dialog that does not draw the backdrop hands nothing on.
    middle->beginFadeOut ({});
    EXPECT_TRUE (top->drawsBackdrop());
    EXPECT_FALSE (bottom->drawsBackdrop());

    // The closing middle dialog is passed over.
    top->beginFadeOut ({});
    EXPECT_TRUE (bottom->drawsBackdrop());
    EXPECT_FALSE (middle->drawsBackdrop());
    EXPECT_FALSE (top->drawsBackdrop());
}
} // namespace
