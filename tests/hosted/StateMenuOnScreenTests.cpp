// The A/B slots' state menu and the shortcut keys of the built module in a DAW's window on the
// virtual screen: the menu opened by a right click on "A" or "B", its rows clicked, copy and
// paste between two instances of the module in one host process, and keys typed into the editor.
// What each did is read back through VST3 only: the parameters and the state document.

#include "hosted/support/HostedEditorAtScale.h"
#include "hosted/support/VirtualScreen.h"
#include "support/AudioTestUtils.h"
#include "support/ScopedConfigFolder.h"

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

/** Sets a parameter as a host's automation would, from its text. */
void setText (juce::AudioPluginInstance& instance, const juce::String& name, const juce::String& text)
{
    if (auto* p = TestUtils::parameterNamed (instance, name))
        p->setValueNotifyingHost (p->getValueForText (text));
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

/** A click on the raised window. */
bool clickOn (const HostedEditorWindow& window, juce::Point<int> inEditor, int button = 1)
{
    window.raise();
    return window.click (inEditor, button);
}

/** Keys typed into the raised window. */
bool typeInto (const HostedEditorWindow& window, const juce::String& keys, juce::Point<int> pointer)
{
    window.raise();
    return window.pressKeys (keys, pointer);
}

/** A screenshot of the raised window. */
juce::Image shoot (const HostedEditorWindow& window, const juce::File& keepAs = {})
{
    window.raise();
    return window.screenshot (keepAs);
}

/** The state document's attribute, or nothing when the document is no XML. */
juce::String documentAttribute (juce::AudioPluginInstance& instance, const juce::String& name)
{
    const auto document = TestUtils::stateDocument (instance);
    return document != nullptr ? document->getStringAttribute (name) : juce::String();
}

/** A slot's stored value of a parameter in the instance's current state document. */
double slotValueNow (juce::AudioPluginInstance& instance, const juce::String& slot, const juce::String& id)
{
    const auto document = TestUtils::stateDocument (instance);
    return document != nullptr ? slotValue (*document, slot, id) : -1.0;
}

/** The centre of a row of the menu under a slot button, in the editor's pixels at a scale. */
juce::Point<int> menuRow (juce::Point<float> slotButton, int index, float scale)
{
    return (juce::Point<float> (slotButton.x, firstRowY + rowHeight * static_cast<float> (index)) * scale).roundToInt();
}

/** The menu's area under a slot button, in the editor's pixels at a scale. */
juce::Rectangle<int> menuArea (juce::Point<float> slotButton, float scale)
{
    return (juce::Rectangle<float> (slotButton.x - 80.0f, 53.0f, 160.0f, 128.0f) * scale).toNearestInt();
}

/** Waits until the screen shows the menu over its area (shown), compared with a picture taken
    before it opened, or the area as it was (not shown); false when it never did. */
bool waitForMenu (const HostedEditorWindow& window, const juce::Image& before, juce::Rectangle<int> area, bool shown)
{
    return window.screenshotUntil ([&] (const juce::Image& shot)
                                   {
                                       const auto difference = meanDifference (before, shot, area);
                                       return (shown ? difference > 10.0 : difference < 3.0)
                                                  ? juce::StringArray()
                                                  : juce::StringArray ("the menu's area differs by " + juce::String (difference));
                                   })
        .isEmpty();
}

/** Right-clicks a slot button, waits until its menu shows and clicks one of its rows. */
void chooseFromMenu (const HostedEditorWindow& window, juce::Point<float> slotButton, int row, float scale)
{
    const auto before = shoot (window);
    ASSERT_TRUE (clickOn (window, (slotButton * scale).roundToInt(), 3));
    ASSERT_TRUE (waitForMenu (window, before, menuArea (slotButton, scale), true)) << "no menu";
    ASSERT_TRUE (clickOn (window, menuRow (slotButton, row, scale)));
}

class StateMenuOnScreen : public HostedEditorAtScale {};

TEST_P (StateMenuOnScreen, ARightClickOnAOpensTheMenuAndCopyAToBCopiesTheSlot)
{
    setText (*host->instance, "Tail", "432");
    ASSERT_NO_FATAL_FAILURE (openWindow());
    const auto before = shoot (*window);

    ASSERT_TRUE (clickOn (*window, onScreen (slotAButton), 3));

    // The menu covers its area under "A", its fade-in over (two screenshots alike): four rows,
    // each with text on the dark fill (white, or dimmed for "Paste state" while the clipboard
    // holds nothing).
    const auto area = menuArea (slotAButton, scale());
    juce::Image previous;
    const auto problems = window->screenshotUntil ([&] (const juce::Image& open)
    {
        juce::StringArray p;
        if (meanDifference (before, open, area) <= 10.0)
            p.add ("no menu");
        if (! previous.isValid() || meanDifference (previous, open, area) > 0.5)
            p.add ("the menu is still fading in");
        previous = open;

        for (int i = 0; i < 4; ++i)
        {
            const auto band = area.withY (area.getY() + juce::roundToInt (rowHeight * scale() * static_cast<float> (i)))
                                  .withHeight (juce::roundToInt (rowHeight * scale()));
            const auto fill = open.getPixelAt (band.getRight() - 4, band.getCentreY()).getBrightness();
            int text = 0;
            for (int y = band.getY(); y < band.getBottom(); ++y)
                for (int x = band.getX(); x < band.getRight(); ++x)
                    text += std::abs (open.getPixelAt (x, y).getBrightness() - fill) > 0.1f ? 1 : 0;
            if (text <= 20)
                p.add ("no text in row " + juce::String (i));
        }

        return p;
    }, VirtualScreen::pictureFile ("torb-state-menu-" + juce::String (GetParam())));
    ASSERT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");

    ASSERT_TRUE (clickOn (*window, menuRow (slotAButton, copyToOther, scale())));
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return std::abs (slotValueNow (*host->instance, "B", "Tail") - 432.0) <= 1.0; }))
        << slotValueNow (*host->instance, "B", "Tail");

    const auto document = TestUtils::stateDocument (*host->instance);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getStringAttribute ("presetBPath"), document->getStringAttribute ("presetAPath"));
    EXPECT_EQ (document->getStringAttribute ("isStateA"), "1");

    // The menu fades out: its area shows the editor again.
    EXPECT_TRUE (waitForMenu (*window, before, area, false)) << "the menu stays";
}

