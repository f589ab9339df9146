#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace VyxDialog
{
/** A list box that knows which row the mouse is over, so its model can paint a hover highlight.

    It listens to the mouse over its rows (the row container and everything inside it), keeps the
    row under the pointer as the hover row (-1 for none) and repaints the rows it leaves and
    enters. Wheel events over the rows are left to the list's own viewport. */
class HoverListBox : public juce::ListBox
{
public:
    HoverListBox (const juce::String& listName, juce::ListBoxModel* listModel);
    ~HoverListBox() override;

    /** Called after the pointer has left the list; empty by default. */
    std::function<void()> onMouseExit;

    /** The row under the pointer, or -1. */
    int getHoverRow() const noexcept { return hoverRow; }

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void resized() override;

private:
    void updateHoverRow (const juce::MouseEvent& event);

    /** True for an event over the rows: from the row container or a component inside it. */
    bool comesFromRows (const juce::MouseEvent& event) const;

    bool listening = false;
    int hoverRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverListBox)
};
} // namespace VyxDialog
