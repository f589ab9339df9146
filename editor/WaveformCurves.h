#pragma once

#include "editor/WaveformGeometry.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Softens a curve: each value that has finite neighbours on both sides moves towards the
    1-2-1 average of the three by amount (0..1). Gaps (non-finite values) and the two ends stay.
    scratch holds the copy the average reads from. */
void smoothValues (std::vector<float>& values, float amount, std::vector<float>& scratch);

/** Turns column levels (dB, oldest first, one per column) into the display's paths: each run
    of finite values becomes a smooth line through the columns' points, and, for the input, an
    area closed below the plot. Non-finite values break the curve. The point list is kept
    between calls, so building allocates only when the display grows. */
class WaveformCurveBuilder
{
public:
    /** Appends to line and area (either may be null); xOffset shifts every point left. */
    void build (const std::vector<float>& values, const WaveformGeometry& geometry, float xOffset,
                juce::Path* line, juce::Path* area);

private:
    void flush (juce::Path* line, juce::Path* area, float base);
    void appendSmoothRun (juce::Path& path, bool startNew) const;

    std::vector<juce::Point<float>> points;
};

/** True when the path holds at least one line or curve segment (not only moves). */
bool pathHasSegments (const juce::Path& path);
