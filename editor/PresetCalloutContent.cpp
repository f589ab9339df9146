/*
 * Paints and drives the preset browser card. The constructor keeps the full entry list and the
 * owner's callbacks. rebuildRows filters the entries through the folder states into visibleRows,
 * which the list box reads through getNumRows and paintListBoxItem. A click on a folder header
 * rebuilds the rows and refits the height. A click on any other row runs an owner callback through
 * runThenClose, which then asks for the box to close. Folder states live in the owner's map until
 * stopSharingFolderStates switches them to a private copy. The first layout scrolls to the current
 * preset.
 */
#include "editor/PresetCalloutContent.h"

#include "editor/PresetMenuRows.h"
#include "state/FactoryPresets.h"
#include "uikit/CardPainter.h"
#include "uikit/Fonts.h"

namespace VyxDialog
{
namespace
{
const juce::Colour currentRowColour { 0xFF1C1C1C };
const juce::Colour hoverRowColour { juce::Colour (0xFF8E8E8E).withAlpha ((juce::uint8) 0xD9) };
const juce::Colour dimmedTextColour { 0xFF1C1C1C };
const juce::Colour cardAccent { 0xFF4C4C4C };
const juce::Colour scrollTrackColour { 0xFF383838 };

const juce::String warningText { "Some factory presets couldn't be updated. If this continues, contact support." };

/** A white tick in the box, stroked 2 px. */
void drawTick (juce::Graphics& g, juce::Rectangle<float> box)
{
    // The tick's three points are fractions of the box. For the current-preset box 12×16 at
    // (12,6), the points are about (13.8,14.8), (16.8,18.8) and (22.2,9.2).
    const auto x = box.getX(), y = box.getY(), w = box.getWidth(), h = box.getHeight();
    juce::Path tick;
    tick.startNewSubPath (x + 0.15f * w, y + 0.55f * h);
    tick.lineTo (x + 0.4f * w, y + 0.8f * h);
    tick.lineTo (x + 0.85f * w, y + 0.2f * h);

    g.setColour (juce::Colours::white);
    g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

/** A white folder outline with a tab, in the largest square centred in the box. */
void drawFolder (juce::Graphics& g, juce::Rectangle<float> box, float alpha)
{
    // The corner radius is capped at 3 px. For a header row 300 px wide the box is (270,6,20,16),
    // so s=16, l=272, t=6, r=2.88, the tab top a=8.88 and the body top b=11.28.
    const auto s = juce::jmin (box.getWidth(), box.getHeight());
    const auto l = box.getCentreX() - s * 0.5f;
    const auto t = box.getCentreY() - s * 0.5f;
    const auto r = juce::jmin (0.18f * s, 3.0f);
    const auto b = t + 0.33f * s;
    const auto a = t + 0.18f * s;

    juce::Path folder;
    folder.startNewSubPath (l + r, b);
    folder.lineTo (l + 0.1f * s, b);
    folder.lineTo (l + 0.2f * s, a);
    folder.lineTo (l + 0.65f * s, a);
    folder.lineTo (l + 0.75f * s, b);
    folder.lineTo (l + s - r, b);
    folder.quadraticTo (l + s, b, l + s, b + r);
    folder.lineTo (l + s, t + s - r);
    folder.quadraticTo (l + s, t + s, l + s - r, t + s);
    folder.lineTo (l + r, t + s);
    folder.quadraticTo (l, t + s, l, t + s - r);
    folder.lineTo (l, b + r);
    folder.quadraticTo (l, b, l + r, b);
    folder.closeSubPath();

    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.strokePath (folder, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void fillRowBackground (juce::Graphics& g, int width, int height, juce::Colour colour)
{
    g.setColour (colour);
    // The row is inset 4 px at the sides and 2 px top and bottom, and jmax stops a tiny row from
    // giving a negative size. A 300×28 row gives (4,2,292,24); a radius of 12 on a height of 24
    // makes the ends fully round.
    g.fillRoundedRectangle (4.0f, 2.0f, (float) juce::jmax (width - 8, 0), (float) juce::jmax (height - 4, 0), 12.0f);
}

void drawRowText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour)
{
    g.setColour (colour);
    // True asks drawText for an ellipsis when the label is wider than the area.
    g.drawText (text, area, juce::Justification::centredLeft, true);
}
} // namespace

//==============================================================================
PresetCalloutContent::PresetCalloutContent (std::vector<PresetListEntry> entries,
                                            std::function<void (const juce::String&)> presetChosenCallback,
                                            std::function<void()> savePresetCallback,
                                            std::function<void()> deleteCurrentPresetCallback,
                                            bool currentPresetCanBeDeleted,
                                            PresetFolderStates* folderStatesToUse,
                                            std::function<void()> closeRequestedCallback)
    : allEntries (std::move (entries)),
      sharedFolderStates (folderStatesToUse),
      onCloseRequested (std::move (closeRequestedCallback)),
      onPresetChosen (std::move (presetChosenCallback)),
      onSavePreset (std::move (savePresetCallback)),
      onDeleteCurrentPreset (std::move (deleteCurrentPresetCallback)),
      canDelete (currentPresetCanBeDeleted)
{
    // The card has rounded corners, so the pixels outside them must stay see-through.
    setOpaque (false);
    setWantsKeyboardFocus (true);

    warningLabel.setFont (juce::Font (makeMediumFontWithFallback (14.0f)));
    warningLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    warningLabel.setText (warningText, juce::dontSendNotification);
    // The warning is added hidden; resized shows it only while the factory update has failed.
    addChildComponent (warningLabel);

    addAndMakeVisible (list);
    // Height, scrolling and header positions are all computed as row index times rowHeight, so the
    // list must use the same value.
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    list.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId,
                                           juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    list.getVerticalScrollBar().setColour (juce::ScrollBar::trackColourId, scrollTrackColour);

    // emplace leaves any key already in the map untouched, so folders the owner remembers keep
    // their state and new folders start open.
    for (const auto& entry : allEntries)
        if (entry.kind == PresetListEntry::folderHeader)
            folderStates().emplace (entry.folderKey(), true);

    rebuildRows ({});

    // The list has no size yet: the current row is scrolled to at the first layout.
    if (firstCurrentRow() >= 0)
    {
        // selectRow is told not to scroll because the list has no size yet; resized scrolls once
        // scrollPending is set.
        list.selectRow (firstCurrentRow(), true, true);
        scrollPending = true;
    }
}

PresetCalloutContent::~PresetCalloutContent() = default;

PresetFolderStates& PresetCalloutContent::folderStates() noexcept
{
    // The owner's map is used while one is shared; after stopSharingFolderStates, the private copy
    // is used.
    return sharedFolderStates != nullptr ? *sharedFolderStates : ownFolderStates;
}

const PresetFolderStates& PresetCalloutContent::folderStates() const noexcept
{
    return sharedFolderStates != nullptr ? *sharedFolderStates : ownFolderStates;
}

//==============================================================================
int PresetCalloutContent::heightForRows (int numRows) noexcept
{
    // For example, 5 rows give 28*5+8 = 148 px, 20 rows are capped at 12 and give 344 px, and a
    // negative count gives 8 px.
    return rowHeight * juce::jlimit (0, maximumRowsShown, numRows) + 2 * margin;
}

bool PresetCalloutContent::isFolderOpen (const PresetListEntry& header) const
{
    return isPresetFolderOpen (folderStates(), header);
}

void PresetCalloutContent::toggleFolder (const PresetListEntry& header)
{
    // A folder missing from the map counts as open, so the first toggle of a new folder stores
    // false.
    folderStates()[header.folderKey()] = ! isFolderOpen (header);
    rebuildRows (header.folderKey());
}

int PresetCalloutContent::firstCurrentRow() const
{
    // Only visible rows are searched, so a current preset inside a closed folder gives -1.
    for (size_t i = 0; i < visibleRows.size(); ++i)
        if (visibleRows[i].kind == PresetListEntry::preset && visibleRows[i].current)
            return static_cast<int> (i);
    return -1;
}

bool PresetCalloutContent::showCurrentRow()
{
    const auto row = firstCurrentRow();
    if (row < 0)
        return false;

    list.selectRow (row, true, true);
    scrollToRow (row);
    return true;
}

void PresetCalloutContent::rebuildRows (const juce::String& folderKeyToShow)
{
    // The view position is saved before the rows change so it can be put back afterwards.
    const auto viewPosition = list.getViewport()->getViewPosition();

    visibleRows = selectVisiblePresetRows (allEntries, folderStates());
    list.updateContent();
    // The height follows the new row count, which may also resize an enclosing call-out box.
    fitHeightToRows();

    if (folderKeyToShow.isNotEmpty())
    {
        // If no header matches the key, headerRow stays 0 and the view goes to the top. The key
        // comparison ignores case.
        int headerRow = 0;
        for (size_t i = 0; i < visibleRows.size(); ++i)
            if (visibleRows[i].kind == PresetListEntry::folderHeader
                && visibleRows[i].folderKey().equalsIgnoreCase (folderKeyToShow))
            {
                headerRow = static_cast<int> (i);
                break;
            }

        // A header at row 5 puts the view at y = 5*28 = 140, making that header the top row.
        list.getViewport()->setViewPosition (viewPosition.x, headerRow * rowHeight);
        list.deselectAllRows();
    }
    else
    {
        list.getViewport()->setViewPosition (viewPosition);
        // With no current preset shown, any selection left from an earlier click is cleared.
        if (! showCurrentRow())
            list.deselectAllRows();
    }

    repaint();
}

void PresetCalloutContent::fitHeightToRows()
{
    const auto height = heightForRows (static_cast<int> (visibleRows.size()));
    if (height == getHeight())
        return;

    auto* box = findParentComponentOfClass<juce::CallOutBox>();
    // Before the content is inside a box, for example during construction, only its own height
    // changes.
    if (box == nullptr)
    {
        setSize (getWidth(), height);
        return;
    }

    // A box still fading in would be put back to the bounds it opened with when the fade ends:
    // the fade is finished at once instead, before the box takes its new height.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (box, true);

    // The box re-centres itself on its target whenever its content changes size; the browser
    // hangs from the preset bar instead, so its top-left corner stays where it is.
    const auto corner = box->getPosition();
    setSize (getWidth(), height);
    box->setSize (getWidth(), height);
    box->setTopLeftPosition (corner);

    // The box is pinned again on a later timer tick, in case it re-centres after this call
    // returns. The SafePointer makes this do nothing if the box has been deleted by then.
    juce::Component::SafePointer<juce::CallOutBox> safeBox (box);
    juce::Timer::callAfterDelay (1, [safeBox, corner]
    {
        if (safeBox != nullptr)
            safeBox->setTopLeftPosition (corner);
    });
}

void PresetCalloutContent::scrollToRow (int row)
{
    auto* viewport = list.getViewport();
    // Row 7 puts the view at y = 6*28 = 168, so row 6 sits above it; row 0 stays at 0.
    viewport->setViewPosition (viewport->getViewPositionX(), juce::jmax (row - 1, 0) * rowHeight);
}

void PresetCalloutContent::requestClose()
{
    // A copy: closing the box may delete this content, and the callback with it, while it runs.
    if (auto callback = onCloseRequested)
        callback();
}

void PresetCalloutContent::stopSharingFolderStates()
{
    // The states are copied before the pointer is cleared, so folderStates() switches to a map
    // with the same contents.
    if (sharedFolderStates == nullptr)
        return;

    ownFolderStates = *sharedFolderStates;
    sharedFolderStates = nullptr;
}

void PresetCalloutContent::runThenClose (const std::function<void()>& callback)
{
    // The SafePointer becomes null if the callback deletes this content, and it is checked before
    // any member is used.
    juce::Component::SafePointer<PresetCalloutContent> self (this);
    if (auto copy = callback)
        copy();
    if (self != nullptr)
        self->requestClose();
}

//==============================================================================
int PresetCalloutContent::getNumRows()
{
    return static_cast<int> (visibleRows.size());
}

void PresetCalloutContent::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    // The list can report clicks on row -1 or past the end; these are ignored.
    if (! juce::isPositiveAndBelow (row, getNumRows()))
        return;

    // The entry is copied, not referenced, because toggleFolder replaces visibleRows.
    const auto entry = visibleRows[static_cast<size_t> (row)];
    switch (entry.kind)
    {
        case PresetListEntry::folderHeader:
            toggleFolder (entry);
            list.deselectAllRows();
            break;

        case PresetListEntry::preset:
            list.selectRow (row, true, true);
            // The callback and the path are captured by value, so the lambda still holds them if
            // choosing a preset deletes this content.
            runThenClose ([chosen = onPresetChosen, path = entry.path]
            {
                if (chosen)
                    chosen (path);
            });
            break;

        case PresetListEntry::savePreset:
            runThenClose (onSavePreset);
            break;

        case PresetListEntry::deleteCurrentPreset:
            // When deleting is not allowed, an empty function runs, so nothing is deleted but the
            // box still closes.
            runThenClose (canDelete ? onDeleteCurrentPreset : std::function<void()>());
            break;

        // A click on the separator or on an unknown kind only clears the selection.
        default:
            list.deselectAllRows();
            break;
    }
}

void PresetCalloutContent::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (! juce::isPositiveAndBelow (rowNumber, getNumRows()))
        return;

