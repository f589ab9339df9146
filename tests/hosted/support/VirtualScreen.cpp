/*
 * Every input function here goes through runAndSettle, which runs one xdotool command through
 * runWhilePumping and then turns the message loop for settleMilliseconds. screenshot instead
 * builds ImageMagick's crop geometry, writes the PNG to a temporary file and loads it back.
 */
#include "hosted/support/VirtualScreen.h"

#include "support/AudioTestUtils.h"

#include <set>

namespace VirtualScreen
{
namespace
{
// The loop is turned for the settle time even when the command failed; the result only tells
// whether it exited with 0.
bool runAndSettle (const juce::StringArray& command)
{
    const bool ran = runWhilePumping (command);
    TestUtils::pumpMessages (settleMilliseconds);
    return ran;
}
} // namespace

bool runWhilePumping (const juce::StringArray& command, int timeoutMilliseconds)
{
    juce::ChildProcess child;
    if (! child.start (command, 0))
        return false;

    // A child still running past the scaled deadline is killed and counts as failed.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + TestUtils::waitLimit (timeoutMilliseconds);
    while (child.isRunning())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
        {
            child.kill();
            return false;
        }
        TestUtils::pumpMessages (5);
    }
    // The exit code is read only after the child has stopped.
    return child.getExitCode() == 0;
}

juce::Image screenshot (juce::Rectangle<int> area, const juce::File& keepAs)
{
    const juce::TemporaryFile png (".png");
    // For an area at (10, 20) of 300 by 200 this gives "300x200+10+20"; "+repage" drops the crop's
    // offset, so the PNG starts at 0,0.
    const auto geometry = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+"
                          + juce::String (area.getX()) + "+" + juce::String (area.getY());
    if (! runWhilePumping ({ "import", "-window", "root", "-crop", geometry, "+repage",
                             "png:" + png.getFile().getFullPathName() }))
        return {};

    // A default File means nothing is kept; the copy is made before the temporary file is deleted
    // at scope end.
    if (keepAs != juce::File())
        png.getFile().copyFileTo (keepAs);
    return juce::ImageFileFormat::loadFrom (png.getFile());
}

bool showsPainting (const juce::Image& image)
{
    // Returns as soon as the ninth distinct colour is seen; an empty image gives false.
    constexpr size_t plainFillColours = 8;
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (colours.insert (image.getPixelAt (x, y).getARGB()).second && colours.size() > plainFillColours)
                return true;
    return false;
}

juce::File pictureFile (const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("TORB_TEST_PICTURES", {});
    return folder.isNotEmpty() ? juce::File (folder).getChildFile (name + ".png") : juce::File();
}

bool click (juce::Point<int> at, int button)
{
    return runAndSettle ({ "xdotool", "mousemove", juce::String (at.x), juce::String (at.y),
                           "click", juce::String (button) });
}

bool drag (juce::Point<int> from, juce::Point<int> to)
{
    // The short sleeps separate press, move and release.
    return runAndSettle ({ "xdotool", "mousemove", juce::String (from.x), juce::String (from.y),
                           "mousedown", "1", "sleep", "0.05",
                           "mousemove", juce::String (to.x), juce::String (to.y),
                           "sleep", "0.05", "mouseup", "1" });
}

bool pressKeys (juce::Point<int> pointerAt, const juce::String& keys)
{
    juce::StringArray command { "xdotool", "mousemove", juce::String (pointerAt.x),
                                juce::String (pointerAt.y), "key", "--delay", "20" };
    // Keys are split on spaces, so "shift+Right Return" becomes two key arguments, typed 20 ms
    // apart.
    command.addTokens (keys, " ", "");
    return runAndSettle (command);
}
} // namespace VirtualScreen
