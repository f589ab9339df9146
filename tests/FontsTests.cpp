/*
 * Checks the font helpers against fixed tables. Each embedded typeface accessor must return a
 * non-null face with an exact family and style. Each font factory must build FontOptions that
 * carry its accessor's typeface, the requested height and a fixed fallback flag.
 * chooseTypefaceForName must map a font's family name and bold flag to one embedded face. Rows
 * hold function pointers, and EXPECT_EQ on Typeface::Ptr compares pointers, so these tests check
 * that the same shared face object comes back, not merely an equal one.
 */
#include "uikit/Fonts.h"

#include <gtest/gtest.h>

namespace
{
TEST (FontsTest, EveryEmbeddedTypefaceLoads)
{
    for (const auto& typeface : { montserratMediumTypeface(), montserratLightTypeface(),
                                  montserratBoldTypeface(), jostBlackTypeface() })
    {
        ASSERT_NE (typeface, nullptr);
        // The check ignores case and accepts either family, so it only proves the face came from
        // one of the two embedded families. TypefaceAccessorTest checks the exact family and style
        // of each accessor.
        EXPECT_TRUE (typeface->getName().containsIgnoreCase ("montserrat")
                     || typeface->getName().containsIgnoreCase ("jost"));
    }
}

// One accessor row: name becomes the test's suffix, typeface is the accessor under test, and
// family and style are the exact strings the face must report.
struct AccessorCase
{
    const char* name;
    juce::Typeface::Ptr (*typeface)();
    const char* family;
    const char* style;
};

// Lets gtest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo (const AccessorCase& c, std::ostream* os) { *os << c.name; }

class TypefaceAccessorTest : public testing::TestWithParam<AccessorCase> {};

// Each accessor hands out its own face: the family and style read from the embedded font file.
TEST_P (TypefaceAccessorTest, GivesItsFamilyAndStyle)
{
    const auto& c = GetParam();
    const auto typeface = c.typeface();
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName().toStdString(), c.family);
    EXPECT_EQ (typeface->getStyle().toStdString(), c.style);
}

INSTANTIATE_TEST_SUITE_P (Table, TypefaceAccessorTest,
    testing::Values (AccessorCase { "montserratMedium", montserratMediumTypeface, "Montserrat", "Medium" },
                     AccessorCase { "montserratLight", montserratLightTypeface, "Montserrat", "Light" },
                     AccessorCase { "montserratBold", montserratBoldTypeface, "Montserrat", "Bold" },
                     AccessorCase { "jostBlack", jostBlackTypeface, "Jost", "Black" }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

struct FactoryCase
{
    const char* name;
    juce::FontOptions (*make) (float);
    juce::Typeface::Ptr (*typeface)();
    bool fallback;
};

class FontFactoryTest : public testing::TestWithParam<FactoryCase> {};

TEST_P (FontFactoryTest, CarriesItsTypefaceHeightAndFallback)
{
    const auto& c = GetParam();
    const auto options = c.make (17.0f);
    EXPECT_EQ (options.getTypeface(), c.typeface());
    EXPECT_FLOAT_EQ (options.getHeight(), 17.0f);
    EXPECT_EQ (options.getFallbackEnabled(), c.fallback);

    // A Font built from the options must keep the very same typeface pointer, not look up another
    // face by name.
    const juce::Font font (options);
    EXPECT_EQ (font.getTypefacePtr(), c.typeface());
}

INSTANTIATE_TEST_SUITE_P (Table, FontFactoryTest,
    testing::Values (FactoryCase { "medium", makeMediumFont, montserratMediumTypeface, false },
                     FactoryCase { "bold", makeBoldFont, montserratBoldTypeface, false },
                     FactoryCase { "jostBlack", makeJostBlackFont, jostBlackTypeface, false },
                     FactoryCase { "mediumFallback", makeMediumFontWithFallback, montserratMediumTypeface, true },
                     FactoryCase { "boldFallback", makeBoldFontWithFallback, montserratBoldTypeface, true },
                     FactoryCase { "lightFallback", makeLightFontWithFallback, montserratLightTypeface, true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Boldness is read from the Font itself: the bold factory must set the bold style, while the
// medium factory leaves it plain.
TEST (FontFactoryTest, OnlyTheBoldFactoryMakesABoldFont)
{
    EXPECT_TRUE (juce::Font (makeBoldFont (16.0f)).isBold());
    EXPECT_FALSE (juce::Font (makeMediumFont (16.0f)).isBold());
}

struct ChoiceCase
{
    const char* name;
    const char* family;
    bool bold;
    juce::Typeface::Ptr (*expected)();
};

class TypefaceChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P (TypefaceChoiceTest, FollowsTheFamilyName)
{
    const auto& c = GetParam();
    const juce::Font font (juce::FontOptions (c.family, 16.0f, c.bold ? juce::Font::bold : juce::Font::plain));
    EXPECT_EQ (chooseTypefaceForName (font), c.expected());
}

// The rows pin the choice rules. Matching ignores case. A Light family stays light even when bold.
// Bold Montserrat picks the bold face and bold Jost picks Jost Black. An unknown family gets
// Montserrat Medium, and a name containing both families resolves to Montserrat.
INSTANTIATE_TEST_SUITE_P (Table, TypefaceChoiceTest,
    testing::Values (ChoiceCase { "lightStaysLightWhenBold", "Montserrat Light", true, montserratLightTypeface },
                     ChoiceCase { "capitalBoldMontserrat", "MONTSERRAT", true, montserratBoldTypeface },
                     ChoiceCase { "plainMontserrat", "Montserrat", false, montserratMediumTypeface },
                     ChoiceCase { "boldJost", "Jost", true, jostBlackTypeface },
                     ChoiceCase { "otherFamily", "Arial", true, montserratMediumTypeface },
                     ChoiceCase { "montserratWinsOverJost", "Jost Montserrat", false, montserratMediumTypeface }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
