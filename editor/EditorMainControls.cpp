/*
 * Builds the editor's main knobs, its advanced-panel and info-panel controls and its header
 * buttons. Each control is added to the editor or to a panel, given its style, text, fonts and
 * colours, and, if a parameter backs it, bound to the value tree through an attachment the editor
 * stores. Helpers in the anonymous namespace and the add/setup methods hold the steps the controls
 * share, while setupMainControls, setupPanelControls and setupHeaderControls each handle one
 * region. Display flags such as "knob_type", "integerDisplay" and "percentDisplay" are stored as
 * component properties; this file only writes them.
 */
#include "editor/TORBAPAudioProcessorEditor.h"

#include "editor/ApplyToggleColours.h"
#include "uikit/AaxAutomationAttachments.h"
#include "uikit/Fonts.h"
#include "uikit/ToggleColours.h"
#include "uikit/TransparentButtonLNF.h"

namespace
{
#ifdef JucePlugin_VersionString
// The build's plugin version string when the build defines it, otherwise the fixed string below;
// used by the version label.
constexpr const char* productVersion = JucePlugin_VersionString;
#else
constexpr const char* productVersion = "1.5.4";
#endif

// Colours given as ARGB values: the first for the hpf, td and lpf captions, the second for the
// version label.
const juce::Colour advancedCaptionColour { 0xFFCECDC9 };
const juce::Colour versionColour { 0xFFD368AC };

/** The knobs' settings that differ from knob to knob. */
struct KnobSettings
{
    // Stored as the knob's "knob_type" property.
    const char* knobType;
    // Font height of the value text: 26 for the two large knobs, 14 for the small ones.
    float valueFontHeight;
    // When set, setUp calls useFixedValueFont.
    bool fixedValueFont;
    // Switches the value text to black after configureKnob has set it white.
    bool blackValueText;
    // Applied after makeIntegerKnob, which clears the suffix.
    const char* suffix;
};

/** A rotary knob without text box that draws its own value text in white. */
void configureKnob (InteractiveSlider& knob, const char* knobType, float valueFontHeight)
{
    // The text colour starts white; callers that need black set it again after this call.
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.getProperties().set ("knob_type", knobType);
    knob.setValueFontHeight (valueFontHeight);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
}

/** Text and colours of a button that only catches clicks. */
void makeInvisible (juce::TextButton& button)
{
    // Every colour a TextButton uses becomes transparent, so the button still takes clicks but
    // draws nothing; it also never takes keyboard focus, so a click leaves focus where it was.
    button.setButtonText ({});
    for (const auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                           juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        button.setColour (id, juce::Colours::transparentBlack);
    button.setWantsKeyboardFocus (false);
}
} // namespace

//==============================================================================
void TORBAPAudioProcessorEditor::setupMainKnob (InteractiveSlider& knob, const char* knobType, float valueFontHeight)
{
    // Main knobs are children of the editor, while setupAdvancedKnob adds its knobs to
    // advancedPanel, so their bounds are in that panel's coordinates.
    addAndMakeVisible (knob);
    configureKnob (knob, knobType, valueFontHeight);
}

void TORBAPAudioProcessorEditor::setupAdvancedKnob (InteractiveSlider& knob, const char* knobType,
                                                    float valueFontHeight)
{
    advancedPanel.addAndMakeVisible (knob);
    configureKnob (knob, knobType, valueFontHeight);
}

void TORBAPAudioProcessorEditor::makeIntegerKnob (InteractiveSlider& knob)
{
    // Clears any suffix, so a caller that wants one must set it after this call, as setUp does.
    knob.setNumDecimalPlacesToDisplay (0);
    knob.setTextValueSuffix ({});
    knob.getProperties().set ("integerDisplay", true);
    knob.getProperties().set ("percentDisplay", false);
}

void TORBAPAudioProcessorEditor::makePercentKnob (InteractiveSlider& knob)
{
    knob.setNumDecimalPlacesToDisplay (0);
    // Like makeIntegerKnob, but keeps a % suffix and sets percentDisplay.
    knob.setTextValueSuffix ("%");
    knob.getProperties().set ("integerDisplay", true);
    knob.getProperties().set ("percentDisplay", true);
}

void TORBAPAudioProcessorEditor::addModeButton (BarButton& button)
{
    addAndMakeVisible (button);
    button.addListener (this);
    button.getProperties().set ("role", "mode");
    button.setCornerRadius (12.0f);
    // Only the two top corners are rounded; the header calls below show the argument order as
    // top-left, top-right, bottom-left, bottom-right.
    button.setRoundedCorners (true, true, false, false);
}

void TORBAPAudioProcessorEditor::addHeaderButton (BarButton& button, bool clickingToggles)
{
    addAndMakeVisible (button);
    button.addListener (this);

    // Only the advanced toggle and the bypass button pass true; for the others a click does not
    // flip the toggle state.
    if (clickingToggles)
        button.setClickingTogglesState (true);
}

void TORBAPAudioProcessorEditor::addAttachedToggle (BarButton& button, const juce::String& parameterId,
                                                    std::unique_ptr<juce::ButtonParameterAttachment>& attachment)
{
    advancedPanel.addAndMakeVisible (button);
    button.addListener (this);
    button.setClickingTogglesState (true);
    // The new attachment is stored through the reference and replaces any earlier one.
    attachment = vyxAaxAutomation::makeButtonAttachment (processor.getValueTreeState(), parameterId, button);
}

void TORBAPAudioProcessorEditor::setupInfoButton (BarButton& button, const juce::String& role)
{
    infoPanel.addAndMakeVisible (button);
    button.addListener (this);
    button.setAlternateTextColour (false);
    button.getProperties().set ("role", role);
}

//==============================================================================
void TORBAPAudioProcessorEditor::setupMainControls()
{
    auto& tree = processor.getValueTreeState();

    // The steps run in an order that matters: makeIntegerKnob clears the suffix before
    // settings.suffix is applied, and the black text colour overrides the white set by
    // configureKnob.
    const auto setUp = [this, &tree] (InteractiveSlider& knob, const KnobSettings& settings, const char* parameterId,
                                      std::unique_ptr<juce::SliderParameterAttachment>& attachment)
    {
        setupMainKnob (knob, settings.knobType, settings.valueFontHeight);

        if (settings.fixedValueFont)
            knob.useFixedValueFont();

        makeIntegerKnob (knob);

        // The ids are compared as strings, so only the reduction and tail knobs get these extra
        // flags.
        if (juce::String (parameterId) == ParameterIds::reduction)
            knob.getProperties().set ("showMaxAtMinimum", true);

        if (juce::String (parameterId) == ParameterIds::tail)
        {
            knob.getProperties().set ("allowSecondSuffixInput", true);
            knob.getProperties().set ("showSecondsAt1000ms", true);
        }

        knob.setTextValueSuffix (settings.suffix);

        if (settings.blackValueText)
            knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);

        // The attachment is made once the knob is fully configured.
        attachment = vyxAaxAutomation::makeSliderAttachment (tree, parameterId, knob);
    };