TEST_P (StateMenuOnScreen, ResetToDefaultResetsTheSlotAndKeepsBypass)
{
    setText (*host->instance, "Tail", "432");
    host->parameterNamed ("Bypass")->setValueNotifyingHost (1.0f);

    ASSERT_NO_FATAL_FAILURE (openWindow());
    ASSERT_NO_FATAL_FAILURE (chooseFromMenu (*window, slotAButton, resetToDefault, scale()));

    auto* tail = host->parameterNamed ("Tail");
    EXPECT_TRUE (TestUtils::pumpUntil ([tail] { return std::abs (tail->getValue() - tail->getDefaultValue()) <= 1.0e-6f; }))
        << tail->getCurrentValueAsText();
    EXPECT_EQ (host->parameterNamed ("Bypass")->getValue(), 1.0f);

    const auto document = TestUtils::stateDocument (*host->instance);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getStringAttribute ("presetAPath"), "Factory/Default");
    EXPECT_EQ (document->getStringAttribute ("globalBypassOn"), "1");
}

TEST_P (StateMenuOnScreen, ClosingTheEditorWithTheMenuOpenOrFadingLeavesNothingBehind)
{
    for (const bool fading : { false, true })
    {
        SCOPED_TRACE (fading);
        ASSERT_NO_FATAL_FAILURE (openWindow());
        const auto before = shoot (*window);
        ASSERT_TRUE (clickOn (*window, onScreen (slotBButton), 3));
        ASSERT_TRUE (waitForMenu (*window, before, menuArea (slotBButton, scale()), true)) << "no menu";

        // A click outside the menu starts its fade; the window closes right after.
        if (fading)
        {
            ASSERT_TRUE (clickOn (*window, onScreen (background)));
        }

        window.reset();
        TestUtils::pumpMessages (400);

        // A new editor shows no trace of the old menu and opens its own.
        ASSERT_NO_FATAL_FAILURE (openWindow());
        const auto fresh = shoot (*window);
        ASSERT_TRUE (clickOn (*window, onScreen (slotBButton), 3));
        EXPECT_TRUE (waitForMenu (*window, fresh, menuArea (slotBButton, scale()), true)) << "no menu";
        window.reset();
    }

    EXPECT_EQ (documentAttribute (*host->instance, "isStateA"), "1");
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
    const auto secondTail = TestUtils::parameterNamed (*second.instance, "Tail")->getValue();

    const HostedEditorWindow firstWindow (*first.instance, { 100, 100 });
    const HostedEditorWindow secondWindow (*second.instance, { 100, 560 });
    ASSERT_TRUE (firstWindow.hasPainted());
    ASSERT_TRUE (secondWindow.hasPainted());

    // "Copy state" on A in the first window, "Paste state" on B in the second. The module
    // handles the clicks in their order, so the copy is done before the second menu opens.
    ASSERT_NO_FATAL_FAILURE (chooseFromMenu (firstWindow, slotAButton, copyState, 1.0f));
    ASSERT_NO_FATAL_FAILURE (chooseFromMenu (secondWindow, slotBButton, pasteState, 1.0f));
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return std::abs (slotValueNow (*second.instance, "B", "Tail") - 432.0) <= 1.0; }))
        << slotValueNow (*second.instance, "B", "Tail");

    const auto firstDocument = TestUtils::stateDocument (*first.instance);
    const auto document = TestUtils::stateDocument (*second.instance);
    ASSERT_NE (firstDocument, nullptr);
    ASSERT_NE (document, nullptr);

    EXPECT_EQ (slotValue (*document, "B", "Mode"), 2.0);
    EXPECT_EQ (document->getStringAttribute ("presetBPath"), firstDocument->getStringAttribute ("presetAPath"));
    EXPECT_EQ (document->getChildByName ("UI")->getStringAttribute ("dirtyB"),
               firstDocument->getChildByName ("UI")->getStringAttribute ("dirtyA"));
    EXPECT_EQ (document->getChildByName ("UI")->getStringAttribute ("baselineB01"),
               firstDocument->getChildByName ("UI")->getStringAttribute ("baselineA01"));

    // The second instance's live slot A is untouched; switching to B by key brings the paste.
    auto* secondTailParameter = TestUtils::parameterNamed (*second.instance, "Tail");
    EXPECT_EQ (secondTailParameter->getValue(), secondTail);
    ASSERT_TRUE (clickOn (secondWindow, background.roundToInt()));
    ASSERT_TRUE (typeInto (secondWindow, "a", background.roundToInt()));
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return documentAttribute (*second.instance, "isStateA") == "0"; }));
    EXPECT_EQ (secondTailParameter->getCurrentValueAsText(),
               TestUtils::parameterNamed (*first.instance, "Tail")->getCurrentValueAsText());
}

