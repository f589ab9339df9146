#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A button look that draws nothing: for invisible buttons that only catch clicks, such as the
    overlay that closes a panel when the user clicks beside it. One instance serves the process. */
class TransparentButtonLNF : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    /** The process-wide instance, destroyed when the module unloads; buttons that use it must
        drop it before then. */
    static TransparentButtonLNF& getInstance();
};