    // The two large pink knobs use a 26 px value font that is not fixed; the four small ones use
    // 14 px with a fixed font, and only inKnob and outKnob have black text.
    setUp (reductionKnob, { "pink", 26.0f, false, false, "dB" }, ParameterIds::reduction, reductionAttachment);
    setUp (tailKnob, { "pink", 26.0f, false, false, "ms" }, ParameterIds::tail, tailAttachment);
    setUp (inKnob, { "white", 14.0f, true, true, "dB" }, ParameterIds::in, inAttachment);
    setUp (debleedKnob, { "blue", 14.0f, true, false, "%" }, ParameterIds::debleed, debleedAttachment);
    setUp (holdKnob, { "blue", 14.0f, true, false, "ms" }, ParameterIds::hold, holdAttachment);
    setUp (outKnob, { "white", 14.0f, true, true, "dB" }, ParameterIds::out, outAttachment);

    addAndMakeVisible (thresholdThumb);
    addAndMakeVisible (waveformDisplay);

    for (auto* button : { &basicButton, &kickButton, &snareButton, &tomsButton })
        addModeButton (*button);

    refreshModeButtons();
}

void TORBAPAudioProcessorEditor::setupPanelControls()
{
    auto& tree = processor.getValueTreeState();

    // A transparent button over the whole editor while the info panel is open: a click beside
    // the panel closes it.
    addAndMakeVisible (panelDismissOverlay);
    panelDismissOverlay.setVisible (false);
    panelDismissOverlay.setName ("VyxsenPanelDismissOverlay");
    makeInvisible (panelDismissOverlay);
    // Clicks reach the overlay itself but never its children.
    panelDismissOverlay.setInterceptsMouseClicks (true, false);
    // The overlay uses the shared TransparentButtonLNF instance, whereas the hitbox below gets one
    // of its own.
    panelDismissOverlay.setLookAndFeel (&TransparentButtonLNF::getInstance());
    panelDismissOverlay.onClick = [this] { closeInfoPanel(); };

    // The hit area over the logo that opens the info panel.
    addAndMakeVisible (panelToggleHitbox);
    // Added after the dismiss overlay, so it starts above it in z-order.
    panelToggleHitbox.setName ("VyxsenPanelToggleHitbox");
    makeInvisible (panelToggleHitbox);
    // The editor owns this look-and-feel through hitboxLookAndFeel; setLookAndFeel only keeps a
    // reference, so the member has to outlive the button's use of it.
    hitboxLookAndFeel = makeHitboxLookAndFeel();
    panelToggleHitbox.setLookAndFeel (hitboxLookAndFeel.get());
    panelToggleHitbox.onClick = [this] { toggleInfoPanel(); };

    mixingButton.setButtonText ("MIXING");
    addAttachedToggle (mixingButton, ParameterIds::mixing, mixingAttachment);

    // The three side-chain knobs follow the same steps: added to advancedPanel, given a display
    // mode, given black value text over configureKnob's white, then attached.
    setupAdvancedKnob (hpfKnob, "white", 14.0f);
    makeIntegerKnob (hpfKnob);
    hpfKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
    hpfAttachment = vyxAaxAutomation::makeSliderAttachment (tree, ParameterIds::scHpfFreq, hpfKnob);

    setupAdvancedKnob (transientKnob, "white", 14.0f);
    // transientKnob shows a percentage, while the two filter knobs show whole numbers.
    makePercentKnob (transientKnob);
    transientKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
    transientAttachment = vyxAaxAutomation::makeSliderAttachment (tree, ParameterIds::scTransientDesigner, transientKnob);

    setupAdvancedKnob (lpfKnob, "white", 14.0f);
    makeIntegerKnob (lpfKnob);
    lpfKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
    lpfAttachment = vyxAaxAutomation::makeSliderAttachment (tree, ParameterIds::scLpfFreq, lpfKnob);

    // Each caption is a child of advancedPanel, like its knob, so the two share coordinates.
    for (auto [label, text] : { std::pair { &hpfLabel, "hpf" }, std::pair { &tdLabel, "td" },
                                std::pair { &lpfLabel, "lpf" } })
    {
        advancedPanel.addAndMakeVisible (*label);
        label->setText (text, juce::dontSendNotification);
        label->setFont (juce::Font (makeMediumFont (16.0f)));
        label->setColour (juce::Label::textColourId, advancedCaptionColour);
        label->setJustificationType (juce::Justification::centred);
    }

    // Only the role property tells the three info buttons apart here.
    setupInfoButton (manualButton, "manual");
    setupInfoButton (websiteButton, "website");
    setupInfoButton (shortcutsButton, "shortcut");

    advancedPanel.addAndMakeVisible (versionLabel);
    versionLabel.setText (juce::String ("TORB v") + productVersion, juce::dontSendNotification);
    versionLabel.setFont (juce::Font (makeBoldFont (16.0f)));
    versionLabel.setColour (juce::Label::textColourId, versionColour);
    versionLabel.setJustificationType (juce::Justification::centred);
    // Clicks pass through the label to the panel beneath it.
    versionLabel.setInterceptsMouseClicks (false, false);
}

