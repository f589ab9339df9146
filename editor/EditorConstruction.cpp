/*
 * Builds, wires and tears down the editor, and holds the helpers that set up the tuning panel's
 * knobs, captions, notes and buttons. The constructor creates the controls and subscribes to
 * shortcut preferences, processor changes and tracked parameters. It also mirrors each slot's
 * baseline and dirty state into atomic caches, then starts a 16 ms refresh poller and a 1 s slow
 * timer. The destructor undoes this in a set order: timers stop and isClosing is set first, then
 * dialogs and animations go, then callbacks, attachments, listeners and call-outs, and last the
 * look-and-feels that components still point at. Modal overlays form a stack kept by
 * modalOverlays, and bringTopModalToFront keeps the top one above panels.
 */
#include "editor/TORBAPAudioProcessorEditor.h"

#include "editor/ApplyToggleColours.h"
#include "state/EmbeddedResources.h"
#include "uikit/AaxAutomationAttachments.h"
#include "uikit/Fonts.h"
#include "uikit/ToggleColours.h"

namespace
{
// Short forms of the shared font makers, used throughout the member initialisers.
juce::Font medium (float height) { return makeMediumFont (height); }
juce::Font bold (float height) { return makeBoldFont (height); }
// Copies by length, so the string_view need not end in a null character.
juce::String toString (std::string_view text) { return juce::String (text.data(), text.size()); }

// The poller runs every 16 ms, about 60 refreshes per second. The slow readouts update once per
// second.
constexpr int refreshIntervalMs = 16;
constexpr int slowReadoutIntervalMs = 1000;
} // namespace

