#include "editor/TORBAPAudioProcessorEditor.h"

#include "editor/PresetCalloutContent.h"

namespace
{
constexpr int stateMenuFadeMs = 250;

/** Runs an editor operation later on the message thread, unless the editor is gone by then. */
template <typename Operation>
void postToEditor (TORBAPAudioProcessorEditor& editor, Operation operation)
{
    juce::MessageManager::callAsync (
        [safeEditor = juce::Component::SafePointer<TORBAPAudioProcessorEditor> (&editor), operation]
        {
            if (auto* e = safeEditor.getComponent())
                operation (*e);
        });
}

/** True on the message thread, where a close operation does its work at once. Called on another
    thread it posts the operation to the message thread instead, unless the editor is closing
    (its destructor closes the call-outs itself), and returns false; without a message manager
    there is nothing to close. */
template <typename Operation>
bool onMessageThreadOrPost (TORBAPAudioProcessorEditor& editor, bool editorIsClosing, Operation operation)
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();

    if (manager == nullptr)
        return false;

    if (manager->isThisTheMessageThread())
        return true;

    if (! editorIsClosing)
        postToEditor (editor, operation);

    return false;
}

/** Takes a box away for good: its look-and-feel belongs to the editor, which may close before the
    framework deletes the box. The box is hidden first: until the framework's posted dismissal
    arrives, a box without that look would draw the framework's own frame around its content. */
void dismissNow (juce::Component& box)
{
    box.setVisible (false);
    box.setLookAndFeel (nullptr);

    if (auto* callOut = dynamic_cast<juce::CallOutBox*> (&box))
        callOut->dismiss();
}
} // namespace

void TORBAPAudioProcessorEditor::closeStateMenu()
{
    if (! onMessageThreadOrPost (*this, isClosing, [] (TORBAPAudioProcessorEditor& e) { e.closeStateMenu(); }))
        return;

    if (auto* box = stateMenuCallout.getComponent())
    {
        auto& animator = juce::Desktop::getInstance().getAnimator();
        animator.cancelAnimation (box, false);
        box->removeComponentListener (this);

        // A fading menu is no longer the menu: it takes no clicks.
        box->setInterceptsMouseClicks (false, false);

        if (isClosing)
        {
            dismissNow (*box);
        }
        else
        {
            // The proxy image carries the fade, so the box itself can be hidden at once.
            if (box->isShowing())
                animator.animateComponent (box, box->getBounds(), 0.0f, stateMenuFadeMs, true, 1.0, 1.0);

            box->setVisible (false);

            // The editor no longer knows this box, so it could not take its look back if it
            // closed during the fade; the hidden box needs it no more.
            box->setLookAndFeel (nullptr);

            juce::Timer::callAfterDelay (stateMenuFadeMs, [safeBox = juce::Component::SafePointer<juce::Component> (box)]
            {
                if (auto* fadedBox = safeBox.getComponent())
                    dismissNow (*fadedBox);
            });
        }
    }

    stateMenuCallout = nullptr;
}

void TORBAPAudioProcessorEditor::closePresetCallout()
{
    if (! onMessageThreadOrPost (*this, isClosing, [] (TORBAPAudioProcessorEditor& e) { e.closePresetCallout(); }))
        return;

    if (auto* box = presetCallout.getComponent())
    {
        juce::Desktop::getInstance().getAnimator().cancelAnimation (box, true);
        box->removeComponentListener (this);

        // The box outlives this call, and maybe the editor: its content lets go of the editor's map.
        if (auto* content = dynamic_cast<VyxDialog::PresetCalloutContent*> (presetCalloutContent.getComponent());
            content != nullptr && box->isParentOf (content))
            content->stopSharingFolderStates();

        dismissNow (*box);
    }

    presetCallout = nullptr;

    if (isClosing)
    {
        previousPresetButton.repaint();
        presetDisplay.repaint();
        nextPresetButton.repaint();
        return;
    }

    unlockPresetBarHover();
}

void TORBAPAudioProcessorEditor::unlockPresetBarHover()
{
    // A locked button eases its highlight back to nothing; the others keep theirs.
    for (auto* button : { &previousPresetButton, &presetDisplay, &nextPresetButton })
        button->setHoverLocked (false);
}

void TORBAPAudioProcessorEditor::releasePresetBarHover()
{
    for (auto* box : { presetCallout.getComponent(), stateMenuCallout.getComponent() })
        if (box != nullptr && box->isShowing())
            return;

    unlockPresetBarHover();
}

void TORBAPAudioProcessorEditor::componentVisibilityChanged (juce::Component& component)
{
    if (isClosing || component.isShowing())
        return;

    // The framework hid a box (a click outside it): the preset bar lets go of its highlight once
    // no call-out shows any more.
    if (presetCallout.getComponent() == &component || stateMenuCallout.getComponent() == &component)
        postToEditor (*this, [] (TORBAPAudioProcessorEditor& e) { e.releasePresetBarHover(); });
}

void TORBAPAudioProcessorEditor::componentBeingDeleted (juce::Component& component)
{
    // A call-out the framework deleted is no longer open.
    if (presetCallout.getComponent() == &component)
        presetCallout = nullptr;

    if (stateMenuCallout.getComponent() == &component)
        stateMenuCallout = nullptr;
}
