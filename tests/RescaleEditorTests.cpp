/*
 * Drives a scaled plug-in editor through TestUtils::RescaleFixture, which supplies a fake display,
 * a host window whose policy decides how it answers resize requests, a scale file on disk and a
 * content component. Each test opens the editor and pumps the message loop until the surface
 * settles. It then checks three things together: the editor and window bounds against the 880x416
 * design size scaled by a percent, the transforms of the content and the resize grip, and what was
 * or was not written to the scale file. Table-driven suites cover opening with a stored scale and
 * each selectable scale, and the last table checks the static fit rule on its own.
 */
#include "support/RescaleTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using TestUtils::HostWindow;

// Scales the design size by an integer percent with truncating division, so sizeAt (150) is
// 1320x624 and sizeAt (75) is 660x312; every expected bound in this file comes from here.
juce::Rectangle<int> sizeAt (int percent, int width = 880, int height = 416)
{
    return { 0, 0, width * percent / 100, height * percent / 100 };
}

//==============================================================================
struct OpenCase
{
    // Row label, also returned by the instantiation's name generator as the test name.
    const char* name;
    int stored;       // 0: no scale file
    int displayWidth;
    int displayHeight;
    // Scale the surface must settle at: the stored one when it is offered and fits the display,
    // otherwise a lower one, as the rows show.
    int expected;
};

class RescaleOpenTest : public TestUtils::RescaleFixture,
                        public testing::WithParamInterface<OpenCase> {};

TEST_P (RescaleOpenTest, OpensAtTheStoredScaleWhenItFits)
{
    const auto& c = GetParam();
    // Set before open() so the scale chosen while opening is judged against this display.
    display.set ({ 0, 0, c.displayWidth, c.displayHeight });
    if (c.stored != 0)
        writeScaleFile (c.stored);

    open();
    // On failure, prints the current and requested percent so a pending request can be told apart
    // from a wrong settled scale.
    ASSERT_TRUE (settlesAt (c.expected)) << surface().getCurrentPercent() << " " << surface().getRequestedPercent();
    EXPECT_EQ (editor->getLocalBounds(), sizeAt (c.expected));
    EXPECT_EQ (window->getLocalBounds(), sizeAt (c.expected));

    // Opening, and lowering the scale to fit, never writes the file.
    EXPECT_EQ (readScaleFile(), c.stored);
}

// Rows on 1920x1200 check the stored value alone, and an unoffered 125 falls back to 100. The
// other rows check lowering to fit: 200 % needs 1760x832 plus the frame room the ScaleFitTest rows
// show, which 1440x900 lacks, so that case opens at 150.
INSTANTIATE_TEST_SUITE_P (Table, RescaleOpenTest,
    testing::Values (OpenCase { "noFile", 0, 1920, 1200, 100 },
                     OpenCase { "stored150", 150, 1920, 1200, 150 },
                     OpenCase { "stored200", 200, 1920, 1200, 200 },
                     OpenCase { "stored75", 75, 1920, 1200, 75 },
                     OpenCase { "notATableScale", 125, 1920, 1200, 100 },
                     OpenCase { "stored200On1440x900", 200, 1440, 900, 150 },
                     OpenCase { "stored150On1280x800", 150, 1280, 800, 100 },
                     OpenCase { "stored100On800x500", 100, 800, 500, 75 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
class RescaleScaleTest : public TestUtils::RescaleFixture,
                         public testing::WithParamInterface<int> {};

TEST_P (RescaleScaleTest, ScalesTheContentAndTheGripAndRemembersTheChoice)
{
    const auto percent = GetParam();
    open();
    // Waits for a confirmed 100 first, so the change below starts from a settled state rather than
    // from an opening still in progress.
    ASSERT_TRUE (settlesAt (100));

    surface().applyPercent (percent, true);
    ASSERT_TRUE (settlesAt (percent));

    // Expected uniform factor, for example 1.5 for 150. It is compared with the transform's
    // diagonal, and a zero mat01 rules out shear or rotation in the x row.
    const auto scale = (float) percent / 100.0f;
    EXPECT_EQ (editor->getLocalBounds(), sizeAt (percent));
    EXPECT_EQ (surface().getBounds(), sizeAt (percent));

    // The content keeps its design size and is drawn through a uniform scale.
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, 880, 416));
    const auto transform = content->getTransform();
    EXPECT_FLOAT_EQ (transform.mat00, scale);
    EXPECT_FLOAT_EQ (transform.mat11, scale);
    EXPECT_FLOAT_EQ (transform.mat01, 0.0f);

    // The grip sits in design units, 8 from the right and 6 from the bottom, and scales too.
    auto& grip = surface().getResizeButton();
    // 844 and 382 are 880 - 8 - 28 and 416 - 6 - 28, so the grip's far corner is at 872,410 in
    // design units; at 150 % that maps to 1308,615 in the window.
    EXPECT_EQ (grip.getBounds(), juce::Rectangle<int> (844, 382, 28, 28));
    EXPECT_FLOAT_EQ (grip.getTransform().mat00, scale);
    // Maps the grip's own bounds through every parent transform into window coordinates, so this
    // checks the scale that actually reaches the window, not only the grip's own transform.
    const auto gripOnScreen = window->getLocalArea (&grip, grip.getLocalBounds().toFloat());
    EXPECT_NEAR (gripOnScreen.getRight(), 872.0f * scale, 0.01f);
    EXPECT_NEAR (gripOnScreen.getBottom(), 410.0f * scale, 0.01f);

    EXPECT_EQ (readScaleFile(), percent);
    // Exactly one file with this prefix must exist beside the scale file after a choice is saved.
    EXPECT_EQ (scaleFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "Rescale-TORB*"), 1);

    saveSnapshot ("torb-rescale-" + juce::String (percent));
}

