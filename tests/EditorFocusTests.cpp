/*
 * Checks that a click in the hosted editor puts the keyboard focus inside the product editor.
 * SetUp asks the processor for its editor, which is a scaling wrapper, finds the product editor as
 * the content of the wrapper's surface, and shows the wrapper on a desktop window. The test adds a
 * key counter to the product editor, clicks three points through the window, and checks who holds
 * the focus and that a key pressed through the window reaches the counter. TearDown removes the
 * counter and then empties the window before it destroys the editor.
 */
#include "editor/TORBAPAudioProcessorEditor.h"
#include "support/DesktopTestSupport.h"
#include "support/EditorTestSupport.h"
#include "uikit/RescaleEditor.h"

#include <gtest/gtest.h>

namespace
{
using TestUtils::pumpUntil;

/** Counts the keys that reach the component it listens to. */
struct KeyCounter : juce::KeyListener
{
    // Stores every key it hears and returns true, so the key is used up here.
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        keys.add (key);
        return true;
    }

    juce::Array<juce::KeyPress> keys;
};

/** The host's window: the editor the host received, on the desktop. */
class HostedEditorFocusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createEditor returns the scaling wrapper, not the product editor itself.
        hostEditor.reset (processor.createEditor());
        auto* wrapper = dynamic_cast<vyxRescale::Editor*> (hostEditor.get());
        ASSERT_NE (wrapper, nullptr);
        productEditor = dynamic_cast<TORBAPAudioProcessorEditor*> (wrapper->getSurface().getContent());
        // A fatal failure in SetUp means the test body is not run, but TearDown still is, and that
        // is why TearDown checks productEditor for null.
        ASSERT_NE (productEditor, nullptr);

        window.setSize (hostEditor->getWidth(), hostEditor->getHeight());
        window.addAndMakeVisible (*hostEditor);
        window.show();
        // Lets the window and its peer come up before any click is sent.
        TestUtils::pumpMessages (50);
    }

    void TearDown() override
    {
        if (productEditor != nullptr)
            productEditor->removeKeyListener (&counter);
        // The editor is taken out of the window before it is destroyed.
        window.removeAllChildren();
        hostEditor.reset();
    }

    void click (juce::Point<float> position)
    {
        ASSERT_NE (window.getPeer(), nullptr);
        // Moves the real mouse pointer to the click's point in screen coordinates before the click
        // is sent.
        juce::Desktop::setMousePosition (window.localPointToGlobal (position).roundToInt());
        TestUtils::sendClick (window, position);
        TestUtils::pumpMessages (20);
    }

    bool focusIsInsideTheProductEditor() const
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        // The focus counts whether it is on the product editor itself or on any of its
        // descendants.
        return focused != nullptr && (focused == productEditor || productEditor->isParentOf (focused));
    }

    TORBAPAudioProcessor processor;
    TestUtils::DesktopWindow<> window;
    std::unique_ptr<juce::AudioProcessorEditor> hostEditor;
    TORBAPAudioProcessorEditor* productEditor = nullptr;
    KeyCounter counter;
};

// A click on the background, on a knob or on a button puts the keyboard focus inside the
// product editor, inside the scaling wrapper, so that its key listener hears the keys.
TEST_F (HostedEditorFocusTest, AClickGivesTheProductEditorTheKeys)
{
    productEditor->addKeyListener (&counter);

    struct Click
    {
        juce::Point<float> position;
        const char* focusTaker; // the component expected to hold the focus
    };

    auto& advancedToggle = *EditorTestSupport::Access::find (*productEditor, "advancedToggle");

    // The points are in window coordinates; the "+" entry expects the advanced toggle to take the
    // focus.
    for (const auto& [position, focusTaker] : { Click { { 20.0f, 200.0f }, "editor" },  // background
                                                Click { { 80.0f, 144.0f }, "editor" },  // the In knob
                                                Click { { 752.0f, 30.0f }, "+" } })      // the "+" toggle
    {
        click (position);
        ASSERT_TRUE (pumpUntil ([&] { return focusIsInsideTheProductEditor(); }))
            << position.toString() << " gave the focus to "
            << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                    ? juce::Component::getCurrentlyFocusedComponent()->getName() : juce::String ("nobody"));

        // "editor" stands for the product editor; any other name stands for the advanced toggle.
        auto* expected = juce::String (focusTaker) == "editor" ? static_cast<juce::Component*> (productEditor)
                                                                : &advancedToggle;
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), expected) << position.toString();

        const auto before = counter.keys.size();
        window.press (juce::KeyPress ('i', {}, 'i'));
        // The count goes up by one only if the key reaches the listener on the product editor,
        // whichever component holds the focus.
        EXPECT_EQ (counter.keys.size(), before + 1) << position.toString();
    }
}
} // namespace
