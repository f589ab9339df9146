#pragma once

#include <cstdint>

/** One audio sample as the waveform display sees it: 12 bytes, produced by the audio thread
    while an editor wants the feed and carried to the display through the WaveformFifo. */
struct WaveformPoint
{
    /** Set on every point the engine produces. */
    static constexpr std::uint8_t validFlag = 1;

    /** Set when `detector` holds the detector level (every Mode but Basic). */
    static constexpr std::uint8_t detectorFlag = 2;

    float input = 0.0f;     // channel 0 after the input gain, linear
    float detector = 0.0f;  // the detector level for this sample, linear; 0 when it did not run
    std::uint8_t flags = 0; // validFlag | detectorFlag; the other bits stay 0
};

static_assert (sizeof (WaveformPoint) == 12);
