#pragma once

#include "uikit/DeferredInlineEditors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The product's knob: a slider that paints its own value text over the knob image.

    It is configured through component properties, read at every use so that a change shows at
    the next paint or parse (a missing one counts as false or empty):
    - "integerDisplay": whole numbers are shown and typed;
    - "percentDisplay": a range inside 0..1 is shown and typed as 0..100;
    - "showSecondsAt1000ms": values from 999.5 on are shown in whole seconds ("1s");
    - "showMaxAtMinimum": the minimum is shown as "MAX";
    - "allowSecondSuffixInput": a typed value ending in "s" (not "ms") is in seconds;
    - "knob_type": "black", "white" and "blue" knobs show their value in Montserrat Medium,
      all others in Jost Black.

    Shift makes a drag eight times finer, also when pressed or released during the drag. A
    double-click on an enabled knob opens a small inline editor over it: Return sets the typed
    value, Escape or a click elsewhere closes it without change. The value text shows from the first click,
    stays 2.5 s after release and then fades out linearly over 0.5 s. */
class InteractiveSlider : public juce::Slider,
                          public juce::Timer
{
public:
    /** The label that holds the inline editor: its editor takes the knob's value colour and font. */
    class InlineEditLabel : public juce::Label
    {
    public:
        /** A borderless, transparent single-line editor whose Return runs `onReturn`. */
        class InlineConfirmTextEditor : public juce::TextEditor
        {
        public:
            /** Runs `onReturn` once the key handling has returned (confirming deletes this
                editor), or does the framework's default when no callback is set. */
            void returnPressed() override;

            std::function<void()> onReturn;
        };

        InlineEditLabel (juce::Colour editorTextColour, juce::FontOptions editorFont);

        juce::Colour textColour;
        juce::FontOptions font;

    protected:
        juce::TextEditor* createEditorComponent() override;
    };

    InteractiveSlider();
    ~InteractiveSlider() override;

    /** The font of the value text and of the inline editor. */
    juce::FontOptions getValueFont() const;

    /** Shows the value text fully and stops any wait or fade. */
    void resetValueFade();

    /** Closes an open inline editor at once, without applying what was typed. */
    void dismissInlineEditor();

    void setValueFontHeight (float newHeight) noexcept { valueFontHeight = newHeight; }
    float getValueFontHeight() const noexcept { return valueFontHeight; }

    /** Always draws the value text in Montserrat Medium, whatever the knob type. */
    void useFixedValueFont (bool shouldUseFixedFont = true) noexcept { fixedValueFont = shouldUseFixedFont; }

    /** The current opacity of the value text, 0..1. */
    float getValueAlpha() const noexcept { return valueAlpha; }

    bool isInlineEditing() const noexcept { return inlineEditing; }

    /** The open inline editor's label, or null. */
    InlineEditLabel* getInlineEditor() const noexcept { return inlineEditor.get(); }

    /** The value text is drawn fully opaque and never fades. */
    bool alwaysShowValue = false;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    void timerCallback() override;

protected:
    /** The clock of the fade, in milliseconds: monotonic, so a change of the system time can
        neither stretch nor cut a fade. */
    virtual double fadeClockMs() const;

private:
    bool hasFlag (const char* propertyName) const;
    double displayScale() const;
    void openInlineEditor();
    void commitInlineEdit();
    void finishInlineEdit (const InlineEditLabel* label);

    std::unique_ptr<InlineEditLabel> inlineEditor;
    VyxUI::DeferredInlineEditors deferredEditors;
    bool fadeRunning = false;
    double fadeStartMs = 0.0;
    float valueAlpha = 0.0f;
    bool inlineEditing = false;
    int dragDistance = 500;
    int shiftDragDistance = 4000;
    bool fineDrag = false;
    float valueFontHeight = 18.0f;
    bool fixedValueFont = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InteractiveSlider)
};
