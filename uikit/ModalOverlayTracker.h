#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace VyxDialog
{
/** The bookkeeping behind a ModalOverlayStack: the open dialog hosts over one owner component,
    oldest first. An owner keeps one as a member, forwards its push and pop to it and adds its
    own restacking after a pop. Hosts that were deleted without a pop are dropped at the next pop;
    until then they still count. */
class ModalOverlayTracker
{
public:
    explicit ModalOverlayTracker (juce::Component& ownerToCover);

    /** Puts the host on top: it covers the owner and takes the keyboard focus. */
    void push (juce::Component* host);

    /** Takes the host off the stack, with every entry whose host no longer exists. */
    void pop (juce::Component* host);

    int getModalCount() const noexcept { return modalCount; }
    bool hasModal() const noexcept { return modalCount > 0; }
    juce::Component* getTopModal() const noexcept { return topModal.getComponent(); }

    /** Brings the top host to the front with the keyboard focus, when a dialog is open. */
    void bringTopModalToFront();

    /** Removes every host still open from the owner and deletes it (with its content, and
        without reporting an answer); the owner's destructor calls this before its members go. */
    void deleteAllOverlays();

private:
    juce::Component& owner;
    int modalCount = 0;
    juce::Component::SafePointer<juce::Component> topModal;
    std::vector<juce::Component::SafePointer<juce::Component>> modalStack;

    JUCE_DECLARE_NON_COPYABLE (ModalOverlayTracker)
};
} // namespace VyxDialog
