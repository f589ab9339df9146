#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The base look-and-feel of the interface kit: the framework's look with the product's own
    typefaces, chosen by the font's family name. */
class VyxGlobalLNF : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    /** The product typeface for a font: the family-name choice, Montserrat Medium when that has
        none, null only when no embedded typeface could be created. */
    static juce::Typeface::Ptr productTypefaceFor (const juce::Font& font);
};
