/*
 * Softens the column levels and turns them into paths. build collects consecutive finite values
 * into points, flush writes each finished run as a line, an area or both, and appendSmoothRun
 * draws a run as quadratic pieces. The points vector is reused from call to call.
 */
#include "editor/WaveformCurves.h"

#include "editor/ThresholdScale.h"

#include <cmath>

void smoothValues (std::vector<float>& values, float amount, std::vector<float>& scratch)
{
    const size_t n = values.size();

    if (n < 3 || ! (amount > 0.0f))
        return;

    // A NaN amount has already been turned away above, because !(NaN > 0) is true.
    const float weight = std::min (amount, 1.0f);
    // The averages read from this copy, so each one uses its neighbours' original values and not
    // values already moved in this pass.
    scratch.assign (values.begin(), values.end());

    for (size_t i = 1; i + 1 < n; ++i)
    {
        const float before = scratch[i - 1], here = scratch[i], after = scratch[i + 1];

        if (std::isfinite (before) && std::isfinite (here) && std::isfinite (after))
            values[i] = here + (0.25f * before + 0.5f * here + 0.25f * after - here) * weight;
    }
}

void WaveformCurveBuilder::build (const std::vector<float>& values, const WaveformGeometry& geometry,
                                  float xOffset, juce::Path* line, juce::Path* area)
{
    points.clear();
    // Values beyond the column count are ignored, and columns without a value are not drawn.
    const int count = std::min (geometry.columnCount, static_cast<int> (values.size()));

    for (int i = 0; i < count; ++i)
    {
        const float value = values[static_cast<size_t> (i)];

        if (std::isfinite (value))
            points.emplace_back (static_cast<float> (i) * geometry.step + geometry.x0 - xOffset,
                                 thresholdDbToY (value, geometry.top, geometry.bottom));
        else
            flush (line, area, geometry.base);
    }

    // This last flush writes out the run that is still open when the values end.
    flush (line, area, geometry.base);
}

void WaveformCurveBuilder::flush (juce::Path* line, juce::Path* area, float base)
{
    if (points.empty())
        return;

    if (line != nullptr)
        appendSmoothRun (*line, true);

    if (area != nullptr)
    {
        const auto first = points.front();
        const auto last = points.back();
        // The area starts on the baseline under the first point, rises to it, follows the curve
        // and drops to the baseline under the last point.
        area->startNewSubPath (first.x, base);
        area->lineTo (first);
        appendSmoothRun (*area, false);
        area->lineTo (last.x, base);
        area->closeSubPath();
    }

    points.clear();
}

void WaveformCurveBuilder::appendSmoothRun (juce::Path& path, bool startNew) const
{
    if (startNew)
        path.startNewSubPath (points.front());

    // quadratic pieces through each inner point's control, ending halfway to the next point
    if (points.size() >= 3)
        for (size_t j = 1; j + 1 < points.size(); ++j)
            path.quadraticTo (points[j], (points[j] + points[j + 1]) * 0.5f);

    path.lineTo (points.back());
}

bool pathHasSegments (const juce::Path& path)
{
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::lineTo
            || it.elementType == juce::Path::Iterator::quadraticTo
            || it.elementType == juce::Path::Iterator::cubicTo)
            return true;

    return false;
}
