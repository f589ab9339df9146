/*
 * Holds two 0-to-1 easing curves, a raised cosine and a smootherstep, as 512-entry tables, and
 * reads either one with linear interpolation between neighbouring entries. The curve functions
 * only pass their table to the shared reader.
 */
#include "engine/ShapeCurves.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr ShapeTable makeSmootherStepTable()
{
    ShapeTable table {};

    for (int i = 0; i < shapeTableSize; ++i)
    {
        const double t = static_cast<double> (i) / static_cast<double> (shapeTableSize - 1);
        table[static_cast<size_t> (i)] = static_cast<float> (t * t * t * (t * (t * 6.0 - 15.0) + 10.0));
    }

    return table;
}

constexpr ShapeTable smootherStep = makeSmootherStepTable();
} // namespace

const ShapeTable& raisedCosineTable()
{
    // A function-local static: built on the first call, and C++ guarantees its initialisation runs
    // once even when threads race.
    static const ShapeTable table = []
    {
        constexpr float pi = 3.1415927f;
        ShapeTable t {};

        for (int i = 0; i < shapeTableSize; ++i)
        {
            const float phase = static_cast<float> (i) / static_cast<float> (shapeTableSize - 1) * pi;
            t[static_cast<size_t> (i)] = (1.0f - std::cos (phase)) * 0.5f;
        }

        return t;
    }();

    return table;
}

const ShapeTable& smootherStepTable() noexcept
{
    return smootherStep;
}

float readShapeTable (const ShapeTable& table, float x) noexcept
{
    // "! (x >= 0)" also sends NaN to the first entry.
    if (! (x >= 0.0f))
        return table[0];

    const float p = std::min (x, 1.0f) * static_cast<float> (shapeTableSize - 1);
    // Clamping i to 510 keeps index + 1 in range: x = 1 gives p = 511, i = 510 and fraction 1, so
    // the last entry. x = 0.5 gives p = 255.5, halfway between entries 255 and 256.
    const int i = std::clamp (static_cast<int> (p), 0, shapeTableSize - 2);
    const auto index = static_cast<size_t> (i);
    return table[index] + (table[index + 1] - table[index]) * (p - static_cast<float> (i));
}

float raisedCosineCurve (float x) noexcept
{
    return readShapeTable (raisedCosineTable(), x);
}

float smootherStepCurve (float x) noexcept
{
    return readShapeTable (smootherStep, x);
}
