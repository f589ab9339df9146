/*
 * Chooses product typefaces by font family name and falls back to Montserrat Medium when no name
 * matches. The choice is static so other look-and-feels can share it.
 */
#include "uikit/VyxGlobalLNF.h"

#include "uikit/Fonts.h"

juce::Typeface::Ptr VyxGlobalLNF::getTypefaceForFont (const juce::Font& font)
{
    return productTypefaceFor (font);
}

juce::Typeface::Ptr VyxGlobalLNF::productTypefaceFor (const juce::Font& font)
{
    if (auto typeface = chooseTypefaceForName (font))
        return typeface;
    return montserratMediumTypeface();
}
