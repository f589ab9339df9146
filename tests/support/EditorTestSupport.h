#pragma once

#include "editor/TORBAPAudioProcessorEditor.h"
#include "support/AudioTestUtils.h"
#include "support/EditorTestAccess.h"
#include "support/StateTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** Helpers for tests of the product editor on a real processor. */
namespace EditorTestSupport
{
using Access = TORBAPAudioProcessorEditorTestAccess;

/** Held by a test while it needs the keyboard focus of the display that the test processes
    share: both locks with which other tests take the focus in turn (the knob tests' and the
    dialog tests'), always in this order. */
class ScopedDisplayFocus
{
public:
    ScopedDisplayFocus()
        : knobTestsLock ("TORBTestsFocus" + displayNumber()), knobTestsHold (knobTestsLock),
          dialogTestsLock ("TORB-desktop-focus-" + displayNumber()), dialogTestsHold (dialogTestsLock)
    {
    }

private:
    static juce::String displayNumber()
    {
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).retainCharacters ("0123456789");
    }

    juce::InterProcessLock knobTestsLock;
    juce::InterProcessLock::ScopedLockType knobTestsHold;
    juce::InterProcessLock dialogTestsLock;
    juce::InterProcessLock::ScopedLockType dialogTestsHold;
};

/** Lets the message thread run until the condition holds or the time is up; the condition's
    last value. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto start = juce::Time::getMillisecondCounter();

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() - start > static_cast<juce::uint32> (timeoutMs))
            return condition();

        TestUtils::pumpMessages (10);
    }

    return true;
}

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

/** Writes a picture into the folder for looking at (TORB_TEST_PICTURES, else /tmp). */
inline void savePicture (const juce::Image& image, const juce::String& name)
{
    auto folder = juce::SystemStats::getEnvironmentVariable ("TORB_TEST_PICTURES", "/tmp");
    const auto file = juce::File (folder).getChildFile (name + ".png");
    file.deleteFile();

    if (juce::FileOutputStream stream (file); stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, stream);
}

/** The editor painted headless at a scale (1 gives 880 x 416, 2 gives 1760 x 832). */
inline juce::Image paintEditor (juce::Component& editor, float scale)
{
    const auto width = juce::roundToInt (static_cast<float> (editor.getWidth()) * scale);
    const auto height = juce::roundToInt (static_cast<float> (editor.getHeight()) * scale);
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    editor.paintEntireComponent (g, true);
    return image;
}

/** The resident memory of this process in bytes. */
inline juce::int64 residentBytes()
{
    const auto statm = juce::File ("/proc/self/statm").loadFileAsString();
    const auto pages = juce::StringArray::fromTokens (statm, " ", {});
    return pages.size() > 1 ? pages[1].getLargeIntValue() * 4096 : 0;
}
} // namespace EditorTestSupport
