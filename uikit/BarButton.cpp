/*
 * Paints a text button in one of four styles and animates a hover amount between 0 and 1, which
 * each style blends into its colours. Mouse enter, exit and down, setHoverLocked and releaseHover
 * all go through animateHoverTo, which restarts a 16 ms timer. timerCallback eases from the amount
 * at that start toward the target over 250 ms and stops exactly at the target. Right presses go to
 * onRightClick and are kept out of the base button's press handling. Key presses are never
 * consumed.
 */
#include "uikit/BarButton.h"

#include "uikit/MillisecondClock.h"
#include "uikit/Smoothstep.h"

#include <algorithm>

namespace
{
const juce::Colour lightText { 0xFFF2F0E9 };
const juce::Colour darkText { 0xFF1C1C1C };
const juce::Colour accent { 0xFFD368AC };
const juce::Colour modeOff { 0xFF4F6C74 };
const juce::Colour filledBase { 0xFF2D2D2D };
const juce::Colour plainFill { 0xFF4C4C4C };
const juce::Colour hoverFillBase { 0xFF383838 };

// A full fade takes 250 ms, which is about 16 ticks of 16 ms.
constexpr float hoverAnimationMs = 250.0f;
constexpr int animationTickMs = 16;
// Below this the hover counts as gone: the ease never quite reaches 0 in float.
constexpr float hoverVisible = 0.001f;

// paintButton reads these properties: role "mode" selects the mode style, hoverARGB supplies the
// filled style's hover colour and turns blending on, and isPresetDisplay widens the text inset
// when the text overflows.
const juce::Identifier roleProperty { "role" };
const juce::Identifier hoverColourProperty { "hoverARGB" };
const juce::Identifier presetDisplayProperty { "isPresetDisplay" };

enum class Style
{
    mode,
    filled,
    hoverFill,
    plain
};

/** The hover colour of a filled button: an ARGB integer, normally stored signed. Read through a
    64-bit value so that an unsigned or 64-bit store keeps its low 32 bits as well. */
juce::Colour hoverColourFrom (const juce::NamedValueSet& properties)
{
    // With no stored colour, the accent is used.
    const auto* value = properties.getVarPointer (hoverColourProperty);
    if (value == nullptr)
        return accent;
    // For example, a stored -1 becomes int64 -1, then uint32 0xFFFFFFFF, which is opaque white.
    return juce::Colour (static_cast<juce::uint32> (static_cast<juce::int64> (*value)));
}
} // namespace

BarButton::BarButton (const juce::String& buttonText, const juce::Font& buttonFont)
    : juce::Button (buttonText),
      font (buttonFont)
{
}

BarButton::~BarButton()
{
    stopTimer();
}

void BarButton::setAlternateTextColour (bool shouldUseAlternate)
{
    // This setter does not repaint; the change shows at the next paint. The same holds for the
    // font, justification, filled-style and blend setters.
    alternateTextColour = shouldUseAlternate;
}

void BarButton::setButtonFont (const juce::Font& newFont)
{
    font = newFont;
}

void BarButton::setTextJustification (int justificationFlags)
{
    justification = justificationFlags;
}

void BarButton::setCustomColours (juce::Colour fill, juce::Colour textColour)
{
    customFill = fill;
    customText = textColour;
    // Only the filled style reads the custom colours.
    hasCustomColours = true;
    repaint();
}

void BarButton::setSelected (bool shouldBeSelected)
{
    // An unchanged value causes no repaint.
    if (selected == shouldBeSelected)
        return;
    selected = shouldBeSelected;
    repaint();
}

void BarButton::setCornerRadius (float radius)
{
    cornerRadius = radius;
    repaint();
}

void BarButton::setRoundedCorners (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    roundTopLeft = topLeft;
    roundTopRight = topRight;
    roundBottomLeft = bottomLeft;
    roundBottomRight = bottomRight;
    repaint();
}

void BarButton::useFilledStyle()
{
    filledStyle = true;
}

void BarButton::useHoverFillStyle()
{
    hoverFillStyle = true;
    repaint();
}

