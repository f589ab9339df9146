// Learning a kick's profile as a user does it in a DAW, at 100 % and 200 %: the built module
// loaded through VST3, the host's audio thread running it in real time and playing stretches of a
// kick track into it, the tuning panel opened with its shortcut key, the learn page chosen and
// its buttons clicked on the screen. What the engine learns is read only from the screen: the
// START button lit while it learns, and the progress bar beside the read-outs, a tenth for each
// stored hit.
//
// On a busy machine a click may reach the editor a few seconds after it was sent, so each click
// is followed by waiting for its effect on the screen before any more audio is played.

#include "hosted/support/HostedEditorAtScale.h"
#include "hosted/support/VirtualScreen.h"
#include "support/AudioTestUtils.h"
#include "support/DrumTracks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace
{
//==============================================================================
// Where the editor's layout puts the learn page, in the design's points (880 x 416). The tuning
// panel is 448 px wide with its top left corner at (216, 84); its nine page buttons are
// (448 - 96) / 9 = 39 px wide, 8 px apart, from 16 px in and 10 px down, 28 px high.
const juce::Point<float> tuningPanelOrigin { 216.0f, 84.0f };

juce::Rectangle<float> inPanel (float x, float y, float w, float h)
{
    return juce::Rectangle<float> (x, y, w, h) + tuningPanelOrigin;
}

juce::Rectangle<float> pageButton (int page)
{
    return inPanel (16.0f + static_cast<float> (page) * 47.0f, 10.0f, 39.0f, 28.0f);
}

const auto startButton = inPanel (16.0f, 54.0f, 82.0f, 28.0f);
const auto clearButton = inPanel (108.0f, 54.0f, 82.0f, 28.0f);

// The progress bar: 64 x 32 at 80 px from the panel's right edge, level with the MODE read-out
// (98 + 20 + 8 px down).
const auto progressBar = inPanel (448.0f - 80.0f, 126.0f, 64.0f, 32.0f);

/** A point of a button's fill beside its centred caption, where no letter is drawn. */
juce::Point<float> fillOf (juce::Rectangle<float> button) { return { button.getX() + 6.0f, button.getCentreY() }; }

constexpr int learnPage = 3;

/** A point of the editor's background, left of the main panel, where a click does nothing. */
const juce::Point<float> background { 12.0f, 200.0f };

/** The accent pink of the progress bar's fill. */
bool isAccent (juce::Colour c) { return c.getRed() > 170 && c.getBlue() > 130 && c.getGreen() < 140; }

/** A button lit in the accent, or the lighter pink it takes under the pointer. */
bool isLitButton (juce::Colour c) { return c.getRed() > 170 && c.getRed() - c.getGreen() > 45 && c.getBlue() > 130; }

/** A button's dark grey off colour, or the lighter grey it takes under the pointer; the progress
    bar's empty track is the same grey. */
bool isButtonOff (juce::Colour c)
{
    return c.getRed() < 0x60 && std::abs (c.getRed() - c.getGreen()) < 12 && std::abs (c.getRed() - c.getBlue()) < 12;
}

//==============================================================================
/** The host's audio thread: blocks of 512 samples into the instance at the pace of real time (or
    slower, in a slower build: TestUtils::hostBlockDuration) for as long as the feed exists,
    silence while the transport stands and a stretch of the track when the test plays one, as a
    DAW's engine keeps running while its transport starts and stops. It counts the blocks it has
    processed, so that the test can wait for a stretch to have reached the engine however busy
    the machine is. */
class RealTimeFeed
{
public:
    static constexpr int blockSize = 512;

    RealTimeFeed (juce::AudioProcessor& processor, juce::AudioBuffer<float> trackToPlay)
        : track (std::move (trackToPlay)),
          thread ([this, &processor]
                  {
                      juce::MidiBuffer midi;
                      juce::AudioBuffer<float> block (track.getNumChannels(), blockSize);
                      auto due = std::chrono::steady_clock::now();
                      int position = 0, end = 0;

                      while (running)
                      {
                          if (const auto stretch = request.exchange (-1); stretch >= 0)
                          {
                              position = static_cast<int> (stretch >> 32);
                              end = static_cast<int> (stretch & 0xffffffff);
                          }

                          block.clear();
                          if (position + blockSize <= end)
                          {
                              for (int ch = 0; ch < track.getNumChannels(); ++ch)
                                  block.copyFrom (ch, 0, track, ch, position, blockSize);
                              position += blockSize;
                          }

                          processor.processBlock (block, midi);
                          blocksPlayed += 1;
                          due += TestUtils::hostBlockDuration (blockSize, 48000.0);
                          std::this_thread::sleep_until (due);
                      }
                  })
    {
    }

    ~RealTimeFeed()
    {
        running = false;
        thread.join();
    }

    /** Starts the track at one sample, up to another, from the next block on. */
    void play (int startSample, int endSample)
    {
        jassert (0 <= startSample && startSample <= endSample && endSample <= track.getNumSamples());
        request = (static_cast<juce::int64> (startSample) << 32) | endSample;
    }

    juce::int64 getBlocksPlayed() const { return blocksPlayed.load(); }

private:
    const juce::AudioBuffer<float> track;
    std::atomic<juce::int64> request { -1 };
    std::atomic<bool> running { true };
    std::atomic<juce::int64> blocksPlayed { 0 };
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (RealTimeFeed)
};

//==============================================================================
/** One screenshot of the editor, read in the design's points. */
struct Shot
{
    const juce::Image& image;
    float scale;

    juce::Colour at (juce::Point<float> p) const
    {
        return image.getPixelAt (juce::roundToInt (p.x * scale), juce::roundToInt (p.y * scale));
    }

    /** The share of the progress bar's middle row that shows its pink fill (0 to 1). */
    float progress() const
    {
        const int y = juce::roundToInt (progressBar.getCentreY() * scale);
        const int left = juce::roundToInt (progressBar.getX() * scale);
        const int right = juce::roundToInt (progressBar.getRight() * scale);
        int filled = 0;
        for (int x = left; x < right; ++x)
            filled += isAccent (image.getPixelAt (x, y)) ? 1 : 0;
        return static_cast<float> (filled) / static_cast<float> (right - left);
    }

    /** The bar as the number of hits it shows, out of ten. */
    int hitsShown() const { return juce::roundToInt (progress() * 10.0f); }

    bool isLit (juce::Rectangle<float> button) const { return isLitButton (at (fillOf (button))); }
    bool isOff (juce::Rectangle<float> button) const { return isButtonOff (at (fillOf (button))); }

    juce::String colourOf (juce::Rectangle<float> button) const { return at (fillOf (button)).toDisplayString (true); }
};

/** A hosted instance of the built module at a scale (the parameter, in percent), the kick track
    for its audio thread, and the clicks, stretches of audio and screenshots the test is made of. */
class LearnOnScreen : public HostedEditorAtScale
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (DrumTracks::isKitInstalled()) << "install the package " << DrumTracks::kitPackage;
        HostedEditorAtScale::SetUp();
        track = DrumTracks::makeTrack ({ DrumTracks::Target::Kick, 48000.0, 2, 11, -70.0f });
        ASSERT_GE (track.hits.size(), 7u);
    }

    void TearDown() override
    {
        window.reset();
        feed.reset();
        if (host != nullptr && host->instance != nullptr)
            host->instance->releaseResources();
        HostedEditorAtScale::TearDown();
    }

    /** A click at a point of the design, on the raised window. */
    void click (juce::Point<float> design) const
    {
        window->raise();
        ASSERT_TRUE (window->click (onScreen (design))) << "xdotool could not click";
        TestUtils::pumpMessages (60);
    }

    //==============================================================================
    /** Plays a stretch of the track (in samples) and waits until the engine has heard it all. */
    void play (int startSample, int endSample) const
    {
        const auto blocks = feed->getBlocksPlayed() + (endSample - startSample) / RealTimeFeed::blockSize + 2;
        feed->play (startSample, endSample);
        ASSERT_TRUE (TestUtils::pumpUntil ([&] { return feed->getBlocksPlayed() >= blocks; }, 30000))
            << "the audio thread is stuck at block " << feed->getBlocksPlayed();
    }

    /** 50 ms before one of the track's kicks. */
    int beforeKick (size_t index) const { return track.hits[index].sample - 2400; }

    /** One kick alone: 400 ms from just before it, where the next one is farther away. */
    void playOneKick (size_t index) const
    {
        ASSERT_GT (track.hits[index + 1].sample - track.hits[index].sample, 19200) << index;
        play (beforeKick (index), track.hits[index].sample + 19200);
    }

    /** The audio the engine has heard since a block count, in seconds. */
    double secondsSince (juce::int64 blocks) const
    {
        return static_cast<double> (feed->getBlocksPlayed() - blocks) * RealTimeFeed::blockSize / 48000.0;
    }

    //==============================================================================
    using Checks = std::function<juce::StringArray (const Shot&)>;

    /** Screenshots of the editor, taken again until the checks find nothing wrong or the time is
        up; answers what the last one found. Before each one the pointer rests on the background,
        moving a little each time, so that the buttons' hover highlights fade (a jump out of the
        window now and then leaves one behind). */
    juce::StringArray screenshotUntil (const juce::String& name, const Checks& checks, int timeoutMs = 15000) const
    {
        int attempt = 0;
        const auto restPointer = [&]
        {
            const auto rest = background + juce::Point<float> (0.0f, static_cast<float> (attempt++ % 2) * 4.0f);
            const auto pointer = window->getEditorArea().getPosition() + onScreen (rest);
            VirtualScreen::runWhilePumping ({ "xdotool", "mousemove", juce::String (pointer.x), juce::String (pointer.y) });
        };

        restPointer();
        return window->screenshotUntil ([&] (const juce::Image& image)
        {
            auto problems = checks (Shot { image, scale() });
            if (! problems.isEmpty())
                restPointer(); // for the next try
            return problems;
        }, VirtualScreen::pictureFile (name + "-" + juce::String (GetParam())), timeoutMs);
    }

    static void expect (juce::StringArray& problems, bool holds, const juce::String& what)
    {
        if (! holds)
            problems.add (what);
    }

    //==============================================================================
    /** A learning run's end as the screen shows it: what is wrong, and how much audio the engine
        had heard since START when the end showed. */
    struct LearningEnd
    {
        juce::StringArray problems;
        double secondsAfterStart = 0.0;
    };

    /** Clicks START and runs a round that must see the learning end, by STOP or at ten hits,
        before learning's own ten seconds are up: an end seen later may be that limit's. A machine
        too busy to run the round in time gets another try once that learning has run out.
        Answers what the last try found wrong. */
    juce::StringArray learnWithinTheTimeLimit (const std::function<LearningEnd (juce::int64 startedAt)>& round)
    {
        juce::StringArray problems;

        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (attempt > 0)
                screenshotUntil ("torb-learn-over", [] (const Shot& shot)
                {
                    return shot.isOff (startButton) ? juce::StringArray() : juce::StringArray ("learning goes on");
                });

            click (startButton.getCentre());
            const auto end = round (feed->getBlocksPlayed());
            problems = end.problems;

            if (problems.isEmpty())
            {
                if (end.secondsAfterStart < 9.5)
                    return {};

                problems.add ("learning was seen to end " + juce::String (end.secondsAfterStart, 1)
                              + " s after START, when its own time was up");
            }
        }

        return problems;
    }

    /** Waits for the screen to show learning started afresh: START lit, the bar empty. */
    juce::StringArray learningStarted() const
    {
        return screenshotUntil ("torb-learn-started", [] (const Shot& shot)
        {
            juce::StringArray p;
            expect (p, shot.isLit (startButton), "the button is not lit while learning: " + shot.colourOf (startButton));
            expect (p, shot.progress() == 0.0f, "the bar shows " + juce::String (shot.progress()) + " at START");
            return p;
        });
    }

    DrumTracks::Track track;
    std::unique_ptr<RealTimeFeed> feed;
};

