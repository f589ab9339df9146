#pragma once

#include "editor/PresetListEntry.h"
#include "editor/PresetNameList.h"
#include "editor/ThresholdThumbSlider.h"
#include "editor/TuningKnobOrder.h"
#include "editor/WaveformDisplay.h"
#include "engine/MessageThreadPoller.h"
#include "engine/MixingDebleedExperiment.h"
#include "engine/ParameterIds.h"
#include "engine/TORBAPAudioProcessor.h"
#include "uikit/AaxAutomationEditor.h"
#include "uikit/BarButton.h"
#include "uikit/EphemeralOverlay.h"
#include "uikit/InfoPanel.h"
#include "uikit/InteractiveSlider.h"
#include "uikit/JoinedUnderlay.h"
#include "uikit/LearnProgressBar.h"
#include "uikit/ModalOverlayStack.h"
#include "uikit/ModalOverlayTracker.h"
#include "uikit/ResizeOcclusionProvider.h"
#include "uikit/ShortcutSubscription.h"
#include "uikit/TransparentCalloutLaf.h"
#include "uikit/VempLookAndFeel.h"
#include "uikit/VyxsenHitboxLNF.h"
#include "uikit/VyxsenPanelToggleHitboxButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class PresetManager;

/** The product's editor: one 880 x 416 component holding every control of the interface. The
    processor's createEditor hands it to the scaling wrapper, which owns, scales and deletes it.

    Members are declared in the order in which they are built; destruction runs the other way,
    after the destructor has stopped every timer and removed every callback and listener while
    all children still exist. Several editors may be open on one processor at once.

    The methods are spread over files by subject: construction and destruction, layout and
    painting, the main controls, refresh, buttons and selectors, tuning pages, read-outs, A/B
    slots, key commands, call-outs, the preset bar and the preset browser. */
