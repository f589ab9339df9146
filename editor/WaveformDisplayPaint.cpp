// The waveform display's picture and its threshold dragging.

#include "editor/WaveformDisplay.h"

#include "editor/ThresholdScale.h"
#include "uikit/Fonts.h"

#include <cmath>

namespace
{
const juce::Colour accent { 0xffd368ad };
const juce::Colour background { 0xff231f1f };
const juce::Colour inputFill { 0xff4f6b74 };
const juce::Colour inputLine { 0xff1b1b1b };
const juce::Colour detectorLine { 0xffcecdc9 };

constexpr float noLevel = std::numeric_limits<float>::quiet_NaN();
// Smoothing for the input curve. The detector instead uses 0.28 to 0.46, depending on roundness.
constexpr float inputSmoothing = 0.18f;

/** Clips to the plot's columns, from just under the outline's top edge down to lowerEdge. */
void clipToPlot (juce::Graphics& g, const WaveformGeometry& geometry, float lowerEdge)
{
    // The height is lowerEdge - 7.5, rounded up and never negative. The callers pass the
    // threshold, the base or the bottom.
    g.reduceClipRegion (3, 7,
                        std::max (0, static_cast<int> (std::ceil (geometry.right - geometry.x0))),
                        static_cast<int> (std::ceil (std::max (lowerEdge - 7.5f, 0.0f))));
}

/** The unit of the edge fades: three columns, at least 8 px. */
float edgeFadeWidth (const WaveformGeometry& geometry)
{
    // With a step of 1 px the unit is 8 px. With a step of 4 px it is 12 px.
    return std::max (3.0f * geometry.step, 8.0f);
}
} // namespace

void WaveformDisplay::rebuildBorderPath()
{
    const auto geo = geometry();
    // Paint rebuilds the outline only when the path is empty.
    borderPath.clear();
    borderPath.addRoundedRectangle (WaveformGeometry::outlineInset, WaveformGeometry::outlineInset,
                                    static_cast<float> (geo.innerWidth), static_cast<float> (geo.innerHeight),
                                    WaveformGeometry::cornerSize, WaveformGeometry::cornerSize,
                                    true, true, true, true);
}

