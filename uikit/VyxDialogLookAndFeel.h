#pragma once

#include "uikit/VyxGlobalLNF.h"

/** The look of a dialog's children: a rounded dark text field that shows a white outline only
    while it has the keyboard focus, and no window frame or title bar. */
class VyxDialogLookAndFeel : public VyxGlobalLNF
{
public:
    VyxDialogLookAndFeel();

    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawResizableWindowBorder (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border,
                                    juce::ResizableWindow& window) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;

    static constexpr float cornerSize = 12.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyxDialogLookAndFeel)
};
