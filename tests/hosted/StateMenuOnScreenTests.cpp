// The A/B slots' state menu and the shortcut keys of the built module in a DAW's window on the
// virtual screen: the menu opened by a right click on "A" or "B", its rows clicked, copy and
// paste between two instances of the module in one host process, and keys typed into the editor.
// What each did is read back through VST3 only: the parameters and the state document.

#include "hosted/support/HostedEditorWindow.h"
#include "hosted/support/HostedPlugin.h"
#include "hosted/support/VirtualScreen.h"
#include "support/AudioTestUtils.h"
#include "support/ScopedConfigFolder.h"
#include "support/StoredInterfaceScale.h"

#include <gtest/gtest.h>

namespace
{
// Where the editor's layout puts the slot buttons and the menu's rows, at 100 %.
const juce::Point<float> slotAButton { 673.0f, 32.0f };
const juce::Point<float> slotBButton { 707.0f, 32.0f };
constexpr float firstRowY = 69.0f;
constexpr float rowHeight = 32.0f;
const juce::Point<float> background { 20.0f, 200.0f };

enum Row
{
    copyToOther = 0,
    copyState = 1,
    pasteState = 2,
    resetToDefault = 3
};

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* p : instance.getParameters())
        if (p->getName (100) == name)
            return p;
    return nullptr;
}

/** Sets a parameter as a host's automation would, from its text. */
void setText (juce::AudioPluginInstance& instance, const juce::String& name, const juce::String& text)
{
    if (auto* p = parameterNamed (instance, name))
        p->setValueNotifyingHost (p->getValueForText (text));
}

/** The plug-in's own state document inside what the host stores. */
std::unique_ptr<juce::XmlElement> stateDocument (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);

    juce::MemoryBlock component;
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
        if (const auto* element = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());

    return juce::AudioProcessor::getXmlFromBinary (component.getData(), static_cast<int> (component.getSize()));
}

/** A parameter's stored value in slot "A" or "B" of a state document. */
double slotValue (const juce::XmlElement& document, const juce::String& slot, const juce::String& id)
{
    const auto* element = document.getChildByName ("STATE_" + slot);
    if (element == nullptr)
        return -1.0;

    juce::MemoryBlock snapshot;
    snapshot.fromBase64Encoding (element->getAllSubText());
    const auto tree = juce::AudioProcessor::getXmlFromBinary (snapshot.getData(), static_cast<int> (snapshot.getSize()));
    if (tree == nullptr)
        return -1.0;

    for (const auto* param : tree->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == id)
            return param->getDoubleAttribute ("value");

    return -1.0;
}

/** How much two images of the same area differ, on average per channel (0 to 255). */
double meanDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    double sum = 0.0;
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                 + std::abs (p.getBlue() - q.getBlue());
            count += 3;
        }
    return count > 0 ? sum / count : 0.0;
}

/** Raises the window above any other test's window (the virtual screen has no window manager
    to do it), so that clicks and screenshots meet the editor. */
void raise (const HostedEditorWindow& window)
{
    if (auto* editor = window.getEditor())
        if (auto* peer = editor->getTopLevelComponent()->getPeer())
            VirtualScreen::runWhilePumping ({ "xdotool", "windowraise",
                                              juce::String ((juce::uint64) (juce::pointer_sized_uint) peer->getNativeHandle()) });
}

/** A click on the raised window. */
bool clickOn (const HostedEditorWindow& window, juce::Point<int> inEditor, int button = 1)
{
    raise (window);
    return window.click (inEditor, button);
}

/** Keys typed into the raised window. */
bool typeInto (const HostedEditorWindow& window, const juce::String& keys, juce::Point<int> pointer)
{
    raise (window);
    return window.pressKeys (keys, pointer);
}

/** A screenshot of the raised window. */
juce::Image shoot (const HostedEditorWindow& window, const juce::File& keepAs = {})
{
    raise (window);
    return window.screenshot (keepAs);
}

class StateMenuOnScreen : public testing::TestWithParam<int>
{
protected:
    void SetUp() override { ASSERT_NE (first.instance, nullptr) << first.loadError; }

    float scale() const { return static_cast<float> (GetParam()) / 100.0f; }
    juce::Point<int> at (juce::Point<float> design) const { return (design * scale()).roundToInt(); }