INSTANTIATE_TEST_SUITE_P (Table, RescaleScaleTest, testing::Values (75, 100, 150, 200),
    [] (const auto& testCase) { return "percent" + std::to_string (testCase.param); });

//==============================================================================
using RescaleTest = TestUtils::RescaleFixture;

TEST_F (RescaleTest, KeepsAChoiceOnlyAfterTwoTicksOnWhichTheWindowHasItsSize)
{
    open();
    ASSERT_TRUE (settlesAt (100));

    // The first tick that sees the size only notes it; the next one confirms it: a confirmation
    // therefore comes at least one tick (200 ms) after the host applied the size. Requests made
    // at varied moments between ticks tell that apart from a confirmation on the first tick.
    juce::Random random (42);
    for (const auto percent : { 150, 75, 200, 100, 150 })
    {
        // A random wait of 0 to 199 ms puts each request at a different point between timer ticks,
        // and the fixed seed makes the sequence the same on every run.
        TestUtils::pumpMessages (random.nextInt (200));
        const auto before = readScaleFile();
        const auto start = juce::Time::getMillisecondCounter();
        surface().applyPercent (percent, true);
        EXPECT_EQ (window->getLocalBounds(), sizeAt (percent)); // this host applies at once

        // getRequestedPercent goes back to 0 once the request is settled; until then the file must
        // keep its earlier value.
        while (surface().getRequestedPercent() != 0
               && juce::Time::getMillisecondCounter() - start < static_cast<juce::uint32> (TestUtils::waitLimit (3000)))
        {
            EXPECT_EQ (readScaleFile(), before);
            TestUtils::pumpMessages (10);
        }

        // Lower bound on the time to confirmation, set below the 200 ms tick described above.
        EXPECT_GE (juce::Time::getMillisecondCounter() - start, 150u) << percent;
        EXPECT_EQ (surface().getCurrentPercent(), percent);
        EXPECT_EQ (readScaleFile(), percent);
    }
}

TEST_F (RescaleTest, GivesUpOnARequestTheHostIgnoresAndAsksForTheShownScaleAgain)
{
    writeScaleFile (100);
    open();
    ASSERT_TRUE (settlesAt (100));

    // From here the host window drops resize requests, so the editor takes the new size while the
    // window keeps the old one.
    window->policy = HostWindow::Policy::ignore;
    const auto start = juce::Time::getMillisecondCounter();
    surface().applyPercent (150, true);
    EXPECT_EQ (editor->getLocalBounds(), sizeAt (150));
    EXPECT_EQ (window->getLocalBounds(), sizeAt (100));

    // After one second the request is still pending; the checks below show that it is abandoned no
    // sooner than 1.5 s after it was made.
    TestUtils::pumpMessages (1000);
    EXPECT_EQ (surface().getRequestedPercent(), 150);

    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return surface().getRequestedPercent() == 0; }, 3000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 1500u);
    // Giving up returns to the last confirmed scale: the editor shrinks back, and the file still
    // holds the 100 written before opening.
    EXPECT_EQ (surface().getCurrentPercent(), 100);
    EXPECT_EQ (editor->getLocalBounds(), sizeAt (100));
    EXPECT_EQ (readScaleFile(), 100);
}

