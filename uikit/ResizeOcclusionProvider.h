#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vyxRescale
{
/** Implemented by a scaled editor that can cover the corner where the scaling surface puts its
    resize grip (a sliding panel, say): the grip neither draws over nor reacts inside the area. */
class ResizeOcclusionProvider
{
public:
    ResizeOcclusionProvider() = default;
    virtual ~ResizeOcclusionProvider() = default;

    /** The covered area in the editor's own (design) coordinates; empty when nothing covers it. */
    virtual juce::Rectangle<int> getResizeOcclusionArea() = 0;
};
} // namespace vyxRescale
