/*
 * Hosts one dialog's content: centres it and maps Escape and Return to answers passed to the
 * result callback, which showEmbeddedDialog sets to its dismiss function.
 */
#include "uikit/EmbeddedDialogHost.h"

namespace VyxDialog
{
EmbeddedDialogHost::EmbeddedDialogHost (std::unique_ptr<VyxModalContent> content,
                                        std::function<void (int)> onResult)
    : ModalTransitionHost (std::move (content)),
      dialogContent (static_cast<VyxModalContent*> (getHostedContent())),
      resultCallback (std::move (onResult))
{
}

EmbeddedDialogHost::~EmbeddedDialogHost()
{
    resultCallback = nullptr;
}

void EmbeddedDialogHost::setResultCallback (std::function<void (int)> onResult)
{
    resultCallback = std::move (onResult);
}

void EmbeddedDialogHost::resized()
{
    if (dialogContent == nullptr)
        return;

    auto w = dialogContent->getWidth();
    auto h = dialogContent->getHeight();
    // A 480×180 content in an 800×600 host lands at (160, 210); an unsized content is shown at
    // 640×384.
    if (w <= 0 || h <= 0)
    {
        w = defaultContentWidth;
        h = defaultContentHeight;
    }

    dialogContent->setBounds ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
}

bool EmbeddedDialogHost::keyPressed (const juce::KeyPress& key)
{
    if (isFadingOut())
        return true;

    // Escape is checked before the browserWait property, so an owner holding Return back still
    // lets Escape cancel.
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        report (0);
        return true;
    }

    // Other keys return false and go on to the parents.
    if (! key.isKeyCode (juce::KeyPress::returnKey))
        return false;

    // Lets an owner hold Return back while it waits for something to finish.
    if (static_cast<bool> (getProperties()["browserWait"]))
        return true;

    if (dialogContent == nullptr)
        return false;

    if (dialogContent->confirmsOnReturnKey() || key.getModifiers().isCtrlDown())
    {
        report (1);
        return true;
    }

    // Return without Ctrl, on content that does not confirm on Return, is passed on.
    return false;
}

void EmbeddedDialogHost::report (int result)
{
    // A copy: the answer may lead to this host being deleted.
    if (auto callback = resultCallback)
        callback (result);
}
} // namespace VyxDialog
