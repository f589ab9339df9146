/*
 * Runs the display's frame cycle. refresh reconciles the history size, graph mode, reader claim,
 * record intake, glows, scroll anchor and render arrays, then chooses the frame rate and the
 * driver, and decides whether to repaint. The driver is a juce::Timer or a VBlankAttachment; after
 * construction, switches go through requestTimingMode and take effect later on the message loop.
 * The history buffers, the valid flags and their counts are shared with the intake code, and a
 * reallocation always sets resetRequested so that resetHistory runs before more records are
 * written.
 */
#include "editor/WaveformDisplay.h"

#include "editor/WaveformPacing.h"
#include "engine/ParameterIds.h"

#include <cmath>

namespace
{
// NaN marks a time that is not known yet; refresh and paceRepaint test for it with isnan and
// isfinite.
constexpr double notYet = std::numeric_limits<double>::quiet_NaN();

/** Frames between repaints forced on a display where nothing changed. */
int forcedRepaintInterval (int framesPerSecond) noexcept
{
    // An idle display at 20 fps forces a repaint every 4 frames (about 200 ms), a busy one at 60
    // fps every 8 frames (about 133 ms).
    return framesPerSecond <= 20 ? 4 : 8;
}
} // namespace

WaveformDisplay::WaveformDisplay (TORBAPAudioProcessor& processorToUse, Clock clockToUse)
    : processor (processorToUse),
      clock (clockToUse != nullptr ? std::move (clockToUse) : Clock (juce::Time::getMillisecondCounterHiRes)),
      readerId (processorToUse.getWaveformReaderClaim().newReaderId())
{
    auto& tree = processor.getValueTreeState();
    thresholdValue = tree.getRawParameterValue (ParameterIds::threshold);
    modeValue = tree.getRawParameterValue (ParameterIds::mode);
    bypassValue = tree.getRawParameterValue (ParameterIds::bypass);
    thresholdParameter = tree.getParameter (ParameterIds::threshold);

    // sized for the processor's current rate, so a prepared processor's first refresh keeps it
    allocateHistory (WaveformPacing::historyLengthFor (processor.getPreparedSampleRate()));
    rebuildBorderPath();
    // Applied directly and not requested, because no driver is running yet.
    applyTimingMode (preferredTimingMode());
}

WaveformDisplay::~WaveformDisplay()
{
    // Stops both drivers before the reader claim is given back.
    if (timingMode != 0)
    {
        stopTimer();
        vblankAttachment.reset();
        timingMode = 0;
    }

    processor.getWaveformReaderClaim().release (readerId);
}

//==============================================================================
void WaveformDisplay::resized()
{
    rebuildBorderPath();
    // Column width depends on the size, so scrolling restarts at the write position with no
    // fractional offset.
    scrollAnchor = writePos;
    anchorValid = true;
    scrollFraction = 0.0f;
}

void WaveformDisplay::visibilityChanged()
{
    updateReaderClaim();
}

void WaveformDisplay::parentHierarchyChanged()
{
    updateReaderClaim();
}

void WaveformDisplay::timerCallback()
{
    refresh();
}

//==============================================================================
int WaveformDisplay::preferredTimingMode() const noexcept
{
    return processor.getGraphMode() == 2 ? 2 : 1;
}

int WaveformDisplay::getVisibleSampleCount() const noexcept
{
    // The graph speed is clamped to 100 ms..30 s: 2000 ms at 48 kHz gives 96000 samples, which is
    // then capped at historyLength.
    const double ms = juce::jlimit (100.0, 30000.0, static_cast<double> (processor.getGraphSpeedMs()));
    const double samples = std::round (ms * 0.001 * std::max (processor.getPreparedSampleRate(), 1.0));

    // This also catches NaN, which fails the comparison.
    if (! (samples >= 1.0))
        return 1;

    return static_cast<int> (std::min (samples, static_cast<double> (historyLength)));
}