    const auto& entry = visibleRows[static_cast<size_t> (rowNumber)];
    // 20 px are reserved: 10 on the left and 10 on the right.
    const auto textWidth = juce::jmax (width - 20, 0);
    g.setFont (juce::Font (makeMediumFontWithFallback (17.0f)));

    // The current preset's dark background takes precedence over the hover background.
    const auto isCurrentPreset = entry.kind == PresetListEntry::preset && entry.current;
    if (isCurrentPreset)
        fillRowBackground (g, width, height, currentRowColour);
    else if (rowNumber == list.getHoverRow())
        fillRowBackground (g, width, height, hoverRowColour);

    switch (entry.kind)
    {
        case PresetListEntry::folderHeader:
            // The header text leaves 26 px on the right for the folder icon. That icon's 20-px box
            // starts at textWidth-10, so it ends 10 px before the row's edge.
            drawRowText (g, entry.label, { 10, 0, textWidth - juce::jmin (textWidth, 26), height }, juce::Colours::white);
            drawFolder (g, { (float) (textWidth - 10), 6.0f, 20.0f, (float) juce::jmax (height - 12, 0) },
                        isFolderOpen (entry) ? 0.9f : 0.45f);
            break;

        case PresetListEntry::preset:
            if (entry.current)
            {
                // For a 300-px row, tickWidth is 16, giving a 12×16 tick box at (12,6) and text
                // from x=26.
                const auto tickWidth = juce::jmin (16, textWidth);
                drawTick (g, { 12.0f, 6.0f, (float) juce::jmax (tickWidth - 4, 0), (float) juce::jmax (height - 12, 0) });
                drawRowText (g, "  " + entry.label, { tickWidth + 10, 0, textWidth - tickWidth, height }, juce::Colours::white);
            }
            else
            {
                // Seven spaces: the name lines up with a current preset's name after its tick.
                drawRowText (g, "       " + entry.label, { 10, 0, textWidth, height }, juce::Colours::white);
            }
            break;

        case PresetListEntry::separator:
            g.setColour (juce::Colours::black);
            g.drawHorizontalLine (height / 2, 8.0f, (float) (width - 8));
            break;

        case PresetListEntry::savePreset:
            if (rowIsSelected)
                fillRowBackground (g, width, height, currentRowColour);
            drawRowText (g, "Save Preset", { 10, 0, textWidth, height }, juce::Colours::white);
            break;

        case PresetListEntry::deleteCurrentPreset:
            // The delete row gets the selection background only when deleting is allowed, to match
            // its dimmed label.
            if (rowIsSelected && canDelete)
                fillRowBackground (g, width, height, currentRowColour);
            drawRowText (g, "Delete Current Preset", { 10, 0, textWidth, height },
                         canDelete ? juce::Colours::white : dimmedTextColour);
            break;

        default:
            break;
    }
}

//==============================================================================
void PresetCalloutContent::paint (juce::Graphics& g)
{
    auto style = accentCardStyle (cardAccent);
    // The card style's corner radius is set to 12 px.
    style.cornerRadius = 12.0f;
    paintCard (g, getLocalBounds().toFloat(), style);
}

void PresetCalloutContent::resized()
{
    // The inner area is the bounds less the 4-px margin on every side.
    const auto width = juce::jmax (getWidth() - 2 * margin, 0);
    const auto height = juce::jmax (getHeight() - 2 * margin, 0);

    auto listTop = margin;
    // The failure flag is atomic and is read only at layout, so the warning appears or goes at the
    // next resize.
    if (factoryPresetUpdateFailed.load())
    {
        // With an inner height of 336, an ideal label height of 40 gives 40, while 200 is capped
        // at 168.
        const auto labelHeight = juce::jmin (warningLabel.getIdealHeight (width), height / 2, height);
        warningLabel.setBounds (margin, margin, width, labelHeight);
        warningLabel.setVisible (true);
        listTop += labelHeight;
    }
    else
    {
        warningLabel.setVisible (false);
    }

    // The list fills what the label leaves: listTop - margin is the label's height, or 0 without a
    // warning.
    list.setBounds (margin, listTop, width, juce::jmax (0, height - (listTop - margin)));

    // exchange clears the flag, so only the first layout after construction scrolls to the current
    // preset.
    if (std::exchange (scrollPending, false))
        showCurrentRow();
}
} // namespace VyxDialog
