#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace VyxDialog
{
/** Implemented by a component that keeps the stack of dialog hosts shown over it (the product
    editor), so that the newest one covers it and holds the keyboard focus and the rest of the
    component can tell whether a dialog is open. The dialog functions push each host they show
    over such a parent and pop it when it is removed. */
class ModalOverlayStack
{
public:
    ModalOverlayStack() = default;
    virtual ~ModalOverlayStack() = default;

    virtual void pushModalOverlay (juce::Component* host) = 0;
    virtual void popModalOverlay (juce::Component* host) = 0;

    JUCE_DECLARE_NON_COPYABLE (ModalOverlayStack)
};
} // namespace VyxDialog
