#include "engine/dsp/FirLowPassBank.h"

#include "support/PlainFirComparison.h"

namespace
{
/** One bank low-pass as the de-bleed path runs it: one processSample call per sample. */
void firBankLowPassPerSample (benchmark::State& state)
{
    FirLowPassBank bank;
    bank.buildFirBank (benchsupport::sampleRate);
    bank.selectLowPassFir (1000.0f);
    auto& filter = bank.lowPassFir[0];

    benchsupport::compareWithPlainFir (state, bank.getDesignScratch(), [&filter] (const std::vector<float>& input)
    {
        float sum = 0.0f;
        for (float x : input)
            sum += filter.processSample (x);
        return sum;
    });
}
} // namespace

BENCHMARK (firBankLowPassPerSample)->UseManualTime()->Unit (benchmark::kMicrosecond);
