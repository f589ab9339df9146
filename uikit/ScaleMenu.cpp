/*
 * Builds, shows and fades the scale menu: a call-out holding one Row per scale that fits the
 * display, placed inside the content beside the grip. openMenu builds or reuses the call-out and
 * makes it modal, dismissMenu makes it click-through and starts a fade-out, and advanceMenu, run
 * from the surface's timer, drives the fades and finally calls closeMenu, which destroys it.
 * menuState tracks this sequence, and menuBoxRef lets each step check that the call-out still
 * exists. Leaving the modal state is deferred to a posted MenuExitMessage, and a row click
 * dismisses the menu before asking for its scale.
 */
#include "uikit/RescaleSurface.h"

#include "uikit/MillisecondClock.h"

#include <algorithm>
#include <cmath>

namespace vyxRescale
{
namespace
{
// Geometry in design units.
constexpr int rowWidth = 80;
constexpr int rowHeight = 32;
constexpr int menuPadding = 4;      // above the first row and below the last
// That is rowWidth 80 plus the 4 px gap, so the call-out's right edge ends 4 px left of the grip.
constexpr int menuGripGap = 84;     // from the call-out's left edge to the grip's: 4 px of air
constexpr int menuBottomMargin = 8; // from the call-out's bottom to the design area's bottom
constexpr float cornerSize = 12.0f;

constexpr double menuFadeMs = 250.0;
constexpr float rowHoverMs = 250.0f;

const juce::Colour menuFill { 0xff383838 };
const juce::Colour currentBarColour { 0xffd366ac };
const juce::Colour currentTextColour { 0xfff2f0e9 };
const juce::Colour otherTextColour { 0xffa0a0a0 };

juce::String rowText (int percent)
{
    return juce::String (percent) + "%";
}

// Maps 0 to 1 onto an opacity byte, clamping outside that range: 0.5 gives 128.
juce::uint8 alphaByte (float amount)
{
    if (amount <= 0.0f)
        return 0;
    if (amount >= 1.0f)
        return 255;
    return (juce::uint8) std::lround (amount * 255.0f);
}
} // namespace

//==============================================================================
class Surface::MenuExitMessage final : public juce::MessageManager::MessageBase
{
public:
    // A SafePointer, so a surface deleted before the message arrives is noticed.
    explicit MenuExitMessage (Surface& surface) : owner (&surface) {}

    void messageCallback() override
    {
        auto* const surface = owner.getComponent();
        // Nothing happens when the surface is gone or the menu has since been reopened or closed,
        // so a reopened menu keeps its modal state.
        if (surface == nullptr || surface->menuState != closing)
            return;

        if (auto* box = surface->menuBoxRef.getComponent())
            box->exitModalState (0);
    }

private:
    juce::Component::SafePointer<Surface> owner;
};

//==============================================================================
Surface::Row::Row (int percent, bool isCurrentScale, bool roundTopCorners, bool roundBottomCorners, juce::Font rowFont)
    : juce::Button (rowText (percent)),
      isCurrent (isCurrentScale),
      roundTop (roundTopCorners),
      roundBottom (roundBottomCorners),
      font (std::move (rowFont))
{
    setButtonText (rowText (percent));

    // Only a click picks a scale: a focused row would take Return as a click.
    setWantsKeyboardFocus (false);
}

void Surface::Row::mouseEnter (const juce::MouseEvent& event)
{
    juce::Button::mouseEnter (event);
    animateHoverTo (1.0f);
}

void Surface::Row::mouseExit (const juce::MouseEvent& event)
{
    juce::Button::mouseExit (event);
    animateHoverTo (0.0f);
}

void Surface::Row::animateHoverTo (float target)
{
    hoverFrom = hoverAmount;
    hoverTo = target;
    hoverStartMs = Vyxsen::ui::nowMs();
    startTimer (16);
}

void Surface::Row::timerCallback()
{
    // Elapsed time over 250 ms, capped at 1; each new fade starts from wherever the previous one
    // stopped.
    const auto progress = std::min ((float) Vyxsen::ui::elapsedMs (hoverStartMs, Vyxsen::ui::nowMs()) / rowHoverMs, 1.0f);
    hoverAmount = hoverFrom + (hoverTo - hoverFrom) * progress;
    repaint();

    if (progress >= 1.0f)
        stopTimer();
}

void Surface::Row::paintButton (juce::Graphics& g, bool, bool)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    if (hoverAmount > 0.0f)
    {
        // The highlight follows the menu's rounded ends; a middle row is square.
        juce::Path highlight;
        highlight.addRoundedRectangle (0.0f, 0.0f, width, height, cornerSize, cornerSize,
                                       roundTop, roundTop, roundBottom, roundBottom);
        g.setColour (juce::Colour ((juce::uint8) 0x4c, (juce::uint8) 0x4c, (juce::uint8) 0x4c, alphaByte (hoverAmount)));
        g.fillPath (highlight);
    }