int WaveformDisplay::getModeIndex() const noexcept
{
    if (modeValue == nullptr)
        return 0;

    const int index = juce::roundToInt (modeValue->load (std::memory_order_relaxed));
    // The raw value is rounded and then clamped to 0..3, so 2.6 gives 3 and -1 gives 0.
    return index < 0 ? 0 : std::min (index, 3);
}

bool WaveformDisplay::isBypassed() const noexcept
{
    return bypassValue != nullptr && bypassValue->load (std::memory_order_relaxed) > 0.5f;
}

bool WaveformDisplay::isReadingFifo() const noexcept
{
    return processor.getWaveformReaderClaim().isHeldBy (readerId);
}

float WaveformDisplay::thresholdDb() const noexcept
{
    return thresholdValue != nullptr ? thresholdValue->load (std::memory_order_relaxed) : 0.0f;
}

//==============================================================================
bool WaveformDisplay::refresh()
{
    bool changed = false;
    const double sampleRate = processor.getPreparedSampleRate();

    // A new sample rate can change the history length; the new buffers start out empty, so a reset
    // is scheduled as well.
    if (const int length = WaveformPacing::historyLengthFor (sampleRate); length != historyLength)
    {
        allocateHistory (length);
        resetRequested = true;
    }

    // A graph mode change clears all pacing, pre-roll and render-cache state, and asks for the
    // driver that mode prefers.
    if (const int graphMode = processor.getGraphMode(); graphMode != lastGraphMode)
    {
        lastGraphMode = graphMode;
        lastRefreshTime = nextRepaintDue = notYet;
        repaintDeferred = false;
        recordAccumulator = 0.0;
        prerollDone = false;
        anchorValid = false;
        renderCacheValid = false;
        rebuildColumns();
        requestTimingMode (preferredTimingMode());
    }

    const double now = clock();
    // The first frame assumes one frame at the current rate; after that, dt is clamped to 1..250
    // ms, so a stall counts as at most 250 ms.
    const double dt = std::isnan (lastRefreshTime) ? 1.0 / std::max (1, framesPerSecond)
                                                   : juce::jlimit (0.001, 0.25, (now - lastRefreshTime) / 1000.0);
    lastRefreshTime = now;

    if (resetRequested)
    {
        resetHistory();
        changed = true;
    }

    const int mode = getModeIndex();
    const bool bypassed = isBypassed();
    const bool detectorShown = mode != 0 && ! bypassed;

    bool consumed = false;
    const bool reading = updateReaderClaim();

    if (reading)
    {
        consumed = takeRecords (dt);
    }
    else
    {
        // another display reads the ring; when the claim comes back, start with a fresh pre-roll
        prerollDone = false;
        recordAccumulator = 0.0;
    }

    if (mode != lastModeIndex || bypassed != lastBypass)
    {
        lastModeIndex = mode;
        lastBypass = bypassed;
        changed = true;
    }

    if (thresholdValue != nullptr)
    {
        const float threshold = thresholdDb();

        // The first check always counts, because lastThreshold starts as NaN; after that, only
        // moves above 1e-4 dB count.
        if (std::isnan (lastThreshold) || std::abs (threshold - lastThreshold) > 1.0e-4f)
        {
            lastThreshold = threshold;
            changed = true;
        }
    }

    // updateGlows is called first so it still runs when changed is already true.
    changed = updateGlows (dt, consumed, detectorShown) || changed;
    updateScrollAnchor();

    const int visible = getVisibleSampleCount();
    const int count = geometry().columnCount;

    // The render arrays are rebuilt when the visible window, the column count or the sub-column
    // fraction differs from the values they were built for.
    if (! renderCacheValid || renderWindow != visible || renderColumnCount != count
        || std::abs (renderFraction - columnFraction) > 1.0e-5f)
    {
        buildRenderArrays();
        changed = true;
    }

    bool busy = false;

    if (consumed)
    {
        idleRefreshCount = 0;
        unchangedRefreshCount = 0;
        busy = true;
    }
    else
    {
        // idleRefreshCount counts consecutive frames that took no records; 15 frames at 20 fps is
        // 0.75 s.
        ++idleRefreshCount;

        // an open editor whose feed went off (a host hid and showed it): ask for records again
        if (wasShowing && idleRefreshCount >= 15 && idleRefreshCount % 15 == 0)
            processor.resumeWaveformFeed();

        const bool queued = reading && processor.getWaveformFifo().getNumReady() > 0;
        // A display counts as busy while records are waiting, while a glow is still fading, or
        // when anything changed this frame.
        busy = queued || inputGlow > 0.001f || detectorGlow > 0.001f || changed;
    }

    // A new rate restarts only a timer driver, and the repaint deadline moves to now so the next
    // frame is due at once.
    if (const int fps = busy ? 60 : 20; fps != framesPerSecond)
    {
        framesPerSecond = fps;

        if (timingMode == 1)
            startTimer (1000 / framesPerSecond);

        nextRepaintDue = now;
    }

    // An idle display always falls back to the timer, whatever the graph mode prefers.
    requestTimingMode (busy ? preferredTimingMode() : 1);

    if (! changed && ++unchangedRefreshCount >= forcedRepaintInterval (framesPerSecond))
    {
        unchangedRefreshCount = 0;
        changed = true;
    }

    return paceRepaint (changed, now);
}

