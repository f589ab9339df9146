/*
 * Checks that column peak levels taken from a wrapping history of values and flags match a level
 * computed sample by sample. It also checks that a waveform display fed records through the
 * processor's queue gives the same levels for its closed columns, and again after a resize. The
 * reference scans positions modulo the history length and keeps the largest absolute flagged
 * value. It converts that to decibels with a -60 dB floor and returns NaN when no position is
 * flagged. Parameter tables drive both suites, and expectSameLevel compares each level, treating
 * NaN as an empty column.
 */
#include "editor/WaveformColumns.h"
#include "support/WaveformTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** The reference: the level of the flagged values among positions [from, to) of a history,
    wrapping at its end, straight from the samples. */
float referenceLevel (const std::vector<float>& values, const std::vector<std::uint8_t>& flags, juce::int64 from, juce::int64 to)
{
    const auto length = static_cast<juce::int64> (values.size());
    float peak = 0.0f;
    bool any = false;
    for (juce::int64 p = from; p < to; ++p)
    {
        // The double modulo also maps negative positions into range: with length 1000, p = -3
        // gives ((-3 % 1000) + 1000) % 1000 = 997, and p = 1200 gives 200.
        const auto at = static_cast<size_t> (((p % length) + length) % length);
        if (flags[at] != 0)
        {
            peak = std::max (peak, std::abs (values[at]));
            any = true;
        }
    }
    if (! any)
        return std::numeric_limits<float>::quiet_NaN();
    // The peak is clamped to 1e-9 so log10 never sees zero; a zero peak gives -180 dB, which the
    // outer max raises to the -60 dB floor.
    return std::max (20.0f * std::log10 (std::max (peak, 1.0e-9f)), -60.0f);
}

void expectSameLevel (float actual, float expected, const std::string& where)
{
    // NaN never compares equal, so an empty expected column must be matched with isnan rather than
    // EXPECT_FLOAT_EQ.
    if (std::isnan (expected))
        EXPECT_TRUE (std::isnan (actual)) << where << ": " << actual;
    else
        EXPECT_FLOAT_EQ (actual, expected) << where;
}

/** Random values with a few exact zeros (the -60 dB floor), and flags set about 80 % of the time. */
void fillRandom (std::vector<float>& values, std::vector<std::uint8_t>& flags, juce::int64 seed)
{
    juce::Random random (seed);
    for (size_t i = 0; i < values.size(); ++i)
    {
        // Every 37th value is exactly zero, and the fourth power pushes the rest towards small
        // magnitudes, so levels near the floor are common.
        values[i] = i % 37 == 0 ? 0.0f : std::pow (random.nextFloat(), 4.0f) * (random.nextBool() ? 1.0f : -1.0f);
        flags[i] = random.nextFloat() < 0.8f ? 1 : 0;
    }
}

struct PeakCase
{
    const char* name;
    int historyLength;
    int columns;
    int window;
    int start;
};

class ColumnPeaksTest : public testing::TestWithParam<PeakCase> {};

TEST_P (ColumnPeaksTest, MatchesTheSamples)
{
    const auto& c = GetParam();
    std::vector<float> values (static_cast<size_t> (c.historyLength));
    std::vector<std::uint8_t> flags (values.size());
    // Seeding with the history length gives each case its own sequence that still repeats from run
    // to run.
    fillRandom (values, flags, c.historyLength);
    // In fewerPositionsThanColumns, column 0 covers only the offset range [0, 1), so clearing the
    // flag at start leaves it with nothing flagged and an expected NaN.
    flags[static_cast<size_t> (c.start)] = 0; // keep one empty column in the sparse case

    const auto levels = computeColumnPeaks (values.data(), flags, c.columns, c.window, c.start);
    ASSERT_EQ (static_cast<int> (levels.size()), c.columns);

    for (int i = 0; i < c.columns; ++i)
    {
        // column i holds the offsets from floor(V i / C) up to the next column's first offset,
        // at least one of them
        const juce::int64 from = static_cast<juce::int64> (c.window) * i / c.columns;
        const juce::int64 next = static_cast<juce::int64> (c.window) * (i + 1) / c.columns;
        // Worked example for 25 positions in 40 columns: i = 1 gives from = 25 / 40 = 0 and next =
        // 50 / 40 = 1, so to = 1 and neighbouring columns share an offset; i = 39 gives from = 24
        // and to = 25, and the min keeps to inside the window.
        const juce::int64 to = std::max (from + 1, std::min<juce::int64> (c.window, next));
        // Positions are passed unwrapped; in wrapsAtTheHistoryEnd, start 800 plus a window of 700
        // reaches 1500, which the reference wraps back to 0 through 499.
        expectSameLevel (levels[static_cast<size_t> (i)], referenceLevel (values, flags, c.start + from, c.start + to),
                         "column " + std::to_string (i));
    }
}

