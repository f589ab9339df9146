// The waveform display's intake: records from the FIFO into the history and the columns.

#include "editor/WaveformDisplay.h"

#include "editor/WaveformPacing.h"

#include <cmath>

namespace
{
constexpr float noLevel = std::numeric_limits<float>::quiet_NaN();
} // namespace

// Returns true only if at least one record was read from the FIFO this frame. Each call turns the
// frame time into a whole number of history positions, reads up to that many queued records, and
// fills any shortfall with repeats of the last record or with empty positions. Every position goes
// to both the history ring and the open column, so the picture advances at the audio rate whether
// records arrive or not.
bool WaveformDisplay::takeRecords (double dt)
{
    auto& fifo = processor.getWaveformFifo();
    const auto pacing = WaveformPacing::forSampleRate (processor.getPreparedSampleRate());
    int queued = fifo.getNumReady();

    // a backlog (the display stalled, or the audio ran ahead) is dropped in one step, so the
    // picture stays close to what is heard
    if (queued > pacing.catchUpLimit)
    {
        // Cuts the queue back to the pre-roll. At 48 kHz the pre-roll is 3600 and the catch-up
        // limit is 9600, so a queue of 12000 skips 8400. The count is read again so that `queued`
        // matches the FIFO after the skip.
        fifo.skip (queued - pacing.preRoll);
        queued = fifo.getNumReady();
        // The cut already leaves a pre-roll queued, so the wait below is not needed.
        prerollDone = true;
    }

    if (! prerollDone)
    {
        if (queued < pacing.preRoll)
        {
            // The carry is cleared while waiting, so time spent waiting does not come out later as
            // a burst of positions.
            recordAccumulator = 0.0;
            return false;
        }

        prerollDone = true;
    }

    // Clamping dt to between 1/240 s and 50 ms means a long stall advances at most 50 ms of
    // positions. At 44.1 kHz, dt = 0.0167 gives 736.47 due: 736 positions now, with 0.47 carried
    // to the next frame.
    const double frameSeconds = juce::jlimit (1.0 / 240.0, 0.05, dt);
    const double due = frameSeconds * pacing.recordsPerSecond + recordAccumulator;
    const double whole = std::floor (due);
    recordAccumulator = due - whole;
    const int positions = static_cast<int> (whole);

    // This happens when the carry plus this frame's share is below one, for example at the
    // unknown-rate pacing of one record a second.
    if (positions <= 0)
        return false;

    // Columns must match the current width and window before any position is accumulated into
    // them.
    ensureColumns();
    bool consumed = false;
    int taken = 0;

    if (const int wanted = std::min (positions, queued); wanted > 0)
    {
        // The scratch buffer only grows. It is never shrunk.
        if (static_cast<int> (recordScratch.size()) < wanted)
            recordScratch.resize (static_cast<size_t> (wanted));

        taken = fifo.read (recordScratch.data(), wanted);
        consumed = taken > 0;

        // The repeat budget starts again only when real records arrive.
        if (consumed)
            repeatCount = 0;

        for (int i = 0; i < taken; ++i)
            pushRecord (recordScratch[static_cast<size_t> (i)]);
    }

    // the ring ran short: hold the last value briefly (audio arrives in blocks), then go empty
    for (int i = taken; i < positions; ++i)
    {
        // repeatCount persists across frames, so the repeats of the last record add up to
        // repeatLimit in total (1920 at 48 kHz). After that, positions are written with both flags
        // false.
        if (lastRecordValid && repeatCount < pacing.repeatLimit)
        {
            pushRecord (lastRecord);
            ++repeatCount;
        }
        else
        {
            writeHistorySample (0.0f, false, 0.0f, false);
            accumulateColumn (0.0f, false, 0.0f, false);
        }
    }

    // Forces buildRenderArrays to run again before the cached arrays count as current.
    renderCacheValid = false;
    return consumed;
}

void WaveformDisplay::pushRecord (const WaveformPoint& record)
{
    // A value counts only when its flag is set. Otherwise it is written as 0 and marked not valid.
    const bool hasInput = (record.flags & WaveformPoint::validFlag) != 0;
    const bool hasDetector = (record.flags & WaveformPoint::detectorFlag) != 0;
    const float input = hasInput ? record.input : 0.0f;
    const float detector = hasDetector ? record.detector : 0.0f;

    writeHistorySample (input, hasInput, detector, hasDetector);

    // An empty record never replaces lastRecord, so the repeats above never replay one.
    if (hasInput || hasDetector)
    {
        lastRecord = record;
        lastRecordValid = true;
    }

    accumulateColumn (input, hasInput, detector, hasDetector);
}

