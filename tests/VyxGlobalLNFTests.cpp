#include "uikit/Fonts.h"
#include "uikit/VyxGlobalLNF.h"

#include <gtest/gtest.h>

namespace
{
struct FamilyCase
{
    const char* name;
    const char* family;
    bool bold;
    juce::Typeface::Ptr (*expected)();
};

class GlobalLookAndFeelTypefaceTest : public testing::TestWithParam<FamilyCase> {};

TEST_P (GlobalLookAndFeelTypefaceTest, FollowsTheFamilyNameChoice)
{
    const auto& c = GetParam();
    const juce::Font font (juce::FontOptions (c.family, 15.0f, c.bold ? juce::Font::bold : juce::Font::plain));

    VyxGlobalLNF lookAndFeel;
    const auto typeface = lookAndFeel.getTypefaceForFont (font);
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface, c.expected());
    EXPECT_EQ (typeface, chooseTypefaceForName (font));
}

INSTANTIATE_TEST_SUITE_P (Table, GlobalLookAndFeelTypefaceTest,
    testing::Values (FamilyCase { "montserrat", "Montserrat", false, montserratMediumTypeface },
                     FamilyCase { "boldMontserrat", "Montserrat", true, montserratBoldTypeface },
                     FamilyCase { "boldMontserratLight", "Montserrat Light", true, montserratLightTypeface },
                     FamilyCase { "boldJost", "Jost", true, jostBlackTypeface },
                     FamilyCase { "systemFamily", "DejaVu Sans", false, montserratMediumTypeface },
                     FamilyCase { "defaultSans", "<Sans-Serif>", true, montserratMediumTypeface }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Installed as the default, it gives a font that names only a family the product's typeface:
// text drawn with such a font uses the embedded glyphs, not a system font.
TEST (GlobalLookAndFeel, AsTheDefaultSuppliesTheTypefaceOfAFontByName)
{
    // JUCE caches the typeface found for a family and style: start and end without entries.
    juce::Typeface::clearTypefaceCache();
    VyxGlobalLNF lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    const juce::Font font (juce::FontOptions ("Jost", 20.0f, juce::Font::plain));
    EXPECT_EQ (font.getTypefacePtr(), jostBlackTypeface());

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}
} // namespace
