#include "uikit/InteractiveSlider.h"

#include "uikit/Fonts.h"
#include "uikit/TypedNumber.h"

#include <charconv>
#include <cmath>

namespace
{
constexpr int valueHoldMs = 2500;
constexpr int fadeTickMs = 33;
constexpr double fadeLengthMs = 500.0;

/** A whole number as text; beyond what a 64-bit integer holds, it is pinned to that range. */
juce::String wholeNumberText (double roundedValue)
{
    constexpr double limit = 9.0e18;
    return juce::String (static_cast<juce::int64> (juce::jlimit (-limit, limit, roundedValue)));
}

/** The value with exactly two decimals and a decimal point, whatever the process's locale
    (JUCE's own number text follows the global C++ locale). */
juce::String twoDecimalText (double value)
{
    char buffer[400];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed, 2);
    if (result.ec != std::errc())
        return {};
    return juce::String (buffer, static_cast<size_t> (result.ptr - buffer));
}

/** Halves go to the even neighbour: the default rounding of the floating-point unit. */
double roundHalfToEven (double value)
{
    return std::nearbyint (value);
}
} // namespace

//==============================================================================
void InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor::returnPressed()
{
    if (onReturn == nullptr)
    {
        juce::TextEditor::returnPressed();
        return;
    }

    // The key handler still reads this editor after returnPressed, and confirming deletes it:
    // the callback runs on the next turn of the message loop instead.
    juce::MessageManager::callAsync ([safeEditor = juce::Component::SafePointer<InlineConfirmTextEditor> (this)]
    {
        if (safeEditor == nullptr || safeEditor->onReturn == nullptr)
            return;

        // A copy: the callback deletes the editor, and with it the function object.
        const auto confirm = safeEditor->onReturn;
        confirm();
    });
}

InteractiveSlider::InlineEditLabel::InlineEditLabel (juce::Colour editorTextColour, juce::FontOptions editorFont)
    : textColour (editorTextColour), font (std::move (editorFont))
{
}

juce::TextEditor* InteractiveSlider::InlineEditLabel::createEditorComponent()
{
    auto* textEditor = new InlineConfirmTextEditor();

    for (const auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                           juce::TextEditor::focusedOutlineColourId, juce::TextEditor::highlightColourId })
        textEditor->setColour (id, juce::Colours::transparentBlack);

    textEditor->setColour (juce::TextEditor::textColourId, textColour);
    textEditor->setColour (juce::TextEditor::highlightedTextColourId, textColour);
    textEditor->setColour (juce::CaretComponent::caretColourId, textColour);
    textEditor->setJustification (juce::Justification::centred);
    textEditor->applyFontToAllText (juce::Font (font));
    textEditor->setScrollbarsShown (false);
    textEditor->setBorder ({});
    return textEditor;
}

//==============================================================================
InteractiveSlider::InteractiveSlider()
{
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setMouseDragSensitivity (dragDistance);
}

InteractiveSlider::~InteractiveSlider()
{
    stopTimer();
    dismissInlineEditor();
}

bool InteractiveSlider::hasFlag (const char* propertyName) const
{
    return static_cast<bool> (getProperties()[propertyName]);
}

double InteractiveSlider::displayScale() const
{
    const bool unitRange = getMinimum() >= 0.0 && juce::jmax (getMaximum(), getMinimum()) <= 1.000000001;
    return hasFlag ("percentDisplay") && unitRange ? 100.0 : 1.0;
}

//==============================================================================
juce::String InteractiveSlider::getTextFromValue (double value)
{
    if (hasFlag ("showMaxAtMinimum") && std::abs (value - getMinimum()) <= 1.0e-6)
        return "MAX";

    const auto shown = value * displayScale();

    // Divided rather than multiplied by 0.001: 2500 / 1000 is exactly 2.5, whose half then
    // goes to the even 2.
    if (hasFlag ("showSecondsAt1000ms") && shown >= 999.5)
        return wholeNumberText (roundHalfToEven (shown / 1000.0)) + "s";

    juce::String text;
    if (hasFlag ("integerDisplay"))
    {
        text = wholeNumberText (roundHalfToEven (shown));
    }
    else
    {
        text = twoDecimalText (shown);
        if (text == "-0.00")
            text = "0.00";
    }

    return text + getTextValueSuffix();
}