INSTANTIATE_TEST_SUITE_P (Table, ColumnPeaksTest,
    testing::Values (PeakCase { "evenColumns", 1000, 10, 500, 100 },
                     PeakCase { "unevenColumns", 1000, 7, 500, 0 },
                     PeakCase { "wrapsAtTheHistoryEnd", 1000, 9, 700, 800 },
                     PeakCase { "fewerPositionsThanColumns", 100, 40, 25, 90 },
                     PeakCase { "wholeHistory", 777, 13, 777, 5 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (ColumnPeaksTest, NothingToReadGivesEmptyColumns)
{
    std::vector<float> values (50, 0.5f);
    std::vector<std::uint8_t> flags (50, 0);
    // With every flag cleared, each of the five columns must come out NaN.
    for (const float level : computeColumnPeaks (values.data(), flags, 5, 50, 0))
        EXPECT_TRUE (std::isnan (level));
    // Zero columns gives an empty result, and null values still give one entry per requested
    // column.
    EXPECT_TRUE (computeColumnPeaks (values.data(), flags, 0, 50, 0).empty());
    EXPECT_EQ (computeColumnPeaks (nullptr, flags, 3, 50, 0).size(), 3u);
}

TEST (ColumnPeaksTest, LevelsAreFlooredAt60dB)
{
    EXPECT_FLOAT_EQ (waveformColumnDb (1.0f), 0.0f);
    EXPECT_FLOAT_EQ (waveformColumnDb (0.1f), -20.0f);
    // 0.0005 is about -66 dB, which the floor raises to -60.
    EXPECT_FLOAT_EQ (waveformColumnDb (0.0005f), -60.0f);
    EXPECT_FLOAT_EQ (waveformColumnDb (0.0f), -60.0f);
}

//==============================================================================
/** Records for the display: random input and detector values with some flags cleared. */
struct RecordStream
{
    explicit RecordStream (int count)
    {
        // A fixed seed makes the stream identical on every run; input is signed and cubed, while
        // detector is squared and never negative.
        juce::Random random (11);
        for (int i = 0; i < count; ++i)
        {
            WaveformPoint point;
            point.input = std::pow (random.nextFloat(), 3.0f) * (random.nextBool() ? 1.0f : -1.0f);
            point.detector = std::pow (random.nextFloat(), 2.0f);
            point.flags = static_cast<std::uint8_t> ((random.nextFloat() < 0.9f ? WaveformPoint::validFlag : 0)
                                                     | (random.nextFloat() < 0.7f ? WaveformPoint::detectorFlag : 0));
            records.push_back (point);
            input.push_back (point.input);
            detector.push_back (point.detector);
            // The reference only tests flags for non-zero, so the masked valid bit can be kept as
            // it is, while the detector flag is turned into 0 or 1.
            inputFlags.push_back (point.flags & WaveformPoint::validFlag);
            detectorFlags.push_back ((point.flags & WaveformPoint::detectorFlag) != 0 ? 1 : 0);
        }
    }

    std::vector<WaveformPoint> records;
    std::vector<float> input, detector;
    std::vector<std::uint8_t> inputFlags, detectorFlags;
};

struct ColumnCase
{
    const char* name;
    int width;
    float graphSpeedMs;
    int samplesPerColumn; // V / C, chosen whole so the column boundaries are exact
    int frames;
    int resizeWidth; // 0: no resize
};

class DisplayColumnsTest : public testing::TestWithParam<ColumnCase> {};

TEST_P (DisplayColumnsTest, ClosedColumnsMatchTheSamples)
{
    const auto& c = GetParam();
    TestUtils::ProcessorHarness harness;
    harness.prepare (48000.0);
    harness.processor.setGraphSpeedMs (c.graphSpeedMs);
    TestUtils::ManualClock clock;
    WaveformDisplay display (harness.processor, clock.function());
    display.setSize (c.width, 224);

    const int columns = WaveformGeometry::forSize (c.width, 224).columnCount;
    // 5000 ms at 48 kHz is 240,000 visible samples, so 300 columns give 800 and 64 columns give
    // 3750. In oneSampleAColumn, 4,800 samples over about 5,000 columns fall below one, and the
    // max raises the ratio to 1.
    ASSERT_DOUBLE_EQ (std::max (1.0, display.getVisibleSampleCount() / static_cast<double> (columns)), c.samplesPerColumn);

    // the engine keeps pace: the queue never runs dry, so every position holds a record
    const int total = 800 + 2400 * (c.frames - 1);
    // The 4,000 extra records cover the queue's head start plus the 200 pushed after the resize:
    // 4000 + 2400 × 139 + 200 = 337,800, which is at most total + 4,000 = 338,400.
    RecordStream stream (total + 4000);
    auto& fifo = harness.processor.getWaveformFifo();
    fifo.push (stream.records.data(), 4000);
    int pushed = 4000;
    display.refresh();
    for (int frame = 1; frame < c.frames; ++frame)
    {
        fifo.push (stream.records.data() + pushed, 2400);
        pushed += 2400;
        clock.now += 50.0;
        display.refresh();
    }
    ASSERT_EQ (display.getWritePosition(), total);

    const auto& renderInput = display.getRenderInput();
    const auto& renderDetector = display.getRenderDetector();
    ASSERT_EQ (static_cast<int> (renderInput.size()), columns);

    // the newest closed column is the last entry
    const int closed = total / c.samplesPerColumn;
    for (int j = 0; j < columns; ++j)
    {
        const int column = closed - 1 - j;
        const auto entry = static_cast<size_t> (columns - 1 - j);
        // When fewer columns have closed than there are entries, the oldest entries have no column
        // behind them and must be empty.
        if (column < 0)
        {
            EXPECT_TRUE (std::isnan (renderInput[entry])) << j;
            continue;
        }
        const juce::int64 from = static_cast<juce::int64> (column) * c.samplesPerColumn;
        const juce::int64 to = from + c.samplesPerColumn;
        expectSameLevel (renderInput[entry], referenceLevel (stream.input, stream.inputFlags, from, to), "input " + std::to_string (j));
        expectSameLevel (renderDetector[entry], referenceLevel (stream.detector, stream.detectorFlags, from, to), "detector " + std::to_string (j));
    }

    // a new width rebuilds the columns from the history: the window that ends where writing
    // stood, in columns wider than the 200 records of the next (shortest) frame
    if (c.resizeWidth == 0)
        return;

    display.setSize (c.resizeWidth, 224);
    const int newColumns = WaveformGeometry::forSize (c.resizeWidth, 224).columnCount;
    fifo.push (stream.records.data() + pushed, 200);
    clock.now += 4.0;
    display.refresh();

    const juce::int64 window = display.getVisibleSampleCount();
    const auto& rebuilt = display.getRenderInput();
    ASSERT_EQ (static_cast<int> (rebuilt.size()), newColumns);
    // Each column spans more than the 200 records pushed after the resize, so those records cannot
    // close a new column and the rebuilt window still ends at total.
    ASSERT_GT (window / newColumns, 200);

    // Only the first total records are copied, so the records pushed after the resize stay out of
    // the reference. With 0 ≤ from and to ≤ total, no wrapping occurs.
    const std::vector<float> history (stream.input.begin(), stream.input.begin() + total);
    const std::vector<std::uint8_t> flags (stream.inputFlags.begin(), stream.inputFlags.begin() + total);
    for (int i = 0; i < newColumns; ++i)
    {
        // No at-least-one rule is applied here, because every column is wider than 200 positions.
        const juce::int64 from = total - window + window * i / newColumns;
        const juce::int64 to = total - window + window * (i + 1) / newColumns;
        expectSameLevel (rebuilt[static_cast<size_t> (i)], referenceLevel (history, flags, from, to), "rebuilt " + std::to_string (i));
    }
}

// Each width and graph speed is paired so that the visible samples divide into a whole number per
// column.
INSTANTIATE_TEST_SUITE_P (Table, DisplayColumnsTest,
    testing::Values (ColumnCase { "width307", 307, 5000.0f, 800, 140, 71 },
                     ColumnCase { "width71", 71, 5000.0f, 3750, 140, 101 },
                     // 100 ms is 4,800 samples for 5,000 columns: one sample a column
                     ColumnCase { "oneSampleAColumn", 5007, 100.0f, 1, 4, 0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
