#include "editor/TORBAPAudioProcessorEditor.h"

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

bool isMessageThread()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->isThisTheMessageThread();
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

void releaseLockedHover (BarButton& button)
{
    if (button.hoverLocked)
        button.setHoverLocked (false); // eases the highlight back to nothing
}
} // namespace

void TORBAPAudioProcessorEditor::closeStateMenu()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    if (! isMessageThread())
    {
        if (! isClosing)
            postToEditor (*this, [] (TORBAPAudioProcessorEditor& e) { e.closeStateMenu(); });

        return;
    }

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
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    if (! isMessageThread())
    {
        if (! isClosing)
            postToEditor (*this, [] (TORBAPAudioProcessorEditor& e) { e.closePresetCallout(); });

        return;
    }

    if (auto* box = presetCallout.getComponent())
    {
        juce::Desktop::getInstance().getAnimator().cancelAnimation (box, true);
        box->removeComponentListener (this);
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

    for (auto* button : { &previousPresetButton, &presetDisplay, &nextPresetButton })
        releaseLockedHover (*button);
}

void TORBAPAudioProcessorEditor::releasePresetBarHover()
{
    for (auto* box : { presetCallout.getComponent(), stateMenuCallout.getComponent() })
        if (box != nullptr && box->isShowing())
            return;

    for (auto* button : { &previousPresetButton, &presetDisplay, &nextPresetButton })
        releaseLockedHover (*button);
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
