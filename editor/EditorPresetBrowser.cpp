#include "editor/TORBAPAudioProcessorEditor.h"

#include "uikit/MillisecondClock.h"

namespace
{
constexpr juce::uint32 reopenBlockMs = 220;
} // namespace

void TORBAPAudioProcessorEditor::showPresetMenu()
{
    // Not built yet: the preset browser's call-out.
}

PresetGroups TORBAPAudioProcessorEditor::buildPresetGroups() const
{
    return ::buildPresetGroups (presetNameList);
}

void TORBAPAudioProcessorEditor::togglePresetMenu()
{
    // Not built yet: opening or closing the preset browser.
}

bool TORBAPAudioProcessorEditor::isPresetMenuReopenBlocked() const noexcept
{
    // The block never reaches further ahead than its own length, so a stale end never counts.
    const auto ahead = lastPresetCalloutToggleMs - Vyxsen::ui::nowMs();
    return ahead != 0 && ahead <= reopenBlockMs;
}

void TORBAPAudioProcessorEditor::blockPresetMenuReopen() noexcept
{
    lastPresetCalloutToggleMs = Vyxsen::ui::nowMs() + reopenBlockMs;
}
