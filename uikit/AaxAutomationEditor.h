#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vyxAaxAutomation
{
/** The base of the product's editor. Under AAX it lays an invisible gesture shield over
    everything: the shield catches only a click with Ctrl and a Windows key (Alt optional) held,
    finds the tagged control below it and tells the host that control's parameter through
    getControlParameterIndex, so the host's automation shortcuts work on the controls. Under every
    other wrapper there is no shield and every component answers -1. */
class Editor : public juce::AudioProcessorEditor
{
public:
    explicit Editor (juce::AudioProcessor& processor);
    ~Editor() override;

    /** The parameter found by the last gesture click when asked about the shield; -1 otherwise. */
    int getControlParameterIndex (juce::Component& component) override;

    /** The shield, or null outside AAX. */
    juce::Component* getGestureShield() const noexcept;

    class GestureShield;

private:
    std::unique_ptr<GestureShield> gestureShield;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace vyxAaxAutomation
