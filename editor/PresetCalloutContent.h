#pragma once

#include "editor/HoverListBox.h"
#include "editor/PresetListEntry.h"
#include "uikit/ModalMessageLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace VyxDialog
{
/** The preset browser's content: a card holding a scrolling list of every preset under
    collapsible folder headers, then a separator and the rows "Save Preset" and
    "Delete Current Preset".

    The current preset carries a tick on a dark background. Choosing a preset, saving or deleting
    runs the owner's callback and then asks the owner to close the box. Folders open and close
    on a click on their header; their states live in the owner's map when one is handed in, so
    they are kept between openings, and a folder not yet in the map counts as open. The content
    is 28 px per row, at most 12 rows, plus 4 px above and below; inside a call-out box it keeps
    the box's top-left corner when its height changes.

    While the factory presets could not be brought up to date, a warning above the list takes at
    most half of the height. */
class PresetCalloutContent : public juce::Component,
                             public juce::ListBoxModel
{
public:
    PresetCalloutContent (std::vector<PresetListEntry> entries,
                          std::function<void (const juce::String&)> presetChosenCallback,
                          std::function<void()> savePresetCallback,
                          std::function<void()> deleteCurrentPresetCallback,
                          bool currentPresetCanBeDeleted,
                          PresetFolderStates* folderStatesToUse,
                          std::function<void()> closeRequestedCallback);
    ~PresetCalloutContent() override;

    //==============================================================================
    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    bool isFolderOpen (const PresetListEntry& header) const;

    /** Opens or closes a folder; its header becomes the top row and nothing stays selected. */
    void toggleFolder (const PresetListEntry& header);

    /** Recomputes the rows shown. With a folder key, that folder's header scrolls to the top;
        without, the view stays and the current preset is selected and scrolled to. */
    void rebuildRows (const juce::String& folderKeyToShow);

    /** Sets the height to the rows shown, keeping an enclosing call-out box's top-left corner. */
    void fitHeightToRows();

    /** Scrolls so that the row is shown with one row above it. */
    void scrollToRow (int row);

    /** Asks the owner to close the box; safe when that deletes this content. */
    void requestClose();

    /** Keeps the folder states in a copy of its own from now on. The owner calls it when the box
        closes: the framework deletes the box only later, and the owner, whose map this content
        shared, may be gone by then. */
    void stopSharingFolderStates();

    /** The content height for a number of rows: 28 px each, at most 12, plus the margins. */
    static int heightForRows (int numRows) noexcept;

    const std::vector<PresetListEntry>& getVisibleRows() const noexcept { return visibleRows; }
    HoverListBox& getList() noexcept { return list; }
    const Vyxsen::ui::ModalMessageLabel& getWarningLabel() const noexcept { return warningLabel; }

    static constexpr int rowHeight = 28;
    static constexpr int maximumRowsShown = 12;
    static constexpr int margin = 4;

private:
    PresetFolderStates& folderStates() noexcept;
    const PresetFolderStates& folderStates() const noexcept;

    /** The first shown row of the current preset, or -1. */
    int firstCurrentRow() const;

    /** Selects and shows the current preset's row; false when none is shown. */
    bool showCurrentRow();

    /** Runs a callback of the owner, then asks for the box to close unless the callback
        deleted this content. */
    void runThenClose (const std::function<void()>& callback);

    Vyxsen::ui::ModalMessageLabel warningLabel;
    std::vector<PresetListEntry> visibleRows;
    std::vector<PresetListEntry> allEntries;
    PresetFolderStates* sharedFolderStates = nullptr;
    PresetFolderStates ownFolderStates;
    std::function<void()> onCloseRequested;
    std::function<void (const juce::String&)> onPresetChosen;
    std::function<void()> onSavePreset;
    std::function<void()> onDeleteCurrentPreset;
    bool canDelete = false;
    bool scrollPending = false;
    HoverListBox list { "PresetList", this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCalloutContent)
};
} // namespace VyxDialog
