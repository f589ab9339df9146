#pragma once

#include "editor/WaveformColumns.h"
#include "editor/WaveformCurves.h"
#include "editor/WaveformGeometry.h"
#include "engine/TORBAPAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

/** The scrolling picture of the last seconds of audio: the input level as a filled curve, the
    detector level as a line (every Mode but Basic), the gate threshold as a bar with its label,
    inside a rounded outline. Clicking or dragging in it sets the threshold.

    The audio thread hands one WaveformPoint per sample through the processor's FIFO. The display
    reads it on the message thread paced to real time: it waits for 75 ms of records before it
    starts, then takes exactly as many records per frame as time has passed, cuts a backlog above
    200 ms back to 75 ms, and when the ring runs short repeats the last record for up to 40 ms,
    then writes empty positions, so the picture keeps moving and empties out when the audio stops.

    Records go into a 30-second history (10 bytes a position, allocated when the display is built
    or the sample rate changes) and, as they arrive, into one column per pixel of plot width; the
    refresh turns the columns into the arrays the paint draws, so a paint only copies them.

    A busy display refreshes 60 times a second, on the screen's vertical blank (graph mode 2) or
    a timer (graph mode 1); an idle one falls back to a 20 Hz timer. Of several displays on one
    processor only the one holding the processor's reader claim takes records (the newest shown). */