void WaveformDisplay::allocateHistory (int length)
{
    historyLength = length;
    // Each position holds two floats and two flag bytes, which is 10 bytes.
    inputHistory.setSize (1, length);
    detectorHistory.setSize (1, length);
    inputHistory.clear();
    detectorHistory.clear();
    inputValid.assign (static_cast<size_t> (length), 0);
    detectorValid.assign (static_cast<size_t> (length), 0);
}

void WaveformDisplay::resetHistory()
{
    writePos = scrollAnchor = 0;
    scrollFraction = 0.0f;
    anchorValid = false;
    std::fill (inputValid.begin(), inputValid.end(), std::uint8_t { 0 });
    std::fill (detectorValid.begin(), detectorValid.end(), std::uint8_t { 0 });
    inputValidCount = detectorValidCount = 0;
    renderCacheValid = false;
    rebuildColumns();
    prerollDone = false;
    lastRecordValid = false;
    resetRequested = false;
    recordAccumulator = 0.0;
    repeatCount = 0;
}

bool WaveformDisplay::updateReaderClaim()
{
    const bool showing = isShowing();
    const bool cameOnScreen = showing && ! wasShowing;
    wasShowing = showing;
    // cameOnScreen is true only on the first refresh after the display becomes visible.
    return processor.getWaveformReaderClaim().update (readerId, showing, cameOnScreen);
}

bool WaveformDisplay::updateGlows (double dt, bool consumed, bool detectorShown)
{
    const auto approach = [dt] (float& glow, float target)
    {
        // The glow rises with a 60 ms time constant and falls with an 84 ms one; at dt 16.7 ms a
        // rise covers 1 - exp(-0.278), about 24%, of the remaining gap.
        const double timeConstant = target > glow ? 0.06 : 0.084;
        const double weight = 1.0 - std::exp (-std::max (dt, 0.0) / std::max (timeConstant, 0.001));
        const float next = juce::jlimit (0.0f, 1.0f, glow + (target - glow) * static_cast<float> (weight));
        const bool moved = std::abs (next - glow) > 1.0e-4f;
        glow = next;
        return moved;
    };

    // The input glow stays lit while records arrive or while any input position is valid.
    const float inputTarget = consumed || inputValidCount > 0 ? 1.0f : 0.0f;
    const float detectorTarget = detectorShown && detectorValidCount > 0 ? 1.0f : 0.0f;
    const bool inputMoved = approach (inputGlow, inputTarget);
    const bool detectorMoved = approach (detectorGlow, detectorTarget);
    return inputMoved || detectorMoved;
}

