#pragma once

#include "engine/WaveformPoint.h"

#include <juce_core/juce_core.h>

#include <vector>

/** Carries WaveformPoint records from the audio thread (the single producer) to the waveform
    display on the message thread (the single consumer).

    The ring is allocated once, at construction, and never resized. One slot always stays
    empty, so at most capacity - 1 points are unread. When the reader falls behind, push drops
    the oldest points of the incoming block instead of overwriting unread ones; neither side
    ever blocks. The write position moves only after the records are copied, so the reader never
    sees a partly written record. */
class WaveformFifo
{
public:
    static constexpr int capacity = 1 << 18; // 262144 points, about 5.5 s at 48 kHz

    WaveformFifo();

    //==============================================================================
    /** Audio thread only: appends the newest points of src that fit. No lock, no allocation. */
    void push (const WaveformPoint* src, int count) noexcept;

    //==============================================================================
    /** Message thread only: the number of points written and not yet read. */
    int getNumReady() const noexcept { return fifo.getNumReady(); }

    /** Message thread only: copies up to maxCount of the oldest unread points into dest (in at
        most two runs) and then releases them to the producer. Returns the number copied. */
    int read (WaveformPoint* dest, int maxCount) noexcept;

    /** Message thread only: releases up to count of the oldest unread points without copying
        them (the display skips a backlog this way). Returns the number skipped. */
    int skip (int count) noexcept;

private:
    std::vector<WaveformPoint> points;
    juce::AbstractFifo fifo { capacity };

    JUCE_DECLARE_NON_COPYABLE (WaveformFifo)
};
