#pragma once

#include "editor/WaveformDisplay.h"
#include "support/ProcessorHarness.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace TestUtils
{
/** A clock the test moves by hand, in milliseconds. */
struct ManualClock
{
    double now = 1000.0;

    WaveformDisplay::Clock function()
    {
        return [this] { return now; };
    }
};

/** A record whose input value tells its index, so a test can see which records arrived. */
inline WaveformPoint numberedRecord (int index, std::uint8_t flags = WaveformPoint::validFlag)
{
    return { static_cast<float> (index % 1000000) * 1.0e-6f + 1.0e-3f, 0.5f, flags };
}

/** The index a numberedRecord's input value tells. */
inline int recordIndexOf (float input)
{
    return juce::roundToInt ((input - 1.0e-3f) * 1.0e6f);
}

/** Pushes count records made by make (index) into the processor's FIFO, as the engine would. */
inline void pushRecords (TORBAPAudioProcessor& processor, int first, int count,
                         const std::function<WaveformPoint (int)>& make = [] (int i) { return numberedRecord (i); })
{
    std::vector<WaveformPoint> records;
    records.reserve (static_cast<size_t> (count));
    for (int i = 0; i < count; ++i)
        records.push_back (make (first + i));
    processor.getWaveformFifo().push (records.data(), count);
}
} // namespace TestUtils
