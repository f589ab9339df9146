#include "editor/ThresholdScale.h"
#include "editor/ThresholdThumbSlider.h"
#include "support/DrumTracks.h"
#include "support/ComponentImages.h"
#include "support/WaveformTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr int hostBlock = 512;

/** A processor in a host: a kick track runs through it block by block while the display, its
    clock moving with the audio, refreshes after each block as a 94 Hz screen would. */
struct LiveDisplay
{
    explicit LiveDisplay (const char* mode)
    {
        harness.prepare (48000.0, hostBlock);
        harness.set ("Mode", modeIndex (mode));
        harness.set ("Threshold", -24.0f);
        harness.processor.editorOpened(); // the waveform feed runs while an editor is open
        display = std::make_unique<WaveformDisplay> (harness.processor, clock.function());
        display->setSize (304, 224);

        track = DrumTracks::makeTrack ({ DrumTracks::Target::Kick, 48000.0, 2, 1, {} });
    }

    ~LiveDisplay() { harness.processor.editorClosed(); }

    static float modeIndex (const char* mode)
    {
        const juce::StringArray modes { "Basic", "Kick", "Snare", "Toms" };
        return static_cast<float> (modes.indexOf (mode));
    }

    /** Plays the next seconds of the track (from its start again when it runs out). */
    void play (double seconds)
    {
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> block (2, hostBlock);
        const int blocks = static_cast<int> (seconds * 48000.0 / hostBlock);
        for (int b = 0; b < blocks; ++b)
        {
            if (position + hostBlock > track.audio.getNumSamples())
                position = 0;
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, track.audio, ch, position, hostBlock);
            position += hostBlock;
            harness.processor.processBlock (block, midi);
            clock.now += hostBlock / 48.0;
            display->refresh();
        }
    }

    TestUtils::ProcessorHarness harness;
    TestUtils::ManualClock clock;
    std::unique_ptr<WaveformDisplay> display;
    DrumTracks::Track track;
    int position = 0;
};

/** Pixels close to a colour (any alpha over the display's dark background). */
int countPixels (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> matches)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (matches (image.getPixelAt (x, y)))
                ++count;
    return count;
}

bool isDetectorGrey (juce::Colour c)
{
    // "CECDC9" at full glow: light and colourless, unlike the blue input and the pink accent
    return c.getRed() > 150 && c.getGreen() > 150 && c.getBlue() > 140 && std::abs (c.getRed() - c.getBlue()) < 25;
}

bool isInputBlue (juce::Colour c)
{
    // "4F6B74" at 0.5 to 0.92 of its alpha over "231F1F": green and blue above red
    return c.getBlue() > c.getRed() + 8 && c.getGreen() > c.getRed() + 6 && c.getBlue() < 140;
}

bool isAccent (juce::Colour c)
{
    return c.getRed() > 150 && c.getGreen() < 130 && c.getBlue() > 120;
}

bool kitMissing()
{
    return ! DrumTracks::isKitInstalled();
}

TEST (WaveformPictureTest, AKickTrackInModeKick)
{
    ASSERT_FALSE (kitMissing()) << "install the Debian package " << DrumTracks::kitPackage;
    LiveDisplay live ("Kick");
    live.play (6.0);

    ASSERT_GT (live.display->getInputGlow(), 0.99f);
    ASSERT_GT (live.display->getDetectorGlow(), 0.99f);

    for (const float scale : { 1.0f, 2.0f })
    {
        const auto image = ComponentImages::paint (*live.display, scale);
        ComponentImages::saveForViewing (image, "waveform-kick-" + juce::String (juce::roundToInt (scale)) + "x");

        const auto at = [scale] (int x, int y) { return juce::Point<int> (juce::roundToInt (x * scale), juce::roundToInt (y * scale)); };
        const auto plot = juce::Rectangle<int> (20, 10, 260, 205) * scale;

        // the outline's rounded corner leaves the very corner clear; its top edge is the accent
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_TRUE (isAccent (image.getPixelAt (at (150, 1).x, at (150, 1).y)));

        // both curves are there, the input filled below its line
        EXPECT_GT (countPixels (image, plot, isInputBlue), 2000 * scale * scale);
        EXPECT_GT (countPixels (image, plot, isDetectorGrey), 150 * scale * scale);

        // the threshold bar at -24 dB, the full plot width
        const int barRow = juce::roundToInt (thresholdDbToY (-24.0f, 15.5f, 222.5f)) - 3;
        for (const int x : { 5, 150, 298 })
            EXPECT_TRUE (isAccent (image.getPixelAt (at (x, barRow).x, at (x, barRow).y))) << x;

        // the label stands above the bar at the right
        const auto label = juce::Rectangle<int> (196, barRow - 19, 92, 16) * scale;
        EXPECT_GT (countPixels (image, label, isAccent), 60 * scale * scale);
    }
}