    /** The centre of a row of the menu under a slot button. */
    juce::Point<int> row (juce::Point<float> slotButton, int index) const
    {
        return at ({ slotButton.x, firstRowY + rowHeight * static_cast<float> (index) });
    }

    /** The menu's area under a slot button, in the editor's pixels. */
    juce::Rectangle<int> menuArea (juce::Point<float> slotButton) const
    {
        const auto area = juce::Rectangle<float> (slotButton.x - 80.0f, 53.0f, 160.0f, 128.0f);
        return (area * scale()).toNearestInt();
    }

    /** Right-clicks a slot button, waits for the menu's fade-in and clicks one of its rows. */
    static void chooseFromMenu (const HostedEditorWindow& window, juce::Point<int> slotButton, juce::Point<int> rowCentre)
    {
        ASSERT_TRUE (clickOn (window, slotButton, 3));
        TestUtils::pumpMessages (400);
        ASSERT_TRUE (clickOn (window, rowCentre));
        TestUtils::pumpMessages (200);
    }

    StateTestSupport::ScopedConfigFolder config;
    TestUtils::HostedPlugin first;
};

TEST_P (StateMenuOnScreen, ARightClickOnAOpensTheMenuAndCopyAToBCopiesTheSlot)
{
    ASSERT_TRUE (TestUtils::storeInterfaceScale (config.getFolder(), GetParam()));
    setText (*first.instance, "Tail", "432");

    const HostedEditorWindow window (*first.instance, HostedEditorWindow::defaultPosition, 400);
    ASSERT_NE (window.getEditor(), nullptr);
    const auto before = shoot (window);

    ASSERT_TRUE (clickOn (window, at (slotAButton), 3));
    TestUtils::pumpMessages (400);

    const auto folder = juce::File (juce::SystemStats::getEnvironmentVariable ("TORB_TEST_PICTURES", "/tmp"));
    const auto open = shoot (window, folder.getChildFile ("torb-state-menu-" + juce::String (GetParam()) + ".png"));
    ASSERT_TRUE (open.isValid());

    // The menu covers its area under "A": four rows, each with text on the dark fill (white, or
    // dimmed for "Paste state" while the clipboard holds nothing).
    const auto area = menuArea (slotAButton);
    EXPECT_GT (meanDifference (before, open, area), 10.0);
    for (int i = 0; i < 4; ++i)
    {
        const auto band = area.withY (area.getY() + juce::roundToInt (rowHeight * scale() * static_cast<float> (i)))
                              .withHeight (juce::roundToInt (rowHeight * scale()));
        const auto fill = open.getPixelAt (band.getRight() - 4, band.getCentreY()).getBrightness();
        int text = 0;
        for (int y = band.getY(); y < band.getBottom(); ++y)
            for (int x = band.getX(); x < band.getRight(); ++x)
                text += std::abs (open.getPixelAt (x, y).getBrightness() - fill) > 0.1f ? 1 : 0;
        EXPECT_GT (text, 20) << "no text in row " << i;
    }

    ASSERT_TRUE (clickOn (window, row (slotAButton, copyToOther)));
    TestUtils::pumpMessages (700);

    const auto document = stateDocument (*first.instance);
    ASSERT_NE (document, nullptr);
    EXPECT_NEAR (slotValue (*document, "B", "Tail"), 432.0, 1.0);
    EXPECT_EQ (document->getStringAttribute ("presetBPath"), document->getStringAttribute ("presetAPath"));
    EXPECT_EQ (document->getStringAttribute ("isStateA"), "1");

    // The menu has faded out: its area shows the editor again.
    const auto after = shoot (window);
    EXPECT_LT (meanDifference (before, after, area), 3.0);
}

TEST_P (StateMenuOnScreen, ResetToDefaultResetsTheSlotAndKeepsBypass)
{
    ASSERT_TRUE (TestUtils::storeInterfaceScale (config.getFolder(), GetParam()));
    setText (*first.instance, "Tail", "432");
    parameterNamed (*first.instance, "Bypass")->setValueNotifyingHost (1.0f);

    const HostedEditorWindow window (*first.instance, HostedEditorWindow::defaultPosition, 400);
    ASSERT_NE (window.getEditor(), nullptr);
    chooseFromMenu (window, at (slotAButton), row (slotAButton, resetToDefault));

    auto* tail = parameterNamed (*first.instance, "Tail");
    EXPECT_NEAR (tail->getValue(), tail->getDefaultValue(), 1.0e-6f);
    EXPECT_EQ (parameterNamed (*first.instance, "Bypass")->getValue(), 1.0f);

    const auto document = stateDocument (*first.instance);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getStringAttribute ("presetAPath"), "Factory/Default");
    EXPECT_EQ (document->getStringAttribute ("globalBypassOn"), "1");
}

