/*
 * Gives dialogs their look on top of VyxGlobalLNF: a fixed grey window background, text fields
 * with rounded corners that show an outline only while focused, and an empty window border and
 * title bar so only the content is drawn.
 */
#include "uikit/VyxDialogLookAndFeel.h"

VyxDialogLookAndFeel::VyxDialogLookAndFeel()
{
    setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xff4c4c4c));
}

void VyxDialogLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                     juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    // Uses the editor's own background colour, so each field can be recoloured on its own.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);
}

void VyxDialogLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height,
                                                  juce::TextEditor& editor)
{
    // Passing true also counts focus held by a child of the editor.
    if (! editor.hasKeyboardFocus (true))
        return;

    juce::Path outline;
    // The path is inset by half a pixel and made one pixel smaller so the outline stays inside the
    // editor's bounds.
    outline.addRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f,
                                 cornerSize, cornerSize, true, true, true, true);
    g.setColour (juce::Colours::white);
    g.strokePath (outline, juce::PathStrokeType (2.0f));
}

// Left empty so the dialog window has no frame.
void VyxDialogLookAndFeel::drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                                      juce::ResizableWindow&)
{
}

void VyxDialogLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int,
                                                       int, int, const juce::Image*, bool)
{
}
