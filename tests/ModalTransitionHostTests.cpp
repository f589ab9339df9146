#include "uikit/ModalTransitionHost.h"

#include "support/AudioTestUtils.h"
#include "support/ComponentImages.h"
#include "support/DesktopTestSupport.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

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

/** Steps the host's fade by hand until it ends, calling check after every step with the range
    the smoothstep amount may have then. The fade began between startLo and startHi. However
    slowly a loaded machine runs, every step is checked against the time it really took. */
void stepThroughFade (ModalTransitionHost& host, double startLo, double startHi,
                      const std::function<void (FadeBounds)>& check)
{
    while (host.isTimerRunning())
    {
        if (nowHiRes() - startLo > 20000.0)
        {
            ADD_FAILURE() << "The fade did not end";
            return;
        }

        juce::Thread::sleep (10);
        const auto nowLo = nowHiRes();
        host.timerCallback();
        check (fadeBounds (startLo, startHi, nowLo, nowHiRes()));
    }
}

/** A host whose fade-in has taken one step part of the way in. A machine that stalled past
    the whole fade before the step would leave it at the end; the host is then made again, so
    that the step falls inside the fade (the caller checks that it did). */
std::unique_ptr<ModalTransitionHost> makeHostPartWayIn (juce::Component& parent)
{
    std::unique_ptr<ModalTransitionHost> host;
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        host.reset();
        host = makeHost (parent);
        host->beginFadeIn();
        juce::Thread::sleep (40);
        host->timerCallback();
        if (host->getBackdropLevel() > 0.0f && host->getBackdropLevel() < 1.0f)
            break;
    }
    return host;
}

/** The range a level fading from `from` to `to` may have, given the bounds of the amount. */
FadeBounds levelBetween (float from, float to, FadeBounds amount)
{
    const auto a = from + (to - from) * amount.lo;
    const auto b = from + (to - from) * amount.hi;
    return { std::min (a, b) - 1.0e-4f, std::max (a, b) + 1.0e-4f };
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
    const auto nowHi = nowHiRes();
    const auto bounds = fadeBounds (startLo, startHi, nowLo, nowHi);

    EXPECT_GE (host->getBackdropLevel(), bounds.lo);
    EXPECT_LE (host->getBackdropLevel(), bounds.hi);
    EXPECT_GE (content->getAlpha(), bounds.lo - 1.0f / 255.0f);
    EXPECT_LE (content->getAlpha(), bounds.hi + 1.0f / 255.0f);

    // The fade goes on until its length has passed (a machine that stalled for longer finds it
    // ended, and only then).
    if (nowHi - startLo < ModalTransitionHost::fadeLengthMs)
    {
        EXPECT_TRUE (host->isTimerRunning());
    }
    if (! host->isTimerRunning())
    {
        EXPECT_EQ (host->getBackdropLevel(), 1.0f);
    }

    // The real 16 ms timer finishes the fade, the level never going back on its way.
    auto lastLevel = host->getBackdropLevel();
    int backwards = 0;
    ASSERT_TRUE (TestUtils::pumpUntil ([&]
    {
        backwards += host->getBackdropLevel() < lastLevel ? 1 : 0;
        lastLevel = host->getBackdropLevel();
        return ! host->isTimerRunning();
    }));
    EXPECT_EQ (backwards, 0);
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
    const auto startLo = nowHiRes();
    host->beginFadeOut ([&] { ++finished; });
    const auto startHi = nowHiRes();
    EXPECT_TRUE (host->isFadingOut());
    EXPECT_FALSE (host->getHostedContent()->isEnabled());

    auto guard = std::make_shared<OnDestruction> ([&] { ++secondDropped; });
    host->beginFadeOut ([&, guard] { ++secondCalled; });
    guard.reset();
    EXPECT_EQ (secondDropped, 1);

    const auto nowLo = nowHiRes();
    host->timerCallback();
    const auto level = levelBetween (1.0f, 0.0f, fadeBounds (startLo, startHi, nowLo, nowHiRes()));
    EXPECT_GE (host->getBackdropLevel(), level.lo);
    EXPECT_LE (host->getBackdropLevel(), level.hi);
    // The call comes with the fade's last step, not before.
    EXPECT_EQ (finished, host->isTimerRunning() ? 0 : 1);

    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return finished > 0; }));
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
    auto host = makeHostPartWayIn (parent);
    auto* content = host->getHostedContent();
    const auto reached = host->getBackdropLevel();
    const auto alphaReached = content->getAlpha();
    ASSERT_GT (reached, 0.0f);
    ASSERT_LT (reached, 1.0f);

    // From there down to nothing, never rising.
    const auto startLo = nowHiRes();
    host->beginFadeOut ({});
    const auto startHi = nowHiRes();
    auto lastLevel = reached;
    auto lastAlpha = alphaReached;
    stepThroughFade (*host, startLo, startHi, [&] (FadeBounds amount)
    {
        const auto level = levelBetween (reached, 0.0f, amount);
        EXPECT_GE (host->getBackdropLevel(), level.lo);
        EXPECT_LE (host->getBackdropLevel(), level.hi);
        EXPECT_LE (host->getBackdropLevel(), lastLevel);
        EXPECT_LE (content->getAlpha(), lastAlpha);
        lastLevel = host->getBackdropLevel();
        lastAlpha = content->getAlpha();
    });
    EXPECT_EQ (host->getBackdropLevel(), 0.0f);
    EXPECT_EQ (content->getAlpha(), 0.0f);
}

