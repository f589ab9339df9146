/*
 * Gives tests a way into the editor's private members by returning references, pointers or copies
 * of them through static helpers that each take the editor explicitly. find turns a string name
 * into a component: the fixed table comes first, then the page buttons, then the NEW-engine knobs
 * and their captions, then the tuning specs. get casts the result of find to a wanted type. The
 * other helpers read timers, look-and-feels, cached preset state and call-out pointers. Only
 * setClosing and runPollerTick change the editor.
 */
#pragma once

#include "editor/TORBAPAudioProcessorEditor.h"

/** The editor's private parts, for tests: its controls, panels, overlays and timers. */
class TORBAPAudioProcessorEditorTestAccess
{
public:
    using Editor = TORBAPAudioProcessorEditor;

    /** A child of the editor or of one of its panels by its member name; null for an unknown
        name. Tuning knobs are named by their value with "Knob" appended ("shellDbKnob"), their
        captions with "Label" appended; NEW-engine knobs and captions as "mixingKnob3" and
        "mixingKnobLabel3"; page buttons as "pageButton0" to "pageButton8". */
    static juce::Component* find (Editor& e, const juce::String& name)
    {
        /* The table is rebuilt on every call from this editor's member addresses. Its strings are
           the member names as text, so renaming a member leaves the old string in use until it is
           edited here. */
        const std::pair<const char*, juce::Component*> members[] {
            { "reductionKnob", &e.reductionKnob }, { "tailKnob", &e.tailKnob }, { "inKnob", &e.inKnob },
            { "debleedKnob", &e.debleedKnob }, { "holdKnob", &e.holdKnob }, { "outKnob", &e.outKnob },
            { "hpfKnob", &e.hpfKnob }, { "transientKnob", &e.transientKnob }, { "lpfKnob", &e.lpfKnob },
            { "thresholdThumb", &e.thresholdThumb }, { "waveformDisplay", &e.waveformDisplay },
            { "basicButton", &e.basicButton }, { "kickButton", &e.kickButton }, { "snareButton", &e.snareButton },
            { "tomsButton", &e.tomsButton }, { "presetDisplay", &e.presetDisplay },
            { "previousPresetButton", &e.previousPresetButton }, { "nextPresetButton", &e.nextPresetButton },
            { "slotAButton", &e.slotAButton }, { "slotBButton", &e.slotBButton },
            { "advancedToggle", &e.advancedToggle }, { "bypassButton", &e.bypassButton },
            { "infoPanel", &e.infoPanel }, { "panelToggleHitbox", &e.panelToggleHitbox },
            { "panelDismissOverlay", &e.panelDismissOverlay }, { "advancedPanel", &e.advancedPanel },
            { "tuningPanel", &e.tuningPanel }, { "manualButton", &e.manualButton },
            { "websiteButton", &e.websiteButton }, { "shortcutsButton", &e.shortcutsButton },
            { "engineReadoutLabel", &e.engineReadoutLabel }, { "newNoteLabel", &e.newNoteLabel },
            { "resetBodyButton", &e.resetBodyButton }, { "bodyNoteLabel", &e.bodyNoteLabel },
            { "newToggle", &e.newToggle }, { "snarePlusToggle", &e.snarePlusToggle },
            { "resetNewButton", &e.resetNewButton }, { "learnStartButton", &e.learnStartButton },
            { "learnClearButton", &e.learnClearButton }, { "learnToggle", &e.learnToggle },
            { "graphButton", &e.graphButton }, { "debMixButton", &e.debMixButton },
            { "shellToggle", &e.shellToggle }, { "learnProgress", &e.learnProgress },
            { "mixingButton", &e.mixingButton }, { "hpfLabel", &e.hpfLabel }, { "tdLabel", &e.tdLabel },
            { "lpfLabel", &e.lpfLabel }, { "learnStateLabel", &e.learnStateLabel },
            { "learnModeLabel", &e.learnModeLabel }, { "learnHitsLabel", &e.learnHitsLabel },
            { "learnConfidenceLabel", &e.learnConfidenceLabel }, { "bypassOverlay", &e.bypassOverlay },
            { "presetFlashOverlay", &e.presetFlashOverlay }, { "buttonFlashOverlay", &e.buttonFlashOverlay },
            { "versionLabel", &e.versionLabel }, { "headerUnderlay", &e.headerUnderlay },
        };

        /* Table names are checked before the generated names, so a table entry wins over a page,
           mixing or tuning name spelled the same way. */
        for (const auto& [memberName, component] : members)
            if (name == memberName)
                return component;

        /* The page buttons are numbered from 0, so "pageButton3" matches k = 3. Each element is
           returned as it stands, while the mixing knobs and captions below are held by value and
           have their addresses taken. */
        for (size_t k = 0; k < e.pageButtons.size(); ++k)
            if (name == "pageButton" + juce::String (k))
                return e.pageButtons[k];

        /* "mixingKnob2" and "mixingKnobLabel2" both resolve at i = 2. The captions are indexed
           with the same i, so mixingKnobLabels must hold at least as many entries as mixingKnobs. */
        for (size_t i = 0; i < e.mixingKnobs.size(); ++i)
        {
            if (name == "mixingKnob" + juce::String (i))
                return &e.mixingKnobs[i];
            if (name == "mixingKnobLabel" + juce::String (i))
                return &e.mixingKnobLabels[i];
        }

        for (const auto& spec : tuningValueSpecs)
        {
            /* The String is built from the field's data and size, so the field does not need to
               end in a null character. */
            const juce::String field (spec.field.data(), spec.field.size());
            /* A field "shellDb" answers to "shellDbKnob" and "shellDbLabel". The component itself
               comes from the editor's lookup by the spec's id, not from the name. */
            if (name == field + "Knob")
                return &e.tuningKnob (spec.id);
            if (name == field + "Label")
                return &e.tuningCaption (spec.id);
        }

        /* Reached when no table, page, mixing or tuning name matches. */
        return nullptr;
    }

