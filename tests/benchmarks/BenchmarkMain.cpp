/*
 * Entry point for the benchmark binary: it keeps JUCE's GUI runtime alive for the whole run,
 * passes argc and argv to Google Benchmark, exits with 1 on unknown flags and otherwise runs the
 * selected benchmarks.
 */
#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser; // the processor runs message-thread timers
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
