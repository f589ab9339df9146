#include "uikit/DeferredInlineEditors.h"

namespace VyxUI
{
DeferredInlineEditors::~DeferredInlineEditors()
{
    cancelPendingUpdate();
    queued.clear();
}

void DeferredInlineEditors::defer (std::unique_ptr<juce::Label> label)
{
    if (label == nullptr)
        return;

    queued.push_back (std::move (label));
    triggerAsyncUpdate();
}

void DeferredInlineEditors::handleAsyncUpdate()
{
    // Taken out first: a label's destruction must not find itself still in the queue.
    auto labels = std::move (queued);
    queued.clear();

    for (auto& label : labels)
    {
        label->onEditorShow = nullptr;
        label->onEditorHide = nullptr;
    }

    labels.clear();
}
} // namespace VyxUI
