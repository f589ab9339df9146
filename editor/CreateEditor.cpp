#include "editor/TORBAPAudioProcessorEditor.h"
#include "engine/TORBAPAudioProcessor.h"
#include "uikit/Fonts.h"
#include "uikit/RescaleEditor.h"

// The processor's editor factory sits with the editor, so the engine and state code build and
// run without any of the interface (the host-state fuzzer does).
juce::AudioProcessorEditor* TORBAPAudioProcessor::createEditor()
{
    // The host gets the scaling wrapper; the wrapper owns and scales the product's editor.
    const juce::Font menuFont (makeMediumFont (18.0f));
    return new vyxRescale::Editor (*this, std::make_unique<TORBAPAudioProcessorEditor> (*this), "TORB", menuFont);
}
