/*
 * Scales a content component of fixed design size to whatever size the host gives, and asks the
 * host for sizes that match a table of percentages. applyPercent picks the largest table scale at
 * or below the wanted one that fits the display, records it as a pending request and calls the
 * resize callback. A 200 ms timer then watches the host's real size through detectCurrentPercent:
 * it confirms a request after two matching ticks, gives up after 1.5 s, and lowers the scale once
 * when the window no longer fits. The confirmed scale is kept in a per-product settings file.
 */
#include "uikit/RescaleSurface.h"

#include "state/ApplicationData.h"
#include "uikit/MillisecondClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vyxRescale
{
namespace
{
// A host that has not applied a requested size by then is taken to refuse it.
constexpr juce::uint32 requestGiveUpMs = 1500;

// Room left on the display for the host's window frame and the task bar.
constexpr int frameAllowanceWidth = 32;
constexpr int frameAllowanceHeight = 72;

const char* const percentKey = "percent";

bool isTableScale (int percent)
{
    return std::find (Surface::scalePercents.begin(), Surface::scalePercents.end(), percent)
           != Surface::scalePercents.end();
}
} // namespace

Surface::Surface (std::unique_ptr<juce::Component> contentToShow, const juce::String& productName,
                  juce::Font font, std::function<void (int, int)> callback)
    : content (std::move (contentToShow)),
      settingsApplicationName ("Rescale-" + productName),
      menuFont (std::move (font)),
      resizeCallback (std::move (callback))
{
    if (content != nullptr)
    {
        addAndMakeVisible (*content);
        content->setTopLeftPosition (0, 0);
        // The content's size at construction is its design size; componentMovedOrResized tracks
        // later changes.
        designWidth = content->getWidth();
        designHeight = content->getHeight();
        content->addComponentListener (this);
    }

    addAndMakeVisible (resizeButton);
    // Null when the content is not a ResizeOcclusionProvider.
    resizeButton.occlusionProvider = dynamic_cast<ResizeOcclusionProvider*> (content.get());
    resizeButton.setWantsKeyboardFocus (false);
    resizeButton.onClick = [this]
    {
        // The button toggles: while the menu is opening or open, a click dismisses it.
        if (menuState == opening || menuState == open)
            dismissMenu();
        else
            openMenu();
    };
    resizeButton.setTooltip ("Interface size");

    // Only read here; applyPercent is what applies it.
    storedPercent = readStoredPercent();
    startTimer (200);
}

Surface::~Surface()
{
    stopTimer();
    closeMenu();
    if (content != nullptr)
        content->removeComponentListener (this);
}

//==============================================================================
juce::PropertiesFile::Options Surface::settingsOptions() const
{
    juce::PropertiesFile::Options options;
    options.applicationName = settingsApplicationName;
    options.filenameSuffix = "settings";
    options.folderName = "Vyxsen";
    options.osxLibrarySubFolder = "Application Support";
    return options;
}

juce::File Surface::getSettingsFile() const
{
    const auto folder = Vyxsen::getMakerFolder();
    if (folder == juce::File())
        return {};
    return folder.getChildFile (settingsApplicationName + ".settings");
}

int Surface::readStoredPercent() const
{
    const juce::PropertiesFile settings (getSettingsFile(), settingsOptions());
    const auto percent = settings.getIntValue (percentKey, 100);
    // A missing stored value, or one outside the table, opens at 100.
    return isTableScale (percent) ? percent : 100;
}

void Surface::writeStoredPercent (int percent) const
{
    // JUCE writes the file through a temporary file beside it, so a reader never sees half.
    juce::PropertiesFile settings (getSettingsFile(), settingsOptions());
    settings.setValue (percentKey, percent);
    settings.saveIfNeeded();
}

//==============================================================================
void Surface::resized()
{
    rescaleContent();
}

void Surface::rescaleContent()
{
    if (content == nullptr)
        return;

    const auto contentWidth = content->getWidth();
    const auto contentHeight = content->getHeight();
    // Content with no size gives no scale, and its transform is left as it is.
    if (contentWidth <= 0 || contentHeight <= 0)
        return;

    // The smaller ratio keeps the whole content inside. For example, an 800×600 design in a
    // 1200×1000 surface scales by min(1.667, 1.5) = 1.5.
    const auto scale = std::min ((float) getHeight() / (float) contentHeight,
                                 (float) getWidth() / (float) contentWidth);

    // A surface without area has no scale to draw at; a transform without inverse would break
    // every coordinate conversion.
    if (! (scale > 0.0f) || ! std::isfinite (scale))
        return;

    const auto transform = juce::AffineTransform::scale (scale);
    content->setTransform (transform);
    // The button shares the content's transform, so its bounds are in design units: 28 pixels
    // square, 8 from the design's right edge and 6 from its bottom.
    resizeButton.setTransform (transform);
    resizeButton.setBounds (contentWidth - 36, contentHeight - 34, 28, 28);
}

bool Surface::hasNativeWindow() const
{
    // A surface placed on the desktop needs its own peer; otherwise its parent must have one.
    if (isOnDesktop())
        return getPeer() != nullptr;

    const auto* parent = getParentComponent();
    return parent != nullptr && parent->getPeer() != nullptr;
}

bool Surface::fitsUserArea (juce::Rectangle<int> userArea, int percent, int contentWidth, int contentHeight,
                            double ratio)
{
    // Both sides are compared in hundredths, which avoids division. For example, a 1920×1080 user
    // area leaves 1888×1008, which fits a 1000×600 design at 150% only for a ratio up to about
    // 1.258 across and 1.12 down.
    const auto roomX = (double) std::max (0, userArea.getWidth() - frameAllowanceWidth) * 100.0;
    const auto roomY = (double) std::max (0, userArea.getHeight() - frameAllowanceHeight) * 100.0;
    return roomX >= (double) percent * (double) contentWidth * ratio
           && roomY >= (double) percent * (double) contentHeight * ratio;
}

bool Surface::fitsOnDisplay (int percent) const
{
    // When nothing can be measured, every scale counts as fitting, so nothing is lowered.
    if (! isShowing() || ! hasNativeWindow() || content == nullptr)
        return true;

    const auto screenBounds = getScreenBounds();
    if (screenBounds.getWidth() <= 0 || screenBounds.getHeight() <= 0)
        return true;

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenBounds);
    if (display == nullptr)
        return true;

    // Carries whatever scales the surface on screen, such as the host's display scale factor.
    const auto ratio = getWidth() < 1 ? 1.0 : (double) screenBounds.getWidth() / (double) getWidth();

    return fitsUserArea (display->userArea, percent, content->getWidth(), content->getHeight(), ratio);
}