class WaveformDisplay : public juce::Component,
                        public juce::Timer
{
public:
    /** The clock the display paces itself by, in milliseconds. */
    using Clock = std::function<double()>;

    explicit WaveformDisplay (TORBAPAudioProcessor& processor,
                              Clock clock = juce::Time::getMillisecondCounterHiRes);
    ~WaveformDisplay() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void timerCallback() override;

    /** One frame: takes the records that are due, updates the columns, fades and frame rate,
        and repaints when something changed and the frame is due. True when it repainted. */
    bool refresh();

    //==============================================================================
    /** 2 (vertical blank) in graph mode 2, else 1 (timer). */
    int preferredTimingMode() const noexcept;

    /** The number of samples the plot shows: the graph speed in samples, within the history. */
    int getVisibleSampleCount() const noexcept;

    /** The Mode's index (Basic 0, Kick 1, Snare 2, Toms 3), 0 when unknown. */
    int getModeIndex() const noexcept;

    bool isBypassed() const noexcept;

    //==============================================================================
    /** 0 no driver, 1 timer, 2 vertical blank. */
    int getTimingMode() const noexcept { return timingMode; }
    int getFramesPerSecond() const noexcept { return framesPerSecond; }
    int getHistoryLength() const noexcept { return historyLength; }
    int getWritePosition() const noexcept { return writePos; }
    bool isPrerollDone() const noexcept { return prerollDone; }
    float getInputGlow() const noexcept { return inputGlow; }
    float getDetectorGlow() const noexcept { return detectorGlow; }
    double getSamplesPerColumn() const noexcept { return samplesPerColumn; }

    /** True while this display holds the processor's reader claim. */
    bool isReadingFifo() const noexcept;

    const juce::AudioBuffer<float>& getInputHistory() const noexcept { return inputHistory; }
    const juce::AudioBuffer<float>& getDetectorHistory() const noexcept { return detectorHistory; }
    const std::vector<std::uint8_t>& getInputValidFlags() const noexcept { return inputValid; }
    const std::vector<std::uint8_t>& getDetectorValidFlags() const noexcept { return detectorValid; }

    /** The column levels the next paint draws (dB, NaN where empty), oldest first. */
    const std::vector<float>& getRenderInput() const noexcept { return renderInput; }
    const std::vector<float>& getRenderDetector() const noexcept { return renderDetector; }

private:
    //==============================================================================
    // Refresh (WaveformDisplay.cpp)
    void allocateHistory (int length);
    void resetHistory();
    bool updateReaderClaim();
    bool updateGlows (double dt, bool consumed, bool detectorShown);
    void updateScrollAnchor();
    bool paceRepaint (bool changed, double now);
    void applyTimingMode (int mode);
    void requestTimingMode (int mode);
    float thresholdDb() const noexcept;
    WaveformGeometry geometry() const noexcept { return WaveformGeometry::forSize (getWidth(), getHeight()); }

    // Records and columns (WaveformDisplayIntake.cpp)
    bool takeRecords (double dt);
    void pushRecord (const WaveformPoint& record);
    void writeHistorySample (float input, bool hasInput, float detector, bool hasDetector);
    void accumulateColumn (float input, bool hasInput, float detector, bool hasDetector);
    void ensureColumns();
    void rebuildColumns();
    void buildRenderArrays();

    // Painting and dragging (WaveformDisplayPaint.cpp)
    void rebuildBorderPath();
    void paintInputLayers (juce::Graphics&, const WaveformGeometry&, float thresholdY);
    void paintDetectorLine (juce::Graphics&, const WaveformGeometry&, bool fromRenderArrays, float xOffset);
    void paintEdgeFades (juce::Graphics&, const WaveformGeometry&) const;
    void paintThreshold (juce::Graphics&, const WaveformGeometry&, float thresholdY) const;
    void setThresholdFromY (const juce::MouseEvent&);

    //==============================================================================
    TORBAPAudioProcessor& processor;
    Clock clock;
    const WaveformReaderClaim::Id readerId;
    std::atomic<float>* thresholdValue = nullptr;
    std::atomic<float>* modeValue = nullptr;
    std::atomic<float>* bypassValue = nullptr;
    juce::RangedAudioParameter* thresholdParameter = nullptr;

    juce::AudioBuffer<float> inputHistory;
    juce::AudioBuffer<float> detectorHistory;
    std::vector<std::uint8_t> inputValid, detectorValid;
    std::vector<WaveformColumn> columns;
    std::vector<WaveformPoint> recordScratch;
    std::vector<float> workingInput, workingDetector;
    std::vector<float> renderInput, renderDetector;
    std::vector<float> smoothingScratch;
    WaveformCurveBuilder curveBuilder;
    juce::Path borderPath;
    juce::Path inputLinePath, inputAreaPath, detectorPath;
    std::unique_ptr<juce::VBlankAttachment> vblankAttachment;

    int timingMode = 0;
    int requestedTimingMode = 0;
    int writePos = 0;
    int scrollAnchor = 0;
    int columnWrite = 0;
    int inputValidCount = 0, detectorValidCount = 0;
    int renderWindow = 0, renderColumnCount = 0;
    int columnWindow = 0, columnCount = 0;
    double samplesPerColumn = 1.0;
    double columnAccumulator = 0.0;
    float openInputPeak = 0.0f, openDetectorPeak = 0.0f;
    bool openHasInput = false, openHasDetector = false;
    float scrollFraction = 0.0f;
    float columnFraction = 0.0f;
    float renderFraction = 0.0f;
    bool anchorValid = false;
    bool renderCacheValid = false;
    bool timingRequestPending = false;
    bool resetRequested = true;
    float inputGlow = 0.0f, detectorGlow = 0.0f;
    int historyLength = 0;
    int framesPerSecond = 60;
    int idleRefreshCount = 0, unchangedRefreshCount = 0;
    int lastModeIndex = -1;
    int lastGraphMode = -1;
    bool lastBypass = false;
    float lastThreshold = std::numeric_limits<float>::quiet_NaN();
    bool repaintDeferred = false;
    double nextRepaintDue = std::numeric_limits<double>::quiet_NaN();
    double lastRefreshTime = std::numeric_limits<double>::quiet_NaN();
    double recordAccumulator = 0.0;
    bool prerollDone = false;
    WaveformPoint lastRecord;
    bool lastRecordValid = false;
    int repeatCount = 0;
    bool wasShowing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformDisplay)
};
