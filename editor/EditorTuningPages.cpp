/*
 * Builds and switches the nine pages of the tuning panel and wires its knobs to the processor.
 * showTuningPage hides every page except currentPage, then re-colours the page buttons and the
 * toggles from current state. setPageComponentsVisible shows or hides a page's tuning knobs, which
 * come from tuningValueSpecs. It also handles the mixing knobs, split between the NEW and BODY
 * pages, and each page's fixed controls. The setup functions give the mixing knobs their ranges,
 * tooltips and write-back callbacks. The CUT Hz knob writes to the NEW engine's cutoff or the
 * plain cutoff, depending on Mixing and the engine.
 */
#include "editor/TORBAPAudioProcessorEditor.h"

#include "editor/ApplyToggleColours.h"
#include "uikit/ToggleColours.h"

namespace
{
// Pages are numbered 0 to 8; setTuningPage clamps any request into this range.
constexpr int numPages = 9;
constexpr int learnPage = 3;
constexpr int newEnginePage = 7;
constexpr int bodyPage = 8;

/** The NEW-engine knobs 0 to 6 are on page P7, the BODY knobs 7 to 10 on page P8. */
constexpr int firstBodyKnob = 7;

// Indexed by mixing value index, so the order must match the knob order; the array size forces one
// entry for each value.
constexpr std::array<const char*, numMixingValues> mixingKnobTooltips {
    "Protected attack after the gate completes its fixed 3 ms pre-opening.",
    "Retain a short portion of snare wire. Zero gives a drier crack/body; higher values retain more wire.",
    "Scale post-attack Debleed depth without lowering the clean initial transient.",
    "Time used to estimate persistent high-band wash before the accepted hit.",
    "Suppress persistent wash within the protected hit; new transient energy is retained.",
    "High-band decay shape. Hold on the main panel sets its duration.",
    "Recover lower high-band attack for the first 2 ms of an accepted hit. Zero preserves the reference sound; "
    "higher values may admit more bleed.",
    "Recover attenuated body after accepted hits. Zero is neutral. No band gain above unity.",
    "Upper body frequency, limited internally to the NEW CutHz frequency.",
    "Body retention after an accepted onset, in milliseconds.",
    "Exponential return to the normal gate. Time constant in milliseconds."
};

// Copies by length, so a string_view that has no terminating null still converts correctly.
juce::String toString (std::string_view text) { return juce::String (text.data(), text.size()); }

int pageOfMixingKnob (int index) noexcept
{
    // For example, index 6 falls on page 7 and index 7 falls on page 8.
    return index < firstBodyKnob ? newEnginePage : bodyPage;
}
} // namespace

//==============================================================================
void TORBAPAudioProcessorEditor::showTuningPage()
{
    const int page = currentPage;

    // Every page is hidden except the current one, so components left over from the previous page
    // disappear.
    for (int p = 0; p < numPages; ++p)
        setPageComponentsVisible (p, p == page);

    for (size_t k = 0; k < pageButtons.size(); ++k)
        applyToggleColours (*pageButtons[k], panelToggleColours (static_cast<int> (k) == page));

    // These are one-shot actions that are always drawn in the off colours.
    for (auto* button : { &resetBodyButton, &resetNewButton, &learnClearButton, &graphButton })
        applyToggleColours (*button, panelToggleColours (false));

    const auto& experiment = processor.getMixingExperiment();
    // The NEW and SNARE+ colours follow the experiment's state, while LEARN and SHELL follow their
    // own toggle states.
    applyToggleColours (newToggle, panelToggleColours (experiment.isMixingExperimentEnabled()));
    applyToggleColours (snarePlusToggle, panelToggleColours (experiment.isSnarePlusEnabled()));
    applyToggleColours (learnToggle, panelToggleColours (learnToggle.getToggleState()));
    applyToggleColours (shellToggle, panelToggleColours (shellToggle.getToggleState()));
    applyToggleColours (learnStartButton, panelToggleColours (processor.getLearnStatus().learning.load()));
}