    if (isCurrent)
    {
        g.setColour (currentBarColour);
        // A 2 x 16 bar 10 units from the left, centred vertically: in a 32-high row it spans y 8
        // to 24.
        g.fillRoundedRectangle (10.0f, (height - 16.0f) * 0.5f, 2.0f, 16.0f, 1.0f);
    }

    g.setColour (isCurrent ? currentTextColour : otherTextColour);
    g.setFont (font);
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
void Surface::Menu::paint (juce::Graphics& g)
{
    g.setColour (menuFill);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);
}

//==============================================================================
Surface::MenuBox::MenuBox (juce::Component& menuToShow, juce::Rectangle<int> gripArea, juce::Component* parent,
                           Surface& surface)
    : juce::CallOutBox (menuToShow, gripArea, parent),
      owner (&surface)
{
}

bool Surface::MenuBox::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;

    owner->dismissMenu();
    return true;
}

void Surface::MenuBox::inputAttemptWhenModal()
{
    owner->dismissMenu();
}

//==============================================================================
void Surface::openMenu()
{
    auto* const modal = juce::Component::getCurrentlyModalComponent();
    // Refuses while a size request awaits the host, while some other component is modal, while the
    // menu is already opening or open, or without content; a closing menu passes and is faded back
    // in.
    if (requestedPercent != 0 || (modal != nullptr && modal != menuBoxRef.getComponent())
        || menuState == opening || menuState == open || content == nullptr)
        return;

    std::vector<int> percents;
    for (const auto percent : scalePercents)
        if (fitsOnDisplay (percent))
            percents.push_back (percent);
    // When no scale fits, the smallest is still offered.
    if (percents.empty())
        percents.push_back (scalePercents.front());

    // A menu still fading out with the same rows is faded back in from where it is.
    const auto canReuse = [&]
    {
        // Reuse needs the same percentages in the same order as the existing rows.
        if (menuBoxRef == nullptr || menu == nullptr || menu->rows.size() != percents.size())
            return false;
        for (size_t i = 0; i < percents.size(); ++i)
            if (menu->rows[i]->getButtonText() != rowText (percents[i]))
                return false;
        return true;
    };

    if (! canReuse())
    {
        // Drops any fading-out call-out first, so at most one exists.
        closeMenu();

        auto newMenu = std::make_unique<Menu>();
        // Height example: three rows give 3 * 32 + 2 * 4 = 104.
        newMenu->setSize (rowWidth, (int) percents.size() * rowHeight + 2 * menuPadding);

        for (size_t i = 0; i < percents.size(); ++i)
        {
            const auto percent = percents[i];
            // The first row rounds the top, the last the bottom; a single row rounds both.
            auto row = std::make_unique<Row> (percent, percent == currentPercent, i == 0, i + 1 == percents.size(), menuFont);
            row->setEnabled (fitsOnDisplay (percent));
            row->setBounds (0, (int) i * rowHeight + menuPadding, rowWidth, rowHeight);
            // The SafePointer makes a click arriving after the surface is gone do nothing.
            row->onClick = [safeThis = juce::Component::SafePointer<Surface> (this), percent]
            {
                if (safeThis != nullptr)
                    safeThis->onRowClicked (percent);
            };
            newMenu->addAndMakeVisible (*row);
            newMenu->rows.push_back (std::move (row));
        }

        menu = std::move (newMenu);

        // A child of the content, so that it lives in design units and scales with it.
        menuBox = std::make_unique<MenuBox> (*menu, resizeButton.getBounds(), content.get(), *this);
        menuBoxRef = menuBox.get();

        // Without an arrow first: the new look then sizes the call-out to the menu alone.
        menuBox->setArrowSize (0.0f);
        // The look is set only when it differs from the call-out's current one.
        if (&menuBox->getLookAndFeel() != &menuLook)
            menuBox->setLookAndFeel (&menuLook);
        // The surface hears of the call-out's moves and resizes through componentMovedOrResized.
        menuBox->addComponentListener (this);
        positionMenuBox();
        // Starts transparent; the fade started below brings it in.
        menuBox->setAlpha (0.0f);
    }

    // Runs for new and reused menus alike, since the current scale may have changed since a reused
    // menu was built.
    for (size_t i = 0; i < menu->rows.size(); ++i)
    {
        auto& row = *menu->rows[i];
        row.isCurrent = percents[i] == currentPercent;
        row.repaint();
        row.setEnabled (fitsOnDisplay (percents[i]));
    }

    auto* const box = menuBoxRef.getComponent();
    // Undoes the click-through that dismissMenu set on a menu now being reused.
    box->setInterceptsMouseClicks (true, true);
    box->setVisible (true);
    // A reused menu may still be modal, its exit message not yet delivered; that message then
    // finds the state no longer closing and leaves it modal.
    if (! juce::ModalComponentManager::getInstance()->isModal (box))
        box->enterModalState (true, nullptr, false);

    menuState = opening;
    resizeButton.menuOpen = true;
    resizeButton.updateHoverTarget();
    resizeButton.repaint();
    // The fade starts from the call-out's present alpha, so a half-faded menu continues from
    // there.
    startMenuFade (1.0f);
}

