#pragma once

#include "uikit/ResizeOcclusionProvider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace vyxRescale
{
/** The component that shows the product editor at one of four interface scales.

    It owns the editor (its content), which keeps laying itself out at its design size while the
    surface draws it enlarged or reduced. A small grip in the lower right corner opens a menu of
    the scales that fit the display. A chosen scale is asked of the host as a window size through
    the resize callback; the surface then watches whether the host really applied it, remembers a
    chosen scale in the maker's "Rescale-<product>.settings" file once the host has confirmed it,
    gives up on a request the host ignores for 1500 ms, and lowers the scale by itself when the
    window no longer fits on its display. Message thread only. */
class Surface : public juce::Component,
                private juce::Timer,
                private juce::ComponentListener
{
public:
    /** The interface scales, in percent of the design size, ascending. */
    static constexpr std::array<int, 4> scalePercents { 75, 100, 150, 200 };

    enum MenuState
    {
        closed = 0,  // no call-out, or one being torn down
        opening = 1, // fading in
        open = 2,
        closing = 3  // fading out, click-through
    };

    //==============================================================================
    /** Look of the scale menu's call-out: no background and no border, only its content. */
    class MenuLook : public juce::LookAndFeel_V4
    {
    public:
        void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override {}
        int getCallOutBoxBorderSize (const juce::CallOutBox&) override { return 0; }
    };

    /** The grip that opens the scale menu: two corner brackets pointing outwards. It leaves alone
        (neither draws nor reacts in) whatever part of it the content reports as covered, and
        clicks only when the press began on it. */
    class ResizeButton : public juce::Button,
                         private juce::Timer
    {
    public:
        ResizeButton();

        /** Moves the highlight towards 1 while the menu is open, the mouse is over the grip or the
            grip is held down, else towards 0, over 250 ms. */
        void updateHoverTarget();

        bool hitTest (int x, int y) override;

        /** The covered part of the grip in its own coordinates (empty when none). */
        juce::Rectangle<int> getOccludedArea() const;

        float getHoverAmount() const noexcept { return hoverAmount; }

        /** The content, when it reports what covers the grip; null otherwise. */
        ResizeOcclusionProvider* occlusionProvider = nullptr;

        /** Set by the surface while the menu is opening or open. */
        bool menuOpen = false;

    private:
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paintButton (juce::Graphics&, bool shouldDrawAsHighlighted, bool shouldDrawAsDown) override;
        void timerCallback() override;

        void advanceHover();

        juce::Path gripPath;
        bool pressedInside = false;
        float hoverAmount = 0.0f;
        float hoverFrom = 0.0f;
        float hoverTo = 0.0f;
        double hoverStartMs = 0.0;
    };

    /** One scale of the menu: its percentage, a bar when it is the scale shown now, and a
        highlight that follows the mouse over 250 ms. */
    class Row : public juce::Button,
                private juce::Timer
    {
    public:
        Row (int percent, bool isCurrentScale, bool roundTopCorners, bool roundBottomCorners, juce::Font rowFont);

        bool isCurrent;
        bool roundTop;    // first row: its highlight follows the menu's rounded top
        bool roundBottom; // last row
        juce::Font font;

    private:
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void paintButton (juce::Graphics&, bool shouldDrawAsHighlighted, bool shouldDrawAsDown) override;
        void timerCallback() override;

        void animateHoverTo (float target);

        float hoverAmount = 0.0f;
        float hoverFrom = 0.0f;
        float hoverTo = 0.0f;
        juce::uint32 hoverStartMs = 0;
    };

    /** The rows of the scale menu on a dark rounded card. */
    class Menu : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;

        std::vector<std::unique_ptr<Row>> rows;
    };

    /** The call-out showing the menu. Escape and a click outside fade it out. */
    class MenuBox : public juce::CallOutBox
    {
    public:
        MenuBox (juce::Component& menuToShow, juce::Rectangle<int> gripArea, juce::Component* parent, Surface& surface);

        bool keyPressed (const juce::KeyPress&) override;
        void inputAttemptWhenModal() override;

    private:
        Surface* owner;
    };

    /** Ends the call-out's modal state after the callback that dismissed it has returned. */
    class MenuExitMessage;

    //==============================================================================
    /** Takes the content (drawn at its current size as the design size) and the product name,
        which names the scale file; resizeCallback asks the host for a window size. */
    Surface (std::unique_ptr<juce::Component> contentToShow, const juce::String& productName,
             juce::Font font, std::function<void (int, int)> resizeCallback);
    ~Surface() override;

    /** The options of the scale file: application "Rescale-<product>", suffix "settings", folder
        "Vyxsen". */
    juce::PropertiesFile::Options settingsOptions() const;

    /** The scale file, built from the maker's folder rather than JUCE's default location;
        a default-constructed File when the application-data folder is unknown. */
    juce::File getSettingsFile() const;

    void resized() override;

    /** Whether the content at percent fits the display that holds the window (with room for the
        host's frame); every scale fits while there is no window or display to measure. */
    bool fitsOnDisplay (int percent) const;

    /** The arithmetic of fitsOnDisplay: a content of contentWidth x contentHeight at percent,
        times ratio (the window's pixels per surface pixel), fits userArea less 32 x 72. */
    static bool fitsUserArea (juce::Rectangle<int> userArea, int percent, int contentWidth, int contentHeight,
                              double ratio);

    /** The scale whose size the host has given the window, or 0. */
    int detectCurrentPercent() const;

    /** Asks the host for the largest scale not above percent that fits (75 when none does);
        with save, the scale file keeps it once the host has confirmed it. */
    void applyPercent (int percent, bool save);

    //==============================================================================
    // The scale menu.

    /** Opens the menu, or fades a fading-out one back in. */
    void openMenu();

    /** Fades the menu out; it stops taking clicks at once and leaves its modal state from a
        posted message. */
    void dismissMenu();

    /** Removes the menu at once, in any state. */
    void closeMenu();

    void startMenuFade (float targetAlpha);
    void positionMenuBox();

    //==============================================================================
    juce::Component* getContent() const noexcept { return content.get(); }
    ResizeButton& getResizeButton() noexcept { return resizeButton; }
    Menu* getMenu() const noexcept { return menu.get(); }
    juce::CallOutBox* getMenuBox() const noexcept { return menuBox.get(); }
    MenuState getMenuState() const noexcept { return menuState; }
    int getStoredPercent() const noexcept { return storedPercent; }
    int getCurrentPercent() const noexcept { return currentPercent; }
    int getRequestedPercent() const noexcept { return requestedPercent; }

private:
    void timerCallback() override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    /** The fade and modal-state steps of the menu, run first on every tick. */
    void advanceMenu();

    /** Scales the content and the grip to the surface, the grip in the design area's corner. */
    void rescaleContent();

    /** Whether a native window holds the surface, so that sizes can be measured. */
    bool hasNativeWindow() const;

    /** Asks the host for the size of percent; never calls an empty callback. */
    void requestSize (int percent);

    int readStoredPercent() const;
    void writeStoredPercent (int percent) const;

    void onRowClicked (int percent);

    //==============================================================================
    MenuLook menuLook;
    std::unique_ptr<juce::Component> content;
    juce::String settingsApplicationName;
    juce::Font menuFont;
    std::function<void (int, int)> resizeCallback;
    ResizeButton resizeButton;
    MenuState menuState = closed;
    float menuFadeFrom = 0.0f;
    float menuFadeTo = 0.0f;
    double menuFadeStartMs = 0.0;
    std::unique_ptr<Menu> menu;
    std::unique_ptr<MenuBox> menuBox;
    juce::Component::SafePointer<juce::Component> menuBoxRef;
    int storedPercent = 100;
    int currentPercent = 0;
    int requestedPercent = 0;
    int designWidth = 0;
    int designHeight = 0;
    bool saveRequested = false;
    bool sizeMatchedOnce = false;
    bool autoDownscaled = false;
    juce::uint32 requestTimeMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Surface)
};
} // namespace vyxRescale
