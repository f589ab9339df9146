#include "engine/ModeSidechainEq.h"
#include "engine/dsp/FirLowPassBank.h"

#include "support/PlainFirComparison.h"

namespace
{
/** The Kick detector EQ on a stereo block, as the engine runs it: each filtered sample handed
    on as it comes out. Argument: 0 Live, 1 Mixing (all eight stages in the signal path). */
void modeSidechainEqStereo (benchmark::State& state)
{
    FirLowPassBank bank;
    bank.buildFirBank (benchsupport::sampleRate);

    EngineTuning tuning;
    ModeSidechainEq eq;
    eq.prepare (benchsupport::sampleRate, benchsupport::blockSize);
    eq.updateModeEq (1, benchsupport::sampleRate, state.range (0) != 0, tuning);

    const auto signal = benchsupport::testSignal();
    const std::vector<float> right (signal.rbegin(), signal.rend());

    benchsupport::compareWithPlainFir (state, bank.getBankTaps (bank.indexForCutoff (1000.0f)),
                                       [&eq, &right] (const std::vector<float>& left)
    {
        struct Sum
        {
            float total = 0.0f;
            void operator() (int, ModeSidechainEq::StereoSample y) noexcept { total += y[0] + y[1]; }
        };
        return eq.processStereo (left.data(), right.data(), static_cast<int> (left.size()), Sum {}).total;
    });
}
} // namespace

BENCHMARK (modeSidechainEqStereo)->Arg (0)->Arg (1)->UseManualTime()->Unit (benchmark::kMicrosecond);
