/*
 * Tests that only one of several waveform displays on a processor drains its record FIFO at a
 * time, and which one it is. The claim object is tested alone first: update takes a reader id and
 * two flags and returns whether that id reads now. ShownDisplay puts a display in a headless
 * window so it can be on screen. Feed pushes 960 records per 20 ms frame, advances the shared
 * clock and refreshes the given displays in list order. holdsConsecutiveRecords then checks that
 * record indices in a display's history run without a gap or repeat, so a handover between
 * displays loses nothing.
 */
#include "support/HeadlessWindow.h"
#include "support/WaveformTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using TestUtils::pushRecords;
using TestUtils::recordIndexOf;

TEST (WaveformReaderClaimTest, ShownDisplaysComeFirstAndTheNewestShownReads)
{
    WaveformReaderClaim claim;
    const auto a = claim.newReaderId();
    const auto b = claim.newReaderId();
    // Ids are nonzero and distinct, so a reader can never be confused with the empty claim or with
    // another reader.
    EXPECT_NE (a, 0u);
    EXPECT_NE (a, b);

    // neither shown: the first to ask reads
    EXPECT_TRUE (claim.update (a, false, false));
    // The claim is already held, so a second reader with both flags false is refused.
    EXPECT_FALSE (claim.update (b, false, false));

    // a shown display takes it from one that is not shown, then keeps it
    EXPECT_TRUE (claim.update (b, true, true));
    EXPECT_FALSE (claim.update (a, false, false));
    // Being shown alone is not enough to take the claim back; only an update with both flags true
    // takes it.
    EXPECT_FALSE (claim.update (a, true, false));

    // until another comes on screen
    EXPECT_TRUE (claim.update (a, true, true));
    EXPECT_TRUE (claim.isHeldBy (a));
    EXPECT_FALSE (claim.update (b, true, false));

    // a holder that leaves the screen keeps reading until a shown display asks
    EXPECT_TRUE (claim.update (a, false, false));
    // b, shown, takes the claim from a once a has left the screen.
    EXPECT_TRUE (claim.update (b, true, false));

    claim.release (a); // not a's to give
    EXPECT_TRUE (claim.isHeldBy (b));
    claim.release (b);
    EXPECT_FALSE (claim.isHeldBy (b));
    // After the holder releases it, the claim is free again, and the first reader to ask gets it
    // even while not shown.
    EXPECT_TRUE (claim.update (a, false, false));
}

/** A display in a window of its own on the screen. */
struct ShownDisplay
{
    ShownDisplay (TORBAPAudioProcessor& processor, TestUtils::ManualClock& clock)
        : display (processor, clock.function())
    {
        window.setSize (304, 224);
        window.addAndMakeVisible (display);
        display.setBounds (window.getLocalBounds());
    }

    void show() { window.show(); }

    TestUtils::HeadlessWindow window;
    WaveformDisplay display;
};

/** Records at real-time pace for a number of 20 ms frames, each display refreshed in turn. */
struct Feed
{
    void frames (TORBAPAudioProcessor& processor, std::initializer_list<WaveformDisplay*> displays, int count)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            // Records are numbered consecutively from pushed, so the record indices stored in a
            // history can be checked for continuity.
            pushRecords (processor, pushed, 960);
            pushed += 960;
            clock.now += 20.0;
            for (auto* display : displays)
                display->refresh();
        }
    }

    TestUtils::ManualClock clock;
    int pushed = 0;
};

/** True when the history's valid positions [from, to) hold consecutive records. */
bool holdsConsecutiveRecords (const WaveformDisplay& display, int from, int to)
{
    const auto& history = display.getInputHistory();
    // Each stored record must be exactly one after the one before it; any jump means records were
    // dropped or read twice.
    for (int position = from + 1; position < to; ++position)
        if (recordIndexOf (history.getSample (0, position)) != recordIndexOf (history.getSample (0, position - 1)) + 1)
            return false;
    return true;
}

