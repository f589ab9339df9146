#include "editor/TORBAPAudioProcessorEditor.h"

#include "uikit/MillisecondClock.h"

namespace
{
constexpr juce::uint32 loadGuardMs = 60;
const juce::String defaultPresetPath { "Factory/Default" };
} // namespace

//==============================================================================
void TORBAPAudioProcessorEditor::startLoadGuard()
{
    // A guard that is still running ends at most loadGuardMs from now, so a new one never
    // ends earlier than it.
    loadGuardEnd.store (Vyxsen::ui::nowMs() + loadGuardMs);
}

bool TORBAPAudioProcessorEditor::isInLoadGuard() const noexcept
{
    // Compared through the unsigned distance to the deadline, which no guard puts further
    // ahead than its own length: a deadline long past (or never set) never counts as ahead,
    // however the counter has wrapped since.
    const auto ahead = loadGuardEnd.load() - Vyxsen::ui::nowMs();
    return ahead != 0 && ahead <= loadGuardMs;
}

void TORBAPAudioProcessorEditor::initSlotCache (int slot)
{
    if (slot != 0 && slot != 1)
        return;

    const auto s = static_cast<size_t> (slot);

    if (! cachedHasBaseline[s].load())
    {
        if (cachedPresetPath[s].trim().isEmpty())
            cachedPresetPath[s] = defaultPresetPath;

        processor.ensureSlotBaseline (slot);

        for (size_t i = 0; i < listenedParameterIds.size() && i < cachedBaseline[s].size(); ++i)
            cachedBaseline[s][i].store (processor.getSlotBaselineValue (slot, juce::jmin (static_cast<int> (i),
                                                                                         ParameterIds::numTracked - 1)));

        cachedDirty[s].store (processor.isSlotDirty (slot));
        cachedHasBaseline[s].store (processor.hasSlotBaseline (slot));
    }

    updatePresetLabel();
}

void TORBAPAudioProcessorEditor::updatePresetLabel()
{
    const auto slot = static_cast<size_t> (activeSlot());

    auto path = cachedPresetPath[slot].trim();
    if (path.isEmpty())
        path = defaultPresetPath;

    auto text = presetLabelFromPath (path);

    if (cachedDirty[slot].load())
        text << " *";

    presetDisplay.setButtonText (text);
}

void TORBAPAudioProcessorEditor::requestPresetLabelRefresh()
{
    dirtyChanged.store (true);
    refreshPoller.pending.store (true);
}

//==============================================================================
void TORBAPAudioProcessorEditor::refreshPresetList()
{
    // Not built yet: scanning the preset folders into presetNameList.
}

void TORBAPAudioProcessorEditor::loadPreset (const juce::String& path)
{
    // Not built yet: loading a preset into the active slot.
    juce::ignoreUnused (path);
}

void TORBAPAudioProcessorEditor::showSavePresetDialog()
{
    // Not built yet: the "Save Preset" flow.
}

void TORBAPAudioProcessorEditor::deleteCurrentPreset()
{
    // Not built yet: the "Delete Preset" flow.
}

void TORBAPAudioProcessorEditor::saveUserPresetAs (const juce::String& name)
{
    // Not built yet.
    juce::ignoreUnused (name);
}

void TORBAPAudioProcessorEditor::onSaveNameEntered (int result, const juce::String& text)
{
    // Not built yet.
    juce::ignoreUnused (result, text);
}

void TORBAPAudioProcessorEditor::onOverwriteConfirmed (int result, const juce::String& cleanName)
{
    // Not built yet.
    juce::ignoreUnused (result, cleanName);
}

void TORBAPAudioProcessorEditor::onDeleteConfirmed (int result)
{
    // Not built yet.
    juce::ignoreUnused (result);
}
