#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace VyxUI
{
/** Deletes finished inline-edit labels on a later turn of the message loop.

    A label learns that its editing ended inside its own callbacks, with the label's code still
    on the stack; deleting it there would pull the object out from under that code. The owner
    hands the label over instead, and it is deleted once the callback has returned. Whatever is
    still queued when this object is destroyed is deleted then. */
class DeferredInlineEditors : public juce::AsyncUpdater
{
public:
    DeferredInlineEditors() = default;
    ~DeferredInlineEditors() override;

    /** Queues a label (already taken out of its parent) and asks for the deferred deletion. */
    void defer (std::unique_ptr<juce::Label> label);

    /** How many labels wait for deletion. */
    size_t getNumQueued() const noexcept { return queued.size(); }

    void handleAsyncUpdate() override;

private:
    std::vector<std::unique_ptr<juce::Label>> queued;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeferredInlineEditors)
};
} // namespace VyxUI
