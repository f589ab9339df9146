/*
 * Moves parameter and processor changes onto the editor's message-thread refresh. parameterChanged
 * may run on any thread, so it only raises atomic flags, marks the refresh poller pending, and
 * tracks whether the active slot has become dirty. handleAsyncUpdate then consumes each flag with
 * an exchange and refreshes only what that flag covers. changeListenerCallback resyncs all slot
 * caches and every view when the processor broadcasts. timerCallback keeps the NEW engine read-out
 * live, and restackOverlays enforces the z-order of overlays and panels.
 */
#include "editor/TORBAPAudioProcessorEditor.h"

namespace
{
// Same page number as in the tuning-page code; the live read-out is only updated on this page.
constexpr int newEnginePage = 7;
} // namespace

//==============================================================================
void TORBAPAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread, the audio thread included: only atomics are touched here.
    const auto raise = [this] (std::atomic<bool>& flag)
    {
        flag.store (true);
        refreshPoller.pending.store (true);
    };

    if (parameterID == ParameterIds::bypass)
    {
        // The bypass state is stored with its flag, so the message thread reads the value the host
        // sent; above 0.5 counts as on.
        bypassOn.store (newValue > 0.5f);
        raise (bypassChanged);
    }
    else if (parameterID == ParameterIds::mixing)
    {
        raise (mixingChanged);
    }
    else if (parameterID == ParameterIds::mode)
    {
        raise (modeChanged);
    }
    else if (parameterID == ParameterIds::threshold)
    {
        raise (thresholdChanged);
    }

    // A load or an A/B switch changes many parameters at once; the slot's new baseline, not
    // these changes, decides whether it is dirty.
    if (isInLoadGuard())
        return;

    // Only parameters in the listened index can change the dirty state; other IDs stop after their
    // flags.
    if (listenedParameterIndex.find (parameterID) == listenedParameterIndex.end())
        return;

    const auto slot = static_cast<size_t> (activeSlot());

    // A slot with no baseline yet has nothing to compare against, so its dirty state is left
    // alone.
    if (! cachedHasBaseline[slot].load())
        return;

    const bool dirty = processor.isSlotDirty (static_cast<int> (slot));

    // exchange returns the previous value, so the flag is raised only on a flip: false to true
    // raises it, true to true does not.
    if (cachedDirty[slot].exchange (dirty) != dirty)
        raise (dirtyChanged);
}

void TORBAPAudioProcessorEditor::handleAsyncUpdate()
{
    if (isClosing)
        return;

    // The overlay fades only when the wanted state differs from the one shown, so repeated equal
    // values do not restart the fade.
    if (bypassChanged.exchange (false) && bypassOn.load() != bypassOverlayShown)
    {
        bypassOverlayShown = bypassOn.load();
        bypassOverlay.toFront (false);

        if (bypassOverlayShown)
            bypassOverlay.fadeIn (bypassOverlayAlpha);
        else
            bypassOverlay.fadeOut();

        restackOverlays();
        bringTopModalToFront();
    }

    // Both flags are cleared up front, because the tuning refresh below depends on whether either
    // one changed.
    const bool mixingWasChanged = mixingChanged.exchange (false);
    const bool modeWasChanged = modeChanged.exchange (false);

    if (mixingWasChanged)
        refreshMixingSelector();

    if (modeWasChanged)
        refreshModeButtons();

    // An open tuning panel shows what Mixing and Mode decide: the cutoff that "CUT Hz" edits,
    // the NEW engine's switches and its read-out.
    if ((mixingWasChanged || modeWasChanged) && tuningPanel.isVisible())
        refreshTuningReadouts();

    if (thresholdChanged.exchange (false))
    {
        thresholdThumb.repaint();
        waveformDisplay.repaint();
    }

    if (dirtyChanged.exchange (false))
        updatePresetLabel();
}

void TORBAPAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Broadcasts from any source other than the processor are ignored.
    if (source != static_cast<juce::ChangeBroadcaster*> (&processor))
        return;

    for (int slot = 0; slot < TORBAPAudioProcessor::numSlots; ++slot)
    {
        const auto s = static_cast<size_t> (slot);
        // All slots are resynced, not only the active one, because a copy or reset can change the
        // other slot.
        cachedDirty[s].store (processor.isSlotDirty (slot));

        // A slot whose path was cleared keeps the path shown last, or the default.
        const auto path = processor.getSlotPresetPath (slot).trim();

        if (path.isNotEmpty())
            cachedPresetPath[s] = path;
        else if (cachedPresetPath[s].trim().isEmpty())
            cachedPresetPath[s] = defaultPresetPath;
    }

    refreshMixingSelector();
    refreshTuningReadouts();
    refreshModeButtons();
    updatePresetLabel();
    repaint();
}

void TORBAPAudioProcessorEditor::timerCallback()
{
    // Only refreshes while the read-out is on screen and showing NEW figures, the same conditions
    // refreshTuningReadouts uses for this text.
    if (tuningPanel.isVisible() && currentPage == newEnginePage && processor.isMixingExperimentEnabled()
        && isMixingOn())
        engineReadoutLabel.setText (newEngineReadoutText(), juce::dontSendNotification);
}

void TORBAPAudioProcessorEditor::restackOverlays()
{
    // Each toFront puts its component on top, so the call order is the stacking order: bypass
    // overlay, hitbox, dismiss overlay, visible panels, then the top modal last.
    if (bypassOverlay.isVisible())
        bypassOverlay.toFront (false);

    panelToggleHitbox.toFront (false);

    if (panelDismissOverlay.isVisible())
        panelDismissOverlay.toFront (false);

    for (auto* panel : { &infoPanel, &advancedPanel, &tuningPanel })
        if (panel->isVisible())
            panel->toFront (false);

    // The dismiss overlay belongs only to the info panel and is hidden once that panel is closed.
    if (! infoPanel.isVisible() && panelDismissOverlay.isVisible())
        panelDismissOverlay.setVisible (false);

    bringTopModalToFront();
}