TEST (WaveformReaderTest, OnlyOneOfTwoDisplaysTakesRecords)
{
    TestUtils::ProcessorHarness harness;
    harness.prepare (48000.0);
    Feed feed;
    // A backlog of 3600 records is pushed before any display exists.
    pushRecords (harness.processor, 0, 3600);
    feed.pushed = 3600;

    WaveformDisplay first (harness.processor, feed.clock.function());
    WaveformDisplay second (harness.processor, feed.clock.function());
    first.setSize (304, 224);
    second.setSize (304, 224);

    feed.frames (harness.processor, { &first, &second }, 50);
    EXPECT_TRUE (first.isReadingFifo());
    EXPECT_FALSE (second.isReadingFifo());
    // The first frame adds 800 records and each of the 49 later frames adds 960, so 800 + 49 × 960
    // = 47840.
    EXPECT_EQ (first.getWritePosition(), 800 + 49 * 960);
    EXPECT_EQ (second.getWritePosition(), 0);
    EXPECT_TRUE (holdsConsecutiveRecords (first, 0, first.getWritePosition()));
}

TEST (WaveformReaderTest, TheNewestShownDisplayReadsAndAnOlderOneTakesOverWhenItCloses)
{
    TestUtils::ProcessorHarness harness;
    harness.prepare (48000.0);
    Feed feed;
    pushRecords (harness.processor, 0, 3600);
    feed.pushed = 3600;

    ShownDisplay older (harness.processor, feed.clock);
    older.show();
    feed.frames (harness.processor, { &older.display }, 20);
    ASSERT_TRUE (older.display.isShowing()) << "no window could be shown";
    ASSERT_TRUE (older.display.isReadingFifo());
    const int olderStop = older.display.getWritePosition();
    // The newer display's first stored record must be exactly one after this one.
    const int lastTakenByOlder = recordIndexOf (older.display.getInputHistory().getSample (0, olderStop - 1));

    auto newer = std::make_unique<ShownDisplay> (harness.processor, feed.clock);
    newer->show();
    // The newer display is refreshed first in each frame, so it asks before the older one.
    feed.frames (harness.processor, { &newer->display, &older.display }, 30);

    // the newer display took over where the older one stopped, without a gap
    EXPECT_TRUE (newer->display.isReadingFifo());
    EXPECT_FALSE (older.display.isReadingFifo());
    EXPECT_EQ (older.display.getWritePosition(), olderStop);
    const int newerEnd = newer->display.getWritePosition();
    ASSERT_GT (newerEnd, 0);
    EXPECT_EQ (recordIndexOf (newer->display.getInputHistory().getSample (0, 0)), lastTakenByOlder + 1);
    EXPECT_TRUE (holdsConsecutiveRecords (newer->display, 0, newerEnd));
    const int lastTakenByNewer = recordIndexOf (newer->display.getInputHistory().getSample (0, newerEnd - 1));

    // closing the newer editor hands the ring back; the older display goes on from there
    newer.reset();
    feed.frames (harness.processor, { &older.display }, 30);
    EXPECT_TRUE (older.display.isReadingFifo());
    EXPECT_GT (older.display.getWritePosition(), olderStop);
    EXPECT_EQ (recordIndexOf (older.display.getInputHistory().getSample (0, olderStop)), lastTakenByNewer + 1);
    EXPECT_TRUE (holdsConsecutiveRecords (older.display, olderStop, older.display.getWritePosition()));
}

TEST (WaveformReaderTest, AHiddenDisplayLetsAShownOneRead)
{
    TestUtils::ProcessorHarness harness;
    harness.prepare (48000.0);
    Feed feed;

    ShownDisplay first (harness.processor, feed.clock);
    ShownDisplay second (harness.processor, feed.clock);
    first.show();
    second.show();
    feed.frames (harness.processor, { &first.display, &second.display }, 2);
    ASSERT_TRUE (second.display.isReadingFifo());

    second.window.setVisible (false);
    // The hidden holder is refreshed first, so it keeps reading until the shown display asks in
    // the same frame.
    feed.frames (harness.processor, { &second.display, &first.display }, 2);
    EXPECT_TRUE (first.display.isReadingFifo());
    EXPECT_FALSE (second.display.isReadingFifo());
}

TEST (WaveformReaderTest, TheFeedResumesOnlyWhileAnEditorIsOpen)
{
    // There is no editor yet, so resuming must leave the feed off; it stays on only between
    // editorOpened and editorClosed.
    TORBAPAudioProcessor processor;
    processor.resumeWaveformFeed();
    EXPECT_FALSE (processor.isWaveformFeedEnabled());

    processor.editorOpened();
    processor.resumeWaveformFeed();
    EXPECT_TRUE (processor.isWaveformFeedEnabled());
    processor.editorClosed();
    EXPECT_FALSE (processor.isWaveformFeedEnabled());
}
} // namespace
