#include "support/AudioTestUtils.h"
#include "support/ComponentImages.h"
#include "support/DesktopTestSupport.h"
#include "support/ProcessorHarness.h"
#include "support/SliderTestSupport.h"
#include "uikit/Fonts.h"
#include "uikit/InteractiveSlider.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using SliderTestSupport::pressReturn;
using SliderTestSupport::typeInto;
using ConfirmEditor = InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor;

/** A knob and a second text field in a window on the desktop, so that focus moves for real. */
class InlineEditTest : public testing::Test
{
protected:
    void SetUp() override
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setRange (0.0, 10.0, 0.0);
        slider.setValue (3.0, juce::dontSendNotification);
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
        slider.setBounds (0, 0, 128, 128);
        otherField.setBounds (140, 10, 100, 24);

        window.setSize (260, 140);
        window.addAndMakeVisible (slider);
        window.addAndMakeVisible (otherField);
        window.show();
    }

    void TearDown() override
    {
        window.removeFromDesktop();
    }

    /** Double-clicks the knob and returns the inline editor it opens. */
    juce::TextEditor* openEditor()
    {
        slider.mouseDoubleClick (ComponentImages::leftButton (slider));
        auto* label = slider.getInlineEditor();
        return label != nullptr ? label->getCurrentTextEditor() : nullptr;
    }

    bool press (const juce::KeyPress& key) { return window.press (key); }

    void expectClosed()
    {
        EXPECT_EQ (slider.getInlineEditor(), nullptr);
        EXPECT_FALSE (slider.isInlineEditing());
        EXPECT_EQ (slider.getValueAlpha(), 1.0f);
        EXPECT_TRUE (slider.isTimerRunning());
        EXPECT_EQ (slider.getTimerInterval(), 2500);
        EXPECT_EQ (slider.getNumChildComponents(), 0);
    }

    TestUtils::DesktopWindow<> window;
    SliderTestSupport::ClockedSlider slider;
    juce::TextEditor otherField;
};

TEST_F (InlineEditTest, OpensAnEmptyFocusedEditorAcrossTheMiddleOfTheKnob)
{
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_NE (dynamic_cast<ConfirmEditor*> (editor), nullptr);

    auto* label = slider.getInlineEditor();
    EXPECT_EQ (label->getParentComponent(), &slider);
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 54, 128, 20)); // font 18, centred
    EXPECT_TRUE (slider.isInlineEditing());
    EXPECT_EQ (slider.getValueAlpha(), 0.0f);
    EXPECT_TRUE (editor->isEmpty());
    EXPECT_TRUE (editor->hasKeyboardFocus (false));
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), juce::Colours::white);
    EXPECT_EQ (editor->getFont().getTypefacePtr(), jostBlackTypeface());
}

// Return runs after the key handler has returned: the editor it would delete is still
// reading its own state at that point.
TEST_F (InlineEditTest, ReturnCommitsTheTypedValue)
{
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    juce::Component::SafePointer<juce::Label> label (slider.getInlineEditor());
    juce::Component::SafePointer<juce::TextEditor> safeEditor (editor);

    typeInto (*editor, "7.25");
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_NE (safeEditor, nullptr);
    EXPECT_EQ (slider.getValue(), 3.0);

    TestUtils::pumpMessages (50);
    EXPECT_EQ (slider.getValue(), 7.25);
    expectClosed();
    EXPECT_EQ (safeEditor, nullptr);
    EXPECT_EQ (label, nullptr);
}

TEST_F (InlineEditTest, ReturnWithUnreadableTextLeavesTheValue)
{
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    typeInto (*editor, "7 kg");
    press (juce::KeyPress (juce::KeyPress::returnKey));
    TestUtils::pumpMessages (50);

    EXPECT_EQ (slider.getValue(), 3.0);
    expectClosed();
}

TEST_F (InlineEditTest, EscapeCancels)
{
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    typeInto (*editor, "7");
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey)));
    TestUtils::pumpMessages (50);

    EXPECT_EQ (slider.getValue(), 3.0);
    expectClosed();
}

TEST_F (InlineEditTest, LosingTheFocusCancels)
{
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (editor->hasKeyboardFocus (false));
    typeInto (*editor, "7");

    otherField.grabKeyboardFocus();
    TestUtils::pumpMessages (50);

    EXPECT_EQ (slider.getValue(), 3.0);
    expectClosed();
}

