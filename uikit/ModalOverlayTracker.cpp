/*
 * Keeps the owner's open dialog hosts as SafePointers, oldest first, with the newest cached in
 * topModal and the size cached in modalCount. push sizes the new host to the owner and brings it
 * forward with the focus. pop erases it along with any dead entries and works out the top again.
 * deleteAllOverlays empties the stack before it destroys what the stack held.
 */
#include "uikit/ModalOverlayTracker.h"

namespace VyxDialog
{
ModalOverlayTracker::ModalOverlayTracker (juce::Component& ownerToCover)
    : owner (ownerToCover)
{
}

void ModalOverlayTracker::push (juce::Component* host)
{
    topModal = host;
    modalStack.emplace_back (host);
    modalCount = (int) modalStack.size();

    if (auto* top = topModal.getComponent())
    {
        top->setBounds (owner.getLocalBounds());
        top->toFront (true);
        top->grabKeyboardFocus();
    }
}

void ModalOverlayTracker::pop (juce::Component* host)
{
    // A null SafePointer marks a host that was deleted without a pop; it is swept out here.
    std::erase_if (modalStack, [host] (const auto& entry)
                   { return entry == nullptr || entry.getComponent() == host; });

    topModal = modalStack.empty() ? nullptr : modalStack.back().getComponent();
    modalCount = (int) modalStack.size();
}

void ModalOverlayTracker::bringTopModalToFront()
{
    if (auto* top = topModal.getComponent(); top != nullptr && hasModal())
        top->toFront (true);
}

void ModalOverlayTracker::deleteAllOverlays()
{
    // The members are emptied before any deletion, so if a host's destructor calls pop, it finds
    // an empty stack.
    const auto open = std::move (modalStack);
    modalStack.clear();
    topModal = nullptr;
    modalCount = 0;

    for (const auto& entry : open)
    {
        if (auto* host = entry.getComponent())
        {
            // The host may draw with its content's own look-and-feel, which goes with it.
            host->setLookAndFeel (nullptr);
            owner.removeChildComponent (host);
            delete host;
        }
    }
}
} // namespace VyxDialog
