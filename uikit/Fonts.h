#pragma once

#include <juce_graphics/juce_graphics.h>

/** The four typefaces that travel inside the module, and the font factories every part of the
    interface uses instead of building fonts itself.

    Each typeface is created once per process from the embedded font data, on first use and from
    whichever thread asks first, and is kept until the module unloads, so no font outlives it.
    Every factory returns options that carry their typeface: JUCE asks only the default
    look-and-feel for a typeface by name, so a font that named its family alone could fall back to
    a system font inside a host. */

/** Creates the four typefaces (Medium, Light, Bold, Jost Black) if they do not exist yet. */
void preloadTypefaces();

/** New references to the shared typefaces; null when the font data could not be read. */
juce::Typeface::Ptr montserratMediumTypeface();
juce::Typeface::Ptr montserratLightTypeface();
juce::Typeface::Ptr montserratBoldTypeface();
juce::Typeface::Ptr jostBlackTypeface();

/** The family names the product's fonts answer to. */
const juce::String& montserratFamilyName();      // "Montserrat"
const juce::String& montserratLightFamilyName(); // "Montserrat Light"
const juce::String& jostFamilyName();            // "Jost"

/** Maps a font to one of the four typefaces by its family name: a Montserrat family gives Light
    when the name also says "light", else Bold for a bold font and Medium otherwise; a Jost family
    gives Jost Black; anything else gives Montserrat Medium. */
juce::Typeface::Ptr chooseTypefaceForName (const juce::Font& font);

/** Font factories: the height in pixels, the typeface carried, font fallback as named. */
juce::FontOptions makeMediumFont (float height);
juce::FontOptions makeBoldFont (float height);
juce::FontOptions makeJostBlackFont (float height);
juce::FontOptions makeMediumFontWithFallback (float height);
juce::FontOptions makeBoldFontWithFallback (float height);
juce::FontOptions makeLightFontWithFallback (float height);
