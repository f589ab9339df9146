#include "uikit/BarButton.h"
#include "uikit/EphemeralOverlay.h"
#include "uikit/Fonts.h"
#include "uikit/InfoPanel.h"
#include "uikit/JoinedUnderlay.h"
#include "uikit/LearnProgressBar.h"
#include "uikit/VyxsenHitboxLNF.h"
#include "uikit/VyxsenPanelToggleHitboxButton.h"

#include "support/AudioTestUtils.h"
#include "support/ComponentImages.h"

#include <gtest/gtest.h>

/** The controls put together as the editor shows them, painted at several scales. Set
    TORB_TEST_PICTURES to a folder to keep the pictures and look at them. */
namespace
{
const juce::Colour background { 0xFF1E1E1E };

/** A dark field holding some controls, painted at 1x and 2x. */
class Scene : public juce::Component
{
public:
    Scene (int width, int height)
    {
        setBounds (0, 0, width, height);
    }

    void paint (juce::Graphics& g) override { g.fillAll (background); }

    void save (const juce::String& name)
    {
        for (const auto scale : { 1.0f, 2.0f })
            ComponentImages::saveForViewing (ComponentImages::paint (*this, scale),
                                             name + "-" + juce::String (juce::roundToInt (scale)) + "x");
    }
};

/** Lets the message loop run until the timer's animation has ended (two seconds at most, longer
    in a slower build: TestUtils::waitLimit). */
void settle (const juce::Timer& animation)
{
    const auto deadline = juce::Time::getMillisecondCounter() + TestUtils::waitLimit (2000);
    do
        TestUtils::pumpMessages (20);
    while (animation.isTimerRunning() && juce::Time::getMillisecondCounter() < deadline);
}

std::unique_ptr<BarButton> headerButton (const juce::String& text, float fontHeight, bool left, bool right)
{
    auto button = std::make_unique<BarButton> (text, juce::Font (makeMediumFont (fontHeight)));
    button->useHoverFillStyle();
    button->setCornerRadius (12.0f);
    button->setRoundedCorners (left, right, left, right);
    return button;
}

/** The header row of the editor: the preset bar, the A/B pair, "+" and "BYP". */
struct HeaderBar : public Scene
{
    HeaderBar() : Scene (880, 64)
    {
        previous = headerButton ("<", 18.0f, true, false);
        previous->setAlternateTextColour (true);
        display = std::make_unique<BarButton> ("Kick Natural Decay", juce::Font (makeMediumFontWithFallback (17.0f)));
        display->useHoverFillStyle();
        display->setRoundedCorners (false, false, false, false);
        display->setAlternateTextColour (true);
        display->getProperties().set ("isPresetDisplay", true);
        next = headerButton (">", 18.0f, false, true);
        next->setAlternateTextColour (true);
        slotA = headerButton ("A", 18.0f, true, false);
        slotA->setSelected (true);
        slotB = headerButton ("B", 18.0f, false, true);
        advanced = headerButton ("+", 23.0f, true, true);
        bypass = headerButton ("BYP", 18.0f, true, true);
        bypass->setToggleState (true, juce::dontSendNotification);

        addAndMakeVisible (underlay);
        for (auto* b : { previous.get(), next.get(), display.get(), slotA.get(), slotB.get(), advanced.get(), bypass.get() })
            addAndMakeVisible (b);

        previous->setBounds (172, 15, 34, 34);
        bypass->setBounds (782, 15, 50, 34);
        advanced->setBounds (736, 15, 34, 34);
        slotB->setBounds (690, 15, 34, 34);
        slotA->setBounds (656, 15, 34, 34);
        next->setBounds (610, 15, 34, 34);
        display->setBounds (206, 15, 404, 34);

        underlay.setPairs (previous.get(), display.get(), display.get(), next.get(), slotA.get(), slotB.get(),
                           juce::Colour (0xFF383838));
        underlay.setBounds (getLocalBounds());
    }