class ShortcutKeysOnScreen : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NE (host.instance, nullptr) << host.loadError; }

    float bypass() { return TestUtils::parameterNamed (*host.instance, "Bypass")->getValue(); }
    juce::String isStateA() { return documentAttribute (*host.instance, "isStateA"); }

    StateTestSupport::ScopedConfigFolder config;
    TestUtils::HostedPlugin host;
};

TEST_F (ShortcutKeysOnScreen, KeysTypedIntoTheEditorRunTheirCommands)
{
    setText (*host.instance, "Tail", "432");
    const HostedEditorWindow window (*host.instance);
    ASSERT_TRUE (window.hasPainted());
    const auto pointer = background.roundToInt();
    ASSERT_TRUE (clickOn (window, pointer));

    ASSERT_TRUE (typeInto (window, "b", pointer));
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return bypass() > 0.5f; }));
    ASSERT_TRUE (typeInto (window, "B", pointer));
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return bypass() < 0.5f; }));

    // C copies A into B; A switches to B, which shows A's Tail.
    ASSERT_TRUE (typeInto (window, "c", pointer));
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return std::abs (slotValueNow (*host.instance, "B", "Tail") - 432.0) <= 1.0; }));
    ASSERT_TRUE (typeInto (window, "a", pointer));
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return isStateA() == "0"; }));
    ASSERT_TRUE (typeInto (window, "a", pointer));
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return isStateA() == "1"; }));

    // Plain arrows change nothing.
    const auto before = TestUtils::stateDocument (*host.instance)->toString();
    ASSERT_TRUE (typeInto (window, "Right Left", pointer));
    EXPECT_EQ (TestUtils::stateDocument (*host.instance)->toString(), before);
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
    auto document = TestUtils::stateDocument (*host.instance);
    document->setAttribute ("uiShortcutsEnabled", "0");
    juce::MemoryBlock binary;
    juce::AudioProcessor::copyXmlToBinary (*document, binary);
    component->deleteAllTextElements();
    component->addTextElement (binary.toBase64Encoding());
    juce::MemoryBlock restored;
    juce::AudioProcessor::copyXmlToBinary (*wrapper, restored);
    host.instance->setStateInformation (restored.getData(), static_cast<int> (restored.getSize()));
    ASSERT_EQ (documentAttribute (*host.instance, "uiShortcutsEnabled"), "0");

    const HostedEditorWindow window (*host.instance);
    ASSERT_TRUE (window.hasPainted());
    const auto pointer = background.roundToInt();
    ASSERT_TRUE (clickOn (window, pointer));

    const auto before = TestUtils::stateDocument (*host.instance)->toString();
    ASSERT_TRUE (typeInto (window, "b a c", pointer));
    EXPECT_EQ (bypass(), 0.0f);
    EXPECT_EQ (TestUtils::stateDocument (*host.instance)->toString(), before);
}
} // namespace
