/*
 * Runs the preset bar: loading presets into the active slot, keeping the per-slot cache behind the
 * preset label, and the save and delete flows with their dialogs. loadPreset and saveUserPresetAs
 * hold the processor's state lock while they change state; a load starts a short load guard, puts
 * the bypass back as it was, flashes the display and captures the slot's new baseline before the
 * label is refreshed. Dialog answers come back through callbacks that hold the editor by
 * SafePointer and do nothing once it is gone. The preset name list is scanned when it is not
 * marked valid, and again after each save or delete.
 */
#include "editor/TORBAPAudioProcessorEditor.h"

#include "state/PresetManager.h"
#include "state/PresetNames.h"
#include "uikit/EmbeddedDialogs.h"
#include "uikit/MillisecondClock.h"

namespace
{
// Length of the load guard in milliseconds.
constexpr juce::uint32 loadGuardMs = 60;

// Flash timing for a loaded preset: 50 ms up to 40 % opacity, then 300 ms back down.
constexpr int flashRiseMs = 50;
constexpr int flashFallMs = 300;
constexpr float flashPeakAlpha = 0.4f;

const juce::String deleteTitle { "Delete Preset" };
const juce::String invalidNameTitle { "Invalid Name" };
const juce::String invalidNameMessage { "This preset name can't be used. Please choose another name." };
const juce::String saveFailedMessage { "We couldn't save your preset. Please try again." };

/** The title and message of the dialog that reports a failed save. */
std::pair<juce::String, juce::String> saveFailureTexts (int code)
{
    // Any other code falls through to a generic title with the save-failed message.
    if (code == PresetFileResult::invalidName)
        return { invalidNameTitle, invalidNameMessage };

    if (code == PresetFileResult::cannotSerialise)
        return { "Save Failed", saveFailedMessage };

    return { "Preset not saved", saveFailedMessage };
}

/** A dialog with one button whose answer needs no action. */
void showNotice (juce::Component* parent, const juce::String& title, const juce::String& message)
{
    // No cancel text and no callback, so the dialog's answer is dropped.
    VyxDialog::showConfirmDialog (parent, title, message, "OK", {}, nullptr);
}
} // namespace

//==============================================================================
void TORBAPAudioProcessorEditor::startLoadGuard()
{
    // A guard that is still running ends at most loadGuardMs from now, so a new one never
    // ends earlier than it.
    loadGuardEnd.store (Vyxsen::ui::nowMs() + loadGuardMs);
}

// Reads the end written by startLoadGuard; both sides use atomic load and store, so no lock is
// needed.
bool TORBAPAudioProcessorEditor::isInLoadGuard() const noexcept
{
    return Vyxsen::ui::isBeforeDeadline (loadGuardEnd.load(), Vyxsen::ui::nowMs(), loadGuardMs);
}

void TORBAPAudioProcessorEditor::initSlotCache (int slot)
{
    // Only slots 0 and 1 exist; any other value returns without touching the label.
    if (slot != 0 && slot != 1)
        return;

    const auto s = static_cast<size_t> (slot);

    // Only a slot with no baseline yet is filled: a blank path falls back to the default preset,
    // the processor makes a baseline and the cache copies it. A slot that already has one is left
    // alone, yet the label is still refreshed.
    if (! cachedHasBaseline[s].load())
    {
        if (cachedPresetPath[s].trim().isEmpty())
            cachedPresetPath[s] = defaultPresetPath;

        processor.ensureSlotBaseline (slot);
        copySlotCache (slot);
    }

    updatePresetLabel();
}

void TORBAPAudioProcessorEditor::copySlotCache (int slot)
{
    // Callers pass 0 or 1; the slot is not checked here.
    const auto s = static_cast<size_t> (slot);

    // The loop stops at the shorter of the listened ids and the cache; an index past the tracked
    // count reads the last tracked value, so with numTracked 4, index 6 reads value 3.
    for (size_t i = 0; i < listenedParameterIds.size() && i < cachedBaseline[s].size(); ++i)
        cachedBaseline[s][i].store (processor.getSlotBaselineValue (slot, juce::jmin (static_cast<int> (i),
                                                                                     ParameterIds::numTracked - 1)));

    // The dirty flag is what adds the trailing star in updatePresetLabel.
    cachedDirty[s].store (processor.isSlotDirty (slot));
    cachedHasBaseline[s].store (processor.hasSlotBaseline (slot));
}

void TORBAPAudioProcessorEditor::updatePresetLabel()
{
    const auto slot = static_cast<size_t> (activeSlot());

    // A blank or whitespace-only path shows the default preset's name.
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
    // Only sets flags; the refresh poller does the work later.
    dirtyChanged.store (true);
    refreshPoller.pending.store (true);
}