// Members are initialised in declaration order, not the order written here. refreshPoller's lambda
// captures this, but its timer only starts at the end of the constructor.
TORBAPAudioProcessorEditor::TORBAPAudioProcessorEditor (TORBAPAudioProcessor& processorToEdit)
    : vyxAaxAutomation::Editor (processorToEdit),
      refreshPoller ([this] { handleAsyncUpdate(); }),
      processor (processorToEdit),
      presetManager (processorToEdit.getPresetManager()),
      basicButton ("BASIC", bold (17.0f)),
      kickButton ("KICK", bold (17.0f)),
      snareButton ("SNARE", bold (17.0f)),
      tomsButton ("TOMS", bold (17.0f)),
      presetDisplay ("Default", makeMediumFontWithFallback (17.0f)),
      previousPresetButton ("<", medium (18.0f)),
      nextPresetButton (">", medium (18.0f)),
      slotAButton ("A", medium (18.0f)),
      slotBButton ("B", medium (18.0f)),
      advancedToggle ("+", medium (23.0f)),
      bypassButton ("BYP", medium (18.0f)),
      manualButton ("MANUAL", medium (15.0f)),
      websiteButton ("WEBSITE", medium (15.0f)),
      shortcutsButton ("SHORTCUTS", medium (15.0f)),
      pageButton0 ("P0", medium (14.0f)),
      pageButton1 ("P1", medium (14.0f)),
      pageButton2 ("P2", medium (14.0f)),
      pageButton3 ("P3", medium (14.0f)),
      pageButton4 ("P4", medium (14.0f)),
      pageButton5 ("P5", medium (14.0f)),
      pageButton8 ("P8", medium (14.0f)),
      resetBodyButton ("RESET BODY", medium (14.0f)),
      pageButton7 ("P7", medium (14.0f)),
      newToggle ("NEW", medium (14.0f)),
      snarePlusToggle ("SNARE +", medium (14.0f)),
      resetNewButton ("RESET NEW", medium (14.0f)),
      pageButton6 ("P6", medium (14.0f)),
      learnStartButton ("START", medium (14.0f)),
      learnClearButton ("CLEAR", medium (14.0f)),
      learnToggle ("LEARN: OFF", medium (14.0f)),
      graphButton ("GRAPH: A", medium (13.0f)),
      debMixButton ("Deb MIX", medium (13.0f)),
      shellToggle ("SHELL: OFF", medium (14.0f)),
      mixingButton ({}, medium (15.0f))
{
    auto& tree = processor.getValueTreeState();

    // Loads the shortcuts preference and registers refreshShortcutsToggle to run when the
    // preference changes. The destructor unsubscribes before anything else.
    vyxUiShortcuts::loadAndSubscribe (processor, shortcutSubscription, [this] { refreshShortcutsToggle(); });

    // The host's automation shortcuts reach the threshold through the waveform and its handle,
    // and the Mode through each of its buttons.
    vyxAaxAutomation::tagControlWithParameter (waveformDisplay, tree, ParameterIds::threshold);
    vyxAaxAutomation::tagControlWithParameter (thresholdThumb, tree, ParameterIds::threshold);
    for (auto* button : { &basicButton, &kickButton, &snareButton, &tomsButton })
        vyxAaxAutomation::tagControlWithParameter (*button, tree, ParameterIds::mode);

    // The editor's look-and-feel is a member, so the destructor sets it back to null before
    // members are destroyed.
    setLookAndFeel (&knobLookAndFeel);
    // The call-out look-and-feel is owned here. The destructor releases it only after closing the
    // call-outs that use it.
    calloutLookAndFeel = std::make_unique<TransparentCalloutLaf_Global>();
    // The destructor removes this listener before it removes the parameter listeners.
    processor.addChangeListener (this);

    // A missing resource leaves backgroundImage empty.
    if (const auto background = findEmbeddedResource ("TORB_BGA_png"); background.isValid())
        backgroundImage = juce::ImageCache::getFromMemory (background.data, static_cast<int> (background.size));

    setupMainControls();

    for (auto* panel : { &advancedPanel, &tuningPanel, &infoPanel })
    {
        addAndMakeVisible (*panel);
        panel->setOpaque (false);
        panel->setVisible (false);
    }

    // The panels are added as hidden children before their controls are set up. Afterwards they
    // appear only through their toggles.
    setupPanelControls();

    setupTuningPanel();

    setupHeaderControls();

    // Dims everything below the header while bypassed; clicks go through to the controls.
    addAndMakeVisible (bypassOverlay);
    // Starts hidden; the bypass parameter read below decides its first state.
    bypassOverlay.setVisible (false);
    bypassOverlay.setInterceptsMouseClicks (false, false);
    bypassOverlay.setOverlayColour (juce::Colours::black);
    bypassOverlay.setCornerRadius (0.0f);
    bypassOverlay.setWantsKeyboardFocus (true);

    addAndMakeVisible (presetFlashOverlay);
    presetFlashOverlay.setVisible (false);
    presetFlashOverlay.setOverlayColour (juce::Colours::white);
    presetFlashOverlay.setCornerRadius (12.0f);
    // The 12 px radius is set, but every corner starts square.
    presetFlashOverlay.setRoundedCorners (false, false, false, false);

    for (int slot = 0; slot < TORBAPAudioProcessor::numSlots; ++slot)
    {
        const auto path = processor.getSlotPresetPath (slot);
        // A blank or whitespace-only slot path falls back to defaultPresetPath, so each slot
        // starts with a path.
        cachedPresetPath[(size_t) slot] = path.trim().isEmpty() ? defaultPresetPath : path;
    }

    if (auto* bypass = tree.getRawParameterValue (ParameterIds::bypass))
    {
        // Applies the current bypass state without animation, so an editor that opens while
        // bypassed shows the dim overlay at once.
        const bool on = bypass->load() > 0.5f;
        bypassOn = on;
        bypassOverlayShown = on;
        bypassOverlay.setAlpha (on ? bypassOverlayAlpha : 0.0f);
        bypassOverlay.setVisible (on);
    }

    refreshMixingSelector();
    refreshTuningReadouts();

    keyListener = createKeyListener (*this);
    addKeyListener (keyListener.get());

    listenedParameterIds.clear();
    for (const auto* id : ParameterIds::tracked)
        listenedParameterIds.emplace_back (id);

    listenedParameterIndex.clear();
    // Maps each tracked ID to its position in ParameterIds::tracked; for example, the first ID
    // maps to 0.
    for (size_t i = 0; i < listenedParameterIds.size(); ++i)
        listenedParameterIndex[listenedParameterIds[i]] = static_cast<int> (i);

    for (int slot = 0; slot < TORBAPAudioProcessor::numSlots; ++slot)
    {
        const auto s = static_cast<size_t> (slot);
        // Relaxed stores are enough here because the parameter listeners that could touch these
        // caches are only added below.
        cachedHasBaseline[s].store (processor.hasSlotBaseline (slot), std::memory_order_relaxed);

        for (int i = 0; i < ParameterIds::numTracked; ++i)
            cachedBaseline[s][(size_t) i].store (processor.getSlotBaselineValue (slot, i), std::memory_order_relaxed);

        cachedDirty[s].store (processor.isSlotDirty (slot), std::memory_order_relaxed);
    }

    // Both slots' caches are filled here. selectSlot later refills only the slot it switches to.
    initSlotCache (0);
    initSlotCache (1);

    // Only IDs that exist in the tree get a listener. The destructor still calls
    // removeParameterListener for every ID.
    for (const auto& id : listenedParameterIds)
        if (tree.getParameter (id) != nullptr)
            tree.addParameterListener (id, this);

    // Key commands are handled by the editor's key listener, which hears keys only while the
    // focus is inside the editor: a click on the background gives the editor the focus.
    setWantsKeyboardFocus (true);

    // setSize can trigger resized, so every control must already exist at this point.
    setSize (designWidth, designHeight);

    // Paired with editorClosed in the destructor.
    processor.editorOpened();

    // The timers start after setup, so no timer callback runs against a half-built editor.
    refreshPoller.startTimer (refreshIntervalMs);
    startTimer (slowReadoutIntervalMs);

    headerUnderlay.setPairs (&previousPresetButton, &presetDisplay, &presetDisplay, &nextPresetButton,
                             &slotAButton, &slotBButton, juce::Colour (0xFF383838));
    addAndMakeVisible (headerUnderlay);
    headerUnderlay.setBounds (0, 0, getWidth(), getHeight());
    // The underlay spans the whole editor and is stacked behind the header buttons it pairs, so it
    // draws beneath them.
    headerUnderlay.toBehind (&previousPresetButton);
}