    template <typename ComponentType>
    static ComponentType& get (Editor& e, const juce::String& name)
    {
        /* The cast gives null both for an unknown name and for a component of another type.
           Callers must therefore name a component that really is a ComponentType; the jassert
           checks this only in debug builds. */
        auto* component = dynamic_cast<ComponentType*> (find (e, name));
        jassert (component != nullptr);
        return *component;
    }

    /* This poller is a member timer, separate from the Timer that the editor itself is, which
       slowReadoutTimer returns by conversion. */
    static juce::Timer& refreshPoller (Editor& e) { return e.refreshPoller; }
    static juce::Timer& slowReadoutTimer (Editor& e) { return e; }
    static juce::LookAndFeel& knobLookAndFeel (Editor& e) { return e.knobLookAndFeel; }
    static juce::LookAndFeel* calloutLookAndFeel (Editor& e) { return e.calloutLookAndFeel.get(); }
    static juce::LookAndFeel* hitboxLookAndFeel (Editor& e) { return e.hitboxLookAndFeel.get(); }
    static juce::ComponentAnimator& overlayAnimator (Editor& e) { return e.overlayAnimator; }
    static int currentPage (const Editor& e) { return e.currentPage; }
    static bool bypassOverlayShown (const Editor& e) { return e.bypassOverlayShown; }
    /* slot is cast to size_t and used as an index without a range check, so it must be a valid
       slot. */
    static juce::String cachedPresetPath (const Editor& e, int slot) { return e.cachedPresetPath[(size_t) slot]; }
    /* The dirty flags and isClosing are atomics, read here with load(). */
    static bool cachedDirty (const Editor& e, int slot) { return e.cachedDirty[(size_t) slot].load(); }
    static bool isClosing (const Editor& e) { return e.isClosing.load(); }
    static const std::vector<juce::String>& listenedParameterIds (const Editor& e) { return e.listenedParameterIds; }
    static bool hasAttachment (const Editor& e, const juce::String& parameterId)
    {
        /* Each parameter ID is paired with the raw pointer of its attachment. An ID not in this
           list gives false, just as a missing attachment does. */
        const std::pair<const char*, const void*> attachments[] {
            { ParameterIds::reduction, e.reductionAttachment.get() }, { ParameterIds::tail, e.tailAttachment.get() },
            { ParameterIds::in, e.inAttachment.get() }, { ParameterIds::debleed, e.debleedAttachment.get() },
            { ParameterIds::hold, e.holdAttachment.get() }, { ParameterIds::out, e.outAttachment.get() },
            { ParameterIds::scHpfFreq, e.hpfAttachment.get() },
            { ParameterIds::scTransientDesigner, e.transientAttachment.get() },
            { ParameterIds::scLpfFreq, e.lpfAttachment.get() }, { ParameterIds::bypass, e.bypassAttachment.get() },
            { ParameterIds::mixing, e.mixingAttachment.get() },
        };

        for (const auto& [id, attachment] : attachments)
            if (parameterId == id)
                return attachment != nullptr;

        return false;
    }

    /* presetNameListValid tells whether this list is currently marked valid; the list is returned
       by reference, not copied. */
    static const std::vector<PresetNameEntry>& presetNameList (const Editor& e) { return e.presetNameList; }
    static bool presetNameListValid (const Editor& e) { return e.presetNameListValid; }
    static juce::Component* presetCalloutContent (const Editor& e) { return e.presetCalloutContent.getComponent(); }
    static PresetFolderStates& folderOpenStates (Editor& e) { return e.folderOpenStates; }
    /* The count comes from the editor's modalOverlays, not from the desktop's modal components. */
    static int modalCount (const Editor& e) { return e.modalOverlays.getModalCount(); }

    /** The open call-out boxes (the state menu's and the preset browser's), or null. */
    static juce::Component* stateMenuCallout (Editor& e) { return e.stateMenuCallout.getComponent(); }
    static juce::Component* presetCallout (Editor& e) { return e.presetCallout.getComponent(); }

    /** Plays the editor's destructor having begun: every asynchronous path then stands still. */
    static void setClosing (Editor& e, bool closing) { e.isClosing = closing; }

    /** The change flags' consumer, run as the poller would on its next tick. */
    static void runPollerTick (Editor& e) { e.refreshPoller.timerCallback(); }
};