TEST_F (RescaleTest, SurvivesAHostThatNeverResizes)
{
    writeScaleFile (150);
    open (HostWindow::Policy::ignore);
    // A size that matches sizeAt of no offered scale, so the surface never sees the window at a
    // known scale.
    window->setSize (500, 300);
    const auto requestsBefore = window->requests;

    // Nothing was ever shown at a known scale: after giving up nothing more is asked.
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return surface().getRequestedPercent() == 0; }, 3000));
    // 0 means that no scale has ever been confirmed.
    EXPECT_EQ (surface().getCurrentPercent(), 0);
    TestUtils::pumpMessages (600);
    EXPECT_EQ (window->requests, requestsBefore);
    EXPECT_EQ (window->getLocalBounds(), juce::Rectangle<int> (0, 0, 500, 300));

    // The timer still runs: a host that starts to listen is followed.
    window->policy = HostWindow::Policy::apply;
    surface().applyPercent (75, true);
    ASSERT_TRUE (settlesAt (75));
    EXPECT_EQ (readScaleFile(), 75);
}

TEST_F (RescaleTest, SurvivesAHostThatResizesToAnotherSize)
{
    open();
    ASSERT_TRUE (settlesAt (100));

    // The window now resizes on request, but not to the requested size, so the size check never
    // passes.
    window->policy = HostWindow::Policy::alter;
    surface().applyPercent (150, true);
    ASSERT_TRUE (TestUtils::pumpUntil ([&] { return surface().getRequestedPercent() == 0; }, 3000));

    // Given up, and the shown scale asked for once more; then the requests stop.
    EXPECT_EQ (surface().getCurrentPercent(), 100);
    const auto requestsAfter = window->requests;
    TestUtils::pumpMessages (800);
    EXPECT_EQ (window->requests, requestsAfter);
    EXPECT_EQ (surface().getRequestedPercent(), 0);
    // Nothing was written in this test, and the unconfirmed 150 does not create a file;
    // readScaleFile gives 0 here, as in the noFile row.
    EXPECT_EQ (readScaleFile(), 0);
}

TEST_F (RescaleTest, ChoosesTheLargestScaleThatFitsTheDisplay)
{
    display.set ({ 0, 0, 1440, 900 });
    open();
    ASSERT_TRUE (settlesAt (100));

    // 1440x900 has room for 1320x624 at 150 but not for 1760x832 at 200, matching the
    // p150On1440x900 and p200On1440x900 rows below.
    EXPECT_TRUE (surface().fitsOnDisplay (150));
    EXPECT_FALSE (surface().fitsOnDisplay (200));

    surface().applyPercent (200, true);
    // A request above what fits is lowered straight away to the largest scale that fits, not
    // refused.
    EXPECT_EQ (surface().getRequestedPercent(), 150);
    ASSERT_TRUE (settlesAt (150));
    EXPECT_EQ (readScaleFile(), 150);
}

TEST_F (RescaleTest, LowersTheScaleOnceWhenItStopsFitting)
{
    open();
    surface().applyPercent (150, true);
    ASSERT_TRUE (settlesAt (150));

    // The window lands on a smaller display, and the host does not follow the request.
    int smallerRequests = 0;
    window->policy = HostWindow::Policy::ignore;
    display.set ({ 0, 0, 1280, 800 });

    const auto start = juce::Time::getMillisecondCounter();
    while (juce::Time::getMillisecondCounter() - start < 3000)
    {
        const auto wasSmaller = editor->getLocalBounds() == sizeAt (100);
        TestUtils::pumpMessages (10);
        if (! wasSmaller && editor->getLocalBounds() == sizeAt (100))
            ++smallerRequests;
    }

    EXPECT_EQ (smallerRequests, 1);
    // The lowered scale was never confirmed, so the current scale and the file both stay at 150.
    EXPECT_EQ (surface().getCurrentPercent(), 150);
    EXPECT_EQ (readScaleFile(), 150);

    // A host that follows ends at the lower scale, still without writing it.
    window->policy = HostWindow::Policy::apply;
    // The detour to a larger display and back to 1280x800 gives the surface a new change of
    // display to react to, this time with a host that applies sizes.
    display.set ({ 0, 0, 1920, 1200 });
    TestUtils::pumpMessages (300);
    display.set ({ 0, 0, 1280, 800 });
    ASSERT_TRUE (settlesAt (100));
    EXPECT_EQ (readScaleFile(), 150);
}

