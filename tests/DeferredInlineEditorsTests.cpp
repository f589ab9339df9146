#include "support/AudioTestUtils.h"
#include "uikit/DeferredInlineEditors.h"

#include <gtest/gtest.h>

namespace
{
/** A label that records, when it is deleted, whether its editor callbacks were still set. */
struct WatchedLabel : juce::Label
{
    explicit WatchedLabel (int& callbacksSetAtDeletion) : callbacksSet (callbacksSetAtDeletion) {}

    ~WatchedLabel() override
    {
        callbacksSet = (onEditorShow != nullptr ? 1 : 0) + (onEditorHide != nullptr ? 1 : 0);
    }

    int& callbacksSet;
};

TEST (DeferredInlineEditorsTest, DeletesOnALaterTurnWithTheCallbacksCleared)
{
    VyxUI::DeferredInlineEditors deferred;
    int callbacksSet = -1;
    auto label = std::make_unique<WatchedLabel> (callbacksSet);
    label->onEditorShow = [] {};
    label->onEditorHide = [] {};
    juce::Component::SafePointer<juce::Label> watched (label.get());

    deferred.defer (std::move (label));
    EXPECT_NE (watched, nullptr);
    EXPECT_EQ (deferred.getNumQueued(), 1u);

    TestUtils::pumpMessages (20);
    EXPECT_EQ (watched, nullptr);
    EXPECT_EQ (callbacksSet, 0);
    EXPECT_EQ (deferred.getNumQueued(), 0u);
}

// The case it exists for: a label handed over from inside its own editor-hidden callback
// outlives the callback and the rest of the label's hiding code.
TEST (DeferredInlineEditorsTest, ALabelHandedOverInItsOwnCallbackOutlivesIt)
{
    VyxUI::DeferredInlineEditors deferred;
    juce::Component parent;
    auto owned = std::make_unique<juce::Label>();
    juce::Component::SafePointer<juce::Label> label (owned.get());
    parent.addAndMakeVisible (*owned);
    owned->setEditable (true);
    owned->showEditor();
    ASSERT_NE (owned->getCurrentTextEditor(), nullptr);

    owned->onEditorHide = [&]
    {
        parent.removeChildComponent (owned.get());
        deferred.defer (std::move (owned));
    };

    label->hideEditor (true);
    EXPECT_NE (label, nullptr);
    EXPECT_EQ (label->getCurrentTextEditor(), nullptr);

    TestUtils::pumpMessages (20);
    EXPECT_EQ (label, nullptr);
}

TEST (DeferredInlineEditorsTest, DestructionDeletesWhatIsQueued)
{
    juce::Component::SafePointer<juce::Label> first, second;
    {
        VyxUI::DeferredInlineEditors deferred;
        auto a = std::make_unique<juce::Label>();
        auto b = std::make_unique<juce::Label>();
        first = a.get();
        second = b.get();
        deferred.defer (std::move (a));
        deferred.defer (std::move (b));
        deferred.defer (nullptr);
        EXPECT_EQ (deferred.getNumQueued(), 2u);
    }
    EXPECT_EQ (first, nullptr);
    EXPECT_EQ (second, nullptr);
    TestUtils::pumpMessages (20); // no update is left pending for the destroyed object
}
} // namespace