class TORBAPAudioProcessorEditor : public vyxAaxAutomation::Editor,
                                   public vyxRescale::ResizeOcclusionProvider,
                                   public juce::Button::Listener,
                                   public juce::ChangeListener,
                                   public juce::ComponentListener,
                                   public juce::AudioProcessorValueTreeState::Listener,
                                   public juce::AsyncUpdater,
                                   public juce::Timer,
                                   public VyxDialog::ModalOverlayStack
{
public:
    explicit TORBAPAudioProcessorEditor (TORBAPAudioProcessor& processorToEdit);
    ~TORBAPAudioProcessorEditor() override;

    static constexpr int designWidth = 880;
    static constexpr int designHeight = 416;

    //==============================================================================
    // Construction and destruction (EditorConstruction.cpp)

    void visibilityChanged() override;

    /** The advanced panel's bounds while it is shown or fading out; empty otherwise. */
    juce::Rectangle<int> getResizeOcclusionArea() override;

    /** True while a dialog host is open over the editor. */
    bool hasModal() const noexcept;

    /** The dialog host on top, or null. */
    juce::Component* getTopModal() const noexcept;

    /** The stack of dialog hosts: the newest covers the editor and holds the keyboard focus. */
    void pushModalOverlay (juce::Component* host) override;
    void popModalOverlay (juce::Component* host) override;

    //==============================================================================
    // Layout and painting (EditorLayout.cpp)

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    // Refresh (EditorRefresh.cpp)

    /** Any thread: raises change flags for the next poller tick; touches atomics only. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** The poller's callback: consumes the change flags. */
    void handleAsyncUpdate() override;

    /** The processor's change message: slot flags and paths, then every read-out. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Every second: the NEW-engine read-out while tuning page 7 is on screen. */
    void timerCallback() override;

    /** Puts the panels and overlays back in their stacking order, an open dialog on top. */
    void restackOverlays();

    //==============================================================================
    // Buttons, Mode and Mixing selectors (EditorButtons.cpp)

    void buttonClicked (juce::Button*) override;

    void setModeIndex (int index);
    void refreshModeButtons();
    void refreshMixingSelector();
    void refreshShortcutsToggle();
    void toggleInfoPanel();

    //==============================================================================
    // Tuning pages (EditorTuningPages.cpp)

    /** Shows the components of currentPage, hides the other pages' and colours the buttons. */
    void showTuningPage();
    void setTuningPage (int page);

    //==============================================================================
    // Read-outs (EditorReadouts.cpp)

    /** Brings every knob, button text and read-out of the tuning panel in line with the
        processor. */
    void refreshTuningReadouts();

    //==============================================================================
    // A/B slots and state menu (EditorStateSlots.cpp)

    void showStateMenu (int slot, juce::Component& anchor);
    bool copySlotToClipboard (int slot);
    bool pasteStateToSlot (int slot);
    void syncSlotCache (int slot);
    void flashButton (juce::Button& button, float peakAlpha);
    void flashSlotButton (int slot);

    //==============================================================================
    // Key commands (EditorKeyCommands.cpp)

    static constexpr int commandToggleAdvanced = 0xA5C1;
    static constexpr int commandToggleSlot = 0xA5C2;
    static constexpr int commandToggleBypass = 0xA5C3;
    static constexpr int commandCopyToOtherSlot = 0xA5C4;
    static constexpr int commandToggleTuningPanel = 0xA5C5;
    static constexpr int commandTogglePresetMenu = 0xA5CA;
    static constexpr int commandNextPreset = 0xA5CB;
    static constexpr int commandPreviousPreset = 0xA5CC;

    void handleCommandMessage (int commandId) override;

    /** True when the focused component, or one of its parents, is a text editor. */
    bool isTextEditorFocused() const;

    void toggleTuningPanel();

    //==============================================================================
    // Call-outs (EditorCallouts.cpp)

    /** Any thread; the work runs on the message thread. */
    void closeStateMenu();
    void closePresetCallout();
    void releasePresetBarHover();

    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    //==============================================================================
    // Preset bar and preset dialogs (EditorPresetBar.cpp)

    void refreshPresetList();
    void loadPreset (const juce::String& path);

    /** Keeps parameter changes from copying dirty flags for the next 60 ms. */
    void startLoadGuard();
    bool isInLoadGuard() const noexcept;

    void initSlotCache (int slot);
    void updatePresetLabel();
    void requestPresetLabelRefresh();

    void showSavePresetDialog();
    void deleteCurrentPreset();
    void saveUserPresetAs (const juce::String& name);
    void onSaveNameEntered (int result, const juce::String& text);
    void onOverwriteConfirmed (int result, const juce::String& cleanName);

    /** Deletes the preset the confirmation named, when it lies in the User folder. */
    void onDeleteConfirmed (int result, const juce::String& confirmedPath);

    //==============================================================================
    // Preset browser (EditorPresetBrowser.cpp)

    void showPresetMenu();
    void togglePresetMenu();
    bool isPresetMenuReopenBlocked() const noexcept;
    void blockPresetMenuReopen() noexcept;

    //==============================================================================
    // Read by tests and by the parts of the editor that work on one control.

    TORBAPAudioProcessor& getProcessor() const noexcept { return processor; }
    InteractiveSlider& tuningKnob (TuningValue value) noexcept;
    juce::Label& tuningCaption (TuningValue value) noexcept;

private:
    //==============================================================================
    // Construction steps (EditorConstruction.cpp and EditorMainControls.cpp)
    void setupMainKnob (InteractiveSlider& knob, const char* knobType, float valueFontHeight);
    void setupAdvancedKnob (InteractiveSlider& knob, const char* knobType, float valueFontHeight);
    static void makeIntegerKnob (InteractiveSlider& knob);
    static void makePercentKnob (InteractiveSlider& knob);
    void addModeButton (BarButton& button);
    void addHeaderButton (BarButton& button, bool clickingToggles);
    void addAttachedToggle (BarButton& button, const juce::String& parameterId,
                            std::unique_ptr<juce::ButtonParameterAttachment>& attachment);
    void setupInfoButton (BarButton& button, const juce::String& role);
    void setupMainControls();
    void setupPanelControls();
    void setupHeaderControls();

    /** The tuning panel: knobs, captions, read-outs, page and action buttons. */
    void setupTuningPanel();

    void setupTuningKnob (InteractiveSlider& knob, float minimum, float maximum, float interval,
                          float initialValue, const juce::String& suffix, bool integerDisplay,
                          bool secondsDisplay);
    void addCaptionLabel (juce::Label& label, const juce::String& text);
    void addPanelNote (juce::Label& label, const juce::String& text, juce::Justification justification);
    void addPanelButton (BarButton& button, bool clickingToggles);
    void setupTuningKnobs();
    void setupMixingKnobs();
    void assignTuningKnobCallbacks();

    void closeInfoPanel();
    void advancedToggleClicked();
    void showAdvancedPanel (bool shouldShow);
    void fadeOutPanel (juce::Component& panel);
    void bringTopModalToFront();

    /** Every child whose callbacks the constructor set, for the destructor to clear. */
    void detachCallbacks();
    void forEachKnob (const std::function<void (InteractiveSlider&)>& visit);

    /** Slot caches, index 0 (A) or 1 (B). */
    int activeSlot() const noexcept;

    /** Makes slot 0 (A) or 1 (B) the active one, as a click on its button or key A does: also
        when it is active already, the load guard, the slot's caches and the label start over. */
    void selectSlot (int slot);

    /** "Mixing" is on (its raw value above 0.5); off when the parameter is missing. */
    bool isMixingOn() const;

    /** The NEW engine's read-out: its high-band level and its count of late hits. */
    juce::String newEngineReadoutText() const;

    /** Copies a slot's baseline, dirty and has-baseline flags from the processor (EditorPresetBar.cpp). */
    void copySlotCache (int slot);

    /** Lets go of the preset bar's highlight, which an open browser locks on (EditorCallouts.cpp). */
    void unlockPresetBarHover();

    /** The bypass overlay's darkness while Bypass is on. */
    static constexpr float bypassOverlayAlpha = 0.8f;

    // Layout steps (EditorLayout.cpp)
    void layoutHeader();
    void layoutMainPanel();
    void layoutInfoPanel();
    void layoutAdvancedPanel();
    void layoutTuningPanel();

    // Tuning page membership (EditorTuningPages.cpp)
    void setPageComponentsVisible (int page, bool shouldBeVisible);
    void onTuningKnobChanged (TuningValue value);

    // Buttons whose action is longer than one line (EditorButtons.cpp)
    void stepPreset (int direction);
    void toggleShortcutPreference();
    void toggleLearning();

    /** The key listener the editor registers on itself (EditorKeyCommands.cpp). */
    static std::unique_ptr<juce::KeyListener> createKeyListener (TORBAPAudioProcessorEditor& editor);

    //==============================================================================
    Vyxsen::rt::MessageThreadPoller refreshPoller;

    std::array<juce::String, TORBAPAudioProcessor::numSlots> cachedPresetPath { defaultPresetPath, defaultPresetPath };
    std::array<std::atomic<bool>, TORBAPAudioProcessor::numSlots> cachedDirty {};
    std::array<std::array<std::atomic<float>, ParameterIds::numTracked>, TORBAPAudioProcessor::numSlots> cachedBaseline {};
    std::array<std::atomic<bool>, TORBAPAudioProcessor::numSlots> cachedHasBaseline {};
    std::vector<juce::String> listenedParameterIds;
    std::unordered_map<juce::String, int> listenedParameterIndex;
    std::atomic<juce::uint32> loadGuardEnd { 0 };

    TORBAPAudioProcessor& processor;
    VempLookAndFeel knobLookAndFeel;
    juce::Image backgroundImage;
    PresetManager* presetManager = nullptr;
    std::vector<PresetNameEntry> presetNameList;
    bool presetNameListValid = false;
    PresetFolderStates folderOpenStates;

    std::atomic<bool> dirtyChanged { false };
    std::atomic<bool> bypassChanged { false };
    std::atomic<bool> mixingChanged { false };
    std::atomic<bool> modeChanged { false };
    std::atomic<bool> thresholdChanged { false };
    std::atomic<bool> bypassOn { false };

    /** The open dialog hosts (their count, the top one and the stack, oldest first). */
    VyxDialog::ModalOverlayTracker modalOverlays { *this };

    InteractiveSlider reductionKnob, tailKnob, inKnob, debleedKnob, holdKnob, outKnob;
    InteractiveSlider hpfKnob, transientKnob, lpfKnob;

    /** In tuningKnobOrder; tuningKnob() finds one by its value. */
    std::array<InteractiveSlider, numTuningValues> tuningKnobs;

    ThresholdThumbSlider thresholdThumb { processor };
    WaveformDisplay waveformDisplay { processor };

    BarButton basicButton, kickButton, snareButton, tomsButton;

    juce::Component::SafePointer<juce::Component> presetCallout;
    juce::Component::SafePointer<juce::Component> stateMenuCallout;
    juce::Component::SafePointer<juce::Component> presetCalloutContent;
    juce::uint32 lastPresetCalloutToggleMs = 0;

    std::unique_ptr<juce::KeyListener> keyListener;
    std::unique_ptr<TransparentCalloutLaf_Global> calloutLookAndFeel;
    std::unique_ptr<VyxsenHitboxLNF> hitboxLookAndFeel;
    std::atomic<bool> isClosing { false };

    BarButton presetDisplay, previousPresetButton, nextPresetButton, slotAButton, slotBButton,
              advancedToggle, bypassButton;

    InfoPanel infoPanel;
    VyxsenPanelToggleHitboxButton panelToggleHitbox { {} };
    juce::TextButton panelDismissOverlay;
    InfoPanel advancedPanel;
    InfoPanel tuningPanel;
    BarButton manualButton, websiteButton, shortcutsButton;

    // The page buttons are declared where their pages' controls are; pageButtons lists them.
    BarButton pageButton0, pageButton1, pageButton2, pageButton3, pageButton4, pageButton5;
    std::array<InteractiveSlider, numMixingValues> mixingKnobs;
    std::array<juce::Label, numMixingValues> mixingKnobLabels;
    juce::Label engineReadoutLabel, newNoteLabel;
    BarButton pageButton8, resetBodyButton;
    juce::Label bodyNoteLabel;
    BarButton pageButton7, newToggle, snarePlusToggle, resetNewButton, pageButton6, learnStartButton,
              learnClearButton, learnToggle;
    const std::array<BarButton*, 9> pageButtons { &pageButton0, &pageButton1, &pageButton2, &pageButton3, &pageButton4,
                                                  &pageButton5, &pageButton6, &pageButton7, &pageButton8 };
    BarButton graphButton, debMixButton;
    BarButton shellToggle;
    LearnProgressBar learnProgress;
    BarButton mixingButton;

    juce::Label hpfLabel, tdLabel, lpfLabel;
    std::array<juce::Label, numLeadingTuningCaptions> leadingTuningCaptions;
    juce::Label learnStateLabel, learnModeLabel, learnHitsLabel, learnConfidenceLabel;
    std::array<juce::Label, numTrailingTuningCaptions> trailingTuningCaptions;

    vyxUiShortcuts::Subscription shortcutSubscription;

    std::unique_ptr<juce::SliderParameterAttachment> reductionAttachment, tailAttachment, inAttachment,
        debleedAttachment, holdAttachment, outAttachment, hpfAttachment, transientAttachment, lpfAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> bypassAttachment, mixingAttachment;

    EphemeralOverlay bypassOverlay, presetFlashOverlay, buttonFlashOverlay;
    bool bypassOverlayShown = false;
    int currentPage = 0;
    juce::Label versionLabel;
    juce::ComponentAnimator overlayAnimator;
    vyxRescale::JoinedUnderlay headerUnderlay;

    friend class TORBAPAudioProcessorEditorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TORBAPAudioProcessorEditor)
};
