/*
 * Handles the A/B state slots: the per-slot callout menu, clipboard copy and paste, copying to the
 * other slot, resetting, and the white flash that confirms an action. showStateMenu closes any
 * other callout, then builds a VyxStateMenu whose actions capture the editor through a SafePointer
 * and the clamped slot number. Each successful action resyncs the slot's cached dirty state and
 * preset path through syncSlotCache, then flashes the slot button. One shared flash overlay is
 * moved under whichever button's parent needs it.
 */
#include "editor/TORBAPAudioProcessorEditor.h"

#include "editor/StateClipboard.h"
#include "editor/VyxStateMenu.h"

namespace
{
// Same fade-in and lift as the preset browser, so both callouts look alike.
constexpr int menuFadeInMs = 250;
constexpr int menuRaise = 12;

// Each flash pulse rises over 60 ms and falls over 260 ms; the alphas below set the peak for each
// action.
constexpr int flashRiseMs = 60;
constexpr int flashFallMs = 260;
constexpr float slotFlashAlpha = 0.4f;
constexpr float pasteFlashAlpha = 0.35f;
constexpr float resetFlashAlpha = 0.3f;

/** Lays the white flash over a button in the button's own shape, inside the button's parent. */
void startButtonFlash (EphemeralOverlay& overlay, juce::Component& fallbackParent, juce::Button& button,
                       float peakAlpha, int pulses)
{
    overlay.setOverlayColour (juce::Colours::white);
    overlay.repaint();

    // A BarButton's own corner radius and rounded corners are copied, so the flash matches a
    // button rounded only on one side. Any other button gets a 12 px radius on all four corners.
    if (auto* barButton = dynamic_cast<BarButton*> (&button))
    {
        bool topLeft = true, topRight = true, bottomLeft = true, bottomRight = true;
        barButton->getRoundedCorners (topLeft, topRight, bottomLeft, bottomRight);
        overlay.setCornerRadius (barButton->getCornerRadius());
        overlay.setRoundedCorners (topLeft, topRight, bottomLeft, bottomRight);
    }
    else
    {
        overlay.setCornerRadius (12.0f);
        overlay.setRoundedCorners (true, true, true, true);
    }

    // A button without a parent falls back to the given component, so the overlay always has
    // somewhere to live.
    auto* parent = button.getParentComponent() != nullptr ? button.getParentComponent() : &fallbackParent;

    // The overlay is re-parented only when the target parent changes; otherwise it stays where it
    // is.
    if (overlay.getParentComponent() != parent)
    {
        if (auto* previousParent = overlay.getParentComponent())
            previousParent->removeChildComponent (&overlay);

        parent->addChildComponent (overlay);
    }

    // The button's bounds are in its parent's coordinates, which is why the overlay must share
    // that parent.
    overlay.setBounds (button.getBounds());
    overlay.toFront (false);
    overlay.startFlash (flashRiseMs, flashFallMs, peakAlpha, pulses);
}
} // namespace