TEST (ModalTransitionHostTest, TheFadeOutCallbackMayDeleteTheHost)
{
    DarkParent parent;
    auto host = makeHost (parent);
    const auto cardsBefore = liveCards;
    host->beginFadeIn();
    host->beginFadeOut ([&host] { host.reset(); });

    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return host == nullptr; }));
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
    auto* content = upper->getHostedContent();
    const auto startLo = nowHiRes();
    upper->beginFadeIn();
    const auto startHi = nowHiRes();
    EXPECT_FALSE (lower->drawsBackdrop());
    EXPECT_TRUE (upper->drawsBackdrop());
    EXPECT_EQ (upper->getBackdropLevel(), 1.0f);
    expectNear (backdropPixel (parent), before);
    EXPECT_EQ (content->getAlpha(), 0.0f);

    // All the way through the new dialog's fade-in the backdrop does not move, while its content
    // rises from nothing along the fade.
    auto lastAlpha = 0.0f;
    stepThroughFade (*upper, startLo, startHi, [&] (FadeBounds amount)
    {
        EXPECT_EQ (upper->getBackdropLevel(), 1.0f);
        expectNear (backdropPixel (parent), before);
        EXPECT_GE (content->getAlpha(), amount.lo - 1.0f / 255.0f);
        EXPECT_LE (content->getAlpha(), amount.hi + 1.0f / 255.0f);
        EXPECT_GE (content->getAlpha(), lastAlpha);
        lastAlpha = content->getAlpha();
    });
    EXPECT_EQ (content->getAlpha(), 1.0f);

    // The lower dialog's card stays visible beneath the same backdrop.
    lower->getHostedContent()->setBounds (20, 100, 100, 100);
    expectNear (ComponentImages::paint (parent).getPixelAt (60, 150), juce::Colours::white.overlaidWith (
        juce::Colour::fromRGBA (0, 0, 0, (juce::uint8) juce::roundToInt (0.55f * 255.0f))));
}

TEST (ModalBackdropTest, ADialogOpenedDuringAFadeInTakesTheBackdropAtItsLevel)
{
    DarkParent parent;
    auto lower = makeHostPartWayIn (parent);
    const auto reached = lower->getBackdropLevel();
    ASSERT_GT (reached, 0.0f);
    ASSERT_LT (reached, 1.0f);

    auto upper = makeHost (parent);
    const auto startLo = nowHiRes();
    upper->beginFadeIn();
    const auto startHi = nowHiRes();
    EXPECT_EQ (upper->getBackdropLevel(), reached);
    EXPECT_FALSE (lower->drawsBackdrop());
    expectNear (backdropPixel (parent), darkened (reached));

    // The lower host's own fade goes on without drawing a second backdrop.
    completeFade (*lower);
    expectNear (backdropPixel (parent), darkened (reached));

    // The upper one carries the backdrop on from there: it never drops back.
    auto lastLevel = reached;
    stepThroughFade (*upper, startLo, startHi, [&] (FadeBounds amount)
    {
        const auto level = levelBetween (reached, 1.0f, amount);
        EXPECT_GE (upper->getBackdropLevel(), level.lo);
        EXPECT_LE (upper->getBackdropLevel(), level.hi);
        EXPECT_GE (upper->getBackdropLevel(), lastLevel);
        lastLevel = upper->getBackdropLevel();
    });
    EXPECT_EQ (upper->getBackdropLevel(), 1.0f);
    expectNear (backdropPixel (parent), darkened (1.0f));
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

    auto startLo = nowHiRes();
    upper->beginFadeOut ({});
    auto startHi = nowHiRes();
    EXPECT_TRUE (lower->drawsBackdrop());
    EXPECT_FALSE (upper->drawsBackdrop());
    EXPECT_EQ (lower->getBackdropLevel(), 1.0f);

    // The backdrop stays at full strength all through the upper dialog's fade-out.
    stepThroughFade (*upper, startLo, startHi, [&] (FadeBounds)
    {
        EXPECT_EQ (lower->getBackdropLevel(), 1.0f);
        expectNear (backdropPixel (parent), darkened (1.0f));
    });
    expectNear (backdropPixel (parent), darkened (1.0f));

    // The last dialog keeps the backdrop and fades it out with its content.
    startLo = nowHiRes();
    lower->beginFadeOut ({});
    startHi = nowHiRes();
    EXPECT_TRUE (lower->drawsBackdrop());
    auto lastLevel = 1.0f;
    stepThroughFade (*lower, startLo, startHi, [&] (FadeBounds amount)
    {
        const auto level = levelBetween (1.0f, 0.0f, amount);
        EXPECT_TRUE (lower->drawsBackdrop());
        EXPECT_GE (lower->getBackdropLevel(), level.lo);
        EXPECT_LE (lower->getBackdropLevel(), level.hi);
        EXPECT_LE (lower->getBackdropLevel(), lastLevel);
        lastLevel = lower->getBackdropLevel();
    });
    EXPECT_EQ (lower->getBackdropLevel(), 0.0f);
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
