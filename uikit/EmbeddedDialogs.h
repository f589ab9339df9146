#pragma once

#include "uikit/ConfirmContent.h"
#include "uikit/EmbeddedDialogHost.h"
#include "uikit/PresetNameContent.h"

#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>

namespace VyxDialog
{
/** Answers a dialog: 1 confirms, 0 cancels. Every copy belongs to one dialog, which answers
    only the first call, whichever copy it comes through. */
using DismissFunction = std::function<void (int)>;

/** Adds a new dialog host over the whole parent, gives it the keyboard focus, puts it on the
    parent's modal stack when the parent keeps one, and starts its fade-in. */
void presentDialogHost (juce::Component& parent, EmbeddedDialogHost& host);

/** Ends a dialog once its fade-out is over: takes the host off the parent's modal stack and out
    of the parent, and deletes it with its content. Does nothing for a host that is gone. */
void removeDialogHost (juce::Component* parent, juce::Component* host);

/** Shows a dialog inside the parent component (never a window of its own, never a modal loop).

    makeContent builds the content, which the dialog's host then owns; wireContent connects the
    content's buttons and fields to the dismiss function; onResult receives the answer at once,
    while the dialog fades out over 250 ms before it is removed. A parent deleted before the
    answer takes the dialog with it, and nothing is reported. Without a parent or content nothing
    is shown. */
template <typename ContentType>
void showEmbeddedDialog (juce::Component* parent,
                         std::function<std::unique_ptr<ContentType>()> makeContent,
                         std::function<void (ContentType*, juce::Component*, DismissFunction)> wireContent,
                         std::function<void (ContentType*, int)> onResult)
{
    static_assert (std::is_base_of_v<VyxModalContent, ContentType>);

    if (parent == nullptr || ! makeContent)
        return;

    auto content = makeContent();
    if (content == nullptr)
        return;

    auto* const contentPointer = content.get();
    const juce::WeakReference<juce::Component> parentRef (parent);
    const juce::WeakReference<juce::Component> contentRef (contentPointer);
    const auto dismissed = std::make_shared<std::atomic<bool>> (false);

    auto* const host = new EmbeddedDialogHost (std::move (content), {});
    const juce::WeakReference<juce::Component> hostRef (host);

    const DismissFunction dismiss = [parentRef, contentRef, hostRef, onResult, dismissed] (int result)
    {
        if (dismissed->exchange (true))
            return;

        auto* const liveHost = dynamic_cast<EmbeddedDialogHost*> (hostRef.get());
        if (liveHost == nullptr || parentRef.get() == nullptr)
            return;

        liveHost->beginFadeOut ([parentRef, hostRef] { removeDialogHost (parentRef.get(), hostRef.get()); });

        // Reported at once: the caller may show the next dialog while this one fades out.
        if (onResult && contentRef.get() != nullptr)
            onResult (static_cast<ContentType*> (contentRef.get()), result);
    };

    host->setResultCallback (dismiss);
    presentDialogHost (*parent, *host);

    if (wireContent)
        wireContent (contentPointer, host, dismiss);
}

/** A confirmation (or, with an empty cancel text, a notice with one button): onResult receives
    1 for the confirm button or Return, 0 for the cancel button or Escape. */
void showConfirmDialog (juce::Component* parent, const juce::String& title, const juce::String& message,
                        const juce::String& confirmText, const juce::String& cancelText,
                        std::function<void (int)> onResult);

/** Asks for a preset name, proposing initialName selected so that typing replaces it: onResult
    receives 1 for SAVE or Return, 0 for CANCEL or Escape, each with the field's text. */
void showPresetNameDialog (juce::Component* parent, const juce::String& title, const juce::String& message,
                           const juce::String& initialName,
                           std::function<void (int, const juce::String&)> onResult);
} // namespace VyxDialog