//==============================================================================
TEST_P (LearnOnScreen, StartStopAndClearWhileAKickTrackPlays)
{
    auto& plugin = *host->instance;

    auto* mode = host->parameterNamed ("Mode");
    ASSERT_NE (mode, nullptr);
    mode->setValueNotifyingHost (1.0f / 3.0f);
    ASSERT_EQ (mode->getCurrentValueAsText(), "Kick");

    plugin.prepareToPlay (48000.0, RealTimeFeed::blockSize);
    feed = std::make_unique<RealTimeFeed> (plugin, track.audio);
    ASSERT_NO_FATAL_FAILURE (openWindow());

    // A click on the background gives the editor the keyboard, as a user would; the shortcut key
    // then opens the tuning panel on its first page, and a click shows the learn page.
    click (background);
    window->raise();
    ASSERT_TRUE (window->pressKeys ("g", onScreen (background))) << "xdotool could not type";
    auto problems = screenshotUntil ("torb-learn-panel", [] (const Shot& shot)
    {
        juce::StringArray p;
        for (int page = 0; page < 9; ++page)
            expect (p, page == 0 ? shot.isLit (pageButton (page)) : shot.isOff (pageButton (page)),
                    "page button P" + juce::String (page) + ": " + shot.colourOf (pageButton (page)));
        return p;
    });
    ASSERT_TRUE (problems.isEmpty()) << "the tuning panel did not open:\n" << problems.joinIntoString ("\n");

    click (pageButton (learnPage).getCentre());

    // The engine hears a bar of kicks, but learns nothing before START.
    play (beforeKick (0), beforeKick (3));
    problems = screenshotUntil ("torb-learn-idle", [] (const Shot& shot)
    {
        juce::StringArray p;
        for (int page = 0; page < 9; ++page)
            expect (p, (page == learnPage) == shot.isLit (pageButton (page)), "page button P" + juce::String (page) + " lit wrongly");
        expect (p, shot.isOff (startButton), "START: " + shot.colourOf (startButton));
        expect (p, shot.isOff (clearButton), "CLEAR: " + shot.colourOf (clearButton));
        expect (p, isButtonOff (shot.at (progressBar.getCentre())), "no progress bar: " + shot.at (progressBar.getCentre()).toDisplayString (true));
        expect (p, shot.progress() == 0.0f, "the bar shows " + juce::String (shot.progress()) + " before START");
        return p;
    });
    ASSERT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");

    // START lights the button; a kick, and another, and the bar grows with each (a long kick
    // may give more than one hit). STOP (the same button) darkens it, and the bar keeps what
    // was learnt.
    int hitsLearnt = 0;
    problems = learnWithinTheTimeLimit ([&] (juce::int64 startedAt)
    {
        LearningEnd end { learningStarted() };
        if (! end.problems.isEmpty())
            return end;

        playOneKick (0);
        int firstHits = 0;
        end.problems = screenshotUntil ("torb-learn-first-kick", [&firstHits] (const Shot& shot)
        {
            juce::StringArray p;
            firstHits = shot.hitsShown();
            expect (p, shot.isLit (startButton), "the button is not lit while learning: " + shot.colourOf (startButton));
            expect (p, firstHits >= 1 && firstHits < 10, "the bar shows " + juce::String (firstHits) + " hits");
            return p;
        });
        if (! end.problems.isEmpty())
            return end;

        playOneKick (3);
        end.problems = screenshotUntil ("torb-learn-second-kick", [&hitsLearnt, firstHits] (const Shot& shot)
        {
            juce::StringArray p;
            hitsLearnt = shot.hitsShown();
            expect (p, shot.isLit (startButton), "the button is not lit while learning: " + shot.colourOf (startButton));
            expect (p, hitsLearnt > firstHits && hitsLearnt < 10,
                    "the bar went from " + juce::String (firstHits) + " to " + juce::String (hitsLearnt) + " hits");
            return p;
        });
        if (! end.problems.isEmpty())
            return end;

        click (startButton.getCentre());
        end.problems = screenshotUntil ("torb-learn-stopped", [&] (const Shot& shot)
        {
            juce::StringArray p;
            end.secondsAfterStart = secondsSince (startedAt);
            expect (p, shot.isOff (startButton), "the button is still lit after STOP: " + shot.colourOf (startButton));
            expect (p, shot.hitsShown() == hitsLearnt,
                    "the bar went from " + juce::String (hitsLearnt) + " to " + juce::String (shot.hitsShown()) + " hits at STOP");
            return p;
        });
        return end;
    });
    ASSERT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");

    // Kicks after STOP teach it nothing more.
    play (beforeKick (3), beforeKick (6));
    problems = screenshotUntil ("torb-learn-stopped-later", [hitsLearnt] (const Shot& shot)
    {
        juce::StringArray p;
        expect (p, shot.isOff (startButton), "the button lit again: " + shot.colourOf (startButton));
        expect (p, shot.hitsShown() == hitsLearnt,
                "learning went on after STOP: the bar went from " + juce::String (hitsLearnt) + " to " + juce::String (shot.hitsShown()) + " hits");
        return p;
    });
    ASSERT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");

    // START again learns afresh: one kick shows fewer hits than the two before. The track plays
    // on until, at ten hits, a few kicks in, the learning stops by itself.
    problems = learnWithinTheTimeLimit ([&] (juce::int64 startedAt)
    {
        LearningEnd end { learningStarted() };
        if (! end.problems.isEmpty())
            return end;

        playOneKick (0);
        end.problems = screenshotUntil ("torb-learn-afresh", [hitsLearnt] (const Shot& shot)
        {
            juce::StringArray p;
            expect (p, shot.isLit (startButton), "the button is not lit while learning: " + shot.colourOf (startButton));
            expect (p, shot.hitsShown() >= 1 && shot.hitsShown() < hitsLearnt,
                    "one kick shows " + juce::String (shot.hitsShown()) + " hits, two showed " + juce::String (hitsLearnt));
            return p;
        });
        if (! end.problems.isEmpty())
            return end;

        feed->play (beforeKick (3), track.audio.getNumSamples());
        end.problems = screenshotUntil ("torb-learn-complete", [&] (const Shot& shot)
        {
            juce::StringArray p;
            end.secondsAfterStart = secondsSince (startedAt);
            expect (p, shot.progress() > 0.97f, "the bar is not full: " + juce::String (shot.progress()));
            expect (p, shot.isOff (startButton), "the button is still lit: " + shot.colourOf (startButton));
            return p;
        });
        feed->play (0, 0);
        return end;
    });
    ASSERT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");

    // CLEAR empties the bar.
    click (clearButton.getCentre());
    problems = screenshotUntil ("torb-learn-cleared", [] (const Shot& shot)
    {
        juce::StringArray p;
        expect (p, shot.progress() == 0.0f, "the bar still shows " + juce::String (shot.progress()));
        expect (p, isButtonOff (shot.at (progressBar.getCentre())), "no progress bar: " + shot.at (progressBar.getCentre()).toDisplayString (true));
        expect (p, shot.isOff (startButton), "START: " + shot.colourOf (startButton));
        return p;
    });
    EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");
}

// The sanitizer's slower build (TORB_TEST_WAIT_FACTOR above 1) learns at 100 % only. At 200 %
// every frame there paints four times the pixels beneath the translucent tuning panel while the
// waveform scrolls, and the module's paints keep the message thread so busy that the test hardly
// gets a turn: its clicks and screenshots cannot keep pace with audio, however slowly it plays.
const std::vector<int> learnScales = TORB_TEST_WAIT_FACTOR > 1 ? std::vector<int> { 100 } : std::vector<int> { 100, 200 };

INSTANTIATE_TEST_SUITE_P (Scales, LearnOnScreen, testing::ValuesIn (learnScales),
                          [] (const auto& testCase) { return "Percent" + std::to_string (testCase.param); });
} // namespace
