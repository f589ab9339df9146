/*
 * Shows dialogs inside a parent component. presentDialogHost adds and focuses a host, ties its
 * life to the parent and starts the fade; removeDialogHost undoes those steps once the fade-out
 * ends. showConfirmDialog and showPresetNameDialog build their content through showEmbeddedDialog,
 * wire its buttons to the dismiss function and hand the answer to the caller.
 */
#include "uikit/EmbeddedDialogs.h"

#include "uikit/DialogParentWatch.h"
#include "uikit/ModalOverlayStack.h"

namespace VyxDialog
{
namespace
{
void wearContentLookAndFeel (juce::Component& host, VyxModalContent& content)
{
    // Set only when it differs, so a repeat call causes no needless look-and-feel change.
    if (&host.getLookAndFeel() != &content.dialogLookAndFeel)
        host.setLookAndFeel (&content.dialogLookAndFeel);
}
} // namespace

void presentDialogHost (juce::Component& parent, EmbeddedDialogHost& host)
{
    // Made visible first: addChildComponent adds the host without changing its visibility.
    host.setVisible (true);
    parent.addChildComponent (host);
    host.setBounds (parent.getLocalBounds());
    host.toFront (true);
    host.grabKeyboardFocus();
    // Done once the host is a child, so a parent deleted before the answer takes the host with it.
    deleteHostWithParent (host, parent);

    if (auto* stack = dynamic_cast<ModalOverlayStack*> (&parent))
        stack->pushModalOverlay (&host);

    host.beginFadeIn();
}

void removeDialogHost (juce::Component* parent, juce::Component* host)
{
    auto* const dialogHost = dynamic_cast<EmbeddedDialogHost*> (host);
    if (dialogHost == nullptr)
        return;

    // The host wears its content's look-and-feel, which is deleted with the content.
    dialogHost->setLookAndFeel (nullptr);

    // Without a parent the host is only deleted.
    if (parent != nullptr)
    {
        if (auto* stack = dynamic_cast<ModalOverlayStack*> (parent))
            stack->popModalOverlay (dialogHost);
        parent->removeChildComponent (dialogHost);
    }

    delete dialogHost;
}

void showConfirmDialog (juce::Component* parent, const juce::String& title, const juce::String& message,
                        const juce::String& confirmText, const juce::String& cancelText,
                        std::function<void (int)> onResult)
{
    showEmbeddedDialog<ConfirmContent> (
        parent,
        [title, message, confirmText, cancelText]
        { return std::make_unique<ConfirmContent> (title, message, confirmText, cancelText); },
        [] (ConfirmContent* content, juce::Component* host, DismissFunction dismiss)
        {
            if (content == nullptr || host == nullptr)
                return;

            // Both buttons go through dismiss, so a second click during the fade-out is ignored.
            content->confirmButton.onClick = [dismiss] { dismiss (1); };
            content->cancelButton.onClick = [dismiss] { dismiss (0); };
            wearContentLookAndFeel (*host, *content);
        },
        [callback = std::move (onResult)] (ConfirmContent*, int result)
        {
            if (callback)
                callback (result);
        });
}

void showPresetNameDialog (juce::Component* parent, const juce::String& title, const juce::String& message,
                           const juce::String& initialName,
                           std::function<void (int, const juce::String&)> onResult)
{
    showEmbeddedDialog<PresetNameContent> (
        parent,
        [title, message, initialName]
        { return std::make_unique<PresetNameContent> (title, message, initialName); },
        [] (PresetNameContent* content, juce::Component* host, DismissFunction dismiss)
        {
            if (content == nullptr || host == nullptr)
                return;

            content->primaryButton.onClick = [dismiss] { dismiss (1); };
            content->cancelButton.onClick = [dismiss] { dismiss (0); };
            wearContentLookAndFeel (*host, *content);

            auto& field = content->textEditor;
            // This runs after presentDialogHost has focused the host, so the field takes the focus
            // over from it.
            field.grabKeyboardFocus();
            field.setCaretPosition (0);
            // For an initial name of three characters the selection runs from 0 to 3.
            field.setHighlightedRegion ({ 0, field.getTotalNumChars() });

            content->onSubmit = [dismiss] { dismiss (1); };

            // The field keeps Escape from its parents: it cancels from here.
            field.onEscapeKey = [dismiss] { dismiss (0); };
        },
        [callback = std::move (onResult)] (PresetNameContent* content, int result)
        {
            if (callback)
                callback (result, content != nullptr ? content->textEditor.getText() : juce::String());
        });
}
} // namespace VyxDialog