void TORBAPAudioProcessorEditor::showStateMenu (int slot, juce::Component& anchor)
{
    if (isClosing)
        return;

    // Out-of-range slots clamp to 0 or 1, for example 5 becomes 1 and -2 becomes 0.
    const auto s = juce::jlimit (0, 1, slot);

    if (stateMenuCallout != nullptr)
        closeStateMenu();

    if (presetCallout != nullptr)
        closePresetCallout();

    // Paste availability is checked once when the menu opens and is not updated while it stays
    // open.
    const bool pasteEnabled = canPasteState (processor);

    // The menu's box may outlive the editor briefly: every action checks the editor first.
    const juce::Component::SafePointer<TORBAPAudioProcessorEditor> safeThis (this);

    // 1 - s is the other slot, so copying from 0 targets 1 and the reverse. The flash and resync
    // go to the target slot.
    auto copyToOther = [safeThis, s]
    {
        if (auto* editor = safeThis.getComponent())
        {
            if (editor->processor.copySlot (s, 1 - s))
            {
                editor->syncSlotCache (1 - s);
                editor->flashSlotButton (1 - s);
            }
        }
    };

    auto copy = [safeThis, s]
    {
        if (auto* editor = safeThis.getComponent())
            if (editor->copySlotToClipboard (s))
                editor->flashSlotButton (s);
    };

    auto paste = [safeThis, s]
    {
        if (auto* editor = safeThis.getComponent())
            if (editor->pasteStateToSlot (s))
                editor->flashButton (s == 0 ? editor->slotAButton : editor->slotBButton, pasteFlashAlpha);
    };

    auto reset = [safeThis, s]
    {
        if (auto* editor = safeThis.getComponent())
        {
            if (editor->processor.resetSlotToDefault (s))
            {
                // The path is set to the default in both the cache and the processor before
                // syncSlotCache, so its empty-path check does not replace it.
                editor->cachedPresetPath[(size_t) s] = defaultPresetPath;
                editor->processor.setSlotPresetPath (s, defaultPresetPath);
                editor->syncSlotCache (s);
                editor->flashButton (s == 0 ? editor->slotAButton : editor->slotBButton, resetFlashAlpha);
            }
        }
    };

    auto dismiss = [safeThis]
    {
        if (auto* editor = safeThis.getComponent())
            editor->closeStateMenu();
    };

    auto menu = std::make_unique<VyxStateMenu> (VyxStateMenu::copyToOtherTextFor (s), pasteEnabled,
                                                std::move (copyToOther), std::move (copy), std::move (paste),
                                                std::move (reset), std::move (dismiss));
    menu->setSize (VyxStateMenu::menuWidth, VyxStateMenu::menuHeight);

    // The anchor's bounds are converted into editor coordinates, then lifted 12 px so the box
    // hangs above the slot button.
    const auto target = getLocalArea (&anchor, anchor.getLocalBounds()).translated (0, -menuRaise);

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (menu), target, this);
    box.setLookAndFeel (calloutLookAndFeel.get());

    // Placed again for the look's border, which also draws the outline anew.
    box.updatePosition (target, getLocalBounds());
    box.addComponentListener (this);
    box.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().animateComponent (&box, box.getBounds(), 1.0f, menuFadeInMs, false,
                                                                 1.0, 1.0);

    // Kept so later openings of either callout can close this menu first.
    stateMenuCallout = &box;

    bringTopModalToFront();
}

bool TORBAPAudioProcessorEditor::copySlotToClipboard (int slot)
{
    return ::copySlotToClipboard (processor, slot);
}

bool TORBAPAudioProcessorEditor::pasteStateToSlot (int slot)
{
    // The cache is resynced only on a successful paste; a failed paste leaves the slot's shown
    // state untouched.
    if (! ::pasteStateToSlot (processor, slot))
        return false;

    syncSlotCache (slot);
    return true;
}

void TORBAPAudioProcessorEditor::syncSlotCache (int slot)
{
    // Any slot other than 0 or 1 is ignored.
    if (slot != 0 && slot != 1)
        return;

    const auto s = static_cast<size_t> (slot);
    copySlotCache (slot);

    // A path shown already stays until the processor's change message brings the new one.
    if (cachedPresetPath[s].trim().isEmpty())
    {
        const auto path = processor.getSlotPresetPath (slot);
        cachedPresetPath[s] = path.trim().isNotEmpty() ? path : defaultPresetPath;
    }

    // The label follows on the next tick even when no parameter changed to wake the poller.
    requestPresetLabelRefresh();
    repaint();
}

void TORBAPAudioProcessorEditor::flashButton (juce::Button& button, float peakAlpha)
{
    // One pulse, at the alpha the caller chooses.
    startButtonFlash (buttonFlashOverlay, *this, button, peakAlpha, 1);
    bringTopModalToFront();
}

void TORBAPAudioProcessorEditor::flashSlotButton (int slot)
{
    // Any other number means the slot that is not active: the target of a copy.
    if (slot != 0 && slot != 1)
        slot = processor.isStateAActive() ? 1 : 0;

    // Slot flashes use two pulses at 0.4 peak, unlike the single pulse of flashButton.
    startButtonFlash (buttonFlashOverlay, *this, slot == 0 ? slotAButton : slotBButton, slotFlashAlpha, 2);
    bringTopModalToFront();
}