double InteractiveSlider::getValueFromText (const juce::String& text)
{
    const auto current = getValue();

    auto typed = text.trim();
    if (typed.isEmpty())
        return current;

    int secondsPower = 0;
    if (hasFlag ("allowSecondSuffixInput") && typed.endsWithIgnoreCase ("s") && ! typed.endsWithIgnoreCase ("ms"))
    {
        typed = typed.dropLastCharacters (1).trim();
        secondsPower = 3;
    }

    const auto suffix = getTextValueSuffix();
    if (suffix.isNotEmpty() && typed.endsWithIgnoreCase (suffix))
        typed = typed.dropLastCharacters (suffix.length()).trim();

    if (typed.isNotEmpty() && typed.getLastCharacter() == '%')
        typed = typed.dropLastCharacters (1).trim();

    const auto number = TypedNumber::parse (typed);
    if (! number.has_value())
        return current;

    // Seconds and percent scale by powers of ten, so the rounding and the two-decimal cut work
    // on the typed digits themselves: no cent is lost to binary fractions.
    const int percentPower = displayScale() > 1.0 ? 2 : 0;
    const auto result = hasFlag ("integerDisplay")
                            ? number->timesPowerOfTen (secondsPower).roundedHalfToEven().timesPowerOfTen (-percentPower)
                            : number->timesPowerOfTen (secondsPower - percentPower + 2).truncated().timesPowerOfTen (-2);

    return juce::jlimit (getMinimum(), juce::jmax (getMaximum(), getMinimum()), result.toDouble());
}

//==============================================================================
juce::FontOptions InteractiveSlider::getValueFont() const
{
    if (fixedValueFont)
        return makeMediumFont (valueFontHeight);

    const auto knobType = getProperties()["knob_type"].toString();
    if (knobType == "black" || knobType == "white" || knobType == "blue")
        return makeMediumFont (valueFontHeight);

    return makeJostBlackFont (valueFontHeight);
}

void InteractiveSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    const auto alpha = alwaysShowValue ? 1.0f : valueAlpha;
    if (inlineEditing || alpha <= 0.0f)
        return;

    const auto colour = findColour (juce::Slider::textBoxTextColourId);
    const auto alphaByte = juce::jmin (255, juce::roundToInt (static_cast<float> (colour.getAlpha()) * alpha));

    g.setColour (colour.withAlpha (static_cast<juce::uint8> (alphaByte)));
    g.setFont (juce::Font (getValueFont()));
    g.drawText (getTextFromValue (getValue()), getLocalBounds().toFloat(), juce::Justification::centred, false);
}

//==============================================================================
void InteractiveSlider::mouseDown (const juce::MouseEvent& e)
{
    fineDrag = e.mods.isShiftDown();
    setMouseDragSensitivity (fineDrag ? shiftDragDistance : dragDistance);
    juce::Slider::mouseDown (e);

    stopTimer();
    fadeRunning = false;
    valueAlpha = 1.0f;
    repaint();
}

void InteractiveSlider::mouseDrag (const juce::MouseEvent& e)
{
    const bool fine = e.mods.isShiftDown();
    setMouseDragSensitivity (fine ? shiftDragDistance : dragDistance);

    if (! isEnabled())
        return;

    // JUCE measures a drag from where it began, so a new sensitivity alone would rescale the
    // whole way travelled and make the knob jump. The drag starts afresh here instead, from
    // the current value. Ctrl, Alt or Command select JUCE's velocity drag, which ignores the
    // sensitivity (and Alt alone would make a new press reset the knob).
    const bool isVelocityDrag = e.mods.isCtrlDown() || e.mods.isAltDown() || e.mods.isCommandDown();
    if (fine != fineDrag && getThumbBeingDragged() >= 0 && ! isVelocityDrag)
    {
        juce::Slider::mouseUp (e);
        juce::Slider::mouseDown (e);
    }

    fineDrag = fine;
    juce::Slider::mouseDrag (e);
}

void InteractiveSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);

    stopTimer();
    fadeRunning = false;

    if (alwaysShowValue)
        resetValueFade();
    else
        startTimer (valueHoldMs);
}