    vyxRescale::JoinedUnderlay underlay;
    std::unique_ptr<BarButton> previous, display, next, slotA, slotB, advanced, bypass;
};

TEST (ControlPictures, HeaderBar)
{
    HeaderBar header;
    // The pointer rests on ">": its hover eases in over a quarter second.
    header.next->mouseEnter (ComponentImages::noButton (*header.next));
    settle (*header.next);
    header.save ("header-bar");

    // At 1.25x the seams fall on half pixels, each covered half by either button. Without the
    // underlay the dark background shows through as a line (about FF313131); with it the seam
    // keeps the buttons' grey, give or take the rounding of blending grey over grey.
    const auto image = ComponentImages::paint (header, 1.25f);
    ComponentImages::saveForViewing (image, "header-bar-1.25x");
    const int y = juce::roundToInt (32.0f * 1.25f);
    for (const int seam : { 206, 690 })
    {
        const int x = static_cast<int> (static_cast<float> (seam) * 1.25f);
        EXPECT_TRUE (ComponentImages::closeTo (image.getPixelAt (x, y), juce::Colour (0xFF383838), 3))
            << seam << ": " << std::hex << image.getPixelAt (x, y).getARGB();
    }
}

TEST (ControlPictures, PresetDisplays)
{
    Scene scene (440, 120);
    std::vector<std::unique_ptr<BarButton>> displays;
    struct Row
    {
        const char* text;
        int width;
        bool fits;
    };
    const Row rows[] { { "Kick Natural Decay", 404, true }, { "Kick Natural Decay", 120, false },
                       { "Factory/Default", 90, false } };
    int y = 10;
    for (const auto& row : rows)
    {
        auto& display = displays.emplace_back (std::make_unique<BarButton> (row.text, juce::Font (makeMediumFontWithFallback (17.0f))));
        display->useHoverFillStyle();
        display->setAlternateTextColour (true);
        display->getProperties().set ("isPresetDisplay", true);
        display->setBounds (10, y, row.width, 34);
        scene.addAndMakeVisible (*display);
        y += 38;
    }
    scene.save ("preset-displays");

    // A name that fits is centred; one that does not keeps 8 px free on either side.
    const auto image = ComponentImages::paint (scene);
    for (size_t i = 0; i < displays.size(); ++i)
    {
        const auto area = displays[i]->getBounds();
        const auto ink = ComponentImages::boundsOf (image, [] (juce::Colour c) { return c.getBrightness() > 0.5f; }, area);
        ASSERT_FALSE (ink.isEmpty()) << rows[i].text << " at " << rows[i].width;
        if (rows[i].fits)
        {
            EXPECT_NEAR (ink.getX() - area.getX(), area.getRight() - ink.getRight(), 2) << ink.toString();
        }
        else
        {
            EXPECT_GE (ink.getX(), area.getX() + 8) << rows[i].text << " at " << rows[i].width << ": " << ink.toString();
            EXPECT_LE (ink.getRight(), area.getRight() - 8) << rows[i].text << " at " << rows[i].width << ": " << ink.toString();
        }
    }
}

TEST (ControlPictures, ModeSelector)
{
    Scene scene (288, 56);
    std::vector<std::unique_ptr<BarButton>> buttons;
    int x = 16;
    for (const auto* text : { "BASIC", "KICK", "SNARE", "TOMS" })
    {
        auto& button = buttons.emplace_back (std::make_unique<BarButton> (text, juce::Font (makeBoldFont (17.0f))));
        button->getProperties().set ("role", "mode");
        button->setCornerRadius (12.0f);
        button->setRoundedCorners (true, true, false, false);
        button->setBounds (x, 12, 64, 32);
        scene.addAndMakeVisible (*button);
        x += 64;
    }
    buttons[1]->setSelected (true);
    buttons[2]->mouseEnter (ComponentImages::noButton (*buttons[2]));
    settle (*buttons[2]);
    scene.save ("mode-selector");

    // The selected button is accent with light text, the others grey-blue with dark text.
    const auto image = ComponentImages::paint (scene);
    EXPECT_EQ (image.getPixelAt (84, 40).getARGB(), 0xFFD368ACu);
    EXPECT_EQ (image.getPixelAt (20, 40).getARGB(), 0xFF4F6C74u);
}

TEST (ControlPictures, InfoPanelWithLinkButtons)
{
    Scene scene (256, 304);
    InfoPanel panel;
    panel.setBounds (8, 8, 240, 288);
    scene.addAndMakeVisible (panel);

    std::vector<std::unique_ptr<BarButton>> links;
    int y = 152;
    for (const auto* text : { "MANUAL", "WEBSITE", "SHORTCUTS" })
    {
        auto& button = links.emplace_back (std::make_unique<BarButton> (text, juce::Font (makeMediumFont (15.0f))));
        button->useFilledStyle();
        button->setCornerRadius (12.0f);
        button->setCustomColours (juce::Colour (0xFF2D2D2D), juce::Colours::white);
        button->getProperties().set ("hoverARGB", static_cast<int> (0xFF4C4C4Cu));
        button->setBounds (56, y, 128, 32);
        panel.addAndMakeVisible (*button);
        y += 40;
    }
    // SHORTCUTS is on; the pointer rests on WEBSITE.
    links[2]->setCustomColours (juce::Colour (0xFFD368AC), juce::Colours::white);
    links[2]->getProperties().set ("hoverARGB", static_cast<int> (0xFFDC91C2u));
    links[1]->mouseEnter (ComponentImages::noButton (*links[1]));
    settle (*links[1]);
    scene.save ("info-panel");

    const auto image = ComponentImages::paint (scene);
    EXPECT_EQ (image.getPixelAt (8 + 60, 152 + 8 + 4).getARGB(), 0xFF2D2D2Du);
    EXPECT_EQ (image.getPixelAt (8 + 60, 192 + 8 + 4).getARGB(), 0xFF4C4C4Cu);
    EXPECT_EQ (image.getPixelAt (8 + 60, 232 + 8 + 4).getARGB(), 0xFFD368ACu);
}

TEST (ControlPictures, LearnProgressAndOverlays)
{
    Scene scene (448, 120);
    LearnProgressBar empty, half, full;
    empty.progress = 0.0005f;
    half.progress = 0.5f;
    full.progress = 1.0f;
    int x = 16;
    for (auto* bar : { &empty, &half, &full })
    {
        bar->setBounds (x, 16, 64, 32);
        scene.addAndMakeVisible (bar);
        x += 80;
    }

    // A flash at its peak over a button, and the bypass dimmer over half of a bar.
    BarButton flashed ("COPY", juce::Font (makeMediumFont (14.0f)));
    flashed.useFilledStyle();
    flashed.setBounds (256, 16, 96, 32);
    scene.addAndMakeVisible (flashed);
    EphemeralOverlay flash;
    scene.addChildComponent (flash);
    flash.setBounds (flashed.getBounds());
    flash.startFlash (60, 260, 0.4f, 1);
    for (int tick = 0; tick < 4; ++tick)
        flash.timerCallback();

    LearnProgressBar dimmedBar;
    dimmedBar.progress = 0.7f;
    dimmedBar.setBounds (16, 72, 416, 32);
    scene.addAndMakeVisible (dimmedBar);
    EphemeralOverlay dimmer;
    scene.addChildComponent (dimmer);
    dimmer.setOverlayColour (juce::Colours::black);
    dimmer.setCornerRadius (0.0f);
    dimmer.setBounds (224, 64, 224, 56);
    dimmer.fadeIn (0.8f);
    while (dimmer.isTimerRunning())
        dimmer.timerCallback();

    ASSERT_NEAR (dimmer.getAlpha(), 0.8f, 1.0e-6f);
    scene.save ("learn-progress-and-overlays");
    flash.stopTimer();
    const auto image = ComponentImages::paint (scene);
    const juce::Colour track { 0xFF2D2D2D }, accent { 0xFFD368AC };

    // The three bars: nothing, half and all of the track in the accent.
    EXPECT_EQ (image.getPixelAt (16 + 32, 32), track);
    EXPECT_EQ (image.getPixelAt (96 + 16, 32), accent);
    EXPECT_EQ (image.getPixelAt (96 + 48, 32), track);
    EXPECT_EQ (image.getPixelAt (176 + 32, 32), accent);

    // The flash lays its white over the button, at its own opacity.
    const auto flashAlpha = flash.getAlpha();
    EXPECT_GT (flashAlpha, 0.3f);
    flash.setVisible (false);
    const auto unflashed = ComponentImages::paint (scene).getPixelAt (256 + 6, 32);
    const auto underFlash = image.getPixelAt (256 + 6, 32);
    const auto expectedFlash = unflashed.overlaidWith (juce::Colours::white.withAlpha (0.2f * flashAlpha));
    EXPECT_TRUE (ComponentImages::closeTo (underFlash, expectedFlash, 2))
        << underFlash.toDisplayString (true) << " for " << expectedFlash.toDisplayString (true);

    // The dimmer leaves a fifth of what it covers: the bar's accent to its left stays whole.
    const auto dimmed = [&dimmer] (juce::Colour c) { return juce::Colours::black.interpolatedWith (c, 1.0f - dimmer.getAlpha()); };
    EXPECT_EQ (image.getPixelAt (200, 88), accent);
    for (const auto& [column, under] : { std::pair { 260, accent }, std::pair { 400, track } })
        EXPECT_TRUE (ComponentImages::closeTo (image.getPixelAt (column, 88), dimmed (under), 2))
            << column << ": " << image.getPixelAt (column, 88).toDisplayString (true);
}

TEST (ControlPictures, HitboxOverTheLogoArea)
{
    Scene scene (192, 64);
    // Something of the header's logo under the hit area, to see the box darken it.
    juce::Label logo ({}, "TORB");
    logo.setFont (juce::Font (makeBoldFont (28.0f)));
    logo.setColour (juce::Label::textColourId, juce::Colour (0xFFF2F0E9));
    logo.setJustificationType (juce::Justification::centred);
    logo.setBounds (32, 0, 128, 64);
    scene.addAndMakeVisible (logo);

    const auto lookAndFeel = makeHitboxLookAndFeel();
    VyxsenPanelToggleHitboxButton hitbox ("");
    hitbox.setLookAndFeel (lookAndFeel.get());
    hitbox.setBounds (32, 0, 128, 64);
    scene.addAndMakeVisible (hitbox);
    const auto plain = ComponentImages::paint (scene);

    hitbox.mouseEnter (ComponentImages::noButton (hitbox));
    settle (hitbox);
    scene.save ("hitbox-hovered");
    const auto hovered = ComponentImages::paint (scene);
    hitbox.setLookAndFeel (nullptr);
    ASSERT_EQ (hitbox.getFadeAmount(), 1.0f);

    // The box darkens the logo under it to a fifth, and nothing beside it.
    juce::Point<int> brightest;
    for (int y = 8; y < 56; ++y)
        for (int x = 44; x < 148; ++x)
            if (plain.getPixelAt (x, y).getBrightness() > plain.getPixelAt (brightest.x, brightest.y).getBrightness())
                brightest = { x, y };
    const auto letter = plain.getPixelAt (brightest.x, brightest.y);
    ASSERT_GT (letter.getBrightness(), 0.9f) << brightest.toString();
    const auto expected = letter.interpolatedWith (juce::Colour (0xFF1C1C1C), 0.8f);
    EXPECT_TRUE (ComponentImages::closeTo (hovered.getPixelAt (brightest.x, brightest.y), expected, 2))
        << hovered.getPixelAt (brightest.x, brightest.y).toDisplayString (true);
    for (const auto x : { 16, 176 })
        EXPECT_EQ (hovered.getPixelAt (x, 32), plain.getPixelAt (x, 32)) << x;
}
} // namespace
