#include "editor/WaveformPacing.h"
#include "support/HeadlessWindow.h"
#include "support/WaveformTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>

namespace
{
using TestUtils::ManualClock;
using TestUtils::numberedRecord;
using TestUtils::pushRecords;
using TestUtils::recordIndexOf;

struct PacingCase
{
    const char* name;
    double sampleRate;
    int historyLength;
    int preRoll;
    int catchUpLimit;
    int repeatLimit;
};

class WaveformPacingTest : public testing::TestWithParam<PacingCase> {};

TEST_P (WaveformPacingTest, NumbersForTheRate)
{
    const auto& c = GetParam();
    const auto pacing = WaveformPacing::forSampleRate (c.sampleRate);
    EXPECT_EQ (WaveformPacing::historyLengthFor (c.sampleRate), c.historyLength);
    EXPECT_EQ (pacing.preRoll, c.preRoll);
    EXPECT_EQ (pacing.catchUpLimit, c.catchUpLimit);
    EXPECT_EQ (pacing.repeatLimit, c.repeatLimit);
}

INSTANTIATE_TEST_SUITE_P (Table, WaveformPacingTest,
    testing::Values (PacingCase { "rate48k", 48000.0, 1440000, 3600, 9600, 1920 },
                     PacingCase { "rate44k1", 44100.0, 1323000, 3308, 8820, 1764 },
                     PacingCase { "rate192k", 192000.0, 5760000, 14400, 38400, 7680 },
                     // unknown rate: the history as at 48 kHz, the pacing at one record a second
                     PacingCase { "unknownRate", 0.0, 1440000, 1, 2, 1 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
/** A display at the layout's size on a processor prepared at 48 kHz, its clock in the test's hand.
    Graph mode 2 and no window: no driver ever fires, every refresh is the test's own. */
struct PacedDisplay
{
    PacedDisplay()
    {
        harness.prepare (48000.0);
        display = std::make_unique<WaveformDisplay> (harness.processor, clock.function());
        display->setSize (304, 224);
    }

    /** Moves the clock on and refreshes; true when the display repainted. */
    bool refreshAfter (double milliseconds)
    {
        clock.now += milliseconds;
        return display->refresh();
    }

    int queued() { return harness.processor.getWaveformFifo().getNumReady(); }
    float inputAt (int position) const { return display->getInputHistory().getSample (0, position); }
    bool validAt (int position) const { return display->getInputValidFlags()[static_cast<size_t> (position)] != 0; }

    TestUtils::ProcessorHarness harness;
    ManualClock clock;
    std::unique_ptr<WaveformDisplay> display;
};

TEST (WaveformDisplayPacingTest, LayoutSizeAt48kHz)
{
    PacedDisplay d;
    d.display->refresh();
    EXPECT_EQ (d.display->getHistoryLength(), 1440000);
    EXPECT_EQ (d.display->getVisibleSampleCount(), 240000);
    EXPECT_EQ (WaveformGeometry::forSize (304, 224).columnCount, 297);
    EXPECT_DOUBLE_EQ (d.display->getSamplesPerColumn(), 240000.0 / 297.0);
    EXPECT_EQ (d.display->preferredTimingMode(), 2); // the default graph mode: the vertical blank
}

TEST (WaveformDisplayPacingTest, WaitsForThePreRollThenTakesWhatTimeAsksFor)
{
    PacedDisplay d;
    pushRecords (d.harness.processor, 0, 3599);
    d.display->refresh();
    d.refreshAfter (16.0);
    EXPECT_FALSE (d.display->isPrerollDone());
    EXPECT_EQ (d.display->getWritePosition(), 0);
    EXPECT_EQ (d.queued(), 3599);

    pushRecords (d.harness.processor, 3599, 1);
    d.refreshAfter (16.0); // 16 ms at 48 kHz: 768 records
    EXPECT_TRUE (d.display->isPrerollDone());
    EXPECT_EQ (d.display->getWritePosition(), 768);
    EXPECT_EQ (d.queued(), 3600 - 768);
    for (const int position : { 0, 1, 767 })
        EXPECT_EQ (recordIndexOf (d.inputAt (position)), position);
}

TEST (WaveformDisplayPacingTest, ABacklogIsCutToThePreRollBeforeAnythingIsTaken)
{
    PacedDisplay d;
    pushRecords (d.harness.processor, 0, 10000);
    d.display->refresh(); // the first frame counts as 1/60 s: 800 records

    EXPECT_EQ (d.display->getWritePosition(), 800);
    EXPECT_EQ (d.queued(), 3600 - 800);
    EXPECT_EQ (recordIndexOf (d.inputAt (0)), 6400); // the oldest 6,400 were skipped
    EXPECT_EQ (recordIndexOf (d.inputAt (799)), 7199);
}

TEST (WaveformDisplayPacingTest, AQueueAtTheCatchUpLimitIsKept)
{
    PacedDisplay d;
    pushRecords (d.harness.processor, 0, 9600);
    d.display->refresh();
    EXPECT_EQ (recordIndexOf (d.inputAt (0)), 0);
    EXPECT_EQ (d.queued(), 9600 - 800);
}

TEST (WaveformDisplayPacingTest, FollowsRealTimeWhileTheAudioKeepsPace)
{
    // the engine pushes what each frame's time holds; frames come at uneven intervals
    PacedDisplay d;
    pushRecords (d.harness.processor, 0, 3600);
    d.display->refresh();
    int pushed = 3600;
    double elapsedMs = 1000.0 / 60.0;
    const double intervals[] = { 16.0, 7.0, 25.0, 16.0, 33.0, 10.0 };

    for (int frame = 0; frame < 300; ++frame)
    {
        const double interval = intervals[frame % 6];
        const int block = static_cast<int> (std::lround (interval * 48.0));
        pushRecords (d.harness.processor, pushed, block);
        pushed += block;
        d.refreshAfter (interval);
        elapsedMs += interval;
    }

    // every due position was written, each one a record, in order, none dropped
    const int written = d.display->getWritePosition();
    EXPECT_NEAR (written, elapsedMs * 48.0, 1.0);
    EXPECT_EQ (d.queued(), pushed - written);
    EXPECT_NEAR (d.queued(), 3600 - 800, 1); // the pre-roll, less the first frame
    for (int position = 0; position < written; position += 997)
        ASSERT_EQ (recordIndexOf (d.inputAt (position)), position);
}

TEST (WaveformDisplayPacingTest, RepeatsTheLastRecordFor40msThenWritesEmptyPositions)
{
    PacedDisplay d;
    pushRecords (d.harness.processor, 0, 3600);
    d.display->refresh();         // 800 records
    d.refreshAfter (50.0);        // 2,400 more: 3,200
    d.refreshAfter (50.0);        // the last 400, then 1,920 repeats and 80 empty positions
    EXPECT_EQ (d.display->getWritePosition(), 5600);
    EXPECT_EQ (d.queued(), 0);

    EXPECT_EQ (recordIndexOf (d.inputAt (3599)), 3599);
    for (const int position : { 3600, 4500, 5519 })
    {
        EXPECT_EQ (recordIndexOf (d.inputAt (position)), 3599) << position;
        EXPECT_TRUE (d.validAt (position)) << position;
    }
    for (const int position : { 5520, 5599 })
        EXPECT_FALSE (d.validAt (position)) << position;

    // the picture keeps moving with nothing coming in
    d.refreshAfter (50.0);
    EXPECT_EQ (d.display->getWritePosition(), 8000);
    EXPECT_FALSE (d.validAt (7999));

    // audio that comes back is shown again after the repeats were used up
    pushRecords (d.harness.processor, 3600, 3600);
    d.refreshAfter (20.0);
    EXPECT_EQ (d.display->getWritePosition(), 8960);
    EXPECT_EQ (recordIndexOf (d.inputAt (8000)), 3600);
}

TEST (WaveformDisplayPacingTest, AfterTheAudioStopsTheCurveScrollsOutAndTheGlowGoesWithTheHistory)
{
    PacedDisplay d;
    pushRecords (d.harness.processor, 0, 9000);
    d.display->refresh();
    for (int frame = 0; frame < 4; ++frame)
        d.refreshAfter (50.0);
    ASSERT_EQ (d.queued(), 0);

    const auto finiteColumns = [&d]
    {
        const auto& levels = d.display->getRenderInput();
        return std::count_if (levels.begin(), levels.end(), [] (float v) { return std::isfinite (v); });
    };
    EXPECT_GT (finiteColumns(), 0);

    // 6 s: the 5 s window holds nothing but empty positions, yet the history still holds audio
    for (int frame = 0; frame < 120; ++frame)
        d.refreshAfter (50.0);
    EXPECT_EQ (finiteColumns(), 0);
    EXPECT_GT (d.display->getInputGlow(), 0.99f);

    // a little over 30 s after the audio: the history is empty and the input layers fade out
    for (int frame = 0; frame < 500; ++frame)
        d.refreshAfter (50.0);
    EXPECT_LT (d.display->getInputGlow(), 0.001f);
}

TEST (WaveformDisplayPacingTest, ARateChangeResizesAndEmptiesTheHistory)
{
    PacedDisplay d;
    pushRecords (d.harness.processor, 0, 3600);
    d.display->refresh();
    EXPECT_EQ (d.display->getWritePosition(), 800);

    d.harness.prepare (96000.0);
    d.refreshAfter (16.0);
    EXPECT_EQ (d.display->getHistoryLength(), 2880000);
    EXPECT_EQ (d.display->getInputHistory().getNumSamples(), 2880000);
    EXPECT_EQ (d.display->getVisibleSampleCount(), 480000);
    // emptied, and waiting for a new pre-roll of 7,200 records (2,800 are queued)
    EXPECT_EQ (d.display->getWritePosition(), 0);
    EXPECT_FALSE (d.display->isPrerollDone());
    EXPECT_EQ (std::count (d.display->getInputValidFlags().begin(), d.display->getInputValidFlags().end(), 1), 0);
}

//==============================================================================
TEST (WaveformDisplayPacingTest, BusyAt60FramesIdleAt20OnTheTimer)
{
    TestUtils::ProcessorHarness harness;
    harness.prepare (48000.0);
    harness.processor.setGraphMode (1);
    ManualClock clock;
    WaveformDisplay display (harness.processor, clock.function());
    display.setSize (304, 224);

    ASSERT_EQ (display.getTimingMode(), 1);
    EXPECT_EQ (display.getTimerInterval(), 16);

    // nothing to show: after the first frame the display idles
    display.refresh();
    clock.now += 16.0;
    display.refresh();
    EXPECT_EQ (display.getFramesPerSecond(), 20);
    EXPECT_EQ (display.getTimerInterval(), 50);

    // records waiting for the pre-roll keep it busy
    pushRecords (harness.processor, 0, 1000);
    clock.now += 50.0;
    display.refresh();
    EXPECT_EQ (display.getFramesPerSecond(), 60);
    EXPECT_EQ (display.getTimerInterval(), 16);
}

TEST (WaveformDisplayPacingTest, AnIdleDisplayLeavesTheVerticalBlankForTheTimerAndComesBack)
{
    TestUtils::ProcessorHarness harness;
    harness.prepare (48000.0);
    ManualClock clock;
    WaveformDisplay display (harness.processor, clock.function());
    display.setSize (304, 224);
    ASSERT_EQ (display.getTimingMode(), 2);

    display.refresh();
    clock.now += 16.0;
    display.refresh();
    EXPECT_EQ (display.getTimingMode(), 2); // the switch waits for the message loop
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return display.getTimingMode() == 1; }));
    EXPECT_EQ (display.getTimerInterval(), 50);

    pushRecords (harness.processor, 0, 1000);
    clock.now += 50.0;
    display.refresh();
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return display.getTimingMode() == 2; }));
    EXPECT_FALSE (display.isTimerRunning());
}