TORBAPAudioProcessorEditor::~TORBAPAudioProcessorEditor()
{
    // Unsubscribes first, so a preference change cannot call back into an editor being destroyed.
    shortcutSubscription.unsubscribe();

    refreshPoller.stopTimer();
    refreshPoller.pending = false;

    // isClosing is set before dialogs and call-outs close, so buttonClicked, visibilityChanged and
    // the close helpers take their teardown paths.
    isClosing = true;
    stopTimer();

    // Open dialogs go first, while everything they might refer to still exists.
    modalOverlays.deleteAllOverlays();

    processor.editorClosed();

    overlayAnimator.cancelAllAnimations (true);
    // Cancels every running animation on both animators, jumping each one to its end state.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);

    cancelPendingUpdate();

    // Callbacks and button listeners are removed before the attachments and knobs they could
    // reach.
    detachCallbacks();

    // Each attachment is released while its control and the parameter tree still exist.
    reductionAttachment.reset();
    tailAttachment.reset();
    inAttachment.reset();
    debleedAttachment.reset();
    holdAttachment.reset();
    outAttachment.reset();
    hpfAttachment.reset();
    transientAttachment.reset();
    lpfAttachment.reset();
    bypassAttachment.reset();
    mixingAttachment.reset();

    // Closing an inline editor here drops what was typed: nothing is committed while closing.
    forEachKnob ([] (InteractiveSlider& knob) { knob.dismissInlineEditor(); });

    processor.removeChangeListener (this);

    auto& tree = processor.getValueTreeState();
    for (const auto& id : listenedParameterIds)
        tree.removeParameterListener (id, this);
    // The bypass listener is removed as well, whether or not bypass is among the tracked IDs.
    tree.removeParameterListener (ParameterIds::bypass, this);

    if (keyListener != nullptr)
    {
        removeKeyListener (keyListener.get());
        keyListener.reset();
    }

    // The preset call-out drops its listener and look-and-feel first, so closing it neither calls
    // back into this editor nor draws with a look that is about to be destroyed.
    if (auto* box = presetCallout.getComponent())
    {
        box->removeComponentListener (this);
        box->setLookAndFeel (nullptr);
        closePresetCallout();
    }

    closeStateMenu();

    // Released only after both call-outs are closed, since they used this look-and-feel.
    calloutLookAndFeel.reset();

    panelDismissOverlay.setLookAndFeel (nullptr);
    panelToggleHitbox.setLookAndFeel (nullptr);
    hitboxLookAndFeel.reset();

    // The editor's own look-and-feel is detached last, after the children that share it.
    setLookAndFeel (nullptr);
}

