// What the built TORB.so holds: a host loads many plug-ins into one process, so the module may
// export its VST3 entry points only, and an effect has no use for plug-in hosting or modal loops.

#include "hosted/support/ElfSharedObject.h"
#include "hosted/support/HostedModule.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class ModuleContentsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto found = HostedModule::bundle().getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "TORB.so");
        ASSERT_EQ (found.size(), 1) << HostedModule::bundle().getFullPathName();
        module = ElfSharedObject::read (found.getFirst());
        ASSERT_TRUE (module.has_value()) << "not a 64-bit ELF object: " << found.getFirst().getFullPathName();
    }

    std::optional<ElfSharedObject> module;
};

TEST_F (ModuleContentsTest, ExportsTheThreeVst3EntryPointsAndNothingElse)
{
    EXPECT_EQ (module->definedSymbols (true), (std::set<std::string> { "GetPluginFactory", "ModuleEntry", "ModuleExit" }));
}

TEST_F (ModuleContentsTest, CarriesNoPluginHostingAndNoModalLoops)
{
    // Names that JUCE's hosting and modal-loop code bring along: the class names in its type
    // information, which is loaded with the module, and the names of its functions.
    const char* const markers[] = { "VST3PluginFormat", "VST3PluginInstance", "VST3HostContext",
                                    "VST3PluginWindow", "PluginDescription", "AudioPluginInstance",
                                    "PluginDirectoryScanner", "runDispatchLoopUntil", "runModalLoop" };
    const auto loaded = module->loadedBytes();
    const auto symbols = module->definedSymbols (false);
    for (const auto* marker : markers)
    {
        EXPECT_EQ (loaded.find (marker), std::string::npos) << "the module carries " << marker;
        const auto named = std::find_if (symbols.begin(), symbols.end(), [marker] (const auto& symbol) {
            return symbol.find (marker) != std::string::npos;
        });
        EXPECT_EQ (named, symbols.end()) << "the module carries " << *named;
    }
}
} // namespace
