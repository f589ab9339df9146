#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TestUtils
{
/** A window peer that exists only in the test: its component counts as on screen, and the
    test itself decides when a vertical blank happens. A real window (DesktopWindow) would do
    neither: the display's own vertical blanks would refresh a component at times the test does
    not choose. No native window is made, so it never takes the display's keyboard focus and
    needs no focus lock. */
class HeadlessPeer : public juce::ComponentPeer
{
public:
    HeadlessPeer (juce::Component& c, int flags) : juce::ComponentPeer (c, flags), bounds (c.getBounds()) {}

    /** Calls every vertical-blank listener of this peer, as a display refresh would. */
    void vblank (double timestampSeconds) { callVBlankListeners (timestampSeconds); }

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool shouldBeVisible) override { visible = shouldBeVisible; }
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    using juce::ComponentPeer::localToGlobal;
    using juce::ComponentPeer::globalToLocal;
    void setMinimised (bool shouldBeMinimised) override { minimised = shouldBeMinimised; }
    bool isMinimised() const override { return minimised; }
    bool isShowing() const override { return visible && ! minimised; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::Rectangle<int> bounds;
    bool visible = false;
    bool minimised = false;
};

/** A top-level component shown through a HeadlessPeer: for components that must count as shown
    while the test alone drives their frames. */
class HeadlessWindow : public juce::Component
{
public:
    ~HeadlessWindow() override { removeFromDesktop(); }

    void show()
    {
        addToDesktop (0);
        setVisible (true);
    }

    HeadlessPeer* getHeadlessPeer() { return dynamic_cast<HeadlessPeer*> (getPeer()); }

    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override
    {
        return new HeadlessPeer (*this, styleFlags);
    }
};
} // namespace TestUtils