TEST_P (StateMenuOnScreen, ClosingTheEditorWithTheMenuOpenOrFadingLeavesNothingBehind)
{
    ASSERT_TRUE (TestUtils::storeInterfaceScale (config.getFolder(), GetParam()));

    for (const bool fading : { false, true })
    {
        SCOPED_TRACE (fading);
        {
            const HostedEditorWindow window (*first.instance, HostedEditorWindow::defaultPosition, 300);
            ASSERT_NE (window.getEditor(), nullptr);
            ASSERT_TRUE (clickOn (window, at (slotBButton), 3));
            TestUtils::pumpMessages (fading ? 300 : 50);

            // A click outside the menu starts its fade; the window closes right after.
            if (fading)
            {
                ASSERT_TRUE (clickOn (window, at (background)));
            }
        }

        TestUtils::pumpMessages (400);

        // A new editor shows no trace of the old menu and opens its own.
        const HostedEditorWindow window (*first.instance, HostedEditorWindow::defaultPosition, 400);
        ASSERT_NE (window.getEditor(), nullptr);
        const auto fresh = shoot (window);
        ASSERT_TRUE (clickOn (window, at (slotBButton), 3));
        TestUtils::pumpMessages (400);
        EXPECT_GT (meanDifference (fresh, shoot (window), menuArea (slotBButton)), 10.0);
    }

    EXPECT_EQ (stateDocument (*first.instance)->getStringAttribute ("isStateA"), "1");
}

INSTANTIATE_TEST_SUITE_P (Scales, StateMenuOnScreen, testing::Values (100, 200),
                          [] (const auto& testCase) { return "Percent" + std::to_string (testCase.param); });

class TwoInstancesOnScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (first.instance, nullptr) << first.loadError;
        ASSERT_NE (second.instance, nullptr) << second.loadError;
    }

    StateTestSupport::ScopedConfigFolder config;
    TestUtils::HostedPlugin first;
    TestUtils::HostedPlugin second;
};

TEST_F (TwoInstancesOnScreen, AStateCopiedInOneInstancePastesIntoTheOther)
{
    setText (*first.instance, "Tail", "432");
    setText (*first.instance, "Mode", "Snare");
    const auto secondTail = parameterNamed (*second.instance, "Tail")->getValue();

    const HostedEditorWindow firstWindow (*first.instance, { 100, 100 }, 400);
    const HostedEditorWindow secondWindow (*second.instance, { 100, 560 }, 400);
    ASSERT_NE (firstWindow.getEditor(), nullptr);
    ASSERT_NE (secondWindow.getEditor(), nullptr);

    const auto rowUnder = [] (juce::Point<float> slotButton, int index)
    {
        return juce::Point<float> (slotButton.x, firstRowY + rowHeight * static_cast<float> (index)).roundToInt();
    };

    // "Copy state" on A in the first window, "Paste state" on B in the second.
    ASSERT_TRUE (clickOn (firstWindow, slotAButton.roundToInt(), 3));
    TestUtils::pumpMessages (400);
    ASSERT_TRUE (clickOn (firstWindow, rowUnder (slotAButton, copyState)));
    TestUtils::pumpMessages (300);

    ASSERT_TRUE (clickOn (secondWindow, slotBButton.roundToInt(), 3));
    TestUtils::pumpMessages (400);
    ASSERT_TRUE (clickOn (secondWindow, rowUnder (slotBButton, pasteState)));
    TestUtils::pumpMessages (300);

    const auto firstDocument = stateDocument (*first.instance);
    const auto document = stateDocument (*second.instance);
    ASSERT_NE (firstDocument, nullptr);
    ASSERT_NE (document, nullptr);

    EXPECT_NEAR (slotValue (*document, "B", "Tail"), 432.0, 1.0);
    EXPECT_EQ (slotValue (*document, "B", "Mode"), 2.0);
    EXPECT_EQ (document->getStringAttribute ("presetBPath"), firstDocument->getStringAttribute ("presetAPath"));
    EXPECT_EQ (document->getChildByName ("UI")->getStringAttribute ("dirtyB"),
               firstDocument->getChildByName ("UI")->getStringAttribute ("dirtyA"));
    EXPECT_EQ (document->getChildByName ("UI")->getStringAttribute ("baselineB01"),
               firstDocument->getChildByName ("UI")->getStringAttribute ("baselineA01"));

    // The second instance's live slot A is untouched; switching to B by key brings the paste.
    EXPECT_EQ (parameterNamed (*second.instance, "Tail")->getValue(), secondTail);
    ASSERT_TRUE (clickOn (secondWindow, background.roundToInt()));
    ASSERT_TRUE (typeInto (secondWindow, "a", background.roundToInt()));
    EXPECT_EQ (stateDocument (*second.instance)->getStringAttribute ("isStateA"), "0");
    EXPECT_EQ (parameterNamed (*second.instance, "Tail")->getText (parameterNamed (*second.instance, "Tail")->getValue(), 100),
               parameterNamed (*first.instance, "Tail")->getText (parameterNamed (*first.instance, "Tail")->getValue(), 100));
}

