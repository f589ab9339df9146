/*
 * Draws the threshold handle and turns clicks and drags into threshold changes. paint reads the
 * parameter's raw value on each repaint and centres the image on the shared scale. Mouse events
 * convert y back to dB, normalise it through the parameter's range and notify the host.
 */
#include "editor/ThresholdThumbSlider.h"

#include "editor/ThresholdScale.h"
#include "engine/ParameterIds.h"
#include "state/EmbeddedResources.h"

namespace
{
juce::Image loadThumbImage()
{
    // the image cache decodes the picture once and keeps it by the address of its data
    const auto resource = findEmbeddedResource ("TORB_SLIDER_WHITE_png");
    // When the resource is missing the image stays null, so paint draws nothing, but clicks still
    // set the threshold.
    return resource.isValid() ? juce::ImageCache::getFromMemory (resource.data, static_cast<int> (resource.size))
                              : juce::Image();
}
} // namespace

ThresholdThumbSlider::ThresholdThumbSlider (TORBAPAudioProcessor& processorToUse)
    : processor (processorToUse)
{
    auto& tree = processor.getValueTreeState();
    thresholdValue = tree.getRawParameterValue (ParameterIds::threshold);
    thresholdParameter = tree.getParameter (ParameterIds::threshold);

    setOpaque (false);
    setInterceptsMouseClicks (true, true);
    thumbImage = loadThumbImage();
}

ThresholdThumbSlider::~ThresholdThumbSlider() = default;

float ThresholdThumbSlider::getScaleBottom() const noexcept
{
    // Example with width 20 and height 200: max(197, 0) + 1.5 - 10 = 188.5. Subtracting half the
    // width lets the square image's centre reach the scale's lowest point without being cut off.
    return static_cast<float> (std::max (getHeight() - 3, 0)) + 1.5f - static_cast<float> (getWidth()) * 0.5f;
}

void ThresholdThumbSlider::paint (juce::Graphics& g)
{
    if (thumbImage.isNull())
        return;

    const float size = static_cast<float> (getWidth());
    // With no raw value the handle is drawn at 0 dB, the top of the scale.
    const float threshold = thresholdValue != nullptr ? thresholdValue->load (std::memory_order_relaxed) : 0.0f;
    const float y = thresholdDbToY (threshold, getScaleTop(), getScaleBottom()) - size * 0.5f;

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (thumbImage, juce::Rectangle<float> (0.0f, std::round (y), std::round (size), std::round (size)));
}

void ThresholdThumbSlider::mouseDown (const juce::MouseEvent& event)
{
    setThresholdFromY (event);
}

void ThresholdThumbSlider::mouseDrag (const juce::MouseEvent& event)
{
    setThresholdFromY (event);
}

void ThresholdThumbSlider::setThresholdFromY (const juce::MouseEvent& event)
{
    const float dB = thresholdDbAtPointerY (static_cast<float> (event.y), getScaleTop(), getScaleBottom());

    if (thresholdParameter != nullptr)
    {
        thresholdParameter->beginChangeGesture();
        // setValueNotifyingHost takes 0..1, so the dB value goes through the parameter's own
        // normalisable range first.
        thresholdParameter->setValueNotifyingHost (thresholdParameter->getNormalisableRange().convertTo0to1 (dB));
        thresholdParameter->endChangeGesture();
    }

    repaint();
}