int Surface::detectCurrentPercent() const
{
    auto* const parent = getParentComponent();
    auto* const grandparent = parent != nullptr ? parent->getParentComponent() : nullptr;
    // 0 means the host's size cannot be read yet or matches no table scale.
    if (grandparent == nullptr || ! hasNativeWindow() || content == nullptr)
        return 0;

    // The size the host has given the window, in the outer editor's units.
    auto hostWidth = parent->getWidth();
    auto hostHeight = parent->getHeight();
    // Inside an AudioProcessorEditor, the host's size is the grandparent's area mapped into the
    // parent's coordinates, which undoes any transform on the parent.
    if (dynamic_cast<juce::AudioProcessorEditor*> (parent) != nullptr)
    {
        const auto area = parent->getLocalArea (grandparent, grandparent->getLocalBounds());
        hostWidth = area.getWidth();
        hostHeight = area.getHeight();
    }

    for (const auto percent : scalePercents)
    {
        // The same integer truncation as in requestSize, so the compared sizes are exactly the
        // ones requested.
        const auto width = content->getWidth() * percent / 100;
        const auto height = percent * content->getHeight() / 100;

        // The host's size may be off by one pixel, but the parent itself must have exactly the
        // requested size.
        if (std::abs (width - hostWidth) <= 1 && std::abs (height - hostHeight) <= 1
            && parent->getWidth() == width && parent->getHeight() == height)
            return percent;
    }

    return 0;
}

