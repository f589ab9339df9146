#include "uikit/ShadowCache.h"

#include "uikit/StackBlur.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
struct ShadowImageCache
{
    ShadowImageCache()
    {
        // An image made first creates JUCE's leak counters for images before the cache is
        // complete, so they are destroyed after it when the module unloads.
        const juce::Image warmUp (juce::Image::ARGB, 1, 1, true, juce::SoftwareImageType());
    }

    std::map<ShadowKey, juce::Image> images;
};

std::map<ShadowKey, juce::Image>& shadowImages()
{
    static ShadowImageCache cache;
    return cache.images;
}

float sanitisedRadius (float cornerRadius)
{
    return std::isfinite (cornerRadius) ? std::max (0.0f, cornerRadius) : 0.0f;
}
} // namespace

juce::Image renderShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blur)
{
    width = std::max (1, width);
    height = std::max (1, height);
    const int margin = std::max (6, 2 * blur + 6);

    // A software image: the blur works on its pixels in place, which a native image might have to
    // copy to and from the graphics card.
    juce::Image image (juce::Image::ARGB, width + 2 * margin, height + 2 * margin, true, juce::SoftwareImageType());

    {
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillRoundedRectangle ((float) margin, (float) margin, (float) width, (float) height,
                                sanitisedRadius (cornerRadius));
    }

    if (image.getWidth() > 0 && image.getHeight() > 0 && blur > 0)
    {
        const int radius = std::clamp (blur, 2, maxStackBlurRadius);
        switch (image.getFormat())
        {
            case juce::Image::ARGB:          stackBlurARGB (image, radius); break;
            case juce::Image::RGB:           stackBlurRGB (image, radius); break;
            case juce::Image::SingleChannel: stackBlurSingleChannel (image, radius); break;
            case juce::Image::UnknownFormat: break;
        }
    }

    return image;
}

const juce::Image& getCachedShadow (int width, int height, float cornerRadius, juce::Colour colour, int blur)
{
    width = std::max (1, width);
    height = std::max (1, height);
    blur = std::max (2, blur);
    cornerRadius = sanitisedRadius (cornerRadius);

    const ShadowKey key { width, height, juce::roundToInt (cornerRadius * 100.0f), blur,
                          static_cast<int> (colour.getARGB()) };

    auto& images = shadowImages();
    if (const auto found = images.find (key); found != images.end())
        return found->second;

    return images.emplace (key, renderShadowImage (width, height, cornerRadius, colour, blur)).first->second;
}

size_t shadowCacheEntryCount()
{
    return shadowImages().size();
}
