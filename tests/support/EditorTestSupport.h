#pragma once

#include "editor/TORBAPAudioProcessorEditor.h"
#include "support/EditorTestAccess.h"
#include "support/StateTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <unistd.h>

/** Helpers for tests of the product editor on a real processor. */
namespace EditorTestSupport
{
using Access = TORBAPAudioProcessorEditorTestAccess;

/** The bounds of a component in the editor's coordinates. */
inline juce::Rectangle<int> boundsInEditor (TORBAPAudioProcessorEditor& editor, juce::Component& component)
{
    return editor.getLocalArea (component.getParentComponent(), component.getBounds());
}

/** The names of the editor's direct children, bottom first; unnamed members by their name in
    the editor. */
inline juce::StringArray childOrder (TORBAPAudioProcessorEditor& editor)
{
    static const char* const names[] {
        "reductionKnob", "tailKnob", "inKnob", "debleedKnob", "holdKnob", "outKnob", "thresholdThumb",
        "waveformDisplay", "basicButton", "kickButton", "snareButton", "tomsButton", "advancedPanel",
        "tuningPanel", "infoPanel", "panelDismissOverlay", "panelToggleHitbox", "headerUnderlay",
        "previousPresetButton", "nextPresetButton", "presetDisplay", "slotAButton", "slotBButton",
        "advancedToggle", "bypassButton", "bypassOverlay", "presetFlashOverlay", "buttonFlashOverlay"
    };

    juce::StringArray order;

    for (auto* child : editor.getChildren())
    {
        juce::String found ("?");

        for (const auto* name : names)
            if (Access::find (editor, name) == child)
                found = name;

        order.add (found);
    }

    return order;
}

/** A parameter's text as the host shows it. */
inline juce::String parameterText (TORBAPAudioProcessor& processor, const juce::String& id)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    return parameter->getCurrentValueAsText();
}

/** The resident memory of this process in bytes. */
inline juce::int64 residentBytes()
{
    const auto statm = juce::File ("/proc/self/statm").loadFileAsString();
    const auto pages = juce::StringArray::fromTokens (statm, " ", {});
    return pages.size() > 1 ? pages[1].getLargeIntValue() * static_cast<juce::int64> (::sysconf (_SC_PAGESIZE)) : 0;
}
} // namespace EditorTestSupport