void InteractiveSlider::timerCallback()
{
    if (! fadeRunning)
    {
        fadeRunning = true;
        fadeStartMs = fadeClockMs();
        startTimer (fadeTickMs);
        return;
    }

    const auto elapsed = std::floor (juce::jmax (0.0, fadeClockMs() - fadeStartMs));
    valueAlpha = juce::jlimit (0.0f, 1.0f, static_cast<float> (1.0 - elapsed / fadeLengthMs));
    repaint();

    if (elapsed >= fadeLengthMs)
    {
        stopTimer();
        valueAlpha = 0.0f;
        repaint();
    }
}

double InteractiveSlider::fadeClockMs() const
{
    return juce::Time::getMillisecondCounterHiRes();
}

void InteractiveSlider::resetValueFade()
{
    stopTimer();
    fadeRunning = false;
    valueAlpha = 1.0f;
    repaint();
}

//==============================================================================
void InteractiveSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // Replaces JUCE's double-click-to-default. A disabled knob still receives the clicks, but
    // must take no typed value any more than a drag.
    if (! inlineEditing && isEnabled())
        openInlineEditor();
}

void InteractiveSlider::openInlineEditor()
{
    dismissInlineEditor();
    inlineEditing = true;
    valueAlpha = 0.0f;
    repaint();

    const auto font = getValueFont();
    inlineEditor = std::make_unique<InlineEditLabel> (findColour (juce::Slider::textBoxTextColourId), font);
    auto& label = *inlineEditor;
    addAndMakeVisible (label);

    const auto fontHeight = juce::roundToInt (font.getHeight());
    label.setBounds (0, juce::jmax (0, (getHeight() - fontHeight - 2) / 2), getWidth(), fontHeight + 2);
    label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::textColourId, label.textColour);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (juce::Font (font));
    label.setText ({}, juce::dontSendNotification);
    label.setEditable (true, true, true);

    // Set before the editor shows, so that an editor closed at once still ends the edit.
    label.onEditorHide = [safeThis = SafePointer<InteractiveSlider> (this),
                          safeLabel = SafePointer<InlineEditLabel> (&label)]
    {
        if (safeThis != nullptr && safeLabel != nullptr)
            safeThis->finishInlineEdit (safeLabel.getComponent());
    };
    label.showEditor();

    if (auto* editor = dynamic_cast<InlineEditLabel::InlineConfirmTextEditor*> (label.getCurrentTextEditor()))
    {
        editor->grabKeyboardFocus();
        editor->setBorder ({});
        editor->setJustification (juce::Justification::centred);
        const auto spare = static_cast<float> (label.getHeight()) - editor->getFont().getHeight();
        editor->setIndents (0, juce::jmax (0, juce::roundToInt (spare * 0.5f)));
        editor->onReturn = [safeThis = SafePointer<InteractiveSlider> (this)]
        {
            if (safeThis != nullptr)
                safeThis->commitInlineEdit();
        };
    }
}

void InteractiveSlider::commitInlineEdit()
{
    if (inlineEditor == nullptr)
        return;

    if (auto* editor = inlineEditor->getCurrentTextEditor())
    {
        const auto typedValue = getValueFromText (editor->getText());
        if (! juce::exactlyEqual (typedValue, getValue()))
            setValue (typedValue, juce::sendNotificationSync);
    }

    inlineEditor->hideEditor (true);
}

void InteractiveSlider::finishInlineEdit (const InlineEditLabel* label)
{
    // Escape and a click elsewhere leave the value alone: nothing was applied before Return,
    // and a value moved meanwhile by the host or its automation must stay where it is.
    stopTimer();
    inlineEditing = false;
    fadeRunning = false;
    valueAlpha = 1.0f;
    repaint();
    startTimer (valueHoldMs);

    if (inlineEditor == nullptr || inlineEditor.get() != label)
        return;

    // Called from inside the label's own editor-hidden callback: it is deleted later.
    removeChildComponent (inlineEditor.get());
    inlineEditor->setVisible (false);
    deferredEditors.defer (std::move (inlineEditor));
}

void InteractiveSlider::dismissInlineEditor()
{
    if (inlineEditor != nullptr)
    {
        inlineEditor->onEditorHide = nullptr;
        inlineEditor->setEditable (false);
        removeChildComponent (inlineEditor.get());
        inlineEditor.reset();
    }

    if (inlineEditing)
    {
        inlineEditing = false;
        resetValueFade();
    }
}
