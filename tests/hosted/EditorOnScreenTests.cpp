// The product's editor as a DAW shows it: the built module loaded through VST3, its view in a
// window on the virtual screen at 100 % and 200 %, the screen's pixels compared with where the
// layout puts each control over the background's captions.

#include "hosted/support/HostedEditorAtScale.h"
#include "hosted/support/VirtualScreen.h"
#include "support/AudioTestUtils.h"
#include "support/DrumTracks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr int designWidth = 880;
constexpr int designHeight = 416;

bool isAccent (juce::Colour c) { return c.getRed() > 170 && c.getBlue() > 130 && c.getGreen() < 140; }
bool isPinkKnob (juce::Colour c) { return c.getRed() > 170 && c.getBlue() > 110 && c.getGreen() < 140; }
bool isWhiteKnob (juce::Colour c) { return c.getBrightness() > 0.8f && c.getSaturation() < 0.15f; }
bool isBlueKnob (juce::Colour c) { return c.getBlue() > c.getRed() + 10 && c.getBrightness() > 0.3f; }

class TORBEditorOnScreen : public HostedEditorAtScale
{
protected:
    /** The screen's pixel at a point of the design, scaled to the window. */
    juce::Colour at (const juce::Image& shot, float x, float y) const
    {
        const auto p = onScreen ({ x, y });
        return shot.getPixelAt (p.x, p.y);
    }

    /** What the checks find wrong in the screen's picture of the editor, taken again while
        they fail (HostedEditorWindow::screenshotUntil) and kept under the name for looking at. */
    juce::StringArray screenshotAndCheck (const juce::String& name, const HostedEditorWindow::ScreenCheck& checks) const
    {
        return window->screenshotUntil (checks, VirtualScreen::pictureFile (name + "-" + juce::String (GetParam())));
    }

    /** Adds a problem when the test fails. */
    static void expect (juce::StringArray& problems, bool holds, const juce::String& what)
    {
        if (! holds)
            problems.add (what);
    }
};

TEST_P (TORBEditorOnScreen, EveryMainControlSitsWhereTheLayoutPutsItOverTheCaptions)
{
    const auto percent = GetParam();
    ASSERT_NO_FATAL_FAILURE (openWindow());
    ASSERT_TRUE (window->isShowing());

    const auto area = window->getEditorArea();
    EXPECT_EQ (area.getWidth(), designWidth * percent / 100);
    EXPECT_EQ (area.getHeight(), designHeight * percent / 100);

    const auto problems = screenshotAndCheck ("torb-hosted", [this] (const juce::Image& shot)
    {
        juce::StringArray p;
        const auto colourAt = [&] (float x, float y) { return at (shot, x, y).toDisplayString (true); };

        // The big knobs are pink, In and Out white, Debleed and Hold blue, at their rectangles.
        expect (p, isPinkKnob (at (shot, 120, 288)), "Reduction knob: " + colourAt (120, 288));
        expect (p, isPinkKnob (at (shot, 280, 288)), "Tail knob: " + colourAt (280, 288));
        expect (p, isWhiteKnob (at (shot, 80, 144)), "In knob: " + colourAt (80, 144));
        expect (p, isWhiteKnob (at (shot, 320, 144)), "Out knob: " + colourAt (320, 144));
        expect (p, isBlueKnob (at (shot, 160, 144)), "Debleed knob: " + colourAt (160, 144));
        expect (p, isBlueKnob (at (shot, 240, 144)), "Hold knob: " + colourAt (240, 144));

        // Below the knobs the background's captions show: nothing covers them.
        for (const auto caption : { juce::Rectangle<float> (60, 360, 120, 14), juce::Rectangle<float> (240, 360, 80, 14),
                                    juce::Rectangle<float> (56, 183, 48, 10), juce::Rectangle<float> (290, 183, 60, 10) })
        {
            float brightest = 0.0f;
            for (auto y = caption.getY(); y < caption.getBottom(); y += 1.0f)
                for (auto x = caption.getX(); x < caption.getRight(); x += 1.0f)
                    brightest = std::max (brightest, at (shot, x, y).getBrightness());
            expect (p, brightest > 0.6f, "no caption text in " + caption.toString());
        }

        // The Mode selector: BASIC (the default) in the accent, the others not.
        expect (p, isAccent (at (shot, 462, 140)), "BASIC: " + colourAt (462, 140));
        for (const auto x : { 526.0f, 590.0f, 654.0f })
            expect (p, ! isAccent (at (shot, x, 140)), "an unselected Mode button in the accent at x " + juce::String (x));

        // The waveform's outline along its left and bottom edges, in the accent.
        expect (p, isAccent (at (shot, 433.5f, 256)), "waveform's left edge: " + colourAt (433.5f, 256));
        expect (p, isAccent (at (shot, 584, 366.5f)), "waveform's bottom edge: " + colourAt (584, 366.5f));

        // The threshold handle: a white disc somewhere along its strip.
        int whiteRows = 0;
        for (float y = 144; y < 384; y += 1.0f)
            whiteRows += isWhiteKnob (at (shot, 400, y)) ? 1 : 0;
        expect (p, whiteRows > 8, "no threshold handle");

        // The header: the preset bar lighter than the header band, the band dark beside it, and
        // the design's corners the background's neutral near-black.
        expect (p, at (shot, 400, 20).getBrightness() > at (shot, 400, 5).getBrightness() + 0.05f, "no preset bar");
        for (const auto corner : { juce::Point<float> (2, 2), { 877, 2 }, { 2, 413 }, { 877, 413 } })
        {
            const auto c = at (shot, corner.x, corner.y);
            expect (p, c.getBrightness() < 0.12f && std::abs (c.getBlue() - c.getRed()) < 4,
                    "corner " + corner.toString() + ": " + c.toDisplayString (true));
        }

        return p;
    });

    EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");
}

