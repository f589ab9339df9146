#pragma once

#include <algorithm>
#include <cmath>

/** How the waveform display paces its reading of the FIFO to real time, for one sample rate:
    it waits until a pre-roll is queued, cuts a backlog above the catch-up limit back to the
    pre-roll, and repeats the last record for a short while when the ring runs short. */
struct WaveformPacing
{
    double recordsPerSecond = 1.0;
    int preRoll = 1;        // 75 ms of records
    int catchUpLimit = 2;   // 200 ms of records
    int repeatLimit = 1;    // 40 ms of records

    /** An unknown rate (0 or less) paces as one record a second. */
    static WaveformPacing forSampleRate (double sampleRate) noexcept
    {
        WaveformPacing p;
        p.recordsPerSecond = std::max (sampleRate, 1.0);
        p.preRoll = std::max (1, static_cast<int> (std::round (p.recordsPerSecond * 0.075)));
        p.catchUpLimit = std::max (p.preRoll + 1, static_cast<int> (std::round (p.recordsPerSecond * 0.2)));
        p.repeatLimit = std::max (1, static_cast<int> (std::round (p.recordsPerSecond * 0.04)));
        return p;
    }

    /** Positions in the display's 30-second history; an unknown rate sizes it as 48 kHz. */
    static int historyLengthFor (double sampleRate) noexcept
    {
        const double rate = sampleRate > 0.0 ? sampleRate : 48000.0;
        const double positions = std::ceil (rate * historySeconds);
        return static_cast<int> (std::clamp (positions, 1.0, 2147483647.0));
    }

    static constexpr double historySeconds = 30.0;
};
