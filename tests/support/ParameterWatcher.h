#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace TestUtils
{
/** Counts the gestures and value changes of one parameter, through its own listener interface.
    Works on the product's parameters and on a hosted instance's alike. */
class ParameterWatcher : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterWatcher (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterWatcher() override { parameter.removeListener (this); }

    int gestureBegins = 0;
    int gestureEnds = 0;
    int valueChanges = 0;
    bool changedOutsideGesture = false;

private:
    void parameterValueChanged (int, float) override
    {
        ++valueChanges;
        if (gestureBegins == gestureEnds)
            changedOutsideGesture = true;
    }

    void parameterGestureChanged (int, bool starting) override { ++(starting ? gestureBegins : gestureEnds); }

    juce::AudioProcessorParameter& parameter;

    JUCE_DECLARE_NON_COPYABLE (ParameterWatcher)
};
} // namespace TestUtils