//==============================================================================
void TORBAPAudioProcessorEditor::refreshPresetList()
{
    if (presetManager == nullptr)
        return;

    presetNameList = scanPresetNameList (*presetManager);
    // Once marked valid, showSavePresetDialog and deleteCurrentPreset skip the rescan.
    presetNameListValid = true;
}

void TORBAPAudioProcessorEditor::loadPreset (const juce::String& pathToLoad)
{
    if (presetManager == nullptr)
        return;

    // The lock is held to the end of the method, across the load, the bypass restore and the
    // baseline capture.
    const juce::ScopedLock lock (processor.getStateLock());

    auto path = pathToLoad.trim();
    if (path.isEmpty())
        path = defaultPresetPath;

    // An open preset browser is closed before loading.
    if (presetCallout != nullptr)
        closePresetCallout();

    auto* bypass = processor.getValueTreeState().getParameter (ParameterIds::bypass);
    // The bypass is read before loading and snapped to 0 or 1, so the value restored below is
    // always one of the two.
    const auto bypassBefore = bypass != nullptr && bypass->getValue() > 0.5f ? 1.0f : 0.0f;
    const auto slot = activeSlot();
    const auto file = presetManager->resolvePresetFile (path);

    // The guard starts before the file loads and is not undone when the load fails.
    startLoadGuard();

    if (! presetManager->loadPresetFile (file))
    {
        showNotice (this, "Preset not loaded", "We couldn't load this preset. Please try again.");
        // On failure the cached path and the processor's slot path keep the previous preset.
        return;
    }

    cachedPresetPath[static_cast<size_t> (slot)] = path;
    processor.setSlotPresetPath (slot, path);

    // A preset never switches the bypass.
    if (bypass != nullptr && bypass->getValue() != bypassBefore)
        bypass->setValueNotifyingHost (bypassBefore);

    // The flash overlay covers the display and is raised; the top modal is then raised again so an
    // open dialog stays above the flash.
    presetFlashOverlay.setBounds (presetDisplay.getBounds());
    presetFlashOverlay.toFront (false);
    presetFlashOverlay.startFlash (flashRiseMs, flashFallMs, flashPeakAlpha, 1);
    bringTopModalToFront();

    unlockPresetBarHover();

    // The baseline is captured after the load and copied into the cache that updatePresetLabel
    // reads for the star.
    processor.captureSlotBaseline (slot);
    copySlotCache (slot);

    // Refresh is requested for the poller and the label is also set at once.
    requestPresetLabelRefresh();
    updatePresetLabel();
}

//==============================================================================
void TORBAPAudioProcessorEditor::showSavePresetDialog()
{
    if (! presetNameListValid)
        refreshPresetList();

    juce::String initialName ("My Preset");
    const auto current = cachedPresetPath[static_cast<size_t> (activeSlot())].trim();

    // The dialog suggests the current preset's name, unless the slot is blank or holds the default
    // preset; then it keeps "My Preset".
    if (current.isNotEmpty() && ! current.equalsIgnoreCase (defaultPresetPath))
        if (const auto name = presetLabelFromPath (current).trim(); name.isNotEmpty())
            initialName = name;

    // The dialog can answer after the editor is gone; the SafePointer then makes the answer do
    // nothing.
    juce::Component::SafePointer<TORBAPAudioProcessorEditor> self (this);
    VyxDialog::showPresetNameDialog (this, "Save Preset", "Enter a name for the new preset", initialName,
                                     [self] (int result, const juce::String& text)
                                     {
                                         if (self != nullptr)
                                             self->onSaveNameEntered (result, text);
                                     });
}

void TORBAPAudioProcessorEditor::onSaveNameEntered (int result, const juce::String& text)
{
    // Result 0 is the cancel answer.
    if (result == 0)
    {
        repaint();
        return;
    }

    // The typed text only ever becomes a file name through the cleaner.
    const auto cleanName = sanitiseUserPresetName (text);

    if (cleanName.isEmpty())
    {
        showNotice (this, invalidNameTitle, invalidNameMessage);
        repaint();
        return;
    }

    juce::File target;
    // target is only set for a .vyx file inside the User folder; otherwise it stays an empty File,
    // existsAsFile is false, and the save goes ahead without an overwrite question.
    if (presetManager != nullptr)
        if (const auto fileName = sanitiseUserPresetName (cleanName); fileName.isNotEmpty())
            if (const auto file = presetManager->getUserFolder().getChildFile (fileName + ".vyx");
                file.isAChildOf (presetManager->getUserFolder()))
                target = file;

    if (target.existsAsFile())
    {
        juce::Component::SafePointer<TORBAPAudioProcessorEditor> self (this);
        // cleanName is captured by value, so the answer saves the name that was asked about.
        VyxDialog::showConfirmDialog (this, "Overwrite Preset", "\"" + cleanName + "\" already exists. Overwrite it?",
                                      "OVERWRITE", "CANCEL",
                                      [self, cleanName] (int answer)
                                      {
                                          if (self != nullptr)
                                              self->onOverwriteConfirmed (answer, cleanName);
                                      });
        return;
    }

    saveUserPresetAs (cleanName);
    repaint();
}

