/*
 * Tracks which row of the list the pointer is over so the model can paint a hover highlight. The
 * first resize that finds the viewport's row container adds this list as a mouse listener on it
 * and its children, and the destructor removes it. Moves and drags over the rows or the list map
 * the pointer to a row and repaint the rows that gain or lose the hover. Leaving the list clears
 * the hover. Wheel events that come from the rows are dropped here, so each turn of the wheel
 * scrolls only once.
 */
#include "editor/HoverListBox.h"

#include <utility>

namespace VyxDialog
{
HoverListBox::HoverListBox (const juce::String& listName, juce::ListBoxModel* listModel)
    : juce::ListBox (listName, listModel)
{
}

HoverListBox::~HoverListBox()
{
    // The flag is set only once resized has added the listener, so a list never laid out removes
    // nothing.
    if (listening)
        if (auto* rows = getViewport()->getViewedComponent())
            rows->removeMouseListener (this);
}

void HoverListBox::mouseMove (const juce::MouseEvent& event)
{
    updateHoverRow (event);
}

void HoverListBox::mouseDrag (const juce::MouseEvent& event)
{
    updateHoverRow (event);
}

void HoverListBox::updateHoverRow (const juce::MouseEvent& event)
{
    // Events arrive both from the list and from the rows, so the position is converted to the
    // list's own coordinates, which getRowContainingPosition expects.
    const auto position = event.getEventRelativeTo (this).getPosition();
    const auto row = getRowContainingPosition (position.x, position.y);
    if (row == hoverRow)
        return;

    // Moving from row 3 to row 4 repaints both rows; moving onto empty space (-1) repaints only
    // row 3.
    const auto previous = std::exchange (hoverRow, row);
    for (const auto changed : { previous, row })
        if (changed >= 0)
            repaintRow (changed);
}

void HoverListBox::mouseExit (const juce::MouseEvent&)
{
    if (hoverRow != -1)
        repaintRow (std::exchange (hoverRow, -1));

    if (onMouseExit)
        onMouseExit();
}

bool HoverListBox::comesFromRows (const juce::MouseEvent& event) const
{
    const auto* rows = getViewport()->getViewedComponent();
    return rows != nullptr && event.eventComponent != nullptr
        && (event.eventComponent == rows || rows->isParentOf (event.eventComponent));
}

void HoverListBox::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The rows pass every wheel event up to the list's viewport, which scrolls by it. This list
    // hears the same event again as their mouse listener: taking it too would scroll twice.
    if (comesFromRows (event))
        return;

    juce::ListBox::mouseWheelMove (event, wheel);
}

void HoverListBox::resized()
{
    juce::ListBox::resized();

    // The row container may not exist at the first layout, so each resize tries again until it
    // does; the flag stops a second registration. Passing true also delivers events from
    // components inside the rows.
    if (! listening)
        if (auto* rows = getViewport()->getViewedComponent())
        {
            rows->addMouseListener (this, true);
            listening = true;
        }
}
} // namespace VyxDialog