//==============================================================================
void TORBAPAudioProcessorEditor::visibilityChanged()
{
    // Does nothing while the editor is closing.
    if (isClosing)
        return;

    // Only ever switches the feed on: a hidden editor may be shown again at any time.
    processor.resumeWaveformFeed();
}

juce::Rectangle<int> TORBAPAudioProcessorEditor::getResizeOcclusionArea()
{
    // Reports the advanced panel's area while it is shown or still fading out; otherwise it
    // returns an empty rectangle.
    if (advancedPanel.isVisible() || overlayAnimator.isAnimating (&advancedPanel))
        return advancedPanel.getBounds();

    return {};
}

bool TORBAPAudioProcessorEditor::hasModal() const noexcept
{
    return modalOverlays.hasModal();
}

juce::Component* TORBAPAudioProcessorEditor::getTopModal() const noexcept
{
    return modalOverlays.getTopModal();
}

void TORBAPAudioProcessorEditor::pushModalOverlay (juce::Component* host)
{
    modalOverlays.push (host);
}

void TORBAPAudioProcessorEditor::popModalOverlay (juce::Component* host)
{
    modalOverlays.pop (host);
    restackOverlays();
}

void TORBAPAudioProcessorEditor::bringTopModalToFront()
{
    auto* top = getTopModal();

    // Does nothing when no modal is open or the stack has no top entry.
    if (! hasModal() || top == nullptr)
        return;

    // The dialog keeps the keyboard focus, but a field inside it that holds the focus keeps it:
    // a refresh while the user types a preset name must not take the keys away from the field.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    const bool focusInside = focused != nullptr && (focused == top || top->isParentOf (focused));
    top->toFront (! focusInside);
}

//==============================================================================
void TORBAPAudioProcessorEditor::setupTuningPanel()
{
    // The knobs are created before their captions. Captions follow tuningKnobOrder, so caption i
    // belongs to knob i.
    setupTuningKnobs();

    for (int i = 0; i < numTuningValues; ++i)
    {
        const auto value = tuningKnobOrder[static_cast<size_t> (i)];
        addCaptionLabel (tuningCaption (value), toString (specOf (value).caption));
    }

    const auto centredLeft = juce::Justification (juce::Justification::centredLeft);
    addPanelNote (learnStateLabel, "LEARN IDLE", centredLeft);
    addPanelNote (learnModeLabel, "MODE: NONE", centredLeft);
    addPanelNote (learnHitsLabel, "HITS: 0", centredLeft);
    addPanelNote (learnConfidenceLabel, "CONF: 0%", centredLeft);

    // Page buttons are momentary: a click selects a page, and the button does not flip its own
    // state.
    for (auto* button : pageButtons)
        addPanelButton (*button, false);

    addPanelButton (resetBodyButton, false);
    addPanelButton (newToggle, false);
    addPanelButton (resetNewButton, false);
    addPanelButton (snarePlusToggle, false);
    snarePlusToggle.setTooltip ("Apply the new transient detector to SNARE. OFF preserves the previous SNARE "
                                "sound. Saved with this instance.");

    setupMixingKnobs();

    const auto centred = juce::Justification (juce::Justification::centred);
    addPanelNote (bodyNoteLabel,
                  "NEW / MIXING only - BODY 0% is neutral.\n"
                  "Recovery follows accepted hits and never boosts a band above unity.\n"
                  "BODY Hz is limited to CutHz. Saved per instance, outside presets / A-B.",
                  centred);
    tuningKnob (TuningValue::cutHz)
        .setTooltip ("NEW: actual cutoff in Hz, independent of Debleed. OLD / LIVE retain their original "
                     "relative cutoff control.");
    addPanelNote (engineReadoutLabel, {}, centred);
    addPanelNote (newNoteLabel,
                  "NEW: improved attack timing in BASIC / KICK / TOMS.\n"
                  "SNARE + OFF preserves the previous SNARE engine.\n"
                  "PROTECT: HF window / gate pre-opening stays 3 ms.",
                  centred);

    addPanelButton (learnStartButton, false);
    // START acts on mouse down rather than on release.
    learnStartButton.setTriggeredOnMouseDown (true);
    addPanelButton (learnClearButton, false);
    // The learn and shell toggles flip their own state on click, which is why buttonClicked reads
    // getToggleState for them.
    addPanelButton (learnToggle, true);
    addPanelButton (graphButton, false);
    addPanelButton (debMixButton, false);
    addPanelButton (shellToggle, true);

    tuningPanel.addAndMakeVisible (learnProgress);

    // Callbacks are assigned only after every tuning knob and button exists.
    assignTuningKnobCallbacks();

    for (auto* button : pageButtons)
        applyToggleColours (*button, panelToggleColours (false));

    for (auto* button : { &resetBodyButton, &newToggle, &snarePlusToggle, &resetNewButton, &learnStartButton,
                          &learnClearButton, &learnToggle, &graphButton, &debMixButton, &shellToggle })
        applyToggleColours (*button, panelToggleColours (false));

    // dontSendNotification keeps the initial state from reaching buttonClicked and being written
    // back to the processor.
    learnToggle.setToggleState (processor.isLearnEnabled(), juce::dontSendNotification);
    learnToggle.setButtonText (processor.isLearnEnabled() ? "LEARN: ON" : "LEARN: OFF");
    shellToggle.setToggleState (processor.isShellEnabled(), juce::dontSendNotification);
    shellToggle.setButtonText (processor.isShellEnabled() ? "SHELL: ON" : "SHELL: OFF");
}