void Surface::onRowClicked (int percent)
{
    // Clicks on a closing menu are ignored.
    if (menuState != opening && menuState != open)
        return;

    const juce::Component::SafePointer<Surface> safeThis (this);
    dismissMenu();

    // A scale that stopped fitting while the menu was open only closes the menu.
    if (safeThis != nullptr && fitsOnDisplay (percent))
        applyPercent (percent, true);
}

void Surface::startMenuFade (float targetAlpha)
{
    auto* const box = menuBoxRef.getComponent();
    if (box == nullptr)
        return;

    // Example: re-opening at alpha 0.5 fades from 0.5 to 1 over the full 250 ms.
    menuFadeFrom = box->getAlpha();
    menuFadeTo = targetAlpha;
    menuFadeStartMs = juce::Time::getMillisecondCounterHiRes();
    // A 16 ms tick while fading; advanceMenu returns to 200 ms once the fade ends.
    startTimer (16);
}

void Surface::dismissMenu()
{
    auto* const box = menuBoxRef.getComponent();
    // Only an opening or open menu is dismissed, so a second Escape or outside click does nothing.
    if (box == nullptr || (menuState != opening && menuState != open))
        return;

    // Click-through while it fades.
    menuState = closing;
    box->setInterceptsMouseClicks (false, false);

    resizeButton.menuOpen = false;
    resizeButton.updateHoverTarget();
    resizeButton.repaint();

    startMenuFade (0.0f);

    // Leaving the modal state inside the mouse or key callback that asked for it would pull
    // the ground from under that callback.
    (new MenuExitMessage (*this))->post();
}

void Surface::closeMenu()
{
    if (auto* box = menuBoxRef.getComponent())
    {
        // Detached from the surface's listener and look before it is destroyed.
        box->removeComponentListener (this);
        box->setLookAndFeel (nullptr);
        box->exitModalState (0);
        box->setVisible (false);
    }

    // Cleared first, so every later check through menuBoxRef sees no call-out.
    menuBoxRef = nullptr;
    menuBox.reset();
    menu.reset();
    menuState = closed;

    resizeButton.menuOpen = false;
    resizeButton.updateHoverTarget();
    resizeButton.repaint();
}

void Surface::positionMenuBox()
{
    auto* const box = menuBoxRef.getComponent();
    if (box == nullptr || content == nullptr)
        return;

    // The call-out places itself around the grip; the menu sits beside it instead. Moving only
    // on a difference keeps the move notification from coming back here for ever.
    const auto x = resizeButton.getX() - menuGripGap;
    // Example: content height 400 and call-out height 136 give y = 400 - 136 - 8 = 256.
    const auto y = content->getHeight() - box->getHeight() - menuBottomMargin;
    // Only a real difference moves it; the move notification otherwise brings control straight
    // back here.
    if (box->getX() != x || box->getY() != y || box->getWidth() != rowWidth)
        box->setBounds (x, y, rowWidth, box->getHeight());
}

void Surface::advanceMenu()
{
    // A menu on a surface that is no longer showing is removed at once instead of faded.
    if (menuBoxRef != nullptr && ! isShowing())
    {
        closeMenu();
        startTimer (200);
    }

    if (menuBoxRef != nullptr && (menuState == opening || menuState == closing))
    {
        const auto progress = std::clamp ((juce::Time::getMillisecondCounterHiRes() - menuFadeStartMs) / menuFadeMs, 0.0, 1.0);
        // The call-out fades linearly between the stored alphas over 250 ms.
        menuBoxRef->setAlpha (menuFadeFrom + (menuFadeTo - menuFadeFrom) * (float) progress);

        if (progress >= 1.0)
        {
            // A finished fade-out destroys the call-out; a finished fade-in marks the menu open.
            if (menuState == closing)
                closeMenu();
            else
                menuState = open;
            startTimer (200);
        }
    }

    // Something else ended the call-out's modal state.
    if (menuBoxRef != nullptr && menuState == open
        && ! juce::ModalComponentManager::getInstance()->isModal (menuBoxRef.getComponent()))
        dismissMenu();
}
} // namespace vyxRescale
