#pragma once

#include <algorithm>
#include <cmath>

/** Where the waveform display draws, for a component of a given size: the plot inside the
    rounded outline, its threshold scale (0 dB at top, -60 dB at bottom) and one column per pixel
    of plot width. */
struct WaveformGeometry
{
    int innerWidth = 0;    // the outline's width, 3 px short of the component's
    int innerHeight = 0;
    float top = 15.5f;     // 0 dB
    float bottom = 1.5f;   // -60 dB
    float x0 = 3.5f;       // the oldest column
    float right = 0.0f;    // the newest column
    float plotWidth = 0.0f;
    int columnCount = 2;
    float step = 0.0f;     // between two columns
    float base = 13.5f;    // where the filled input curve closes, below the plot

    static constexpr float outlineInset = 1.5f;
    static constexpr float cornerSize = 12.0f;

    static WaveformGeometry forSize (int width, int height) noexcept
    {
        WaveformGeometry g;
        g.innerWidth = std::max (width - 3, 0);
        g.innerHeight = std::max (height - 3, 0);
        g.bottom = static_cast<float> (g.innerHeight) + 1.5f;
        g.right = static_cast<float> (g.innerWidth) - 0.5f;
        g.plotWidth = g.right - g.x0;
        g.columnCount = std::max (2, static_cast<int> (std::round (static_cast<float> (std::max (g.innerWidth - 4, 1)))));
        g.step = g.plotWidth / static_cast<float> (std::max (1, g.columnCount - 1));
        g.base = g.bottom + 12.0f;
        return g;
    }
};
