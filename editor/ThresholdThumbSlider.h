#pragma once

#include "engine/TORBAPAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The narrow strip beside the waveform display with a round handle at the threshold's height.
    Its scale is the display's, shortened by half the strip's width so that the handle's centre
    stays level with the display's threshold bar. Clicking or dragging it sets "Threshold"; each
    mouse event is one change gesture, so a host records the drag as automation. */
class ThresholdThumbSlider : public juce::Component
{
public:
    explicit ThresholdThumbSlider (TORBAPAudioProcessor& processor);
    ~ThresholdThumbSlider() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    /** The handle's scale: 0 dB at the top, -60 dB at the bottom. */
    float getScaleTop() const noexcept { return 15.5f; }
    float getScaleBottom() const noexcept;

private:
    void setThresholdFromY (const juce::MouseEvent&);

    TORBAPAudioProcessor& processor;
    std::atomic<float>* thresholdValue = nullptr;
    juce::RangedAudioParameter* thresholdParameter = nullptr;
    juce::Image thumbImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThresholdThumbSlider)
};
