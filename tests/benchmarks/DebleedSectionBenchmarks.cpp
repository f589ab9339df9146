/*
 * Times one stereo DebleedSection, driven per sample, against a plain FIR built from the bank's
 * taps for the same 1500 Hz cutoff, using the shared compareWithPlainFir helper. Before timing,
 * the FIR bank is built at the benchmark rate and the section is prepared. Its parameters start
 * from the mixing defaults, with body and punch at 50 percent, and its main and body filters come
 * from the bank at 1500 and 800 Hz.
 */
#include "engine/DebleedSection.h"
#include "engine/MixingDebleedExperiment.h"
#include "engine/dsp/FirLowPassBank.h"

#include "support/PlainFirComparison.h"

namespace
{
/** One section, stereo, on the linear-phase path, with a hit at the start of every block so
    the event window, the band memory, punch and body all run. */
void debleedSectionPerSample (benchmark::State& state)
{
    FirLowPassBank bank;
    bank.buildFirBank (benchsupport::sampleRate);

    DebleedSection section;
    section.prepareSection (benchsupport::sampleRate);

    std::array<float, DebleedSection::numValues> values {};
    std::copy (mixingValueDefault.begin(), mixingValueDefault.end(), values.begin());
    values[DebleedSection::bodyPct] = 50.0f;
    values[DebleedSection::punchPct] = 50.0f;

    section.setParameters (values, 80.0f, 50.0f, 1500.0f, 576, 96, 0.999f, 1, bank.mixingFirFor (0, 1500.0f), true);
    section.setBodyCutoff (800.0f, bank.mixingFirFor (1, 800.0f));

    benchsupport::compareWithPlainFir (state, bank.getBankTaps (bank.indexForCutoff (1500.0f)),
                                       [&section] (const std::vector<float>& input)
    {
        float sum = 0.0f;
        for (size_t i = 0; i < input.size(); ++i)
        {
            // The first 800 samples of each input are fed to onset tracking as loud levels and the
            // rest as quiet ones.
            const bool hit = i < 800;
            section.trackLevelOnset (hit ? 1.0f : 0.01f, hit ? 0.8f : 0.01f, 0.3f, 0.2f, true);
            const float x = input[i];
            const auto out = section.processSample (x, -x, x, -x, 2, 0.1f, 0.5f);
            // Every output sample goes into the returned sum, so none of the section's work is
            // unused.
            sum += out.left + out.right;
        }
        return sum;
    });
}
} // namespace

// With manual time, only what is passed to SetIterationTime is reported, not the wall time of the
// loop.
BENCHMARK (debleedSectionPerSample)->UseManualTime()->Unit (benchmark::kMicrosecond);
