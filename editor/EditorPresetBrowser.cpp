/*
 * Opens, closes and toggles the preset browser, a callout box that hangs from the preset bar.
 * showPresetMenu first closes any open state menu or browser and rebuilds the preset list if it is
 * stale. It then builds the rows and routes each row action back to the editor through a
 * SafePointer, so the actions do nothing once the editor is gone. The box is sized to the bar,
 * faded in, and the bar's hover is locked until released. After a close, togglePresetMenu stores a
 * deadline that isPresetMenuReopenBlocked checks, so the browser cannot reopen straight away.
 */
#include "editor/TORBAPAudioProcessorEditor.h"

#include "editor/PresetCalloutContent.h"
#include "editor/PresetMenuRows.h"
#include "uikit/MillisecondClock.h"

namespace
{
// Length of the reopen block after a toggle closes the browser; blockPresetMenuReopen adds it to
// the current time.
constexpr juce::uint32 reopenBlockMs = 220;
constexpr int fadeInMs = 250;

/** The browser hangs from the preset bar: its box points at the bar raised by this much. */
constexpr int anchorLift = 12;
} // namespace

void TORBAPAudioProcessorEditor::showPresetMenu()
{
    if (isClosing)
        return;

    if (stateMenuCallout != nullptr)
        closeStateMenu();

    // One browser at a time: a second one would leave the first without an owner that closes it.
    if (presetCallout != nullptr)
        closePresetCallout();

    if (! presetNameListValid)
        refreshPresetList();

    auto menu = buildPresetMenuRows (presetNameList, cachedPresetPath[static_cast<size_t> (activeSlot())],
                                     folderOpenStates);

    juce::Component::SafePointer<TORBAPAudioProcessorEditor> self (this);
    // Unlocks the bar's hover before closing, so the bar is released before the save dialog opens
    // or the delete runs.
    const auto releaseBarAndClose = [self]
    {
        if (self == nullptr)
            return;

        self->unlockPresetBarHover();

        if (self->presetCallout != nullptr)
            self->closePresetCallout();
    };

    auto content = std::make_unique<VyxDialog::PresetCalloutContent> (
        std::move (menu.rows),
        [self] (const juce::String& path)
        {
            if (self != nullptr)
                self->loadPreset (path);
        },
        [self, releaseBarAndClose]
        {
            if (self == nullptr)
                return;
            releaseBarAndClose();
            self->showSavePresetDialog();
        },
        [self, releaseBarAndClose]
        {
            if (self == nullptr)
                return;
            releaseBarAndClose();
            self->deleteCurrentPreset();
        },
        menu.canDelete, &folderOpenStates,
        [self]
        {
            if (self != nullptr)
                self->closePresetCallout();
        });

    juce::Rectangle<int> anchor;
    // Takes the union of the non-empty bounds of the three bar buttons and skips any that are
    // hidden; if all three are empty, the anchor stays empty with width 0.
    for (auto* button : { &previousPresetButton, &presetDisplay, &nextPresetButton })
        if (! button->getBounds().isEmpty())
            anchor = anchor.isEmpty() ? button->getBounds() : anchor.getUnion (button->getBounds());

    // Width matches the bar; height comes only from the rows currently visible, so collapsed
    // folders shrink the box.
    content->setSize (anchor.getWidth(), VyxDialog::PresetCalloutContent::heightForRows (menu.visibleRowCount));
    // The raw pointer is taken before the move, because launchAsynchronously takes ownership of
    // the content.
    presetCalloutContent = content.get();

    const auto target = anchor.translated (0, -anchorLift);
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (content), target, this);
    box.setLookAndFeel (calloutLookAndFeel.get());
    // With no arrow, the box sits flush under the raised anchor; updatePosition re-places it
    // within the editor's bounds after the look and arrow change.
    box.setArrowSize (0.0f);
    box.updatePosition (target, getLocalBounds());
    box.addComponentListener (this);
    // Starts fully transparent; the animator keeps the bounds and raises the alpha to 1 over 250
    // ms.
    box.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().animateComponent (&box, box.getBounds(), 1.0f, fadeInMs, false, 1.0, 1.0);
    presetCallout = &box;

    // Keeps all three bar buttons highlighted while the browser is open; releaseBarAndClose and
    // the toggle's close path undo this.
    for (auto* button : { &previousPresetButton, &presetDisplay, &nextPresetButton })
        button->setHoverLocked (true);

    bringTopModalToFront();
}

void TORBAPAudioProcessorEditor::togglePresetMenu()
{
    if (isClosing)
        return;

    // A box the framework has hidden on its way out no longer counts as open.
    const auto* box = presetCallout.getComponent();
    // A null pointer or a hidden box both count as closed, so this branch opens the browser.
    if (box == nullptr || ! box->isVisible())
    {
        if (isPresetMenuReopenBlocked())
            return;

        showPresetMenu();
        presetDisplay.animateHoverTo (0.0f);
        return;
    }

    // Releases the hover before closing, then starts the reopen block so the same click cannot
    // reopen the browser at once.
    unlockPresetBarHover();
    closePresetCallout();
    blockPresetMenuReopen();
}

bool TORBAPAudioProcessorEditor::isPresetMenuReopenBlocked() const noexcept
{
    return Vyxsen::ui::isBeforeDeadline (lastPresetCalloutToggleMs, Vyxsen::ui::nowMs(), reopenBlockMs);
}

void TORBAPAudioProcessorEditor::blockPresetMenuReopen() noexcept
{
    // The stored value is a deadline, the current time plus the block length, rather than the
    // moment of the toggle.
    lastPresetCalloutToggleMs = Vyxsen::ui::nowMs() + reopenBlockMs;
}
