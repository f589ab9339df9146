#pragma once

#include "hosted/support/HostedEditorWindow.h"
#include "hosted/support/HostedPlugin.h"
#include "support/ScopedConfigFolder.h"
#include "support/StoredInterfaceScale.h"

#include <gtest/gtest.h>

#include <memory>

/** The start of the host tests that show the editor at a scale, the test's parameter in percent:
    a private application-data folder holding that scale for the next editor (as the scale menu
    leaves it), a hosted instance of the module, and openWindow() to show its editor. */
class HostedEditorAtScale : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (TestUtils::storeInterfaceScale (config.getFolder(), GetParam()));
        host = std::make_unique<TestUtils::HostedPlugin>();
        ASSERT_NE (host->instance, nullptr) << host->loadError;
    }

    void TearDown() override
    {
        window.reset();
        host.reset();
    }

    /** Shows the instance's editor in a window and waits until the screen shows it. */
    void openWindow()
    {
        window = std::make_unique<HostedEditorWindow> (*host->instance);
        ASSERT_NE (window->getEditor(), nullptr);
        ASSERT_TRUE (window->hasPainted());
    }

    float scale() const { return static_cast<float> (GetParam()) / 100.0f; }

    /** A point of the 880 x 416 design in the editor's pixels. */
    juce::Point<int> onScreen (juce::Point<float> design) const { return (design * scale()).roundToInt(); }

    StateTestSupport::ScopedConfigFolder config;
    std::unique_ptr<TestUtils::HostedPlugin> host;
    std::unique_ptr<HostedEditorWindow> window;
};