//==============================================================================
void TORBAPAudioProcessorEditor::setupTuningKnob (InteractiveSlider& knob, float minimum, float maximum,
                                                  float interval, float initialValue, const juce::String& suffix,
                                                  bool integerDisplay, bool secondsDisplay)
{
    // The display flags are stored as component properties on the knob, next to the range, suffix
    // and value.
    tuningPanel.addAndMakeVisible (knob);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.getProperties().set ("knob_type", "blue");
    knob.setValueFontHeight (14.0f);
    knob.useFixedValueFont();
    knob.alwaysShowValue = true;
    knob.resetValueFade();
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    knob.setRange (minimum, maximum, interval);
    // Sets the starting value without notification, so setup does not call the knob's value-change
    // callback.
    knob.setValue (initialValue, juce::dontSendNotification);
    knob.setTextValueSuffix (suffix);
    knob.getProperties().set ("integerDisplay", integerDisplay);
    knob.getProperties().set ("percentDisplay", false);
    knob.getProperties().set ("showSecondsAt1000ms", secondsDisplay);
    knob.getProperties().set ("allowSecondSuffixInput", secondsDisplay);
    // Integer display shows 0 decimal places; otherwise the knob shows 2.
    knob.setNumDecimalPlacesToDisplay (integerDisplay ? 0 : 2);
}

void TORBAPAudioProcessorEditor::addCaptionLabel (juce::Label& label, const juce::String& text)
{
    tuningPanel.addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setFont (medium (14.0f));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (false, false);
}

void TORBAPAudioProcessorEditor::addPanelNote (juce::Label& label, const juce::String& text,
                                               juce::Justification justification)
{
    // Reuses the caption setup, then overrides the font height to 13 and the justification.
    addCaptionLabel (label, text);
    label.setFont (medium (13.0f));
    label.setJustificationType (justification);
}

void TORBAPAudioProcessorEditor::addPanelButton (BarButton& button, bool clickingToggles)
{
    tuningPanel.addAndMakeVisible (button);
    button.addListener (this);
    button.useFilledStyle();
    button.setCornerRadius (12.0f);
    button.setRoundedCorners (true, true, true, true);
    // Whether a click flips the button's state is chosen by the caller.
    button.setClickingTogglesState (clickingToggles);
}