TEST_F (RescaleTest, FollowsTheContentWhenItChangesItsDesignSize)
{
    open();
    ASSERT_TRUE (settlesAt (100));

    surface().applyPercent (150, true);
    // The design size changes while the 150 % request is pending. The surface must use the new
    // size, giving 1350x600, with the grip at 900 - 8 - 28 = 864 and 400 - 6 - 28 = 366.
    content->setSize (900, 400);
    ASSERT_TRUE (settlesAt (150));
    EXPECT_EQ (editor->getLocalBounds(), sizeAt (150, 900, 400));
    EXPECT_EQ (surface().getResizeButton().getBounds(), juce::Rectangle<int> (864, 366, 28, 28));
    EXPECT_EQ (readScaleFile(), 150);
}

TEST_F (RescaleTest, PassesTheHostsQuestionsToTheContent)
{
    // Minimal host context that offers no menu; it only needs to be a pointer whose arrival at the
    // content can be checked.
    struct Context : juce::AudioProcessorEditorHostContext
    {
        std::unique_ptr<juce::HostProvidedContextMenu> getContextMenuForParameter (const juce::AudioProcessorParameter*) const override
        {
            return nullptr;
        }
    } context;

    open();
    // The editor answers for its content with the index the content reports, and with -1 for
    // itself.
    EXPECT_EQ (editor->getControlParameterIndex (*content), 7);
    EXPECT_EQ (editor->getControlParameterIndex (*editor), -1);

    juce::AudioProcessorEditor::ParameterControlHighlightInfo info { 3, true, juce::Colours::red };
    // The highlight is passed on to the content, which records the parameter index it received.
    editor->setControlHighlight (info);
    EXPECT_EQ (content->highlighted, 3);
    // Both arguments are checked, so a constant answer for either one would fail.
    EXPECT_TRUE (editor->supportsHostMIDIControllerPresence (false));
    EXPECT_FALSE (editor->supportsHostMIDIControllerPresence (true));

    editor->setHostContext (&context);
    // The context may reach the content on a later message, so the check pumps the loop for up to
    // 1 s; clearing it with nullptr must be passed on in the same way.
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return content->getHostContext() == &context; }, 1000));
    editor->setHostContext (nullptr);
    EXPECT_TRUE (TestUtils::pumpUntil ([&] { return content->getHostContext() == nullptr; }, 1000));
}

TEST_F (RescaleTest, NeverCallsAnEmptyResizeCallback)
{
    // The empty braces as the last argument leave the surface with no resize callback, and a
    // request must still be recorded without throwing.
    vyxRescale::Surface surface (std::make_unique<TestUtils::StandInContent> (*processor), "TORB",
                                 juce::Font (makeMediumFont (18.0f)), {});
    EXPECT_NO_THROW (surface.applyPercent (150, true));
    EXPECT_EQ (surface.getRequestedPercent(), 150);
}

//==============================================================================
struct FitCase
{
    const char* name;
    int width, height, percent;
    double ratio;
    bool fits;
};

class ScaleFitTest : public testing::TestWithParam<FitCase> {};

TEST_P (ScaleFitTest, LeavesRoomForTheHostsFrame)
{
    const auto& c = GetParam();
    // For 200 % at ratio 1.0 the rows put the edge at 1792x904, which is 32 pixels wider and 72
    // taller than the 1760x832 scaled design; one pixel less in either direction fails.
    EXPECT_EQ (vyxRescale::Surface::fitsUserArea ({ 0, 0, c.width, c.height }, c.percent, 880, 416, c.ratio), c.fits);
}

// At ratio 2.0 a 1920x1200 area holds 100 % but not 150 %, although 150 % fits 1440x900 at ratio
// 1.0, so a larger ratio needs a larger area for the same percent.
INSTANTIATE_TEST_SUITE_P (Table, ScaleFitTest,
    testing::Values (FitCase { "p150On1440x900", 1440, 900, 150, 1.0, true },
                     FitCase { "p200On1440x900", 1440, 900, 200, 1.0, false },
                     FitCase { "p200JustFits", 1792, 904, 200, 1.0, true },
                     FitCase { "p200OnePixelNarrow", 1791, 904, 200, 1.0, false },
                     FitCase { "p200OnePixelShort", 1792, 903, 200, 1.0, false },
                     FitCase { "p100AtHostScale2", 1920, 1200, 100, 2.0, true },
                     FitCase { "p150AtHostScale2", 1920, 1200, 150, 2.0, false },
                     FitCase { "p75OnATinyArea", 20, 20, 75, 1.0, false }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
