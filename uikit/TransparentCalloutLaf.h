#pragma once

#include "uikit/VyxGlobalLNF.h"

/** The look of the editor's call-out boxes: no background, no arrow and no border, so only the
    content (which draws its own card) shows. */
class TransparentCalloutLaf_Global : public VyxGlobalLNF
{
public:
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override {}
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override { return 0; }
};