void WaveformDisplay::updateScrollAnchor()
{
    if (! anchorValid)
    {
        scrollAnchor = writePos;
        anchorValid = true;
        scrollFraction = 0.0f;
        return;
    }

    const auto length = static_cast<juce::int64> (historyLength);
    const double perColumn = std::max (1.0, static_cast<double> (getVisibleSampleCount()) / geometry().columnCount);
    // behind is the distance from the anchor to the write position, wrapped: a write position of 5
    // and an anchor of 95 in a length of 100 give 10.
    const auto behind = [&] { return static_cast<double> ((writePos + length - scrollAnchor) % length); };

    // the anchor follows the write position in whole columns
    if (const double whole = std::floor (behind() / perColumn); whole > 0.0)
    {
        // With 2.5 samples per column and 8 samples behind, three whole columns are due, so the
        // anchor advances floor(7.5) = 7 samples, leaving 1 behind, which gives a fraction of 0.4.
        const auto advance = static_cast<juce::int64> (juce::jlimit (0.0, static_cast<double> (length - 1), std::floor (whole * perColumn)));
        scrollAnchor = static_cast<int> ((scrollAnchor + advance) % length);
    }

    // The fraction is clamped below 1, so it never reaches a whole column.
    scrollFraction = static_cast<float> (juce::jlimit (0.0, 0.999999, behind() / perColumn));
}

bool WaveformDisplay::paceRepaint (bool changed, double now)
{
    const double frameMs = 1000.0 / std::max (1, framesPerSecond);

    // a deadline can lie at most a frame ahead: one further out means the clock went back
    if (! std::isfinite (nextRepaintDue) || nextRepaintDue - now > 2.0 * frameMs + 0.25)
        nextRepaintDue = now;

    // A deferred repaint stays pending until its slot comes, even if nothing has changed since.
    if (! changed && ! repaintDeferred)
        return false;

    // A 0.25 ms tolerance lets a frame that comes slightly early count as due.
    if (nextRepaintDue - now > 0.25)
    {
        repaintDeferred = true;
        return false;
    }

    repaintDeferred = false;
    // With 16.67 ms frames, a deadline of 100 and a time of 110, the next deadline becomes 116.67;
    // a deadline more than 8 frames late restarts from now instead of catching up.
    repaint();

    // the frame just painted uses its slot up, also when it came a little early
    if (now - nextRepaintDue > 8.0 * frameMs)
        nextRepaintDue = now + frameMs;
    else
        do
            nextRepaintDue += frameMs;
        while (nextRepaintDue <= now);

    return true;
}

//==============================================================================
void WaveformDisplay::applyTimingMode (int mode)
{
    if (mode == timingMode)
        return;

    // Both drivers stop before the new one starts, so at most one of them calls refresh.
    stopTimer();
    vblankAttachment.reset();
    timingMode = mode;
    // Timing restarts under the new driver, so the first refresh after it uses the default dt and
    // repaints at once.
    lastRefreshTime = nextRepaintDue = notYet;
    repaintDeferred = false;

    if (mode == 1)
    {
        if (framesPerSecond > 0)
            startTimer (1000 / framesPerSecond);
    }
    else if (mode == 2)
    {
        vblankAttachment = std::make_unique<juce::VBlankAttachment> (this, [this] { refresh(); });
    }
}

void WaveformDisplay::requestTimingMode (int mode)
{
    // kept even when it matches the current driver, so an older request still queued cannot win
    requestedTimingMode = mode;

    if (mode == timingMode || timingRequestPending)
        return;

    // Only one callback is queued at a time, and it applies whichever mode was requested last.
    timingRequestPending = true;

    // the switch waits for the message loop: the driver that called refresh may not be torn
    // down from inside its own callback
    juce::MessageManager::callAsync ([display = juce::Component::SafePointer<WaveformDisplay> (this)]
    {
        if (auto* d = display.getComponent())
        {
            // The flag is cleared before the switch, so a request made during it can queue again.
            d->timingRequestPending = false;
            d->applyTimingMode (d->requestedTimingMode);
        }
    });
}
