#pragma once

#include "uikit/RescaleSurface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vyxRescale
{
/** The editor the host receives. It holds the scaling surface, which owns and scales the
    product editor (the content, itself an AudioProcessorEditor), and takes its size only from
    the surface's scale requests: it is not resizable by dragging. The host's questions about
    parameters under the mouse, control highlights and MIDI controllers go to the content. */
class Editor : public juce::AudioProcessorEditor,
               private juce::Timer
{
public:
    /** Opens at the scale stored in the "Rescale-<productName>.settings" file; menuFont draws
        the scale menu's rows. */
    Editor (juce::AudioProcessor& processor, std::unique_ptr<juce::Component> content,
            const juce::String& productName, juce::Font menuFont);
    ~Editor() override;

    void resized() override;
    void setControlHighlight (ParameterControlHighlightInfo) override;
    int getControlParameterIndex (juce::Component&) override;
    bool supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable) override;

    Surface& getSurface() noexcept { return surface; }

private:
    /** The plug-in wrapper gives its host context only to the editor it received. */
    void timerCallback() override;

    juce::AudioProcessorEditor* getContentEditor() const;

    Surface surface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace vyxRescale