void Surface::applyPercent (int percent, bool save)
{
    const auto wanted = isTableScale (percent) ? percent : 100;

    // If no candidate fits, the first table scale is still used; otherwise the last fitting
    // candidate in table order wins.
    auto best = scalePercents.front();
    for (const auto candidate : scalePercents)
        if (candidate <= wanted && fitsOnDisplay (candidate))
            best = candidate;

    // Resetting these starts a fresh confirmation cycle in timerCallback.
    requestedPercent = best;
    saveRequested = save;
    sizeMatchedOnce = false;
    requestTimeMs = Vyxsen::ui::nowMs();

    requestSize (best);
}

void Surface::requestSize (int percent)
{
    if (content == nullptr || ! resizeCallback)
        return;

    // Example: 125% of an 800×600 design asks for 1000×750.
    resizeCallback (percent * content->getWidth() / 100, percent * content->getHeight() / 100);
}

//==============================================================================
void Surface::timerCallback()
{
    advanceMenu();

    // Without a window the host's size means nothing, so only the menu advances.
    if (! isShowing() || ! hasNativeWindow())
        return;

    const auto applied = detectCurrentPercent();

    if (requestedPercent != 0)
    {
        if (applied == requestedPercent)
        {
            // The host may still be settling: only a size seen on two ticks in a row counts.
            if (! sizeMatchedOnce)
            {
                sizeMatchedOnce = true;
                return;
            }

            // Once confirmed, the scale becomes both the current and the stored one; the file is
            // written only when the request asked to save.
            currentPercent = storedPercent = applied;
            requestedPercent = 0;
            if (saveRequested)
                writeStoredPercent (applied);
            saveRequested = false;
        }
        else
        {
            sizeMatchedOnce = false;
            // Any tick with a different size restarts the two-tick check. Within 1.5 s of the
            // request the surface keeps waiting.
            if (Vyxsen::ui::elapsedMs (requestTimeMs, Vyxsen::ui::nowMs()) < requestGiveUpMs)
                return;

            // The host refused or altered the size: go back to the scale it really shows.
            requestedPercent = 0;
            saveRequested = false;
            // If the host shows no table scale, the last confirmed scale is requested again.
            if (applied != 0)
                currentPercent = applied;
            if (currentPercent != 0)
                requestSize (currentPercent);
        }
    }
    else if (applied != 0)
    {
        // With no pending request, a size the host sets by itself becomes the current scale but is
        // not stored.
        currentPercent = applied;
    }

    // Only scales above the smallest are lowered, and only once until the window fits again.
    // applyPercent then picks the largest fitting scale below.
    if (currentPercent > scalePercents.front() && ! fitsOnDisplay (currentPercent) && ! autoDownscaled)
    {
        // Lowered once; the lower scale is never written to the scale file.
        autoDownscaled = true;
        dismissMenu();
        applyPercent (currentPercent, false);
        return;
    }

    // Once the current scale fits again, a later move to a smaller display can lower it again.
    if (currentPercent != 0 && fitsOnDisplay (currentPercent))
        autoDownscaled = false;
}

void Surface::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // A move of the menu box only repositions the menu.
    if (menuBoxRef != nullptr && &component == menuBoxRef.getComponent())
    {
        positionMenuBox();
        return;
    }

    if (&component != content.get() || ! wasResized)
        return;

    // When the design size has not changed, there is nothing to redo.
    if (content->getWidth() == designWidth && content->getHeight() == designHeight)
        return;

    designWidth = content->getWidth();
    designHeight = content->getHeight();

    closeMenu();
    // Restarts the timer, so its first check comes a full 200 ms after the new request.
    startTimer (200);

    // A pending request keeps its scale and save flag. Otherwise the current scale, or failing
    // that the stored one, is requested again at the new design size.
    const auto percent = requestedPercent != 0 ? requestedPercent
                                               : (currentPercent != 0 ? currentPercent : storedPercent);
    applyPercent (percent, saveRequested);
    // Rescales at once to the new design size, before the host answers.
    rescaleContent();
}
} // namespace vyxRescale