void BarButton::enableHoverColourBlend()
{
    hoverColourBlend = true;
}

void BarButton::setHoverLocked (bool shouldBeLocked)
{
    // Setting the lock to its current value does not restart the animation.
    if (hoverLocked == shouldBeLocked)
        return;
    hoverLocked = shouldBeLocked;
    // While the lock is on, mouseExit skips its fade, so the hover stays at 1.
    animateHoverTo (shouldBeLocked ? 1.0f : 0.0f);
}

void BarButton::releaseHover()
{
    // Fades out even while the lock is on, and does not clear hoverLocked.
    animateHoverTo (0.0f);
}

void BarButton::animateHoverTo (float target)
{
    // The fade starts from the current amount. For example, leaving at 0.6 fades from 0.6 to 0
    // over the full 250 ms.
    hoverFrom = hoverAmount;
    hoverTo = std::clamp (target, 0.0f, 1.0f);
    hoverStartMs = currentTimeMs();
    // Calling startTimer on a running timer restarts it.
    startTimer (animationTickMs);
}

void BarButton::timerCallback()
{
    const auto elapsed = Vyxsen::ui::elapsedMs (hoverStartMs, currentTimeMs());
    // For example, 125 ms elapsed gives c = 0.5, and anything from 250 ms on gives 1.
    const auto c = std::clamp (static_cast<float> (elapsed) / hoverAnimationMs, 0.0f, 1.0f);

    if (c >= 1.0f)
    {
        // Exactly the target, so a blend ends on its colour and not one rounding short of it.
        hoverAmount = hoverTo;
        stopTimer();
    }
    else
    {
        hoverAmount = hoverFrom + (hoverTo - hoverFrom) * Vyxsen::ui::smoothstep (c);
    }

    // Repaints on every tick, including the last one.
    repaint();
}

juce::uint32 BarButton::currentTimeMs() const
{
    return Vyxsen::ui::nowMs();
}

bool BarButton::getRoundedCorners (bool& topLeft, bool& topRight, bool& bottomLeft, bool& bottomRight) const
{
    topLeft = roundTopLeft;
    topRight = roundTopRight;
    bottomLeft = roundBottomLeft;
    bottomRight = roundBottomRight;
    // This always reports true; the flags themselves say which corners are rounded.
    return true;
}

bool BarButton::hasRoundedCorners() const noexcept
{
    // A zero radius, or no corner selected, means a plain rectangle fill.
    return cornerRadius > 0.0f && (roundTopLeft || roundTopRight || roundBottomLeft || roundBottomRight);
}

void BarButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    animateHoverTo (1.0f);
}

void BarButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    if (! hoverLocked)
        animateHoverTo (0.0f);
}

void BarButton::mouseDown (const juce::MouseEvent& e)
{
    // Any button press brightens the hover, including a right press.
    animateHoverTo (1.0f);

    if (e.mods.isRightButtonDown())
    {
        // The base mouseDown is skipped, so a right press never presses the button. onRightClick
        // is optional.
        rightClickPending = true;
        if (onRightClick)
            onRightClick (e);
        return;
    }

    // Clears any flag left over from an earlier right press.
    rightClickPending = false;
    juce::Button::mouseDown (e);
}

void BarButton::mouseDrag (const juce::MouseEvent& e)
{
    // A right drag would put the button into its pressed state, and its release never clears it.
    if (rightClickPending)
        return;
    juce::Button::mouseDrag (e);
}

void BarButton::mouseUp (const juce::MouseEvent& e)
{
    // The release of a right press is consumed here and never reaches the base.
    if (rightClickPending)
    {
        rightClickPending = false;
        return;
    }
    juce::Button::mouseUp (e);
}

bool BarButton::keyPressed (const juce::KeyPress&)
{
    // Keys belong to the editor's shortcuts, even while a button has the focus.
    return false;
}

void BarButton::fillButtonShape (juce::Graphics& g, juce::Colour colour)
{
    g.setColour (colour);
    const auto bounds = getLocalBounds().toFloat();

    if (! hasRoundedCorners())
    {
        g.fillRect (bounds);
        return;
    }

    juce::Path shape;
    shape.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                               cornerRadius, cornerRadius,
                               roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
    g.fillPath (shape);
}

void BarButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto& props = getProperties();
    const bool enabled = isEnabled();
    const bool on = getToggleState() || selected;
    // This clamped copy feeds the blends, while the visibility checks read the raw hoverAmount.
    const auto hover = std::clamp (hoverAmount, 0.0f, 1.0f);

    // Precedence runs mode role, then filled, then hover-fill, then plain. A "mode" role wins even
    // after useFilledStyle.
    const auto style = props[roleProperty].toString() == "mode" ? Style::mode
                     : filledStyle                                  ? Style::filled
                     : hoverFillStyle                               ? Style::hoverFill
                                                                    : Style::plain;

    // The text of the mode, hover-fill and plain styles: light on an "on" button.
    const auto onOffText = ! enabled ? darkText
                         : (alternateTextColour || on) ? lightText
                                                       : darkText;
    auto textColour = onOffText;

    switch (style)
    {
        case Style::mode:
            fillButtonShape (g, on ? accent : modeOff);
            // The white overlay reaches 30 % opacity at full hover.
            if (enabled && hoverAmount > hoverVisible)
                fillButtonShape (g, juce::Colours::white.withAlpha (hoverAmount * 0.3f));
            break;

        case Style::filled:
        {
            auto base = hasCustomColours ? customFill : filledBase;
            const auto enabledText = hasCustomColours ? customText : juce::Colours::white;
            // Blending turns on either through enableHoverColourBlend or through a stored
            // hoverARGB.
            const bool blends = hoverColourBlend || props.contains (hoverColourProperty);

            if (enabled && blends && hoverAmount > hoverVisible)
                base = base.interpolatedWith (hoverColourFrom (props), hover);

            fillButtonShape (g, base);
            textColour = ! enabled ? darkText
                       : alternateTextColour ? juce::Colours::white
                                             : enabledText;
            break;
        }

        case Style::hoverFill:
            // Goes from hoverFillBase to plainFill as the hover rises; a disabled button stays at
            // hoverFillBase.
            fillButtonShape (g, hoverFillBase.interpolatedWith (plainFill, enabled ? hover : 0.0f));
            break;

        case Style::plain:
            fillButtonShape (g, plainFill);
            break;
    }

    g.setFont (font);
    g.setColour (textColour);

    const auto buttonText = getButtonText();
    auto inset = textInset;
    // Preset text wider than the button gets an inset of at least 8 px.
    if (static_cast<bool> (props[presetDisplayProperty])
        && juce::GlyphArrangement::getStringWidthInt (font, buttonText) > getWidth())
        inset = std::max (8, inset);

    // For example, a width of 100 with an inset of 8 leaves 84 px for text. A button narrower than
    // twice the inset gets zero width.
    const juce::Rectangle<int> textArea (inset, 0, std::max (0, std::max (0, getWidth() - inset) - inset),
                                         getHeight());
    // The true flag turns on an ellipsis when the text does not fit.
    g.drawText (buttonText, textArea, juce::Justification (justification), true);

    // Only the plain style draws the hover outline.
    if (style == Style::plain && hoverAmount > hoverVisible)
    {
        g.setColour (juce::Colours::white.withAlpha (hover));
        const juce::Rectangle<float> outline (0.5f, 0.5f,
                                              std::max (0.0f, static_cast<float> (getWidth()) - 1.0f),
                                              std::max (0.0f, static_cast<float> (getHeight()) - 1.0f));
        // Stroked along its centre line, so the 1 px line covers exactly the edge pixels.
        juce::Path path;
        if (hasRoundedCorners())
        {
            // The radius is half a pixel smaller, so the curve follows the outline inset by half a
            // pixel.
            const auto radius = std::max (0.0f, cornerRadius - 0.5f);
            path.addRoundedRectangle (outline.getX(), outline.getY(), outline.getWidth(), outline.getHeight(),
                                      radius, radius,
                                      roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
        }
        else
        {
            path.addRectangle (outline);
        }
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
}