void TORBAPAudioProcessorEditor::setupTuningKnobs()
{
    for (const auto value : tuningKnobOrder)
    {
        const auto& spec = specOf (value);
        // Every display other than twoDecimals counts as integer, so integerSecondsFrom1000ms is
        // integer with the seconds flag also on.
        const bool integer = spec.display != TuningDisplay::twoDecimals;
        const bool seconds = spec.display == TuningDisplay::integerSecondsFrom1000ms;

        setupTuningKnob (tuningKnob (value), spec.minimum, spec.maximum, spec.step,
                         processor.getTuning().get (value), toString (spec.unit), integer, seconds);
    }
}

void TORBAPAudioProcessorEditor::closeInfoPanel()
{
    // Unlike toggleInfoPanel, this only closes, and it does nothing when the panel is already
    // hidden.
    if (! infoPanel.isVisible())
        return;

    panelDismissOverlay.setVisible (false);
    fadeOutPanel (infoPanel);
}

void TORBAPAudioProcessorEditor::fadeOutPanel (juce::Component& panel)
{
    // The proxy image carries the fade, so the panel itself can be hidden at once.
    if (panel.isShowing())
        overlayAnimator.animateComponent (&panel, panel.getBounds(), 0.0f, 250, true, 1.0, 1.0);

    // Hidden at once, whether or not a fade was started.
    panel.setVisible (false);
}

//==============================================================================
void TORBAPAudioProcessorEditor::detachCallbacks()
{
    // Clears the callbacks first, so nothing runs into the editor while the rest of teardown
    // proceeds.
    panelDismissOverlay.onClick = nullptr;
    panelToggleHitbox.onClick = nullptr;
    advancedToggle.onClick = nullptr;
    slotAButton.onRightClick = nullptr;
    slotBButton.onRightClick = nullptr;

    forEachKnob ([] (InteractiveSlider& knob) { knob.onValueChange = nullptr; });
    for (auto& knob : mixingKnobs)
        knob.onValueChange = nullptr;

    for (auto* button : { &basicButton, &kickButton, &snareButton, &tomsButton, &presetDisplay,
                          &previousPresetButton, &nextPresetButton, &slotAButton, &slotBButton, &advancedToggle,
                          &bypassButton, &manualButton, &websiteButton, &shortcutsButton, &resetBodyButton,
                          &newToggle, &snarePlusToggle, &resetNewButton, &learnStartButton, &learnClearButton,
                          &learnToggle, &graphButton, &debMixButton, &shellToggle, &mixingButton })
        button->removeListener (this);

    for (auto* button : pageButtons)
        button->removeListener (this);

    for (auto& knob : mixingKnobs)
        knob.dismissInlineEditor();
}

void TORBAPAudioProcessorEditor::forEachKnob (const std::function<void (InteractiveSlider&)>& visit)
{
    // Visits the nine main knobs, then every tuning knob. Mixing knobs are left out, which is why
    // detachCallbacks clears them separately.
    for (auto* knob : { &reductionKnob, &tailKnob, &inKnob, &debleedKnob, &holdKnob, &outKnob, &hpfKnob,
                        &transientKnob, &lpfKnob })
        visit (*knob);

    for (auto& knob : tuningKnobs)
        visit (knob);
}

int TORBAPAudioProcessorEditor::activeSlot() const noexcept
{
    // Slot 0 is state A and slot 1 is state B.
    return processor.isStateAActive() ? 0 : 1;
}

InteractiveSlider& TORBAPAudioProcessorEditor::tuningKnob (TuningValue value) noexcept
{
    return tuningKnobs[static_cast<size_t> (tuningKnobPosition (value))];
}

juce::Label& TORBAPAudioProcessorEditor::tuningCaption (TuningValue value) noexcept
{
    const auto position = tuningKnobPosition (value);

    // Positions below numLeadingTuningCaptions use the leading array. Later positions index the
    // trailing array from zero; for example, with numLeadingTuningCaptions 6, position 8 gives
    // trailing index 2.
    if (position < numLeadingTuningCaptions)
        return leadingTuningCaptions[static_cast<size_t> (position)];

    return trailingTuningCaptions[static_cast<size_t> (position - numLeadingTuningCaptions)];
}
