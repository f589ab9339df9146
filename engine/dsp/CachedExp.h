#pragma once

#include <cmath>
#include <limits>

/** exp (argument) as a float, recomputed only when the argument changes. The engine keeps one
    per one-pole coefficient of the form exp (-1 / (seconds * sampleRate)), so exp stays out of
    the per-block path while times and the sample rate are constant.

    A fresh record remembers a NaN argument, which no argument ever equals, so the first call
    always computes. */
struct CachedExp
{
    double lastArgument = std::numeric_limits<double>::quiet_NaN();
    float lastResult = 0.0f;

    float get (double argument) noexcept
    {
        if (argument == lastArgument)
            return lastResult;

        lastArgument = argument;
        lastResult = static_cast<float> (std::exp (argument));
        return lastResult;
    }
};
