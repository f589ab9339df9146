/*
 * Loads four typefaces from embedded font resources into one heap-held struct, built on the first
 * call to typefaces() and then shared, and hands them out along with FontOptions factories. Every
 * accessor, every factory and chooseTypefaceForName reach the typefaces through typefaces(), so no
 * call order is needed; preloadTypefaces only forces that construction early. A typeface whose
 * resource is missing stays null, and its factories then build options from a family name and
 * style flags instead.
 */
#include "uikit/Fonts.h"

#include "state/EmbeddedResources.h"

namespace
{
juce::Typeface::Ptr createTypeface (const char* resourceName)
{
    const auto font = findEmbeddedResource (resourceName);
    // A missing or unreadable resource yields null rather than an empty typeface.
    if (! font.isValid())
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (font.data, font.size);
}

struct ProductTypefaces
{
    juce::Typeface::Ptr medium = createTypeface ("MontserratMedium_ttf");
    juce::Typeface::Ptr light = createTypeface ("MontserratLight_ttf");
    juce::Typeface::Ptr bold = createTypeface ("MontserratBold_ttf");
    juce::Typeface::Ptr jostBlack = createTypeface ("JostBlack_ttf");
};

// Allocated once and never released: fonts made from these typefaces may live in objects that
// are destroyed after static destructors have run.
const ProductTypefaces& typefaces()
{
    // This is a function-local static, so the language runs its initialiser once, even when
    // several threads arrive first together.
    static const auto* const shared = new ProductTypefaces();
    return *shared;
}

juce::FontOptions makeFont (const juce::Typeface::Ptr& typeface, const juce::String& family,
                            int styleFlags, float height, bool fallback)
{
    // Built from the typeface itself: JUCE asserts when a typeface is added to options that
    // already name a family and style.
    const auto options = typeface != nullptr ? juce::FontOptions (typeface).withHeight (height)
                                             : juce::FontOptions (family, height, styleFlags);
    // Only this fallback setting differs between each plain factory and its WithFallback twin.
    return options.withFallbackEnabled (fallback);
}
} // namespace

void preloadTypefaces()
{
    (void) typefaces();
}

juce::Typeface::Ptr montserratMediumTypeface() { return typefaces().medium; }
juce::Typeface::Ptr montserratLightTypeface() { return typefaces().light; }
juce::Typeface::Ptr montserratBoldTypeface() { return typefaces().bold; }
juce::Typeface::Ptr jostBlackTypeface() { return typefaces().jostBlack; }

const juce::String& montserratFamilyName()
{
    static const juce::String name { "Montserrat" };
    return name;
}

const juce::String& montserratLightFamilyName()
{
    static const juce::String name { "Montserrat Light" };
    return name;
}

const juce::String& jostFamilyName()
{
    static const juce::String name { "Jost" };
    return name;
}

juce::Typeface::Ptr chooseTypefaceForName (const juce::Font& font)
{
    preloadTypefaces();
    // The name is lower-cased so matching ignores case. "light" is tested before boldness, so a
    // bold font named "Montserrat Light" still gets Light.
    const auto name = font.getTypefaceName().toLowerCase();

    if (name.contains ("montserrat"))
    {
        if (name.contains ("light"))
            return montserratLightTypeface();
        return font.isBold() ? montserratBoldTypeface() : montserratMediumTypeface();
    }

    if (name.contains ("jost"))
        return jostBlackTypeface();

    // Any name that matches neither family falls back to Medium.
    return montserratMediumTypeface();
}

juce::FontOptions makeMediumFont (float height)
{
    return makeFont (montserratMediumTypeface(), montserratFamilyName(), juce::Font::plain, height, false);
}

juce::FontOptions makeBoldFont (float height)
{
    return makeFont (montserratBoldTypeface(), montserratFamilyName(), juce::Font::bold, height, false);
}

juce::FontOptions makeJostBlackFont (float height)
{
    return makeFont (jostBlackTypeface(), jostFamilyName(), juce::Font::plain, height, false);
}

juce::FontOptions makeMediumFontWithFallback (float height)
{
    return makeFont (montserratMediumTypeface(), montserratFamilyName(), juce::Font::plain, height, true);
}

juce::FontOptions makeBoldFontWithFallback (float height)
{
    return makeFont (montserratBoldTypeface(), montserratFamilyName(), juce::Font::bold, height, true);
}

juce::FontOptions makeLightFontWithFallback (float height)
{
    return makeFont (montserratLightTypeface(), montserratLightFamilyName(), juce::Font::plain, height, true);
}
