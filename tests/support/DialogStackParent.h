#pragma once

#include "support/DesktopTestSupport.h"
#include "support/DialogTestSupport.h"
#include "uikit/EmbeddedDialogHost.h"
#include "uikit/ModalOverlayStack.h"
#include "uikit/ModalOverlayTracker.h"

namespace DialogTestSupport
{
/** A parent that keeps a modal stack as the product editor does: the tracker's bookkeeping,
    a count of the restacks after each pop, and its open dialogs deleted on destruction. */
class StackParent : public DarkParent,
                    public VyxDialog::ModalOverlayStack
{
public:
    ~StackParent() override { modals.deleteAllOverlays(); }

    void pushModalOverlay (juce::Component* host) override { modals.push (host); }

    void popModalOverlay (juce::Component* host) override
    {
        modals.pop (host);
        ++restacks;
        modals.bringTopModalToFront();
    }

    VyxDialog::ModalOverlayTracker modals { *this };
    int restacks = 0;
};

/** The dialog host shown last over the parent, or null. */
inline VyxDialog::EmbeddedDialogHost* topDialogHost (juce::Component& parent)
{
    for (int i = parent.getNumChildComponents(); --i >= 0;)
        if (auto* host = dynamic_cast<VyxDialog::EmbeddedDialogHost*> (parent.getChildComponent (i)))
            return host;
    return nullptr;
}

inline int countDialogHosts (juce::Component& parent)
{
    int count = 0;
    for (auto* child : parent.getChildren())
        count += dynamic_cast<VyxDialog::EmbeddedDialogHost*> (child) != nullptr ? 1 : 0;
    return count;
}

/** Lets every dialog over the parent finish its fade: fading in ones are then fully shown,
    fading out ones removed. False when a fade never ended. */
inline bool finishFades (juce::Component& parent)
{
    return TestUtils::pumpUntil ([&parent]
    {
        for (auto* child : parent.getChildren())
            if (auto* host = dynamic_cast<VyxDialog::EmbeddedDialogHost*> (child); host != nullptr && host->isTimerRunning())
                return false;
        return true;
    });
}
} // namespace DialogTestSupport