TEST (WaveformPictureTest, TheThumbStripBesideTheDisplay)
{
    ASSERT_FALSE (kitMissing()) << "install the Debian package " << DrumTracks::kitPackage;
    LiveDisplay live ("Kick");
    live.play (6.0);

    // the layout's relative positions: the thumb 40 px left of the display, the same top
    juce::Component strip;
    ThresholdThumbSlider thumb (live.harness.processor);
    strip.setSize (344, 240);
    strip.addAndMakeVisible (thumb);
    strip.addAndMakeVisible (*live.display);
    thumb.setBounds (0, 0, 32, 240);
    live.display->setBounds (40, 0, 304, 224);
    live.play (0.1); // resized: the curves come back after a refresh

    for (const float scale : { 1.0f, 2.0f })
    {
        const auto image = ComponentImages::paint (strip, scale);
        ComponentImages::saveForViewing (image, "threshold-strip-" + juce::String (juce::roundToInt (scale)) + "x");

        // the thumb is drawn around the threshold's height, nowhere else
        const int thresholdY = juce::roundToInt (thresholdDbToY (-24.0f, 15.5f, 222.5f) * scale);
        const auto column = [&image, scale] (int y0, int y1)
        {
            return countPixels (image, juce::Rectangle<int> (0, y0, juce::roundToInt (32 * scale), y1 - y0),
                                [] (juce::Colour c) { return c.getAlpha() > 128; });
        };
        EXPECT_GT (column (thresholdY - juce::roundToInt (8 * scale), thresholdY + juce::roundToInt (8 * scale)), 0);
        EXPECT_EQ (column (0, thresholdY - juce::roundToInt (17 * scale)), 0);
        EXPECT_EQ (column (thresholdY + juce::roundToInt (17 * scale), image.getHeight()), 0);
    }
}

TEST (WaveformPictureTest, ThePictureRightAfterAResizeHasNoCurves)
{
    ASSERT_FALSE (kitMissing()) << "install the Debian package " << DrumTracks::kitPackage;
    LiveDisplay live ("Kick");
    live.play (3.0);

    live.display->setSize (300, 224);
    const auto image = ComponentImages::paint (*live.display);
    const auto plot = juce::Rectangle<int> (20, 10, 260, 205);
    EXPECT_EQ (countPixels (image, plot, isInputBlue), 0);
    EXPECT_EQ (countPixels (image, plot, isDetectorGrey), 0);
    EXPECT_TRUE (isAccent (image.getPixelAt (150, 1)));
}

//==============================================================================
struct DetectorCase
{
    const char* name;
    const char* mode;
    bool lineExpected;
};

class DetectorLineTest : public testing::TestWithParam<DetectorCase> {};

TEST_P (DetectorLineTest, OnlyOutsideBasic)
{
    const auto& c = GetParam();
    ASSERT_FALSE (kitMissing()) << "install the Debian package " << DrumTracks::kitPackage;
    LiveDisplay live (c.mode);
    live.play (3.0);

    const auto image = ComponentImages::paint (*live.display);
    const int grey = countPixels (image, { 20, 10, 260, 205 }, isDetectorGrey);
    EXPECT_GT (live.display->getInputGlow(), 0.99f);
    if (c.lineExpected)
    {
        EXPECT_GT (live.display->getDetectorGlow(), 0.99f);
        EXPECT_GT (grey, 150);
    }
    else
    {
        EXPECT_EQ (live.display->getDetectorGlow(), 0.0f);
        EXPECT_EQ (grey, 0);
    }
}

INSTANTIATE_TEST_SUITE_P (Table, DetectorLineTest,
    testing::Values (DetectorCase { "basic", "Basic", false },
                     DetectorCase { "kick", "Kick", true },
                     DetectorCase { "snare", "Snare", true },
                     DetectorCase { "toms", "Toms", true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (DetectorLineTest, FadesOutWithBypassInAboutAQuarterSecond)
{
    ASSERT_FALSE (kitMissing()) << "install the Debian package " << DrumTracks::kitPackage;
    LiveDisplay live ("Kick");
    live.play (3.0);
    ASSERT_GT (live.display->getDetectorGlow(), 0.99f);

    live.harness.set ("Bypass", 1.0f);
    float previous = live.display->getDetectorGlow();
    for (int step = 0; step < 6; ++step)
    {
        live.play (0.05);
        EXPECT_LT (live.display->getDetectorGlow(), previous) << step;
        previous = live.display->getDetectorGlow();
    }
    // a quarter second (24 frames of 10.7 ms): under a twentieth, the line barely there
    EXPECT_LT (previous, 0.05f);
    EXPECT_GT (previous, 0.01f);
    ComponentImages::saveForViewing (ComponentImages::paint (*live.display), "waveform-bypass-fading");

    live.play (0.5);
    EXPECT_LT (live.display->getDetectorGlow(), 0.001f);
    const auto image = ComponentImages::paint (*live.display);
    EXPECT_EQ (countPixels (image, { 20, 10, 260, 205 }, isDetectorGrey), 0);
    EXPECT_GT (live.display->getInputGlow(), 0.99f); // the input stays

    // and comes back when bypass is off
    live.harness.set ("Bypass", 0.0f);
    live.play (0.5);
    EXPECT_GT (live.display->getDetectorGlow(), 0.99f);
}
} // namespace
