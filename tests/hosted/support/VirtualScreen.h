#pragma once

#include <juce_graphics/juce_graphics.h>

/** The display the tests run on (scripts/virtual-screen), seen and driven from outside the
    process as a user would: screenshots through ImageMagick's import, the mouse and the
    keyboard through xdotool. Each tool runs as a child process while the test keeps turning the
    message loop, so that the in-process editor paints and reacts meanwhile; the functions that
    send input turn it a little longer afterwards, until the events have been handled.
    Coordinates are the screen's pixels. Message thread only. */
namespace VirtualScreen
{
/** How long an input function turns the message loop after its tool has finished. */
inline constexpr int settleMilliseconds = 100;

/** Runs a command line while turning the message loop; true when it exited with 0 in time (the
    limit scales with the build: TestUtils::waitLimit). */
bool runWhilePumping (const juce::StringArray& command, int timeoutMilliseconds = 30000);

/** The pixels of an area of the screen (an invalid image when import failed). When keepAs is
    given, the PNG is also kept there, for a person to look at. */
juce::Image screenshot (juce::Rectangle<int> area, const juce::File& keepAs = {});

/** True when an image of the screen shows something painted: more colours than a window's
    plain fill (or the bare screen) has. */
bool showsPainting (const juce::Image& image);

/** Where a screenshot of that name is kept for a person to look at: a PNG in the folder named by
    TORB_TEST_PICTURES, or no file when it is not set. */
juce::File pictureFile (const juce::String& name);

/** Moves the pointer to a point and clicks a button there (1 left, 2 middle, 3 right). */
bool click (juce::Point<int> at, int button = 1);

/** Presses the left button at one point, moves to another and releases it there. */
bool drag (juce::Point<int> from, juce::Point<int> to);

/** Types keys in xdotool's names ("a", "Return", "shift+Right") into the window under the
    pointer, which is moved to the given point first. */
bool pressKeys (juce::Point<int> pointerAt, const juce::String& keys);
} // namespace VirtualScreen