// A click anywhere else reaches the open editor's label first, which closes without change.
TEST_F (InlineEditTest, AClickElsewhereCancels)
{
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    typeInto (*editor, "7");

    ASSERT_NE (window.getPeer(), nullptr);
    TestUtils::sendClick (window, { 180.0f, 100.0f });
    TestUtils::pumpMessages (50);

    EXPECT_EQ (slider.getValue(), 3.0);
    expectClosed();
}

// Nothing is applied before Return, so closing without it must not put back an older value
// over one the host or its automation set while the field was open.
TEST_F (InlineEditTest, CancellingKeepsAValueSetMeanwhile)
{
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    slider.setValue (5.0, juce::sendNotificationSync);
    press (juce::KeyPress (juce::KeyPress::escapeKey));
    TestUtils::pumpMessages (50);

    EXPECT_EQ (slider.getValue(), 5.0);
    expectClosed();
}

TEST_F (InlineEditTest, DoubleClickWhileOpenDoesNothing)
{
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    auto* label = slider.getInlineEditor();
    typeInto (*editor, "4");

    slider.mouseDoubleClick (ComponentImages::leftButton (slider));
    EXPECT_EQ (slider.getInlineEditor(), label);
    EXPECT_EQ (label->getCurrentTextEditor(), editor);
    EXPECT_EQ (editor->getText(), "4");
}

// A disabled knob (a tuning page's knob while its engine is off) receives the clicks all the
// same; it must not let a value be typed in.
TEST_F (InlineEditTest, ADisabledKnobOpensNoEditor)
{
    slider.setEnabled (false);
    EXPECT_EQ (openEditor(), nullptr);
    EXPECT_FALSE (slider.isInlineEditing());
    EXPECT_EQ (slider.getNumChildComponents(), 0);

    slider.setEnabled (true);
    EXPECT_NE (openEditor(), nullptr);
}

// Escape and focus loss hide the editor from inside the label's own callbacks; the label
// leaves the knob at once but is deleted only on a later turn of the message loop.
TEST_F (InlineEditTest, TheLabelIsDeletedAfterItsCallbackReturns)
{
    ASSERT_NE (openEditor(), nullptr);
    juce::Component::SafePointer<juce::Label> label (slider.getInlineEditor());

    label->hideEditor (true);
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getParentComponent(), nullptr);
    EXPECT_FALSE (label->isVisible());
    expectClosed();

    TestUtils::pumpMessages (50);
    EXPECT_EQ (label, nullptr);
}

TEST_F (InlineEditTest, ANewEditAfterAnotherStartsEmpty)
{
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    typeInto (*editor, "6");
    press (juce::KeyPress (juce::KeyPress::returnKey));
    TestUtils::pumpMessages (50);

    editor = openEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->isEmpty());
    typeInto (*editor, "2,5");
    press (juce::KeyPress (juce::KeyPress::returnKey));
    TestUtils::pumpMessages (50);
    EXPECT_EQ (slider.getValue(), 2.5);
}

//==============================================================================
class InlineEditLifetimeTest : public testing::Test
{
protected:
    std::unique_ptr<InteractiveSlider> makeSlider()
    {
        auto slider = std::make_unique<InteractiveSlider>();
        slider->setRange (0.0, 10.0, 0.0);
        slider->setValue (3.0, juce::dontSendNotification);
        slider->setBounds (0, 0, 64, 64);
        return slider;
    }
};

TEST_F (InlineEditLifetimeTest, DestroyingTheKnobWithAnOpenEditorDeletesIt)
{
    auto slider = makeSlider();
    slider->mouseDoubleClick (ComponentImages::leftButton (*slider));
    juce::Component::SafePointer<juce::Label> label (slider->getInlineEditor());
    ASSERT_NE (label, nullptr);

    slider.reset();
    EXPECT_EQ (label, nullptr);
}

/** Opens the knob's inline editor, types the text and presses Return, which is handled on a
    later turn of the message loop; handled counts the calls that reach the knob's own handler. */
juce::Component::SafePointer<ConfirmEditor> typeAndPressReturn (InteractiveSlider& slider, const juce::String& text,
                                                                 int& handled)
{
    slider.mouseDoubleClick (ComponentImages::leftButton (slider));
    auto* editor = dynamic_cast<ConfirmEditor*> (slider.getInlineEditor()->getCurrentTextEditor());
    if (editor == nullptr)
        return nullptr;

    editor->onReturn = [&handled, knobsOwn = editor->onReturn]
    {
        ++handled;
        knobsOwn();
    };
    typeInto (*editor, text);
    pressReturn (*editor);
    return editor;
}