// Painting order inside the outline's clip: background, input layers, detector line, edge fades
// over both, then the threshold on top. The outline is stroked after the clip is restored, so the
// stroke is not cut to its own inside.
void WaveformDisplay::paint (juce::Graphics& g)
{
    if (borderPath.isEmpty())
        rebuildBorderPath();

    const auto geo = geometry();

    {
        const juce::Graphics::ScopedSaveState insideOutline (g);
        g.reduceClipRegion (borderPath);

        g.setColour (background);
        g.fillRect (juce::Rectangle<float> (WaveformGeometry::outlineInset, WaveformGeometry::outlineInset,
                                            static_cast<float> (geo.innerWidth), static_cast<float> (geo.innerHeight)));

        const float thresholdY = thresholdDbToY (thresholdDb(), geo.top, geo.bottom);

        // columns built for another window or width (right after a resize) are not drawn
        const bool fromRenderArrays = renderCacheValid && renderWindow == getVisibleSampleCount()
                                      && renderColumnCount == geo.columnCount;
        float xOffset = 0.0f;

        if (fromRenderArrays)
        {
            workingInput.assign (renderInput.begin(), renderInput.end());
            // Shifts the curve by the filled share of the open column. A 2 px step at a fraction
            // of 0.5 gives 1 px.
            xOffset = geo.step * renderFraction;
        }
        else
        {
            workingInput.assign (static_cast<size_t> (geo.columnCount), noLevel);
            xOffset = geo.step * scrollFraction;
        }

        smoothValues (workingInput, inputSmoothing, smoothingScratch);
        inputLinePath.clear();
        inputAreaPath.clear();
        curveBuilder.build (workingInput, geo, xOffset, &inputLinePath, &inputAreaPath);

        paintInputLayers (g, geo, thresholdY);
        paintDetectorLine (g, geo, fromRenderArrays, xOffset);
        paintEdgeFades (g, geo);
        paintThreshold (g, geo, thresholdY);
    }

    g.setColour (accent);
    g.strokePath (borderPath, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void WaveformDisplay::paintInputLayers (juce::Graphics& g, const WaveformGeometry& geo, float thresholdY)
{
    // A NaN glow also fails this test, so nothing is drawn.
    if (inputAreaPath.isEmpty() || ! (inputGlow > 0.001f))
        return;

    // what rises above the threshold is drawn brighter: the same area twice
    {
        const juce::Graphics::ScopedSaveState aboveThreshold (g);
        clipToPlot (g, geo, thresholdY);
        // Above the threshold, this 0.92 layer and the 0.5 layer below overlap, which makes that
        // part brighter.
        g.setColour (inputFill.withAlpha (inputGlow * 0.92f));
        g.fillPath (inputAreaPath);
    }

    {
        const juce::Graphics::ScopedSaveState wholeArea (g);
        clipToPlot (g, geo, geo.base);
        g.setColour (inputFill.withAlpha (inputGlow * 0.5f));
        g.fillPath (inputAreaPath);
    }

    if (! inputLinePath.isEmpty())
    {
        const juce::Graphics::ScopedSaveState outline (g);
        // The outline is clipped at the plot's bottom, so it stops there while the fill runs down
        // to base.
        clipToPlot (g, geo, geo.bottom);
        g.setColour (inputLine.withAlpha (inputGlow));
        g.strokePath (inputLinePath, juce::PathStrokeType (1.15f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void WaveformDisplay::paintDetectorLine (juce::Graphics& g, const WaveformGeometry& geo, bool fromRenderArrays, float xOffset)
{
    const int mode = getModeIndex();

    // The path is built while the mode is active and not bypassed, or while the glow is still
    // fading. It is stroked only while the glow is above 0.001.
    if (! ((mode != 0 && ! isBypassed()) || detectorGlow > 0.001f))
        return;

    detectorPath.clear();

    if (fromRenderArrays)
        workingDetector.assign (renderDetector.begin(), renderDetector.end());
    else
        workingDetector.assign (static_cast<size_t> (geo.columnCount), noLevel);

    // outside Basic the line runs along the floor where the detector was silent
    if (mode != 0)
        for (auto& value : workingDetector)
            if (! std::isfinite (value))
                value = -60.0f;

    const float roundness = juce::jlimit (0.0f, 1.0f, processor.getWaveRoundnessPct() * 0.01f);
    // A roundness of 0 % gives a smoothing of 0.28, and 100 % gives 0.46.
    smoothValues (workingDetector, juce::jlimit (0.0f, 1.0f, roundness * 0.18f + 0.28f), smoothingScratch);
    curveBuilder.build (workingDetector, geo, xOffset, &detectorPath, nullptr);

    if (! pathHasSegments (detectorPath) || ! (detectorGlow > 0.001f))
        return;

    const juce::Graphics::ScopedSaveState clipped (g);
    clipToPlot (g, geo, geo.bottom);
    g.setColour (detectorLine.withAlpha (detectorGlow));
    g.strokePath (detectorPath, juce::PathStrokeType (juce::jlimit (1.0f, 10.0f, processor.getWaveThicknessPx()),
                                                      juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void WaveformDisplay::paintEdgeFades (juce::Graphics& g, const WaveformGeometry& geo) const
{
    // still inside the outline's clip: the oldest columns fade into the background, the newest a little
    const float fade = edgeFadeWidth (geo);
    const float height = geo.bottom - 7.5f;

    g.setGradientFill (juce::ColourGradient (background.withAlpha (static_cast<juce::uint8> (245)), geo.x0, 0.0f,
                                             background.withAlpha (static_cast<juce::uint8> (0)), geo.x0 + 1.75f * fade, 0.0f, false));
    g.fillRect (juce::Rectangle<float> (geo.x0, 7.5f, 1.75f * fade, height));

    const float start = geo.right - 1.5f * fade;
    g.setGradientFill (juce::ColourGradient (background.withAlpha (static_cast<juce::uint8> (0)), start, 0.0f,
                                             background.withAlpha (static_cast<juce::uint8> (214)), geo.right, 0.0f, false));
    g.fillRect (juce::Rectangle<float> (start, 7.5f, 1.5f * fade, height));
}

void WaveformDisplay::paintThreshold (juce::Graphics& g, const WaveformGeometry& geo, float thresholdY) const
{
    g.setColour (accent.withAlpha (static_cast<juce::uint8> (230)));
    // A 3 px bar starting 4 px above the threshold's y. It reaches 2 px past the plot on each
    // side.
    g.fillRect (juce::Rectangle<int> (juce::roundToInt (geo.x0) - 2, juce::roundToInt (thresholdY) - 4,
                                      juce::roundToInt (geo.plotWidth) + 4, 3));

    g.setColour (accent);
    g.setFont (juce::Font (makeJostBlackFont (18.0f)));
    // The label box ends 16 px short of the component's right edge and sits 20 px above the bar.
    g.drawText ("THRESHOLD", juce::Rectangle<int> (getWidth() - 108, juce::roundToInt (thresholdY - 20.0f), 92, 24),
                juce::Justification::topRight, false);
}

//==============================================================================
void WaveformDisplay::mouseDown (const juce::MouseEvent& event)
{
    // A click moves the threshold to the pointer at once, as a drag does.
    setThresholdFromY (event);
}

void WaveformDisplay::mouseDrag (const juce::MouseEvent& event)
{
    setThresholdFromY (event);
}

void WaveformDisplay::setThresholdFromY (const juce::MouseEvent& event)
{
    const auto geo = geometry();
    // The pointer is mapped on the same top and bottom as the drawing, so the bar follows the
    // pointer.
    const float dB = thresholdDbAtPointerY (static_cast<float> (event.y), geo.top, geo.bottom);

    if (thresholdParameter != nullptr)
        thresholdParameter->setValueNotifyingHost (thresholdParameter->getNormalisableRange().convertTo0to1 (dB));

    repaint();
}