class ShortcutKeysOnScreen : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NE (host.instance, nullptr) << host.loadError; }

    float bypass() { return parameterNamed (*host.instance, "Bypass")->getValue(); }
    juce::String isStateA() { return stateDocument (*host.instance)->getStringAttribute ("isStateA"); }

    StateTestSupport::ScopedConfigFolder config;
    TestUtils::HostedPlugin host;
};

TEST_F (ShortcutKeysOnScreen, KeysTypedIntoTheEditorRunTheirCommands)
{
    setText (*host.instance, "Tail", "432");
    const HostedEditorWindow window (*host.instance, HostedEditorWindow::defaultPosition, 400);
    ASSERT_NE (window.getEditor(), nullptr);
    const auto pointer = background.roundToInt();
    ASSERT_TRUE (clickOn (window, pointer));

    ASSERT_TRUE (typeInto (window, "b", pointer));
    EXPECT_EQ (bypass(), 1.0f);
    ASSERT_TRUE (typeInto (window, "B", pointer));
    EXPECT_EQ (bypass(), 0.0f);

    // C copies A into B; A switches to B, which shows A's Tail.
    ASSERT_TRUE (typeInto (window, "c", pointer));
    EXPECT_NEAR (slotValue (*stateDocument (*host.instance), "B", "Tail"), 432.0, 1.0);
    ASSERT_TRUE (typeInto (window, "a", pointer));
    EXPECT_EQ (isStateA(), "0");
    ASSERT_TRUE (typeInto (window, "a", pointer));
    EXPECT_EQ (isStateA(), "1");

    // Plain arrows change nothing.
    const auto before = stateDocument (*host.instance)->toString();
    ASSERT_TRUE (typeInto (window, "Right Left", pointer));
    EXPECT_EQ (stateDocument (*host.instance)->toString(), before);
}

TEST_F (ShortcutKeysOnScreen, WithShortcutsOffTheKeysDoNothing)
{
    // A session saved with shortcuts off.
    juce::MemoryBlock hostState;
    host.instance->getStateInformation (hostState);
    auto wrapper = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    ASSERT_NE (wrapper, nullptr);
    auto* component = wrapper->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);
    auto document = stateDocument (*host.instance);
    document->setAttribute ("uiShortcutsEnabled", "0");
    juce::MemoryBlock binary;
    juce::AudioProcessor::copyXmlToBinary (*document, binary);
    component->deleteAllTextElements();
    component->addTextElement (binary.toBase64Encoding());
    juce::MemoryBlock restored;
    juce::AudioProcessor::copyXmlToBinary (*wrapper, restored);
    host.instance->setStateInformation (restored.getData(), static_cast<int> (restored.getSize()));
    ASSERT_EQ (stateDocument (*host.instance)->getStringAttribute ("uiShortcutsEnabled"), "0");

    const HostedEditorWindow window (*host.instance, HostedEditorWindow::defaultPosition, 400);
    ASSERT_NE (window.getEditor(), nullptr);
    const auto pointer = background.roundToInt();
    ASSERT_TRUE (clickOn (window, pointer));

    const auto before = stateDocument (*host.instance)->toString();
    ASSERT_TRUE (typeInto (window, "b a c", pointer));
    EXPECT_EQ (bypass(), 0.0f);
    EXPECT_EQ (stateDocument (*host.instance)->toString(), before);
}
} // namespace
