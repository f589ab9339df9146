/*
 * Hosts an editor in a desktop window of its own and drives it through the virtual screen. The
 * constructor places and shows the window, then waits through showsEditorPainted for a screenshot
 * that is not blank. screenshotUntil is the shared loop of raising, shooting and checking. The
 * input methods turn editor-relative points into screen points with toScreen before passing them
 * to VirtualScreen.
 */
#include "hosted/support/HostedEditorWindow.h"

#include "hosted/support/VirtualScreen.h"
#include "support/AudioTestUtils.h"
#include "support/DesktopTestSupport.h"

/** The top-level window: black where no editor covers it, always the size of its one child. */
class HostedEditorWindow::Window : public juce::Component
{
public:
    Window()
    {
        setOpaque (true);
        setName ("Hosted editor");
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    // Lets the window follow the editor when the editor changes its own size, which resizeEditor
    // relies on.
    void childBoundsChanged (juce::Component* child) override
    {
        if (child != nullptr)
            setSize (child->getWidth(), child->getHeight());
    }
};

// displayFocus is declared first, so the focus lock is taken before the editor is created. It is
// released only after the destructor's body has deleted the window.
HostedEditorWindow::HostedEditorWindow (juce::AudioPluginInstance& instance, juce::Point<int> position)
    : displayFocus (std::make_unique<TestUtils::ScopedDisplayFocus>()), editor (instance.createEditorIfNeeded()),
      window (std::make_unique<Window>())
{
    // Without an editor the window never reaches the desktop, painted stays false and isShowing
    // answers false.
    if (editor == nullptr)
        return;

    // The position is set before the window gets a peer, since nothing on the virtual screen moves
    // it afterwards.
    window->setTopLeftPosition (position);
    window->addAndMakeVisible (*editor);
    window->setSize (editor->getWidth(), editor->getHeight());
    window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window->setVisible (true);
    window->toFront (true);

    painted = showsEditorPainted();
}

HostedEditorWindow::~HostedEditorWindow()
{
    // A DAW deletes the editor before the window that holds it.
    if (editor != nullptr)
        window->removeChildComponent (editor.get());
    editor.reset();
    window.reset();
    // Gives the messages posted while closing a chance to run before the next test.
    TestUtils::pumpMessages (20);
}

bool HostedEditorWindow::isShowing() const
{
    return window->isOnDesktop() && window->isShowing();
}

juce::Rectangle<int> HostedEditorWindow::getWindowArea() const
{
    return window->getScreenBounds();
}

juce::Rectangle<int> HostedEditorWindow::getEditorArea() const
{
    // With no editor this is an empty rectangle at the origin, so toScreen then passes points
    // through unchanged.
    return editor != nullptr ? editor->getScreenBounds() : juce::Rectangle<int>();
}

void HostedEditorWindow::resizeEditor (int width, int height, int settleMilliseconds)
{
    if (editor != nullptr)
        editor->setSize (width, height);
    // The pump lets the window follow whatever size the editor kept before callers measure it.
    TestUtils::pumpMessages (settleMilliseconds);
}

bool HostedEditorWindow::showsEditorPainted() const
{
    // A blank shot becomes a one-entry problem list, so an empty answer means the editor was
    // painted.
    return screenshotUntil ([] (const juce::Image& shot)
                            { return VirtualScreen::showsPainting (shot) ? juce::StringArray() : juce::StringArray ("blank"); })
        .isEmpty();
}

void HostedEditorWindow::raise() const
{
    // Without a peer the window is not on the desktop and nothing is raised. xdotool is given the
    // native window handle as a decimal number.
    if (auto* peer = window->getPeer())
        VirtualScreen::runWhilePumping ({ "xdotool", "windowraise",
                                          juce::String ((juce::uint64) (juce::pointer_sized_uint) peer->getNativeHandle()) });
}

juce::Image HostedEditorWindow::screenshot (const juce::File& keepAs) const
{
    return VirtualScreen::screenshot (getEditorArea(), keepAs);
}

juce::StringArray HostedEditorWindow::screenshotUntil (const ScreenCheck& check, const juce::File& keepAs,
                                                       int timeoutMs) const
{
    const auto start = juce::Time::getMillisecondCounter();
    const auto limit = static_cast<juce::uint32> (TestUtils::waitLimit (timeoutMs));

    for (;;)
    {
        raise();
        const auto shot = screenshot (keepAs);
        juce::StringArray problems;

        if (! shot.isValid())
            problems.add ("import could not read the screen");
        else if (shot.getBounds() != getEditorArea().withZeroOrigin())
            problems.add ("the screenshot is " + shot.getBounds().toString() + ", the editor " + getEditorArea().toString());
        else
            problems = check (shot);

        // The check runs before the time test, so at least one screenshot is taken even with a
        // zero timeout.
        if (problems.isEmpty() || juce::Time::getMillisecondCounter() - start > limit)
            return problems;

        // Pumping between rounds gives the editor time to paint.
        TestUtils::pumpMessages (100);
    }
}

bool HostedEditorWindow::click (juce::Point<int> inEditor, int button) const
{
    return VirtualScreen::click (toScreen (inEditor), button);
}

bool HostedEditorWindow::drag (juce::Point<int> fromInEditor, juce::Point<int> toInEditor) const
{
    return VirtualScreen::drag (toScreen (fromInEditor), toScreen (toInEditor));
}

bool HostedEditorWindow::pressKeys (const juce::String& keys, juce::Point<int> pointerInEditor) const
{
    return VirtualScreen::pressKeys (toScreen (pointerInEditor), keys);
}

juce::Point<int> HostedEditorWindow::toScreen (juce::Point<int> inEditor) const
{
    // An editor at (100, 100) turns (10, 20) into (110, 120).
    return getEditorArea().getPosition() + inEditor;
}