TEST (WaveformDisplayPacingTest, OnScreenTheVerticalBlankDrivesABusyDisplay)
{
    TestUtils::ProcessorHarness harness;
    harness.prepare (48000.0);
    ManualClock clock;
    TestUtils::HeadlessWindow window;
    WaveformDisplay display (harness.processor, clock.function());
    window.setSize (304, 224);
    window.addAndMakeVisible (display);
    display.setBounds (window.getLocalBounds());
    window.show();
    auto* peer = window.getHeadlessPeer();
    ASSERT_NE (peer, nullptr);
    ASSERT_EQ (display.getTimingMode(), 2);

    pushRecords (harness.processor, 0, 4000);
    peer->vblank (1.0);
    EXPECT_EQ (display.getWritePosition(), 800);
    clock.now += 16.0;
    peer->vblank (1.016);
    EXPECT_EQ (display.getWritePosition(), 800 + 768);
    EXPECT_FALSE (display.isTimerRunning());
}

// An idle display asks for the timer through the message loop. When it is destroyed first, the
// request must leave it alone: the display lives in memory the test keeps and fills with a
// pattern once the display is gone, so anything the request wrote there would show.
TEST (WaveformDisplayPacingTest, ATimingRequestOutlivingItsDisplayDoesNothing)
{
    TestUtils::ProcessorHarness harness;
    harness.prepare (48000.0);
    ManualClock clock;

    const auto goIdle = [&clock] (WaveformDisplay& display)
    {
        display.setSize (304, 224);
        display.refresh();
        clock.now += 16.0;
        display.refresh();
    };

    {
        // the same steps on a display that stays: its request is granted
        WaveformDisplay kept (harness.processor, clock.function());
        goIdle (kept);
        ASSERT_EQ (kept.getTimingMode(), 2);
        ASSERT_TRUE (TestUtils::handleWhatIsQueued());
        ASSERT_EQ (kept.getTimingMode(), 1);
    }

    alignas (WaveformDisplay) std::array<std::byte, sizeof (WaveformDisplay)> storage {};
    auto* display = new (storage.data()) WaveformDisplay (harness.processor, clock.function());
    goIdle (*display);
    EXPECT_EQ (display->getTimingMode(), 2); // the request waits in the message loop
    display->~WaveformDisplay();

    constexpr auto pattern = std::byte { 0xA5 };
    std::fill (storage.begin(), storage.end(), pattern);
    ASSERT_TRUE (TestUtils::handleWhatIsQueued());
    EXPECT_EQ (std::count_if (storage.begin(), storage.end(), [pattern] (std::byte b) { return b != pattern; }), 0)
        << "bytes the request wrote into the display it outlived";
}

