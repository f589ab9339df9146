/*
 * Refreshes the tuning panel's read-outs and toggles from the processor's current state.
 * refreshTuningReadouts syncs the NEW/OLD controls and the mixing knobs, and only enables them
 * when Mixing and the NEW engine are both on. It then loads the tuning knobs and the learn, shell,
 * graph and debug toggles, and reads the learn status atomics into labels and a progress bar.
 * Helpers set button text only when it differs, so unchanged text causes no repaint. Afterwards
 * the current page is shown again and the overlays are restacked.
 */
#include "editor/TORBAPAudioProcessorEditor.h"

#include <cmath>

namespace
{
// Hit count at which a learned profile counts as complete; it is also the denominator of the hits
// label and the progress bar.
constexpr int fullProfileHits = 10;

void setTextIfDifferent (juce::Button& button, const juce::String& text)
{
    // Skips the set and the repaint when the text is unchanged, since this runs on every refresh.
    if (button.getButtonText() != text)
    {
        button.setButtonText (text);
        button.repaint();
    }
}

// Any mode value other than 1 to 3 reads "NONE", including negative numbers and 0.
juce::String learnModeName (int mode)
{
    switch (mode)
    {
        case 1: return "KICK";
        case 2: return "SNARE";
        case 3: return "TOMS";
        default: return "NONE";
    }
}

// An active learn always wins, showing the elapsed seconds to one decimal. Otherwise hits set the
// grade, for example 7 hits with a profile reads "PROFILE STRONG" and 2 hits reads "PROFILE WEAK".
juce::String learnStateText (bool learning, bool hasProfile, int hits, float seconds)
{
    if (learning)
        return "LEARNING " + juce::String (seconds, 1) + "s";

    if (! hasProfile)
        return "LEARN IDLE";

    if (hits >= fullProfileHits)
        return "PROFILE COMPLETE";
    if (hits >= 6)
        return "PROFILE STRONG";
    if (hits >= 3)
        return "PROFILE READY";

    return "PROFILE WEAK";
}
} // namespace

juce::String TORBAPAudioProcessorEditor::newEngineReadoutText() const
{
    return "NEW - HF: " + juce::String (processor.getNewEngineHfDb(), 1) + " dB / Late: "
         + juce::String (processor.getNewEngineLateCount());
}

void TORBAPAudioProcessorEditor::refreshTuningReadouts()
{
    const bool mixingOn = isMixingOn();
    // The NEW controls need both flags: Mixing on enables the NEW/OLD toggle, and only Mixing plus
    // NEW enables the SNARE+ toggle and the knobs.
    const bool newOn = processor.isMixingExperimentEnabled();

    newToggle.setButtonText (newOn ? "NEW" : "OLD");
    newToggle.setEnabled (mixingOn);
    snarePlusToggle.setEnabled (mixingOn && newOn);

    for (int i = 0; i < numMixingValues; ++i)
    {
        auto& knob = mixingKnobs[(size_t) i];

        // A knob the user is dragging keeps the value under the mouse.
        if (! knob.isMouseButtonDown())
            knob.setValue (processor.getMixingValue (static_cast<unsigned> (i)), juce::dontSendNotification);

        knob.setEnabled (mixingOn && newOn);
    }

    // The label has three states: the NEW engine's figures, "OLD" when Mixing is on without NEW,
    // and "LIVE" when Mixing is off.
    if (mixingOn && newOn)
        engineReadoutLabel.setText (newEngineReadoutText(), juce::dontSendNotification);
    else
        engineReadoutLabel.setText (mixingOn ? "OLD - original algorithm" : "LIVE - original algorithm",
                                    juce::dontSendNotification);

    for (const auto value : tuningKnobOrder)
    {
        // CUT Hz shows the processor's effective cutoff, which can differ from the stored tuning
        // value when the NEW engine supplies it.
        const auto shown = value == TuningValue::cutHz ? processor.getEffectiveCutHz() : processor.getTuning().get (value);
        tuningKnob (value).setValue (shown, juce::dontSendNotification);
    }

    const bool learnEnabled = processor.isLearnEnabled();
    learnToggle.setToggleState (learnEnabled, juce::dontSendNotification);
    setTextIfDifferent (learnToggle, learnEnabled ? "LEARN: ON" : "LEARN: OFF");

    const bool shellEnabled = processor.isShellEnabled();
    shellToggle.setToggleState (shellEnabled, juce::dontSendNotification);
    setTextIfDifferent (shellToggle, shellEnabled ? "SHELL: ON" : "SHELL: OFF");

    // Each value is read once; the engine may publish between two reads.
    const auto& status = processor.getLearnStatus();
    const bool learning = status.learning.load();
    const int hits = status.hitCount.load();

    learnStateLabel.setText (learnStateText (learning, status.hasProfile.load(), hits, status.learnSeconds.load()),
                             juce::dontSendNotification);
    learnModeLabel.setText ("MODE: " + learnModeName (status.profileMode.load()), juce::dontSendNotification);
    // The hit count is shown unclamped, so 12 hits reads "HITS: 12/10" while the progress bar
    // stays full.
    learnHitsLabel.setText ("HITS: " + juce::String (hits) + "/" + juce::String (fullProfileHits),
                            juce::dontSendNotification);
    // Halves round away from zero: 82.5 reads 83.
    const auto confidence = status.confidencePct.load();
    // A NaN or infinite confidence reads 0%.
    const auto shownConfidence = std::isfinite (confidence) ? std::lround (confidence) : 0L;
    learnConfidenceLabel.setText ("CONF: " + juce::String (shownConfidence) + "%", juce::dontSendNotification);

    // Hits map to a fraction of the full profile, for example 4 hits give 0.4 and 12 hits clamp to
    // 1. The bar repaints only when the fraction moves by more than 0.001.
    const auto progress = juce::jlimit (0.0f, 1.0f, static_cast<float> (hits) / static_cast<float> (fullProfileHits));
    if (std::abs (progress - learnProgress.progress) > 0.001f)
    {
        learnProgress.progress = progress;
        learnProgress.repaint();
    }

    setTextIfDifferent (learnStartButton, learning ? "STOP" : "START");

    // The graph mode is clamped to 0 to 2 and shown as a letter, so 1 reads "B", 5 reads "C" and
    // -1 reads "A".
    const auto graphLetter = static_cast<juce::juce_wchar> ('A' + juce::jlimit (0, 2, processor.getGraphMode()));
    setTextIfDifferent (graphButton, juce::String ("GRAPH: ") + juce::String::charToString (graphLetter));

    setTextIfDifferent (debMixButton, processor.isDebMixEnabled() ? "Deb LIV" : "Deb MIX");

    // Showing the page again re-colours the toggles from the states set above.
    showTuningPage();
    restackOverlays();
}
