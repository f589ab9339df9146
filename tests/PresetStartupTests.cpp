/*
 * Checks what a new processor does at start-up inside an isolated config folder. It installs the
 * factory presets under the preset root and starts every slot on the default preset with that
 * preset's values live. It rewrites an edited default before loading it. When installation fails,
 * it keeps the parameter layout's defaults.
 */
#include "engine/TORBAPAudioProcessor.h"
#include "state/FactoryPresets.h"
#include "state/PresetManager.h"
#include "support/PresetTestSupport.h"
#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

using namespace StateTestSupport;

namespace
{
class PresetStartup : public testing::Test
{
protected:
    ScopedConfigFolder config;
    // The preset root the processor is expected to use, inside the scoped folder.
    juce::File root = config.getFolder().getChildFile ("Vyxsen/TORB/Presets");
};

TEST_F (PresetStartup, AFreshInstanceInstallsTheFactoryPresetsAndStartsOnDefault)
{
    TORBAPAudioProcessor processor;

    ASSERT_NE (processor.getPresetManager(), nullptr);
    EXPECT_EQ (processor.getPresetManager()->getPresetRoot(), root);
    EXPECT_EQ (root.getChildFile ("Factory").getNumberOfChildFiles (juce::File::findFiles), 10);
    // A marker file is written beside the factory folder once installation succeeds.
    EXPECT_TRUE (root.getChildFile (".Vyxsen-shipped-presets-v1.txt").existsAsFile());
    EXPECT_FALSE (factoryPresetUpdateFailed.load());

    for (int slot = 0; slot < TORBAPAudioProcessor::numSlots; ++slot)
    {
        EXPECT_EQ (processor.getSlotPresetPath (slot), "Factory/Default");
        EXPECT_FALSE (processor.isSlotDirty (slot));
    }

    // The default preset's values are live.
    EXPECT_EQ (realValue (processor, "Threshold"), -24.0f);
    EXPECT_EQ (realValue (processor, "Reduction"), -120.0f);
    EXPECT_EQ (realValue (processor, "Mixing"), 1.0f);
    EXPECT_EQ (realValue (processor, "Bypass"), 0.0f);
}

TEST_F (PresetStartup, AnEditedDefaultIsRestoredBeforeItIsLoaded)
{
    {
        // The first instance installs the shipped presets, and the scope destroys it before the
        // file is edited.
        TORBAPAudioProcessor first;
    }
    const auto defaultFile = root.getChildFile ("Factory/Default.vyx");
    ASSERT_TRUE (defaultFile.replaceWithText ("<TORBParams><PARAM id=\"Threshold\" value=\"-50\"/></TORBParams>"));

    TORBAPAudioProcessor second;
    // The size matches the shipped file again, showing the edited copy was replaced before
    // loading, so -50 never reaches the parameter.
    EXPECT_EQ (defaultFile.getSize(), 600);
    EXPECT_EQ (realValue (second, "Threshold"), -24.0f);
    EXPECT_FALSE (second.isSlotDirty (0));
}

TEST_F (PresetStartup, AMissingDefaultLeavesTheLayoutDefaults)
{
    // A file where the Factory folder belongs: nothing can be installed or loaded.
    root.createDirectory();
    // A plain file named Factory blocks creating the folder, so installation fails and the atomic
    // factoryPresetUpdateFailed is set.
    ASSERT_TRUE (root.getChildFile ("Factory").replaceWithText ("in the way"));

    TORBAPAudioProcessor processor;
    EXPECT_TRUE (factoryPresetUpdateFailed.load());
    // Both slots still name the default path even though nothing was loaded from it.
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Default");
    EXPECT_EQ (processor.getSlotPresetPath (1), "Factory/Default");
    EXPECT_EQ (realValue (processor, "Threshold"), -24.0f);
    EXPECT_FALSE (processor.isSlotDirty (0));
}
} // namespace
