// The host state through the built TORB.vst3 in a real VST3 host, as a DAW saves a project
// and reloads it into a new instance.

#include "hosted/support/HostedPlugin.h"
#include "support/ScopedConfigFolder.h"

#include <gtest/gtest.h>

namespace
{
class HostStateHostedTest : public testing::Test
{
protected:
    StateTestSupport::ScopedConfigFolder config;

    void SetUp() override { ASSERT_NE (HostedModule::description(), nullptr) << HostedModule::bundle().getFullPathName(); }

    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        juce::String error;
        auto instance = HostedModule::createInstance (error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    static std::unique_ptr<juce::XmlElement> documentXml (const juce::MemoryBlock& document)
    {
        return juce::AudioProcessor::getXmlFromBinary (document.getData(), static_cast<int> (document.getSize()));
    }
};

TEST_F (HostStateHostedTest, AReloadedProjectHasTheSameParametersAndDocument)
{
    auto first = createInstance();
    ASSERT_NE (first, nullptr);
    first->prepareToPlay (48000.0, 512);

    const std::pair<const char*, float> changes[] = { { "Tail", 0.8f }, { "Threshold", 0.25f }, { "Hold", 0.1f },
                                                      { "Debleed", 0.9f }, { "Bypass", 1.0f } };
    for (const auto& [name, value] : changes)
    {
        auto* p = TestUtils::parameterNamed (*first, name);
        ASSERT_NE (p, nullptr) << name;
        p->setValueNotifyingHost (value);
    }

    juce::MemoryBlock saved;
    first->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    auto second = createInstance();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    ASSERT_EQ (second->getParameters().size(), first->getParameters().size());
    for (int i = 0; i < first->getParameters().size(); ++i)
        EXPECT_NEAR (second->getParameters()[i]->getValue(), first->getParameters()[i]->getValue(), 1.0e-6f)
            << first->getParameters()[i]->getName (100);

    juce::MemoryBlock resaved;
    second->getStateInformation (resaved);

    const auto document = TestUtils::componentState (saved);
    const auto redocument = TestUtils::componentState (resaved);
    ASSERT_GT (document.getSize(), 0u);

    // The first instance never gave its slots a baseline; the restored one takes each slot's own
    // values as its baseline. Apart from that the document is reproduced.
    const auto xml = documentXml (document);
    const auto rexml = documentXml (redocument);
    ASSERT_NE (xml, nullptr);
    ASSERT_NE (rexml, nullptr);
    EXPECT_EQ (xml->getTagName(), "TORBStateV3_RESET");
    EXPECT_EQ (xml->getStringAttribute ("globalBypassOn"), "1");
    EXPECT_EQ (rexml->getChildByName ("UI")->getStringAttribute ("hasBaselineA"), "1");
    xml->deleteAllChildElementsWithTagName ("UI");
    rexml->deleteAllChildElementsWithTagName ("UI");
    EXPECT_EQ (rexml->toString(), xml->toString());

    // From then on a reload reproduces the document byte for byte.
    auto third = createInstance();
    ASSERT_NE (third, nullptr);
    third->setStateInformation (resaved.getData(), static_cast<int> (resaved.getSize()));
    juce::MemoryBlock thirdSaved;
    third->getStateInformation (thirdSaved);
    EXPECT_TRUE (TestUtils::componentState (thirdSaved) == redocument);

    first->releaseResources();
}
} // namespace
