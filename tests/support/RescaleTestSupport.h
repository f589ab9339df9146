#pragma once

#include "engine/TORBAPAudioProcessor.h"
#include "support/ComponentImages.h"
#include "support/DesktopTestSupport.h"
#include "support/StateTestSupport.h"
#include "support/StoredInterfaceScale.h"
#include "uikit/Fonts.h"
#include "uikit/RescaleEditor.h"

#include <gtest/gtest.h>

#include <memory>

namespace TestUtils
{
/** Stands in for the product editor inside the scaling wrapper: an 880 x 416 editor on the
    processor that draws a grid of design units, reports a settable covered area to the grip,
    and records what the host asks of it. */
class StandInContent : public juce::AudioProcessorEditor,
                       public vyxRescale::ResizeOcclusionProvider
{
public:
    explicit StandInContent (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
    {
        setSize (880, 416);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff1c2026));
        g.setColour (juce::Colour (0xff2e3640));
        for (int x = 0; x < getWidth(); x += 40)
            g.drawVerticalLine (x, 0.0f, (float) getHeight());
        for (int y = 0; y < getHeight(); y += 40)
            g.drawHorizontalLine (y, 0.0f, (float) getWidth());
        g.setColour (juce::Colour (0xffd368ac));
        g.drawRect (getLocalBounds(), 2);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (makeMediumFont (24.0f)));
        g.drawText ("Design area 880 x 416", getLocalBounds(), juce::Justification::centred);

        if (! occluded.isEmpty())
        {
            g.setColour (juce::Colour (0xff3a6ea5));
            g.fillRect (occluded);
        }
    }

    juce::Rectangle<int> getResizeOcclusionArea() override { return occluded; }

    int getControlParameterIndex (juce::Component& component) override { return &component == this ? 7 : -1; }
    void setControlHighlight (ParameterControlHighlightInfo info) override { highlighted = info.parameterIndex; }
    bool supportsHostMIDIControllerPresence (bool available) override { return ! available; }

    juce::Rectangle<int> occluded;
    int highlighted = -1;
};

/** A real processor, the scaling wrapper around a stand-in editor, and a host window on the
    desktop (which holds the display's focus lock while it is open), with a private maker folder
    and a display of a chosen size. */
class RescaleFixture : public testing::Test
{
protected:
    void TearDown() override
    {
        window.reset();
        editor.reset();
    }

    void open (HostWindow::Policy policy = HostWindow::Policy::apply)
    {
        auto standIn = std::make_unique<StandInContent> (*processor);
        content = standIn.get();
        editor = std::make_unique<vyxRescale::Editor> (*processor, std::move (standIn), "TORB",
                                                       juce::Font (makeMediumFont (18.0f)));
        window = std::make_unique<HostWindow> (*editor, policy);
    }

    vyxRescale::Surface& surface() { return editor->getSurface(); }

    /** Waits until the host shows percent and no request is pending. */
    bool settlesAt (int percent)
    {
        return pumpUntil ([&] { return surface().getCurrentPercent() == percent && surface().getRequestedPercent() == 0; });
    }

    juce::File scaleFile() const { return interfaceScaleFile (config.getFolder()); }

    void writeScaleFile (int percent) { ASSERT_TRUE (storeInterfaceScale (config.getFolder(), percent)); }

    /** The stored "percent", or 0 when the file or the key is missing. */
    int readScaleFile() const
    {
        const juce::PropertiesFile file (scaleFile(), interfaceScaleOptions());
        return file.getIntValue ("percent", 0);
    }

    /** The window's picture, kept for looking at (ComponentImages::saveForViewing). */
    void saveSnapshot (const juce::String& name)
    {
        ComponentImages::saveForViewing (window->createComponentSnapshot (window->getLocalBounds()), name);
    }

    /** A point of a component inside the window, in the window's coordinates. */
    juce::Point<float> inWindow (juce::Component& component, juce::Point<float> point) const
    {
        return window->getLocalPoint (&component, point);
    }

    StateTestSupport::ScopedConfigFolder config;
    ScopedDisplayArea display { { 0, 0, 1920, 1200 } };
    std::unique_ptr<TORBAPAudioProcessor> processor = std::make_unique<TORBAPAudioProcessor>();
    std::unique_ptr<vyxRescale::Editor> editor;
    std::unique_ptr<HostWindow> window;
    StandInContent* content = nullptr;
};
} // namespace TestUtils