//==============================================================================
/** Refreshes every step milliseconds for a while, feeding records at real-time pace when asked;
    returns the clock times of the frames that repainted. */
std::vector<double> repaintTimes (PacedDisplay& d, double step, int frames, bool feed)
{
    std::vector<double> times;
    int pushed = 0;
    for (int frame = 0; frame < frames; ++frame)
    {
        if (feed)
        {
            const int block = frame == 0 ? 4000 : static_cast<int> (std::lround (step * 48.0));
            pushRecords (d.harness.processor, pushed, block);
            pushed += block;
        }
        if (d.refreshAfter (step))
            times.push_back (d.clock.now);
    }
    return times;
}

TEST (WaveformDisplayPacingTest, RepaintsOfABusyDisplayComeAt60PerSecond)
{
    // a 120 Hz vertical blank drives the display: every other frame is painted
    PacedDisplay d;
    const auto times = repaintTimes (d, 8.0, 250, true);
    ASSERT_EQ (d.display->getFramesPerSecond(), 60);
    ASSERT_GE (times.size(), 3u);

    const double seconds = (times.back() - times.front()) / 1000.0;
    EXPECT_NEAR (static_cast<double> (times.size() - 1) / seconds, 60.0, 1.5);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE (times[i] - times[i - 1], 16.0) << i;
}

TEST (WaveformDisplayPacingTest, AQuietDisplayRepaintsEveryFourthFrameAt20PerSecond)
{
    PacedDisplay d;
    d.display->refresh();
    repaintTimes (d, 50.0, 20, false); // settle: idle, no glow
    ASSERT_EQ (d.display->getFramesPerSecond(), 20);

    const auto times = repaintTimes (d, 50.0, 40, false);
    ASSERT_EQ (times.size(), 10u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_DOUBLE_EQ (times[i] - times[i - 1], 200.0);
}

TEST (WaveformDisplayPacingTest, AClockThatJumpsBackDoesNotStopTheRepaints)
{
    PacedDisplay d;
    repaintTimes (d, 16.0, 30, true);
    d.clock.now -= 10000.0; // a counter that wrapped or restarted

    int repaints = 0;
    for (int frame = 0; frame < 6; ++frame)
    {
        pushRecords (d.harness.processor, 100000 + frame * 800, 800);
        repaints += d.refreshAfter (1000.0 / 60.0) ? 1 : 0;
    }
    EXPECT_GE (repaints, 5);
}
} // namespace
