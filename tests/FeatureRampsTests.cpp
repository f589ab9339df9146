/*
 * Checks the membership ramps against hand-worked values. These are a trapezoid with a rise, a
 * plateau and a fall; linear rising and falling ramps that clamp to 0 to 1; and ratio ramps of two
 * inputs. Each case wraps one call in a lambda, so a single parameterised test can compare any of
 * them within 1e-6.
 */
#include "engine/FeatureRamps.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct RampCase
{
    const char* name;
    // The call is stored as a callable, so cases can use ramp functions that take different
    // numbers of arguments.
    std::function<float()> evaluate;
    float expected;
};

class FeatureRampsTest : public testing::TestWithParam<RampCase> {};

TEST_P (FeatureRampsTest, GivesTheExpectedMembership)
{
    const auto& c = GetParam();
    // The name is streamed into the failure message, because this suite has no name generator and
    // the failing row must identify itself.
    EXPECT_NEAR (c.evaluate(), c.expected, 1.0e-6f) << c.name;
}

// Worked values: the trapezoid at 2.5 lies halfway down its fall from 2 to 3, giving 0.5.
// fallingRamp(0.35, 0.2, 0.4) is 1 - 0.15 / 0.2 = 0.25. ratioRisingRamp(1.1, 1.0, 0.9, 1.3) takes
// the ratio 1.1, and (1.1 - 0.9) / 0.4 = 0.5. A zero denominator gives 1 over a positive numerator
// and 0 over zero.
INSTANTIATE_TEST_SUITE_P (
    Table, FeatureRampsTest,
    testing::Values (
        // The trapezoid (0, 1, 2, 3): both flanks, the plateau and the open ends.
        RampCase { "trapezoid at lo", [] { return trapezoidWeight (0.0f, 0.0f, 1.0f, 2.0f, 3.0f); }, 0.0f },
        RampCase { "trapezoid rising", [] { return trapezoidWeight (0.5f, 0.0f, 1.0f, 2.0f, 3.0f); }, 0.5f },
        RampCase { "trapezoid at riseEnd", [] { return trapezoidWeight (1.0f, 0.0f, 1.0f, 2.0f, 3.0f); }, 1.0f },
        RampCase { "trapezoid plateau", [] { return trapezoidWeight (1.5f, 0.0f, 1.0f, 2.0f, 3.0f); }, 1.0f },
        RampCase { "trapezoid falling", [] { return trapezoidWeight (2.5f, 0.0f, 1.0f, 2.0f, 3.0f); }, 0.5f },
        RampCase { "trapezoid at hi", [] { return trapezoidWeight (3.0f, 0.0f, 1.0f, 2.0f, 3.0f); }, 0.0f },
        RampCase { "trapezoid below", [] { return trapezoidWeight (-1.0f, 0.0f, 1.0f, 2.0f, 3.0f); }, 0.0f },
        RampCase { "trapezoid degenerate rise", [] { return trapezoidWeight (1.0f, 1.0f - 1.0e-7f, 1.0f, 2.0f, 3.0f); }, 1.0f },
        // Linear ramps clamp at both ends.
        RampCase { "rising below", [] { return risingRamp (0.1f, 0.2f, 0.4f); }, 0.0f },
        RampCase { "rising middle", [] { return risingRamp (0.3f, 0.2f, 0.4f); }, 0.5f },
        RampCase { "rising above", [] { return risingRamp (0.9f, 0.2f, 0.4f); }, 1.0f },
        RampCase { "falling at lo", [] { return fallingRamp (0.2f, 0.2f, 0.4f); }, 1.0f },
        RampCase { "falling middle", [] { return fallingRamp (0.35f, 0.2f, 0.4f); }, 0.25f },
        RampCase { "falling above", [] { return fallingRamp (0.5f, 0.2f, 0.4f); }, 0.0f },
        RampCase { "rising with hi below lo is a step", [] { return risingRamp (0.5f, 0.4f, 0.2f); }, 1.0f },
        // Ratios: the falling one takes hi before lo.
        RampCase { "ratio rising", [] { return ratioRisingRamp (1.1f, 1.0f, 0.9f, 1.3f); }, 0.5f },
        RampCase { "ratio falling", [] { return ratioFallingRamp (1.0f, 1.0f, 1.1f, 0.9f); }, 0.5f },
        RampCase { "ratio falling at lo", [] { return ratioFallingRamp (0.9f, 1.0f, 1.1f, 0.9f); }, 1.0f },
        RampCase { "ratio over silence saturates", [] { return ratioRisingRamp (1.0e-3f, 0.0f, 0.9f, 1.3f); }, 1.0f },
        RampCase { "silence over silence is 0", [] { return ratioRisingRamp (0.0f, 0.0f, 0.9f, 1.3f); }, 0.0f }));
} // namespace