void TORBAPAudioProcessorEditor::onOverwriteConfirmed (int result, const juce::String& cleanName)
{
    // Any non-zero answer is OVERWRITE.
    if (result != 0)
        saveUserPresetAs (cleanName);

    repaint();
}

void TORBAPAudioProcessorEditor::saveUserPresetAs (const juce::String& name)
{
    if (presetManager == nullptr)
        return;

    // loadPreset below takes the same lock again; juce::CriticalSection is re-entrant, so the
    // nested lock on the same thread does not block.
    const juce::ScopedLock lock (processor.getStateLock());

    juce::String savedPath;
    const auto result = presetManager->saveUserPreset (name, savedPath);

    if (! result.wasOk())
    {
        const auto [title, message] = saveFailureTexts (result.code);
        showNotice (this, title, message);
        return;
    }

    refreshPresetList();

    // When the manager gives back no path, the expected one is built as "User/" plus the cleaned
    // name.
    const auto target = savedPath.isNotEmpty() ? savedPath : "User/" + sanitiseUserPresetName (name);

    for (const auto& entry : presetNameList)
    {
        // The comparison ignores case, and the list's own entry path is the one loaded.
        if (entry.path.equalsIgnoreCase (target))
        {
            loadPreset (entry.path);
            return;
        }
    }

    // With no match, the raw name goes to loadPreset, which resolves it through the manager.
    loadPreset (name);
}

//==============================================================================
void TORBAPAudioProcessorEditor::deleteCurrentPreset()
{
    if (! presetNameListValid)
        refreshPresetList();

    const auto current = cachedPresetPath[static_cast<size_t> (activeSlot())];

    if (current.isEmpty())
    {
        showNotice (this, deleteTitle, "No preset selected. Select a preset to delete.");
        return;
    }

    // Only a listed factory entry is refused here; a path missing from the list still reaches the
    // question, and onDeleteConfirmed checks the folders again.
    for (const auto& entry : presetNameList)
    {
        if (entry.path == current)
        {
            if (entry.factory)
            {
                showNotice (this, deleteTitle, "Factory presets cannot be deleted.");
                return;
            }

            break;
        }
    }

    // The answer deletes the preset named here, whatever the active slot holds by then.
    juce::Component::SafePointer<TORBAPAudioProcessorEditor> self (this);
    VyxDialog::showConfirmDialog (this, deleteTitle,
                                  "Are you sure you want to permanently delete\n\"" + presetLabelFromPath (current) + "\"?",
                                  "Delete", "Cancel",
                                  [self, current] (int answer)
                                  {
                                      if (self != nullptr)
                                          self->onDeleteConfirmed (answer, current);
                                  });
}

void TORBAPAudioProcessorEditor::onDeleteConfirmed (int result, const juce::String& confirmedPath)
{
    if (result == 0)
    {
        repaint();
        return;
    }

    if (presetManager == nullptr)
    {
        showNotice (this, deleteTitle, "We couldn't delete this preset. Please try again.");
        return;
    }

    // The path may come from a host session or the state clipboard: only a file inside the
    // User folder is ever deleted.
    const auto file = presetManager->resolvePresetFile (confirmedPath);
    // A path that resolves to no file counts as already deleted: there is no notice, and the list
    // and slot are updated as after a delete.
    const auto gone = file == juce::File() || ! file.existsAsFile();
    // Only a file inside the User folder and outside the Factory folder may go; a path that
    // resolves into the Factory folder ends in the failure notice.
    const auto deletable = file.isAChildOf (presetManager->getUserFolder())
                        && ! file.isAChildOf (presetManager->getFactoryFolder());

    if (! gone && ! (deletable && file.deleteFile()))
    {
        showNotice (this, deleteTitle, "We couldn't delete this preset. Please try again.");
        return;
    }

    // Rescanned both after a delete and when the file was already gone.
    refreshPresetList();

    // Another editor or a host restore may have given the active slot another preset while
    // the question was open; that one stays.
    if (cachedPresetPath[static_cast<size_t> (activeSlot())] == confirmedPath)
        loadPreset (defaultPresetPath);

    repaint();
}