// A pending Return from an editor whose knob is gone finds nothing to do: it never reaches the
// knob's handler, and the value the knob shared stays as it was. The knobs sit in a window with
// the keyboard focus, so that their editors keep what is typed until Return.
TEST_F (InlineEditLifetimeTest, AReturnPendingWhenTheKnobGoesIsDropped)
{
    TestUtils::DesktopWindow<> window;
    window.setSize (128, 64);
    auto kept = makeSlider();
    auto slider = makeSlider();
    slider->setTopLeftPosition (64, 0);
    window.addAndMakeVisible (*kept);
    window.addAndMakeVisible (*slider);
    window.show();

    // a knob that stays takes its pending Return on a later turn of the loop
    int keptHandled = 0;
    ASSERT_NE (typeAndPressReturn (*kept, "8", keptHandled), nullptr);
    EXPECT_EQ (keptHandled, 0);
    ASSERT_TRUE (TestUtils::handleWhatIsQueued());
    EXPECT_EQ (keptHandled, 1);
    EXPECT_EQ (kept->getValue(), 8.0);

    juce::Value shared;
    shared.referTo (slider->getValueObject());
    int handled = 0;
    const auto editor = typeAndPressReturn (*slider, "8", handled);
    ASSERT_NE (editor, nullptr);

    slider.reset();
    EXPECT_EQ (editor, nullptr) << "the editor goes with its knob";
    ASSERT_TRUE (TestUtils::handleWhatIsQueued());
    EXPECT_EQ (handled, 0);
    EXPECT_EQ (static_cast<double> (shared.getValue()), 3.0);
}

TEST_F (InlineEditLifetimeTest, DestroyingTheKnobDeletesQueuedLabels)
{
    auto slider = makeSlider();
    slider->mouseDoubleClick (ComponentImages::leftButton (*slider));
    juce::Component::SafePointer<juce::Label> label (slider->getInlineEditor());
    label->hideEditor (true);
    ASSERT_NE (label, nullptr);

    slider.reset();
    EXPECT_EQ (label, nullptr);
    TestUtils::pumpMessages (20);
}

//==============================================================================
// The Tail knob of the editor, bound to the processor's parameter as the editor binds it. It
// sits in a window with the keyboard focus, as in a host: a label whose editor lacks the focus
// closes at the first change of its text.
TEST (InteractiveSliderAttachmentTest, TypedValuesReachTheParameter)
{
    TestUtils::ProcessorHarness harness;
    auto& tree = harness.processor.getValueTreeState();
    auto* tail = tree.getParameter ("Tail");
    ASSERT_NE (tail, nullptr);

    InteractiveSlider slider;
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setBounds (0, 0, 128, 128);
    slider.getProperties().set ("knob_type", "pink");
    slider.getProperties().set ("integerDisplay", true);
    slider.getProperties().set ("showSecondsAt1000ms", true);
    slider.getProperties().set ("allowSecondSuffixInput", true);
    slider.setTextValueSuffix ("ms");
    juce::SliderParameterAttachment attachment (*tail, slider, nullptr);
    TestUtils::DesktopWindow<> window;
    window.setSize (128, 128);
    window.addAndMakeVisible (slider);
    window.show();
    EXPECT_EQ (slider.getMinimum(), 5.0);
    EXPECT_EQ (slider.getMaximum(), 1000.0);

    const auto typeAndConfirm = [&slider] (const juce::String& text)
    {
        slider.mouseDoubleClick (ComponentImages::leftButton (slider));
        auto* editor = slider.getInlineEditor()->getCurrentTextEditor();
        typeInto (*editor, text);
        pressReturn (*editor);
        TestUtils::pumpMessages (30);
    };

    const std::pair<const char*, float> table[] { { "0.5s", 500.0f }, { "250ms", 250.0f }, { "1.5 S", 1000.0f },
                                                  { "2 min", 1000.0f }, { "12", 12.0f }, { "1", 5.0f },
                                                  { "99.5", 100.0f } };
    for (const auto& [typed, expected] : table)
    {
        typeAndConfirm (typed);
        EXPECT_FLOAT_EQ (tree.getRawParameterValue ("Tail")->load(), expected) << typed;
    }

    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), "100ms");
    typeAndConfirm ("1s");
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), "1s");
}
} // namespace
