// Opening the editor: constructing it on a processor and painting its first frame into an image
// of its size, against a plain component of the same size built and painted the same way in the
// same run. Counter "vsPlain": the editor's time divided by the plain component's.

#include "editor/TORBAPAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
/** Builds a component, paints it once into a software image, and deletes it. */
template <typename MakeComponent>
double openAndPaintNanoseconds (MakeComponent&& make, float scale)
{
    const auto start = std::chrono::steady_clock::now();

    {
        auto component = make();
        const auto width = juce::roundToInt (static_cast<float> (component->getWidth()) * scale);
        const auto height = juce::roundToInt (static_cast<float> (component->getHeight()) * scale);
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        component->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (width / 2, height / 2));
    }

    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

/** A component that paints as little as an editor can: one fill. */
struct PlainComponent : juce::Component
{
    PlainComponent() { setSize (TORBAPAudioProcessorEditor::designWidth, TORBAPAudioProcessorEditor::designHeight); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};

void openEditorAndPaintFirstFrame (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0)) / 100.0f;
    TORBAPAudioProcessor processor;

    // The process-wide caches (typefaces, decoded images) are filled once, as by an earlier editor.
    openAndPaintNanoseconds ([&processor] { return std::make_unique<TORBAPAudioProcessorEditor> (processor); }, scale);

    double editorTotal = 0.0, plainTotal = 0.0;

    for (auto _ : state)
    {
        const auto editorNs = openAndPaintNanoseconds (
            [&processor] { return std::make_unique<TORBAPAudioProcessorEditor> (processor); }, scale);
        const auto plainNs = openAndPaintNanoseconds ([] { return std::make_unique<PlainComponent>(); }, scale);

        editorTotal += editorNs;
        plainTotal += plainNs;
        state.SetIterationTime (editorNs * 1.0e-9);
    }

    state.counters["plainUs"] = plainTotal / static_cast<double> (state.iterations()) * 1.0e-3;
    state.counters["vsPlain"] = plainTotal > 0.0 ? editorTotal / plainTotal : 0.0;
}

BENCHMARK (openEditorAndPaintFirstFrame)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
} // namespace
