#include "hosted/support/HostedModule.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
/** Keeps the module loaded, with one instance alive, from before the first test to after the
    last (HostedModule says why). */
class HostedModuleEnvironment : public testing::Environment
{
public:
    void SetUp() override { HostedModule::load(); }
    void TearDown() override { HostedModule::unload(); }
};
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    testing::AddGlobalTestEnvironment (new HostedModuleEnvironment);
    return RUN_ALL_TESTS();
}
