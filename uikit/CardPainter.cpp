/*
 * Paints translucent rounded cards: paintCard clips to the rounded shape, lays down both shadows
 * through drawCachedShadow, then the vertical body gradient, a highlight fading down from the top,
 * a shade fading in toward the bottom, and the border on top. drawCachedShadow fetches a cached
 * shadow image sized to the grown card and places it by spread, offset and a margin that follows
 * the blur.
 */
#include "uikit/CardPainter.h"

#include "uikit/ShadowCache.h"

#include <algorithm>

void drawCachedShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius, const CardShadow& shadow)
{
    if (shadow.colour.getAlpha() == 0)
        return;

    // The cached image is the card grown by spread on each side, rounded and kept at least 1 px: a
    // 100×50 card with spread 8 asks for 116×66.
    const int shadowWidth = std::max (1, juce::roundToInt (std::max (0.0f, bounds.getWidth() + 2.0f * shadow.spread)));
    const int shadowHeight = std::max (1, juce::roundToInt (std::max (0.0f, bounds.getHeight() + 2.0f * shadow.spread)));
    const auto& image = getCachedShadow (shadowWidth, shadowHeight, cornerRadius, shadow.colour, shadow.blur);

    // The image is placed this many pixels up and left of the grown shape's corner; blurs under 2
    // count as 2, so blur 52 gives 110 and blur 0 gives 10.
    const int margin = 2 * std::max (2, shadow.blur) + 6;
    const int x = juce::roundToInt (bounds.getX() - shadow.spread);
    const int y = juce::roundToInt (bounds.getY() - shadow.spread + shadow.offsetY);

    // Skipped when the cache gives no image or the clip is empty.
    if (! image.isValid() || g.isClipEmpty())
        return;

    // The image's pixels carry the shadow's colour and alpha: draw it at full opacity whatever
    // colour the caller left set.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.drawImageAt (image, x - margin, y - margin);
}

void paintCard (juce::Graphics& g, juce::Rectangle<float> bounds, const CardStyle& style)
{
    const auto x = bounds.getX();
    const auto y = bounds.getY();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();

    juce::Path shape;
    shape.addRoundedRectangle (x, y, w, h, style.cornerRadius);

    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (shape);

    // Shadows come before the body, so the translucent gradient lies over them.
    drawCachedShadow (g, bounds, style.cornerRadius, style.shadow1);
    drawCachedShadow (g, bounds, style.cornerRadius, style.shadow2);

    g.setGradientFill (juce::ColourGradient (style.gradientTop, x, y, style.gradientBottom, x, y + h, false));
    g.fillRoundedRectangle (x, y, w, h, style.cornerRadius);

    // Bands sit 1.5 px inside the edge; for h = 100 the top band covers 46 px from y+1.5 and the
    // bottom band 52 px ending at y+98.5, overlapping by 1 px.
    const auto ix = x + 1.5f;
    const auto iy = y + 1.5f;
    const auto iw = std::max (0.0f, w - 3.0f);
    const auto ih = std::max (0.0f, h - 3.0f);
    const auto cx = ix + iw * 0.5f;

    // A band of zero size is skipped: its gradient would have no length.
    if (const auto topHeight = std::min (ih, 0.46f * h); topHeight > 0.0f && iw > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (style.highlight, cx, iy,
                                                 style.highlight.withAlpha ((juce::uint8) 0), cx, iy + topHeight, false));
        g.fillRect (ix, iy, iw, topHeight);
    }

    if (const auto bottomHeight = std::min (ih, 0.52f * h); bottomHeight > 0.0f && iw > 0.0f)
    {
        const auto bandTop = iy + ih - bottomHeight;
        g.setGradientFill (juce::ColourGradient (style.shade.withAlpha ((juce::uint8) 0), cx, bandTop,
                                                 style.shade, cx, bandTop + bottomHeight, false));
        g.fillRect (ix, bandTop, iw, bottomHeight);
    }

    // The stroke is inset half a pixel so a 1 px border lies inside the bounds and is not cut away
    // by the clip.
    g.setColour (style.border);
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f),
                            style.cornerRadius, style.borderWidth);
}