// A kick track playing in real time while the editor shows: the waveform scrolls in with its
// input curve and, in Mode Kick, the detector line, until it fills the display (5 seconds at the
// default graph speed). scripts/screenshot keeps this picture for the README.
TEST_P (TORBEditorOnScreen, TheWaveformShowsAKickTrackPlayingInRealTime)
{
    ASSERT_TRUE (DrumTracks::isKitInstalled()) << "install the package " << DrumTracks::kitPackage;
    const auto track = DrumTracks::makeTrack ({ DrumTracks::Target::Kick, 48000.0, 2, 11, -70.0f });

    auto& plugin = *host->instance;
    auto* mode = host->parameterNamed ("Mode");
    ASSERT_NE (mode, nullptr);
    mode->setValueNotifyingHost (1.0f / 3.0f); // Kick

    plugin.prepareToPlay (48000.0, 512);
    ASSERT_NO_FATAL_FAILURE (openWindow());

    // The host's audio thread: blocks of 512 samples at the pace of real time.
    std::atomic<bool> playing { true };
    std::thread audio ([&]
    {
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> block (2, 512);
        auto due = std::chrono::steady_clock::now();

        for (int start = 0; playing; start = (start + 512) % (track.audio.getNumSamples() - 512))
        {
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, track.audio, ch, start, 512);
            plugin.processBlock (block, midi);
            due += std::chrono::microseconds (512 * 1000000 / 48000);
            std::this_thread::sleep_until (due);
        }
    });

    TestUtils::pumpMessages (5500);

    // Inside the display's outline: the input's blue-grey fill and the detector's light line.
    const auto problems = screenshotAndCheck ("torb-hosted-playing", [this] (const juce::Image& shot)
    {
        juce::StringArray p;
        int inputPixels = 0, detectorPixels = 0;

        for (float y = 150; y < 362; y += 1.0f)
            for (float x = 440; x < 730; x += 1.0f)
            {
                const auto c = at (shot, x, y);
                inputPixels += (c.getBlue() > c.getRed() + 8 && c.getBrightness() > 0.25f) ? 1 : 0;
                detectorPixels += (c.getBrightness() > 0.7f && c.getSaturation() < 0.1f) ? 1 : 0;
            }

        expect (p, inputPixels > 2000, "input curve: " + juce::String (inputPixels) + " pixels");
        expect (p, detectorPixels > 200, "detector line: " + juce::String (detectorPixels) + " pixels");
        expect (p, isAccent (at (shot, 526, 140)), "KICK is not selected");
        expect (p, isPinkKnob (at (shot, 120, 288)), "the editor is covered");
        return p;
    });

    playing = false;
    audio.join();
    plugin.releaseResources();

    EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");
}

INSTANTIATE_TEST_SUITE_P (Scales, TORBEditorOnScreen, testing::Values (100, 200),
                          [] (const auto& testCase) { return "Percent" + std::to_string (testCase.param); });
} // namespace