// Writes one position into the history ring. The valid counts are kept without rescanning: the old
// flag at the slot is subtracted before it is overwritten, and the new flag is added.
void WaveformDisplay::writeHistorySample (float input, bool hasInput, float detector, bool hasDetector)
{
    const auto at = static_cast<size_t> (writePos);
    inputValidCount -= inputValid[at];
    detectorValidCount -= detectorValid[at];

    inputHistory.setSample (0, writePos, input);
    detectorHistory.setSample (0, writePos, detector);
    inputValid[at] = hasInput ? 1 : 0;
    detectorValid[at] = hasDetector ? 1 : 0;

    inputValidCount += inputValid[at];
    detectorValidCount += detectorValid[at];
    writePos = writePos + 1 < historyLength ? writePos + 1 : 0;
}

// Each call is one position. The open column keeps the largest absolute value per signal. Because
// samplesPerColumn may be fractional, the remainder is kept after each close. With 3.333 positions
// per column, columns close after 4, 3, 3 positions, returning the accumulator to 0.
void WaveformDisplay::accumulateColumn (float input, bool hasInput, float detector, bool hasDetector)
{
    if (columns.empty())
        return;

    if (hasInput)
    {
        openInputPeak = std::max (openInputPeak, std::abs (input));
        openHasInput = true;
    }

    if (hasDetector)
    {
        openDetectorPeak = std::max (openDetectorPeak, std::abs (detector));
        openHasDetector = true;
    }

    columnAccumulator += 1.0;

    // This runs at most once per call. The accumulator stays below samplesPerColumn, so after
    // adding one it is below twice that, since samplesPerColumn is at least 1.
    while (columnAccumulator >= samplesPerColumn)
    {
        columns[static_cast<size_t> (columnWrite)] = { openHasInput ? waveformColumnDb (openInputPeak) : noLevel,
                                                       openHasDetector ? waveformColumnDb (openDetectorPeak) : noLevel,
                                                       openHasInput, openHasDetector };
        columnAccumulator -= samplesPerColumn;
        openInputPeak = openDetectorPeak = 0.0f;
        openHasInput = openHasDetector = false;
        columnWrite = (columnWrite + 1) % static_cast<int> (columns.size());
    }

    renderCacheValid = false;
    // How far the open column has filled. Paint turns it into a sub-column x offset, and the clamp
    // keeps it below one.
    columnFraction = static_cast<float> (juce::jlimit (0.0, 0.999999, columnAccumulator / samplesPerColumn));
}

//==============================================================================
void WaveformDisplay::ensureColumns()
{
    const int count = geometry().columnCount;

    // The negated test also catches a NaN samplesPerColumn.
    if (static_cast<int> (columns.size()) != count || columnWindow != getVisibleSampleCount()
        || columnCount != count || ! (samplesPerColumn > 0.0))
        rebuildColumns();
}

// Resets the open column and condenses every column again from the history, so a resize or a
// window change keeps the picture already taken.
void WaveformDisplay::rebuildColumns()
{
    const int visible = getVisibleSampleCount();
    const int count = geometry().columnCount;

    columns.assign (static_cast<size_t> (count), { noLevel, noLevel, false, false });
    columnWrite = 0;
    samplesPerColumn = std::max (1.0, static_cast<double> (visible) / count);
    columnAccumulator = 0.0;
    openInputPeak = openDetectorPeak = 0.0f;
    openHasInput = openHasDetector = false;
    columnFraction = 0.0f;
    columnWindow = visible;
    columnCount = count;
    renderCacheValid = false;

    // the window that ends at the scroll anchor, condensed from the history
    const int start = static_cast<int> ((static_cast<juce::int64> (scrollAnchor) + historyLength - visible) % historyLength);
    const auto inputLevels = computeColumnPeaks (inputHistory.getReadPointer (0), inputValid, count, visible, start);
    const auto detectorLevels = computeColumnPeaks (detectorHistory.getReadPointer (0), detectorValid, count, visible, start);

    for (size_t i = 0; i < columns.size(); ++i)
        columns[i] = { inputLevels[i], detectorLevels[i], ! std::isnan (inputLevels[i]), ! std::isnan (detectorLevels[i]) };
}

void WaveformDisplay::buildRenderArrays()
{
    ensureColumns();
    const size_t count = columns.size();

    if (count == 0)
        return;

    renderInput.resize (count);
    renderDetector.resize (count);

    // oldest first: the column about to be overwritten next is the oldest one
    for (size_t a = 0; a < count; ++a)
    {
        // The ring is unrolled starting at columnWrite. With 4 columns and columnWrite 1, the
        // order is 1, 2, 3, 0.
        const auto& column = columns[(a + static_cast<size_t> (columnWrite)) % count];
        renderInput[a] = column.hasInput ? column.inputDb : noLevel;
        renderDetector[a] = column.hasDetector ? column.detectorDb : noLevel;
    }

    // The window, count and fraction are kept so paint can reject arrays built for another size.
    renderWindow = columnWindow;
    renderColumnCount = columnCount;
    renderFraction = columnFraction;
    renderCacheValid = true;
}