void TORBAPAudioProcessorEditor::setTuningPage (int page)
{
    // An out-of-range page clamps, for example 12 becomes 8 and -1 becomes 0; the page is then
    // shown again even if it did not change.
    const auto clamped = juce::jlimit (0, numPages - 1, page);

    if (clamped != currentPage)
        currentPage = clamped;

    showTuningPage();
}

void TORBAPAudioProcessorEditor::setPageComponentsVisible (int page, bool shouldBeVisible)
{
    // Tuning knobs are matched by the page in their spec, so moving a value between pages only
    // needs its spec changed.
    for (const auto& spec : tuningValueSpecs)
        if (spec.page == page)
        {
            tuningKnob (spec.id).setVisible (shouldBeVisible);
            tuningCaption (spec.id).setVisible (shouldBeVisible);
        }

    for (int i = 0; i < numMixingValues; ++i)
        if (pageOfMixingKnob (i) == page)
        {
            mixingKnobs[(size_t) i].setVisible (shouldBeVisible);
            mixingKnobLabels[(size_t) i].setVisible (shouldBeVisible);
        }

    const auto show = [shouldBeVisible] (std::initializer_list<juce::Component*> pageControls)
    {
        for (auto* component : pageControls)
            component->setVisible (shouldBeVisible);
    };

    switch (page)
    {
        case 0:
            show ({ &shellToggle });
            break;
        case 1:
            show ({ &graphButton, &debMixButton });
            break;
        case learnPage:
            show ({ &learnStartButton, &learnClearButton, &learnToggle, &learnStateLabel, &learnModeLabel,
                    &learnHitsLabel, &learnConfidenceLabel, &learnProgress });
            break;
        case newEnginePage:
            show ({ &newToggle, &snarePlusToggle, &resetNewButton, &engineReadoutLabel, &newNoteLabel });
            break;
        case bodyPage:
            show ({ &resetBodyButton, &bodyNoteLabel });
            break;
        // Pages with no case here, such as 2, 4, 5 and 6, hold only knobs and captions.
        default:
            break;
    }
}

//==============================================================================
void TORBAPAudioProcessorEditor::setupMixingKnobs()
{
    for (int i = 0; i < numMixingValues; ++i)
    {
        const auto index = static_cast<size_t> (i);
        auto& knob = mixingKnobs[index];
        // A step of 1 or more marks the knob as integer-valued.
        const bool integer = mixingValueStep[index] >= 1.0f;

        setupTuningKnob (knob, mixingValueMin[index], mixingValueMax[index], mixingValueStep[index],
                         processor.getMixingValue (static_cast<unsigned> (i)), toString (mixingValueUnits[index]),
                         integer, false);

        if (i == 0)
            knob.setValueFontHeight (12.0f);

        addCaptionLabel (mixingKnobLabels[index], toString (mixingValueCaptions[index]));
        knob.setTooltip (mixingKnobTooltips[index]);

        // The index is captured by value, so each callback writes its own mixing value.
        knob.onValueChange = [this, i]
        {
            processor.setMixingValue (static_cast<unsigned> (i),
                                      static_cast<float> (mixingKnobs[static_cast<size_t> (i)].getValue()));
        };
    }
}

void TORBAPAudioProcessorEditor::assignTuningKnobCallbacks()
{
    // Uses the same knob order as the read-out refresh, so every knob that is shown also has a
    // callback.
    for (const auto value : tuningKnobOrder)
        tuningKnob (value).onValueChange = [this, value] { onTuningKnobChanged (value); };
}

void TORBAPAudioProcessorEditor::onTuningKnobChanged (TuningValue value)
{
    // The knob's double value is narrowed to float before it is written.
    const auto x = static_cast<float> (tuningKnob (value).getValue());

    // With Mixing and the NEW engine on, "CUT Hz" edits the current Mode's NEW cutoff.
    if (value == TuningValue::cutHz)
    {
        // The same conditions that show NEW figures decide the target; otherwise the plain cutoff
        // is edited.
        if (isMixingOn() && processor.isMixingExperimentEnabled())
            processor.setMixingCutoffForCurrentMode (x);
        else
            processor.setCutHz (x);

        return;
    }

    // Every other tuning value goes straight into the processor's tuning store.
    processor.getTuning().set (value, x);
}
