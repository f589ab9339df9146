/*
 * Tests the editor's AAX automation support: controls tagged with their parameter's index, and a
 * gesture shield over the editor that, after a click with the gesture keys over a tagged control,
 * makes getControlParameterIndex on the shield give that control's parameter. makeProcessor builds
 * a processor as a given wrapper would, and TaggedEditor lays out tagged, untagged, disabled and
 * badly tagged controls on a grid of 100-pixel cells, so each table case names only a point and
 * the expected parameter. Key and mouse-button state is faked with FakeKeyState. Under VST3 the
 * tests expect no tags and no shield at all.
 */
#include "engine/TORBAPAudioProcessor.h"
#include "support/DesktopTestSupport.h"
#include "support/FakeKeyState.h"
#include "uikit/AaxAutomationAttachments.h"
#include "uikit/AaxAutomationEditor.h"
#include "uikit/GestureModifiers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using vyxAaxAutomation::GestureKey;

/** Creates the processor as the given plug-in wrapper would. */
std::unique_ptr<TORBAPAudioProcessor> makeProcessor (juce::AudioProcessor::WrapperType type)
{
    // The wrapper type is picked up by the next processor constructed; resetting it to undefined
    // afterwards keeps it from carrying over to processors created later in the same test run.
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<TORBAPAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

/** Counts the presses that reach a control. */
struct PressCounter : juce::MouseListener
{
    // Counts each mouse-down that reaches the component it listens to; used to prove that a click
    // the shield does not catch lands on the control below.
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    int presses = 0;
};

/** An editor built as the product's is: tagged controls under its automation base. */
class TaggedEditor : public vyxAaxAutomation::Editor
{
public:
    explicit TaggedEditor (TORBAPAudioProcessor& p)
        : vyxAaxAutomation::Editor (p)
    {
        auto& tree = p.getValueTreeState();

        // Threshold and Tail get slider attachments and Bypass a button attachment, which also tag
        // their controls under AAX; "NoSuchParameter" names no parameter, so the tests expect a
        // null attachment and no tag for it.
        thresholdAttachment = vyxAaxAutomation::makeSliderAttachment (tree, "Threshold", threshold);
        tailAttachment = vyxAaxAutomation::makeSliderAttachment (tree, "Tail", disabledTail);
        bypassAttachment = vyxAaxAutomation::makeButtonAttachment (tree, "Bypass", bypass);
        missingAttachment = vyxAaxAutomation::makeSliderAttachment (tree, "NoSuchParameter", missing);
        // Plain components can be tagged directly; Out is tagged on textPanel, whose child is a
        // text editor, so the overTextField case checks that a gesture over a text field is let
        // through.
        vyxAaxAutomation::tagControlWithParameter (panel, tree, "Mode");
        vyxAaxAutomation::tagControlWithParameter (inner, tree, "Hold");
        vyxAaxAutomation::tagControlWithParameter (textPanel, tree, "Out");

        // Disabled so that the overDisabledControl case can check that a gesture over it is let
        // through.
        disabledTail.setEnabled (false);

        for (auto* c : { (juce::Component*) &threshold, (juce::Component*) &disabledTail, (juce::Component*) &bypass,
                         (juce::Component*) &missing, (juce::Component*) &panel, (juce::Component*) &textPanel,
                         (juce::Component*) &untagged, (juce::Component*) &pastTheEnd, (juce::Component*) &negative,
                         (juce::Component*) &notAutomatable })
            addAndMakeVisible (*c);
        // inner sits inside panel and text inside textPanel, so hit tests can reach a tagged child
        // of a tagged parent or an untagged child of one.
        panel.addAndMakeVisible (inner);
        textPanel.addAndMakeVisible (text);

        // Tags that name no valid parameter, as a hand-made or stale tag could.
        pastTheEnd.getProperties().set (vyxAaxAutomation::parameterPropertyId(), p.getParameters().size());
        negative.getProperties().set (vyxAaxAutomation::parameterPropertyId(), -3);
        // Set by hand because tagControlWithParameter refuses parameters the host may not automate
        // (see the test below); the check guards against the parameter being absent.
        if (auto* advanced = tree.getParameter ("AdvancedPanelVisible"))
            notAutomatable.getProperties().set (vyxAaxAutomation::parameterPropertyId(), advanced->getParameterIndex());

        // The shield-bounds test relies on this 600 by 200 size.
        setSize (600, 200);
    }

    // First row (y 0 to 100): threshold, disabledTail, bypass, panel, textPanel and untagged at x
    // 0, 100 through 500; second row (y 100 to 200): missing, pastTheEnd, negative,
    // notAutomatable. For example, (350, 75) is (50, 75) in panel, inside inner's lower half,
    // hence Hold; (350, 25) is above inner, hence Mode.
    void resized() override
    {
        threshold.setBounds (0, 0, 100, 100);
        disabledTail.setBounds (100, 0, 100, 100);
        bypass.setBounds (200, 0, 100, 100);
        panel.setBounds (300, 0, 100, 100);
        inner.setBounds (0, 50, 100, 50);
        textPanel.setBounds (400, 0, 100, 100);
        text.setBounds (0, 0, 100, 50);
        untagged.setBounds (500, 0, 100, 100);
        missing.setBounds (0, 100, 100, 100);
        pastTheEnd.setBounds (100, 100, 100, 100);
        negative.setBounds (200, 100, 100, 100);
        notAutomatable.setBounds (300, 100, 100, 100);
    }

    juce::Slider threshold, disabledTail, missing;
    juce::TextButton bypass { "BYP" };
    juce::Component panel, inner, textPanel, untagged, pastTheEnd, negative, notAutomatable;
    juce::TextEditor text;
    std::unique_ptr<juce::SliderParameterAttachment> thresholdAttachment, tailAttachment, missingAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> bypassAttachment;
};

// Dereferences the lookup unchecked, so it is only called with ids of existing parameters.
int indexOf (TORBAPAudioProcessor& p, const char* id)
{
    return p.getValueTreeState().getParameter (id)->getParameterIndex();
}

// Checks that the property is present, not its value, so a tag of -1 would still count.
bool hasTag (juce::Component& c)
{
    return c.getProperties().contains (vyxAaxAutomation::parameterPropertyId());
}

//==============================================================================
TEST (AaxAutomationTest, UnderVst3NothingIsTaggedAndNoShieldExists)
{
    const auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    TaggedEditor editor (*processor);

    EXPECT_EQ (editor.getGestureShield(), nullptr);
    for (auto* c : { (juce::Component*) &editor.threshold, (juce::Component*) &editor.disabledTail,
                     (juce::Component*) &editor.bypass, (juce::Component*) &editor.panel,
                     (juce::Component*) &editor.inner, (juce::Component*) &editor.textPanel })
        EXPECT_FALSE (hasTag (*c));

    // Every child, tagged or not, and the editor itself answer -1 when there is no shield.
    for (auto* c : editor.getChildren())
        EXPECT_EQ (editor.getControlParameterIndex (*c), -1);
    EXPECT_EQ (editor.getControlParameterIndex (editor), -1);

    // The attachments work all the same.
    ASSERT_NE (editor.thresholdAttachment, nullptr);
    ASSERT_NE (editor.bypassAttachment, nullptr);
}

TEST (AaxAutomationTest, UnderAaxControlsCarryTheirParameterIndex)
{
    const auto processor = makeProcessor (juce::AudioProcessor::wrapperType_AAX);
    TaggedEditor editor (*processor);
    const auto& id = vyxAaxAutomation::parameterPropertyId();

    // The stored property is read back as an int and must equal the parameter's own index.
    EXPECT_EQ ((int) editor.threshold.getProperties()[id], indexOf (*processor, "Threshold"));
    EXPECT_EQ ((int) editor.disabledTail.getProperties()[id], indexOf (*processor, "Tail"));
    EXPECT_EQ ((int) editor.bypass.getProperties()[id], indexOf (*processor, "Bypass"));
    EXPECT_EQ ((int) editor.panel.getProperties()[id], indexOf (*processor, "Mode"));
    EXPECT_EQ ((int) editor.inner.getProperties()[id], indexOf (*processor, "Hold"));
    EXPECT_FALSE (hasTag (editor.missing));
    EXPECT_EQ (editor.missingAttachment, nullptr);

    // A parameter the host may not automate is never tagged.
    juce::Component panelToggle;
    vyxAaxAutomation::tagControlWithParameter (panelToggle, processor->getValueTreeState(), "AdvancedPanelVisible");
    EXPECT_FALSE (hasTag (panelToggle));
}

TEST (AaxAutomationTest, AttachmentsFollowTheParameters)
{
    const auto processor = makeProcessor (juce::AudioProcessor::wrapperType_AAX);
    auto& tree = processor->getValueTreeState();
    // Set before the editor exists, so the attachment must read the parameter when it is created.
    tree.getParameter ("Bypass")->setValueNotifyingHost (1.0f);

    TaggedEditor editor (*processor);
    EXPECT_TRUE (editor.bypass.getToggleState()); // set from the parameter on creation

    auto* threshold = tree.getParameter ("Threshold");
    // 0.25 is normalised; the slider holds the real value, so it is compared with the converted
    // value within 1e-3.
    threshold->setValueNotifyingHost (0.25f);
    EXPECT_NEAR (editor.threshold.getValue(), threshold->convertFrom0to1 (0.25f), 1.0e-3);

    // Synchronous notification makes the attachment write the parameter before the check runs.
    editor.threshold.setValue (threshold->convertFrom0to1 (0.75f), juce::sendNotificationSync);
    EXPECT_NEAR (threshold->getValue(), 0.75f, 1.0e-3f);

    editor.bypass.setToggleState (false, juce::sendNotificationSync);
    EXPECT_LT (tree.getParameter ("Bypass")->getValue(), 0.5f);
}

TEST (AaxAutomationTest, TheShieldCoversTheEditorAndStaysOnTop)
{
    const auto processor = makeProcessor (juce::AudioProcessor::wrapperType_AAX);
    TaggedEditor editor (*processor);

    // The shield must be the last, frontmost child covering the whole editor, and must take
    // neither keyboard focus nor accessibility, so keyboard users and screen readers never meet
    // it.
    auto* shield = editor.getGestureShield();
    ASSERT_NE (shield, nullptr);
    EXPECT_EQ (editor.getChildren().getLast(), shield);
    EXPECT_EQ (shield->getBounds(), editor.getLocalBounds());
    EXPECT_FALSE (shield->getWantsKeyboardFocus());
    EXPECT_FALSE (shield->isAccessible());

    juce::Component late;
    // Neither adding a child later nor bringing a control to the front may put anything above the
    // shield.
    editor.addAndMakeVisible (late);
    EXPECT_EQ (editor.getChildren().getLast(), shield);
    editor.threshold.toFront (false);
    EXPECT_EQ (editor.getChildren().getLast(), shield);

    // The shield's bounds must follow a resize of the editor.
    editor.setSize (700, 300);
    EXPECT_EQ (shield->getBounds(), juce::Rectangle<int> (0, 0, 700, 300));

    // late is detached before the test's locals go out of scope.
    editor.removeChildComponent (&late);
}

TEST (AaxAutomationTest, GestureModifiersNeedCtrlAndWindowsWithoutShiftOrOtherButtons)
{
    TestUtils::FakeKeyState keys;
    // Result 1 needs both Ctrl and Windows; Alt on top gives 2; Shift or a right or middle button
    // gives 0, while the left button changes nothing.
    struct Case { std::vector<GestureKey> down; int expected; };
    const Case cases[] = {
        { {}, 0 },
        { { GestureKey::control }, 0 },
        { { GestureKey::windows }, 0 },
        { { GestureKey::control, GestureKey::windows }, 1 },
        { { GestureKey::control, GestureKey::windows, GestureKey::leftButton }, 1 },
        { { GestureKey::control, GestureKey::windows, GestureKey::alt }, 2 },
        { { GestureKey::control, GestureKey::windows, GestureKey::shift }, 0 },
        { { GestureKey::control, GestureKey::windows, GestureKey::rightButton }, 0 },
        { { GestureKey::control, GestureKey::windows, GestureKey::middleButton }, 0 },
        { { GestureKey::control, GestureKey::alt }, 0 },
    };

    for (const auto& c : cases)
    {
        keys.press (c.down);
        // The key count is added to the failure message to tell the cases apart.
        EXPECT_EQ (vyxAaxAutomation::queryGestureModifiers(), c.expected) << c.down.size() << " keys";
    }
}

TEST (AaxAutomationTest, WithoutAFakeTheWindowsKeyCountsAsUp)
{
    // Off Windows there is no Windows key to read: the gesture never forms by itself.
    EXPECT_EQ (vyxAaxAutomation::queryGestureModifiers(), 0);
}

//==============================================================================
struct GestureCase
{
    const char* name;
    std::vector<GestureKey> keys;
    bool rightButton;
    // In editor coordinates; the points lie in the cells laid out by TaggedEditor::resized.
    juce::Point<int> where;  // in the editor
    const char* parameter;   // the parameter the host is told, or nullptr for -1
    // Whether the editor's hit test at where returns the shield itself.
    bool shieldCatches;
};

class GestureShieldTest : public testing::TestWithParam<GestureCase> {};

TEST_P (GestureShieldTest, AnswersOnlyForAGestureOverATaggedControl)
{
    const auto& c = GetParam();
    const auto processor = makeProcessor (juce::AudioProcessor::wrapperType_AAX);
    // The editor is shown in a real desktop window, so that hit tests and clicks run as in a shown
    // plug-in.
    TestUtils::DesktopWindow<TaggedEditor> editor (*processor);
    editor.show();

    auto* shield = editor.getGestureShield();
    ASSERT_NE (shield, nullptr);

    TestUtils::FakeKeyState keys (c.keys);
    const auto position = c.where.toFloat();

    // The shield claims the point for a gesture over any tagged, enabled, non-text control,
    // including badly tagged ones; whether the tag names a valid, automatable parameter shows only
    // in the index it reports.
    EXPECT_EQ (editor.getComponentAt (c.where) == shield, c.shieldCatches);

    // Whatever the shield does not catch reaches the control below it.
    PressCounter counter;
    auto* target = editor.getComponentAt (c.where);
    ASSERT_NE (target, nullptr);
    // Only when the shield lets the click through is the control below expected to receive it.
    juce::Component* control = c.shieldCatches ? nullptr : target;
    if (control != nullptr)
        control->addMouseListener (&counter, false);

    // The Ctrl flag is also put on the click's modifiers, on top of the faked key state.
    const auto extra = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    TestUtils::sendClick (editor, position, extra, c.rightButton);

    // With no parameter named, the shield must answer -1.
    const auto expected = c.parameter != nullptr ? indexOf (*processor, c.parameter) : -1;
    EXPECT_EQ (editor.getControlParameterIndex (*shield), expected);
    if (control != nullptr)
    {
        EXPECT_EQ (counter.presses, 1);
        control->removeMouseListener (&counter);
    }

    // Other components never answer.
    EXPECT_EQ (editor.getControlParameterIndex (editor.threshold), -1);
    editor.removeFromDesktop();
}

// Each instance is named after its case, so a failure names the case directly.
INSTANTIATE_TEST_SUITE_P (Table, GestureShieldTest,
    testing::Values (
        GestureCase { "ctrlWinOverThreshold", { GestureKey::control, GestureKey::windows, GestureKey::leftButton }, false, { 50, 50 }, "Threshold", true },
        GestureCase { "ctrlWinAltOverThreshold", { GestureKey::control, GestureKey::windows, GestureKey::alt, GestureKey::leftButton }, false, { 50, 50 }, "Threshold", true },
        GestureCase { "ctrlWinOverButton", { GestureKey::control, GestureKey::windows, GestureKey::leftButton }, false, { 250, 50 }, "Bypass", true },
        GestureCase { "innerTagWins", { GestureKey::control, GestureKey::windows, GestureKey::leftButton }, false, { 350, 75 }, "Hold", true },
        GestureCase { "parentTagAboveUntaggedArea", { GestureKey::control, GestureKey::windows, GestureKey::leftButton }, false, { 350, 25 }, "Mode", true },
        GestureCase { "plainClick", { GestureKey::leftButton }, false, { 50, 50 }, nullptr, false },
        GestureCase { "ctrlClick", { GestureKey::control, GestureKey::leftButton }, false, { 50, 50 }, nullptr, false },
        GestureCase { "withShift", { GestureKey::control, GestureKey::windows, GestureKey::shift, GestureKey::leftButton }, false, { 50, 50 }, nullptr, false },
        GestureCase { "rightButton", { GestureKey::control, GestureKey::windows, GestureKey::rightButton }, true, { 50, 50 }, nullptr, false },
        GestureCase { "overTextField", { GestureKey::control, GestureKey::windows, GestureKey::leftButton }, false, { 450, 25 }, nullptr, false },
        GestureCase { "overDisabledControl", { GestureKey::control, GestureKey::windows, GestureKey::leftButton }, false, { 150, 50 }, nullptr, false },
        GestureCase { "overUntaggedControl", { GestureKey::control, GestureKey::windows, GestureKey::leftButton }, false, { 550, 50 }, nullptr, false },
        GestureCase { "tagPastTheEnd", { GestureKey::control, GestureKey::windows, GestureKey::leftButton }, false, { 150, 150 }, nullptr, true },
        GestureCase { "negativeTag", { GestureKey::control, GestureKey::windows, GestureKey::leftButton }, false, { 250, 150 }, nullptr, true },
        GestureCase { "notAutomatable", { GestureKey::control, GestureKey::windows, GestureKey::leftButton }, false, { 350, 150 }, nullptr, true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (GestureShieldModalTest, PassesThroughWhileAModalComponentIsOpen)
{
    const auto processor = makeProcessor (juce::AudioProcessor::wrapperType_AAX);
    TestUtils::DesktopWindow<TaggedEditor> editor (*processor);
    editor.show();
    TestUtils::FakeKeyState keys ({ GestureKey::control, GestureKey::windows, GestureKey::leftButton });

    auto* shield = editor.getGestureShield();
    EXPECT_EQ (editor.getComponentAt (juce::Point<int> (50, 50)), shield);

    juce::Component callOut;
    editor.addAndMakeVisible (callOut);
    callOut.setBounds (500, 150, 50, 50);
    // A non-blocking modal state; while it lasts the shield must no longer claim the point even
    // with the gesture keys held.
    callOut.enterModalState (false);

    EXPECT_NE (editor.getComponentAt (juce::Point<int> (50, 50)), shield);
    TestUtils::sendClick (editor, { 50.0f, 50.0f }, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    // A click made while modal must not set a parameter on the shield.
    EXPECT_EQ (editor.getControlParameterIndex (*shield), -1);

    // Modal state is left and the call-out removed before the local goes away.
    callOut.exitModalState (0);
    editor.removeChildComponent (&callOut);
    editor.removeFromDesktop();
}
} // namespace
