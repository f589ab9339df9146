/*
 * Exercises the shortcuts preference that plug-in instances share. The preference lives in three
 * places: an atomic word per processor, a two-byte file in the config folder, and subscriptions
 * that carry one editor's toggle to the others. Bit 0 of the word says whether shortcuts are on,
 * and bit 1 marks a value that came from the file, so 2 and 3 are file values. Reading the file
 * overrides the session value only when the file holds exactly "0\n" or "1\n", and after that a
 * restored session leaves the word alone. Notifications skip the sender and reach only
 * subscriptions with the same product code and plug-in format.
 */
#include "engine/TORBAPAudioProcessor.h"
#include "support/StateTestSupport.h"
#include "uikit/ShortcutPreference.h"
#include "uikit/ShortcutSubscription.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::unique_ptr<TORBAPAudioProcessor> makeProcessor (juce::AudioProcessor::WrapperType type)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<TORBAPAudioProcessor>();
    // The wrapper type is reset right after construction, so processors built later in other tests
    // do not inherit the format chosen here.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

bool writeBytes (const juce::File& file, const char* bytes, size_t size)
{
    file.getParentDirectory().createDirectory();
    return file.replaceWithData (bytes, size);
}

/** A host session that was saved with shortcuts switched off. */
juce::MemoryBlock sessionWithShortcutsOff()
{
    auto source = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    // 0 is the off value without the file bit, the value a session restore should bring back.
    source->setUiShortcutsPreference (0);
    juce::MemoryBlock state;
    source->getStateInformation (state);
    return state;
}

class ShortcutPreferenceTest : public testing::Test
{
protected:
    StateTestSupport::ScopedConfigFolder config;
    juce::File file = vyxUiShortcuts::getPreferenceFile ("TORB");
};

TEST_F (ShortcutPreferenceTest, LivesBesideThePresetsInTheMakersFolder)
{
    EXPECT_EQ (file, config.getFolder().getChildFile ("Vyxsen").getChildFile ("Rescale-TORB-Shortcuts.pref"));
}

TEST_F (ShortcutPreferenceTest, WritesExactlyTwoBytesAndMarksTheWordAsFromTheFile)
{
    std::atomic<int> word { 1 };

    // Starting from 1, writing off gives 2 (file bit set, bit 0 clear), and writing on then gives
    // 3.
    ASSERT_TRUE (vyxUiShortcuts::writePreference (word, file, false));
    EXPECT_EQ (word.load(), 2);
    EXPECT_EQ (fileBytes (file), juce::MemoryBlock ("0\n", 2));

    ASSERT_TRUE (vyxUiShortcuts::writePreference (word, file, true));
    EXPECT_EQ (word.load(), 3);
    EXPECT_EQ (fileBytes (file), juce::MemoryBlock ("1\n", 2));

    // The temporary file that carried the bytes is gone.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*.pref*"), 1);
}

TEST_F (ShortcutPreferenceTest, AFailedWriteStillSetsTheSessionValue)
{
    // A regular file where the folder should be: nothing can be written below it.
    const auto blocker = config.getFolder().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));

    std::atomic<int> word { 0 };
    // The write fails because the parent path is a file, yet the word still takes the file-marked
    // value: 0 written as on becomes 3.
    EXPECT_FALSE (vyxUiShortcuts::writePreference (word, blocker.getChildFile ("Rescale-TORB-Shortcuts.pref"), true));
    EXPECT_EQ (word.load(), 3);

    std::atomic<int> other { 1 };
    // With an empty File the write also fails, and 1 written as off still becomes 2.
    EXPECT_FALSE (vyxUiShortcuts::writePreference (other, juce::File(), false));
    EXPECT_EQ (other.load(), 2);
}

struct ReadCase
{
    const char* name;
    std::string bytes;
    bool valid;
    int expected; // the word after reading into a word of 1
};

class ShortcutFileReadTest : public testing::TestWithParam<ReadCase>
{
protected:
    StateTestSupport::ScopedConfigFolder config;
};

TEST_P (ShortcutFileReadTest, AcceptsOnlyExactlyOneDigitAndANewline)
{
    const auto& c = GetParam();
    ASSERT_TRUE (writeBytes (vyxUiShortcuts::getPreferenceFile ("TORB"), c.bytes.data(), c.bytes.size()));

    std::atomic<int> word { 1 };
    // A valid file turns the starting 1 into 2 or 3. Every rejected byte pattern, including a
    // carriage return or a byte-order mark before the digit, leaves the word at 1 and returns
    // false.
    EXPECT_EQ (vyxUiShortcuts::readPreference (word, "TORB"), c.valid);
    EXPECT_EQ (word.load(), c.expected);
}

