/*
 * Tests for ModalOverlayTracker, which keeps a stack of overlay children for one owner. push sizes
 * an overlay to the owner, raises it to the front and gives it focus. pop removes one entry and
 * also prunes entries whose component has been deleted. deleteAllOverlays deletes every overlay
 * still alive. The tracker never deletes an overlay on pop, so tests that only pop delete their
 * overlays themselves.
 */
#include "uikit/ModalOverlayTracker.h"

#include "support/DesktopTestSupport.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using VyxDialog::ModalOverlayTracker;
using namespace DialogTestSupport;

/** A stand-in for a dialog host: a focusable child added to the owner. */
juce::Component* addOverlay (juce::Component& owner)
{
    // The overlay is allocated with new. Each test either deletes it or leaves it to
    // deleteAllOverlays.
    auto* overlay = new juce::Component();
    overlay->setWantsKeyboardFocus (true);
    owner.addAndMakeVisible (overlay);
    return overlay;
}

TEST (ModalOverlayTrackerTest, APushedOverlayCoversTheOwnerOnTopWithTheFocus)
{
    // The owner is shown on the desktop, since JUCE grants keyboard focus only to a showing
    // component.
    TestUtils::DesktopWindow<DarkParent> owner;
    owner.show();
    ModalOverlayTracker modals (owner);
    auto* overlay = addOverlay (owner);
    juce::Component later;
    owner.addAndMakeVisible (later);

    modals.push (overlay);
    EXPECT_EQ (overlay->getBounds(), owner.getLocalBounds());
    EXPECT_EQ (owner.getChildComponent (owner.getNumChildComponents() - 1), overlay);
    EXPECT_TRUE (overlay->hasKeyboardFocus (false));
    EXPECT_EQ (modals.getModalCount(), 1);
    EXPECT_TRUE (modals.hasModal());
    EXPECT_EQ (modals.getTopModal(), overlay);

    later.toFront (false);
    // Another child was raised above the overlay, and this call puts the overlay back on top.
    modals.bringTopModalToFront();
    EXPECT_EQ (owner.getChildComponent (owner.getNumChildComponents() - 1), overlay);

    modals.deleteAllOverlays();
}

TEST (ModalOverlayTrackerTest, PoppingKeepsTheOthersInOrderWithTheNewestOnTop)
{
    DarkParent owner;
    ModalOverlayTracker modals (owner);
    auto* a = addOverlay (owner);
    auto* b = addOverlay (owner);
    auto* c = addOverlay (owner);
    for (auto* overlay : { a, b, c })
        modals.push (overlay);
    EXPECT_EQ (modals.getModalCount(), 3);

    // Popping from the middle keeps the newest overlay on top.
    modals.pop (b);
    EXPECT_EQ (modals.getModalCount(), 2);
    EXPECT_EQ (modals.getTopModal(), c);
    modals.pop (c);
    EXPECT_EQ (modals.getTopModal(), a);
    modals.pop (a);
    EXPECT_EQ (modals.getModalCount(), 0);
    EXPECT_FALSE (modals.hasModal());
    EXPECT_EQ (modals.getTopModal(), nullptr);

    // Popping does not delete, so the test frees the overlays itself.
    for (auto* overlay : { a, b, c })
        delete overlay;
}

TEST (ModalOverlayTrackerTest, AnOverlayDeletedWithoutAPopCountsUntilTheNextPop)
{
    DarkParent owner;
    ModalOverlayTracker modals (owner);
    auto* a = addOverlay (owner);
    auto* b = addOverlay (owner);
    modals.push (a);
    modals.push (b);

    delete b;
    // The dead entry still counts, but the top reads null because the component is gone.
    EXPECT_EQ (modals.getModalCount(), 2);
    EXPECT_EQ (modals.getTopModal(), nullptr);

    // Popping something else drops the dead entry as well.
    juce::Component stranger;
    // The stranger was never pushed, yet the pop still prunes b.
    modals.pop (&stranger);
    EXPECT_EQ (modals.getModalCount(), 1);
    EXPECT_EQ (modals.getTopModal(), a);

    delete a;
    // A null pop just prunes the deleted entry a.
    modals.pop (nullptr);
    EXPECT_EQ (modals.getModalCount(), 0);
}

TEST (ModalOverlayTrackerTest, DeletingAllRemovesEveryOverlayStillOpen)
{
    DarkParent owner;
    ModalOverlayTracker modals (owner);
    // a has its own look and feel, and it is still deleted along with the rest.
    juce::LookAndFeel_V4 overlaysOwnLook;
    auto* a = addOverlay (owner);
    auto* b = addOverlay (owner);
    a->setLookAndFeel (&overlaysOwnLook);
    modals.push (a);
    modals.push (b);
    const juce::WeakReference<juce::Component> aRef (a);
    // b is already gone, so deleteAllOverlays must skip its dead entry.
    delete b;

    modals.deleteAllOverlays();
    EXPECT_EQ (aRef.get(), nullptr);
    // Every overlay has left the owner.
    EXPECT_EQ (owner.getNumChildComponents(), 0);
    EXPECT_EQ (modals.getModalCount(), 0);
    EXPECT_EQ (modals.getTopModal(), nullptr);
}
} // namespace
