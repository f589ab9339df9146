#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace VyxDialog
{
/** Makes sure a dialog host shown over a parent does not outlive it: when the parent is deleted
    with the host still its child, the host is deleted too (with its content, and without an
    answer being reported). A parent that removes and deletes its hosts itself, as the product
    editor does, is unaffected. The watch ends by itself when the host is deleted. */
void deleteHostWithParent (juce::Component& host, juce::Component& parent);
} // namespace VyxDialog