void TORBAPAudioProcessorEditor::setupHeaderControls()
{
    for (auto* arrow : { &previousPresetButton, &nextPresetButton })
    {
        addHeaderButton (*arrow, false);
        arrow->setAlternateTextColour (true);
        // Clicking an arrow leaves keyboard focus where it was.
        arrow->setWantsKeyboardFocus (false);
    }

    addHeaderButton (presetDisplay, false);
    presetDisplay.setTextJustification (juce::Justification::centred);
    presetDisplay.setAlternateTextColour (true);
    // The display acts on mouse down instead of on release.
    presetDisplay.setTriggeredOnMouseDown (true);
    presetDisplay.getProperties().set ("isPresetDisplay", true);

    addHeaderButton (slotAButton, false);
    // A and B start from the processor's active state, so exactly one of them is selected.
    slotAButton.setSelected (processor.isStateAActive());
    // A right-click opens the state menu for slot 0 from A and slot 1 from B.
    slotAButton.onRightClick = [this] (const juce::MouseEvent&) { showStateMenu (0, slotAButton); };

    addHeaderButton (slotBButton, false);
    slotBButton.setSelected (! processor.isStateAActive());
    slotBButton.onRightClick = [this] (const juce::MouseEvent&) { showStateMenu (1, slotBButton); };

    addHeaderButton (advancedToggle, true);
    advancedToggle.onClick = [this] { advancedToggleClicked(); };

    addHeaderButton (bypassButton, true);

    // Every header button first gets all four corners rounded; the bar members below then narrow
    // that.
    for (auto* button : { &previousPresetButton, &nextPresetButton, &presetDisplay, &slotAButton, &slotBButton,
                          &advancedToggle, &bypassButton })
    {
        button->useHoverFillStyle();
        button->setCornerRadius (12.0f);
        button->setRoundedCorners (true, true, true, true);
    }

    // The arrows, the display and A and B join into bars: only their outer corners are round.
    previousPresetButton.setRoundedCorners (true, false, true, false);
    presetDisplay.setRoundedCorners (false, false, false, false);
    nextPresetButton.setRoundedCorners (false, true, false, true);
    slotAButton.setRoundedCorners (true, false, true, false);
    slotBButton.setRoundedCorners (false, true, false, true);

    // The advanced toggle gets a larger font (23) than the other header buttons (18).
    for (auto* button : { &previousPresetButton, &nextPresetButton, &slotAButton, &slotBButton, &bypassButton })
        button->setButtonFont (juce::Font (makeMediumFont (18.0f)));
    advancedToggle.setButtonFont (juce::Font (makeMediumFont (23.0f)));

    for (auto* button : { &mixingButton, &manualButton, &websiteButton, &shortcutsButton })
    {
        button->useFilledStyle();
        button->setCornerRadius (12.0f);
        button->setRoundedCorners (true, true, true, true);
    }

    for (auto* button : { &manualButton, &websiteButton, &shortcutsButton })
        applyToggleColours (*button, headerToggleColours (false));

    refreshShortcutsToggle();

    // The bypass button is bound last; the advanced toggle is not bound to a parameter here.
    bypassAttachment = vyxAaxAutomation::makeButtonAttachment (processor.getValueTreeState(), ParameterIds::bypass,
                                                               bypassButton);
}
