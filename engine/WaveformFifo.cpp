/*
 * Moves points through a preallocated ring whose read and write positions juce::AbstractFifo
 * keeps; push and read each ask it for up to two contiguous runs, copy them, then commit the
 * count.
 */
#include "engine/WaveformFifo.h"

#include <algorithm>

WaveformFifo::WaveformFifo()
    : points (static_cast<size_t> (capacity))
{
}

void WaveformFifo::push (const WaveformPoint* src, int count) noexcept
{
    if (src == nullptr || count <= 0)
        return;

    // A block longer than the whole ring keeps only its newest points.
    if (count > capacity)
    {
        src += count - capacity;
        count = capacity;
    }

    const int freeSpace = fifo.getFreeSpace();

    // A full ring drops the whole block.
    if (freeSpace <= 0)
        return;

    // Unread points are never overwritten: the oldest points of this block give way.
    if (count > freeSpace)
    {
        src += count - freeSpace;
        count = freeSpace;
    }

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    // A run that wraps splits in two: with the write position at 262140 and 10 points, 4 go to the
    // end and 6 to the start.
    fifo.prepareToWrite (count, start1, size1, start2, size2);

    std::copy_n (src, size1, points.begin() + start1);
    std::copy_n (src + size1, size2, points.begin() + start2);

    fifo.finishedWrite (size1 + size2);
}

int WaveformFifo::read (WaveformPoint* dest, int maxCount) noexcept
{
    if (dest == nullptr || maxCount <= 0)
        return 0;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToRead (maxCount, start1, size1, start2, size2);

    std::copy_n (points.begin() + start1, size1, dest);
    std::copy_n (points.begin() + start2, size2, dest + size1);

    fifo.finishedRead (size1 + size2);
    return size1 + size2;
}

int WaveformFifo::skip (int count) noexcept
{
    // A negative count skips nothing, and a count past the backlog skips only what is ready.
    const int skipped = std::clamp (count, 0, fifo.getNumReady());
    fifo.finishedRead (skipped);
    return skipped;
}