TEST_P (ShortcutFileReadTest, AnInvalidFileLeavesTheSessionValueInCharge)
{
    const auto& c = GetParam();
    ASSERT_TRUE (writeBytes (vyxUiShortcuts::getPreferenceFile ("TORB"), c.bytes.data(), c.bytes.size()));

    // The session says off; a valid file overrides it, an invalid one leaves it.
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    const auto session = sessionWithShortcutsOff();
    processor->setStateInformation (session.getData(), (int) session.getSize());
    ASSERT_EQ (processor->getUiShortcutsPreference(), 0);

    vyxUiShortcuts::Subscription subscription;
    vyxUiShortcuts::loadAndSubscribe (*processor, subscription, [] {});
    // A valid file's value replaces the session's 0, while an invalid file leaves the 0 in place.
    EXPECT_EQ (processor->getUiShortcutsPreference(), c.valid ? c.expected : 0);

    // Once the file has spoken, a session restored later no longer changes the value.
    processor->setUiShortcutsPreference (3);
    processor->setStateInformation (session.getData(), (int) session.getSize());
    EXPECT_EQ (processor->getUiShortcutsPreference(), 3);
}

INSTANTIATE_TEST_SUITE_P (Table, ShortcutFileReadTest,
    testing::Values (ReadCase { "enabled", std::string ("1\n", 2), true, 3 },
                     ReadCase { "disabled", std::string ("0\n", 2), true, 2 },
                     ReadCase { "twoNewlines", std::string ("1\n\n", 3), false, 1 },
                     ReadCase { "noNewline", std::string ("1", 1), false, 1 },
                     ReadCase { "carriageReturn", std::string ("1\r\n", 3), false, 1 },
                     ReadCase { "empty", std::string(), false, 1 },
                     ReadCase { "otherDigit", std::string ("2\n", 2), false, 1 },
                     ReadCase { "byteOrderMark", std::string ("\xEF\xBB\xBF" "1\n", 5), false, 1 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (ShortcutPreferenceTest, NoFileLeavesTheWordAlone)
{
    std::atomic<int> word { 1 };
    // Without a file, readPreference returns false and the word keeps whatever the session gave
    // it.
    EXPECT_FALSE (vyxUiShortcuts::readPreference (word, "TORB"));
    EXPECT_EQ (word.load(), 1);
}

//==============================================================================
/** An open editor's share of the preference: its processor's word and its subscription. */
struct EditorStandIn
{
    EditorStandIn (TORBAPAudioProcessor& p) : processor (p)
    {
        // Reading the file and subscribing happen in the constructor, as when an editor opens. The
        // callback only counts refreshes, so tests can see who was told.
        vyxUiShortcuts::loadAndSubscribe (processor, subscription, [this] { ++refreshes; });
    }

    /** The editor's SHORTCUTS toggle: writes the file and tells the others. */
    void toggle()
    {
        // Bit 0 is the current on state, so the toggle writes its opposite. The file bit plays no
        // part in the choice.
        const auto enabled = (processor.getUiShortcutsPreference() & 1) == 0;
        vyxUiShortcuts::writePreference (processor.getUiShortcutsPreferenceWord(),
                                         vyxUiShortcuts::getPreferenceFile ("TORB"), enabled);
        // The writer passes its own subscription, so only the other subscriptions get their word
        // set and their callback run.
        vyxUiShortcuts::notifyOtherSubscriptions (&subscription, "TORB", (int) processor.wrapperType, enabled);
    }

    TORBAPAudioProcessor& processor;
    vyxUiShortcuts::Subscription subscription;
    int refreshes = 0;
};

TEST_F (ShortcutPreferenceTest, EditorsOfTwoProcessorsFollowEachOther)
{
    auto first = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    auto second = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    EditorStandIn a (*first), b (*second);
    ASSERT_TRUE (a.subscription.isSubscribed());

    // Both processors start with bit 0 set, so the first toggle writes off. Both words become 2,
    // but only b's callback runs, since a sent the notice.
    a.toggle();
    EXPECT_EQ (first->getUiShortcutsPreference(), 2);
    EXPECT_EQ (second->getUiShortcutsPreference(), 2);
    EXPECT_EQ (a.refreshes, 0);
    EXPECT_EQ (b.refreshes, 1);
    EXPECT_EQ (fileBytes (file), juce::MemoryBlock ("0\n", 2));

    b.toggle();
    EXPECT_EQ (first->getUiShortcutsPreference(), 3);
    EXPECT_EQ (second->getUiShortcutsPreference(), 3);
    EXPECT_EQ (a.refreshes, 1);
    EXPECT_EQ (b.refreshes, 1);

    // A third editor opened now starts from the file.
    auto third = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    third->setUiShortcutsPreference (0);
    EditorStandIn c (*third);
    // The 0 set just before opening is replaced by the file's on value, with the file bit, giving
    // 3.
    EXPECT_EQ (third->getUiShortcutsPreference(), 3);
}

TEST_F (ShortcutPreferenceTest, ASecondEditorOfTheSameProcessorFollowsToo)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    EditorStandIn a (*processor), b (*processor);

    a.toggle();
    EXPECT_EQ (processor->getUiShortcutsPreference(), 2);
    EXPECT_EQ (a.refreshes, 0);
    EXPECT_EQ (b.refreshes, 1);
}

TEST_F (ShortcutPreferenceTest, PlugInFormatsAndProductsDoNotCross)
{
    auto vst3 = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    auto aax = makeProcessor (juce::AudioProcessor::wrapperType_AAX);
    EditorStandIn a (*vst3), b (*aax);

    vst3->setUiShortcutsPreference (1);
    aax->setUiShortcutsPreference (1);
    a.toggle();
    EXPECT_EQ (vst3->getUiShortcutsPreference(), 2);
    // The AAX processor shares the product code but not the format, so neither its word nor b's
    // refresh count changes.
    EXPECT_EQ (aax->getUiShortcutsPreference(), 1);
    EXPECT_EQ (b.refreshes, 0);

    // A notice under another product code reaches nothing here, even with a matching format.
    vyxUiShortcuts::notifyOtherSubscriptions (nullptr, "OTHER", (int) juce::AudioProcessor::wrapperType_AAX, false);
    EXPECT_EQ (aax->getUiShortcutsPreference(), 1);
    EXPECT_EQ (b.refreshes, 0);
}

TEST_F (ShortcutPreferenceTest, TheStandaloneApplicationNeitherSubscribesNorHears)
{
    auto standalone = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    standalone->setUiShortcutsPreference (1);
    EditorStandIn a (*standalone);
    // A standalone processor is never subscribed, so a notice sent for the standalone format
    // changes neither its word nor its refresh count.
    EXPECT_FALSE (a.subscription.isSubscribed());

    vyxUiShortcuts::notifyOtherSubscriptions (nullptr, "TORB", (int) juce::AudioProcessor::wrapperType_Standalone, false);
    EXPECT_EQ (standalone->getUiShortcutsPreference(), 1);
    EXPECT_EQ (a.refreshes, 0);
}

TEST_F (ShortcutPreferenceTest, AnEditorClosedDuringANotificationIsSkipped)
{
    std::atomic<int> first { 1 }, second { 1 }, third { 1 };
    vyxUiShortcuts::Subscription sender;
    auto closing = std::make_unique<vyxUiShortcuts::Subscription>();
    vyxUiShortcuts::Subscription last;
    int lastCalls = 0, closedCalls = 0;

    sender.subscribe (&first, "TORB", 2, [] {});
    // The first one told closes an editor subscribed after it, and then itself.
    last.subscribe (&third, "TORB", 2, [&] { ++lastCalls; });
    closing->subscribe (&second, "TORB", 2, [&] { ++closedCalls; });
    // The expectations below rely on this second subscribe of last being the callback that runs.
    // It destroys closing and unsubscribes last while the notification is still going through the
    // subscriptions.
    last.subscribe (&third, "TORB", 2, [&] { ++lastCalls; closing.reset(); last.unsubscribe(); });

    vyxUiShortcuts::notifyOtherSubscriptions (&sender, "TORB", 2, false);
    // last is told once. closing is destroyed before its turn, so its callback never runs and its
    // word stays 1, while third takes the sent off value with the file bit, 2.
    EXPECT_EQ (lastCalls, 1);
    EXPECT_EQ (closedCalls, 0);
    EXPECT_EQ (second.load(), 1);
    EXPECT_EQ (third.load(), 2);
    EXPECT_FALSE (last.isSubscribed());
}
} // namespace
