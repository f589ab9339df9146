#pragma once

#include <array>

/** The two 512-point shape tables the gate uses for ramps, read with linear interpolation.
    Both run from 0 at x = 0 to 1 at x = 1; x below 0 reads the first entry, x above 1 the last. */
inline constexpr int shapeTableSize = 512;

using ShapeTable = std::array<float, shapeTableSize>;

/** (1 - cos (pi i / 511)) / 2 in single precision. Built once per process, on first use. */
const ShapeTable& raisedCosineTable();

/** 6t^5 - 15t^4 + 10t^3 with t = i / 511. A constant table, fixed at compile time. */
const ShapeTable& smootherStepTable() noexcept;

float raisedCosineCurve (float x) noexcept;
float smootherStepCurve (float x) noexcept;

/** The interpolated lookup both curves share. */
float readShapeTable (const ShapeTable& table, float x) noexcept;
