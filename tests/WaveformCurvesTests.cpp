/*
 * Checks smoothValues, which pulls inner values towards their neighbours by an amount, and
 * WaveformCurveBuilder, which turns per-column levels into a line path and an area path split at
 * NaN gaps. subPathsOf walks a juce::Path with its iterator and records each sub-path's first
 * point, its counts of lines and quadratic pieces, and whether it was closed. This lets the tests
 * check a curve's shape without comparing every coordinate.
 */
#include "editor/ThresholdScale.h"
#include "editor/WaveformCurves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A NaN level marks an empty column that the curves must break at.
constexpr float gap = std::numeric_limits<float>::quiet_NaN();

struct SmoothCase
{
    const char* name;
    std::vector<float> values;
    float amount;
    std::vector<float> expected;
};

class SmoothValuesTest : public testing::TestWithParam<SmoothCase> {};

TEST_P (SmoothValuesTest, MovesInnerValuesTowardsTheirNeighbours)
{
    const auto& c = GetParam();
    auto values = c.values;
    std::vector<float> scratch;
    // scratch starts empty and is handed to smoothValues for it to use.
    smoothValues (values, c.amount, scratch);

    ASSERT_EQ (values.size(), c.expected.size());
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (std::isnan (c.expected[i]))
            EXPECT_TRUE (std::isnan (values[i])) << i;
        else
            EXPECT_NEAR (values[i], c.expected[i], 1.0e-5f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Table, SmoothValuesTest,
    testing::Values (
        // the detector's amount with full roundness: 0.28 + 0.18
        SmoothCase { "spike", { 0, 0, 10, 0, 0 }, 0.46f, { 0, 1.15f, 7.7f, 1.15f, 0 } },
        // the input's amount; each value reads the unsmoothed neighbours
        SmoothCase { "ramp", { 0, 4, 8, 20 }, 0.18f, { 0, 4, 8 + 0.18f * 2.0f, 20 } },
        SmoothCase { "gapsStay", { -10, -20, gap, -30, -40, -50 }, 1.0f, { -10, -20, gap, -30, -40, -50 } },
        SmoothCase { "amountAboveOneActsAsOne", { 0, 8, 0 }, 3.0f, { 0, 4, 0 } },
        SmoothCase { "noAmount", { 0, 8, 0 }, 0.0f, { 0, 8, 0 } },
        SmoothCase { "tooShort", { 0, 8 }, 1.0f, { 0, 8 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

/** The sub-paths of a path: their first points and element counts. */
struct SubPath
{
    juce::Point<float> start;
    int lines = 0;
    int quadratics = 0;
    bool closed = false;
};

std::vector<SubPath> subPathsOf (const juce::Path& path)
{
    std::vector<SubPath> result;
    for (juce::Path::Iterator it (path); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            result.push_back ({ { it.x1, it.y1 } });
        else if (it.elementType == juce::Path::Iterator::lineTo)
            ++result.back().lines;
        else if (it.elementType == juce::Path::Iterator::quadraticTo)
            ++result.back().quadratics;
        else if (it.elementType == juce::Path::Iterator::closePath)
            result.back().closed = true;
    }
    return result;
}

TEST (WaveformCurveBuilderTest, GapsSplitTheCurveAndTheAreaClosesBelowThePlot)
{
    const auto geometry = WaveformGeometry::forSize (17, 100); // 10 columns over 10 px
    ASSERT_EQ (geometry.columnCount, 10);
    // Ten points across 10 px are nine intervals apart, so the step is 10 / 9.
    ASSERT_FLOAT_EQ (geometry.step, 10.0f / 9.0f);

    // The finite values form runs of four, one and two points between gaps, hence three sub-paths.
    const std::vector<float> values { -6, -12, -20, -30, gap, gap, -3, gap, -40, -50 };
    juce::Path line, area;
    WaveformCurveBuilder builder;
    builder.build (values, geometry, 0.25f, &line, &area);

    const auto lines = subPathsOf (line);
    ASSERT_EQ (lines.size(), 3u);
    // four points: a start, two quadratic pieces through the inner points, a line to the last
    EXPECT_FLOAT_EQ (lines[0].start.x, geometry.x0 - 0.25f);
    EXPECT_FLOAT_EQ (lines[0].start.y, thresholdDbToY (-6.0f, geometry.top, geometry.bottom));
    EXPECT_EQ (lines[0].quadratics, 2);
    EXPECT_EQ (lines[0].lines, 1);
    // a single point still makes a (zero-length) segment, so it can be drawn
    EXPECT_FLOAT_EQ (lines[1].start.x, geometry.x0 + 6.0f * geometry.step - 0.25f);
    EXPECT_EQ (lines[1].lines, 1);
    // The two-point run has no inner point, so it gets a single line and no quadratic piece.
    EXPECT_EQ (lines[2].quadratics, 0);
    EXPECT_EQ (lines[2].lines, 1);
    EXPECT_TRUE (pathHasSegments (line));

    const auto areas = subPathsOf (area);
    ASSERT_EQ (areas.size(), 3u);
    for (const auto& a : areas)
    {
        // Every area sub-path starts on the base and is closed, and the bounds' bottom equals the
        // base, so no fill reaches below the plot.
        EXPECT_FLOAT_EQ (a.start.y, geometry.base);
        EXPECT_TRUE (a.closed);
    }
    EXPECT_FLOAT_EQ (area.getBounds().getBottom(), geometry.base);
}

TEST (WaveformCurveBuilderTest, NothingFiniteBuildsNothing)
{
    const auto geometry = WaveformGeometry::forSize (17, 100);
    const std::vector<float> values (10, gap);
    juce::Path line;
    WaveformCurveBuilder builder;
    // A null area pointer is accepted, and only the line is built.
    builder.build (values, geometry, 0.0f, &line, nullptr);
    EXPECT_TRUE (line.isEmpty());
    EXPECT_FALSE (pathHasSegments (line));
}
} // namespace
