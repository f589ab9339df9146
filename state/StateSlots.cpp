// The A/B state slots' baselines and dirty tracking.
//
// A slot is dirty while any of the 13 tracked parameters differs from the slot's baseline, the
// normalised values captured when its preset was loaded, reset or re-baselined. Values count as
// equal when they agree to the precision the user sees. The parameter listener keeps the
// active slot's bits current without locks on whatever thread changed the parameter; every
// change also asks the message thread for a full recomputation under stateLock, which settles
// whatever the lock-free path could not see. Right after a new baseline the listener stands
// still for 200 ms, so that the values a load is still delivering do not mark the slot dirty.

#include "engine/TORBAPAudioProcessor.h"

#include "engine/ParameterText.h"
#include "uikit/MillisecondClock.h"

#include <cmath>

namespace
{
/** Raises an atomic deadline to now + window, never lowering a later one. */
void raiseDeadline (std::atomic<juce::uint32>& deadline, juce::uint32 windowMs) noexcept
{
    const auto now = Vyxsen::ui::nowMs();
    auto current = deadline.load();
    while (Vyxsen::ui::extendsDeadline (current, now, windowMs) && ! deadline.compare_exchange_weak (current, now + windowMs))
    {
    }
}

/** Ids whose values the user sees as whole numbers (or as on/off and choices). */
bool isComparedAsWholeNumber (const juce::String& id) noexcept
{
    for (const auto* wholeId : { "Tail", "Reduction", "Debleed", "Hold", "ScHpfFreq", "ScTransientDesigner",
                                 "ScLpfFreq", "Mode", "Mixing", "Bypass" })
        if (id == wholeId)
            return true;
    return false;
}
} // namespace

//==============================================================================
double TORBAPAudioProcessor::roundForComparison (const juce::String& id, double realValue)
{
    if (isComparedAsWholeNumber (id))
        return static_cast<double> (juce::roundToInt (realValue));

    return std::nearbyint (realValue * 100.0) / 100.0;
}

bool TORBAPAudioProcessor::parameterValuesEqual (const juce::AudioProcessorValueTreeState& state,
                                                 const juce::String& id, float a, float b)
{
    const auto* parameter = state.getParameter (id);
    if (parameter == nullptr)
        return std::abs (a - b) <= 1.0e-6f;

    const auto& range = parameter->getNormalisableRange();
    const auto realA = static_cast<double> (range.convertFrom0to1 (a));
    const auto realB = static_cast<double> (range.convertFrom0to1 (b));
    if (std::isnan (realA) || std::isnan (realB))
        return false;

    return roundForComparison (id, realA) == roundForComparison (id, realB);
}

//==============================================================================
void TORBAPAudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    // Whatever happens below, the message thread recomputes the active slot on its next tick.
    struct RequestDirtyRecheck
    {
        TORBAPAudioProcessor& owner;
        ~RequestDirtyRecheck()
        {
            owner.dirtyRecomputeRequested.store (true);
            owner.refreshPoller.request();
        }
    } requestDirtyRecheck { *this };

    if (isInGestureWindow())
        return;

    int index = -1;
    for (int i = 0; i < ParameterIds::numTracked; ++i)
    {
        if (trackedParameterIds[(size_t) i] == parameterID)
        {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;

    auto* parameter = trackedParameters[(size_t) index];
    if (parameter == nullptr)
        return;

    const int slot = getActiveSlot();
    if (! slotHasBaseline[(size_t) slot].load())
        return;

    const float value = juce::jlimit (0.0f, 1.0f, parameter->getValue());
    const bool equal = parameterValuesEqual (apvts, parameterID, value, slotBaseline[(size_t) slot][(size_t) index].load());

    auto& bits = slotDirtyBits[(size_t) slot];
    const int bit = 1 << index;
    int word = bits.load();
    int newWord = 0;
    do
    {
        newWord = equal ? (word & ~bit) : (word | bit);
    } while (! bits.compare_exchange_weak (word, newWord));

    const bool dirty = newWord != 0;
    if (slotDirty[(size_t) slot].exchange (dirty) != dirty)
        requestUiRefresh();
}

//==============================================================================
void TORBAPAudioProcessor::recomputeDirtyBits (int slot)
{
    const juce::ScopedLock lock (stateLock);
    const auto s = (size_t) clampSlot (slot);

    if (! slotHasBaseline[s].load())
    {
        slotDirty[s] = false;
        slotDirtyBits[s] = 0;
        return;
    }

    int bits = 0;
    for (size_t i = 0; i < trackedParameters.size(); ++i)
    {
        if (trackedParameters[i] == nullptr)
            continue;

        const float value = juce::jlimit (0.0f, 1.0f, trackedParameters[i]->getValue());
        if (! parameterValuesEqual (apvts, trackedParameterIds[i], value, slotBaseline[s][i].load()))
            bits |= 1 << i;
    }

    slotDirtyBits[s] = bits;

    const bool dirty = bits != 0;
    if (slotDirty[s].load() != dirty)
    {
        slotDirty[s] = dirty;
        requestUiRefresh();
    }
}

void TORBAPAudioProcessor::captureSlotBaseline (int slot)
{
    const juce::ScopedLock lock (stateLock);
    const auto s = (size_t) clampSlot (slot);

    raiseDeadline (gestureWindowEnd, gestureWindowMs);

    for (size_t i = 0; i < trackedParameters.size(); ++i)
        slotBaseline[s][i] = trackedParameters[i] != nullptr ? juce::jlimit (0.0f, 1.0f, trackedParameters[i]->getValue())
                                                             : 0.0f;

    slotHasBaseline[s] = true;
    slotDirty[s] = false;
    slotDirtyBits[s] = 0;
}

void TORBAPAudioProcessor::ensureSlotBaseline (int slot)
{
    const juce::ScopedLock lock (stateLock);
    if (! slotHasBaseline[(size_t) clampSlot (slot)].load())
        captureSlotBaseline (slot);
}

void TORBAPAudioProcessor::extendGestureWindow() noexcept
{
    raiseDeadline (gestureWindowEnd, gestureWindowMs);
}

bool TORBAPAudioProcessor::isInGestureWindow() const noexcept
{
    return Vyxsen::ui::isBeforeDeadline (gestureWindowEnd.load(), Vyxsen::ui::nowMs(), gestureWindowMs);
}

//==============================================================================
bool TORBAPAudioProcessor::readTrackedValue (const juce::ValueTree& tree, int index, float& out) const
{
    if (static_cast<unsigned> (index) >= static_cast<unsigned> (ParameterIds::numTracked))
        return false;

    const auto& id = trackedParameterIds[(size_t) index];
    for (const auto& child : tree)
    {
        if (! child.hasType ("PARAM") || child.getProperty ("id").toString() != id)
            continue;

        const float value = parseValueWithUnit (child.getProperty ("value").toString());
        if (const auto* parameter = trackedParameters[(size_t) index])
            out = juce::jlimit (0.0f, 1.0f, parameter->getNormalisableRange().convertTo0to1 (value));
        else
            out = juce::jlimit (0.0f, 1.0f, value);
        return true;
    }
    return false;
}

void TORBAPAudioProcessor::recomputeDirtyFromTree (int slot, const juce::ValueTree& tree)
{
    const juce::ScopedLock lock (stateLock);

    if (! tree.isValid())
        return;

    const auto s = (size_t) clampSlot (slot);
    const bool hasBaseline = slotHasBaseline[s].load();

    bool dirty = false;
    for (int i = 0; i < ParameterIds::numTracked && hasBaseline && ! dirty; ++i)
    {
        float value = 0.0f;
        if (readTrackedValue (tree, i, value)
            && ! parameterValuesEqual (apvts, trackedParameterIds[(size_t) i], value, slotBaseline[s][(size_t) i].load()))
            dirty = true;
    }

    if (hasBaseline)
    {
        slotDirty[s] = dirty;
        if (! dirty)
            slotDirtyBits[s] = 0;
    }
    else
    {
        slotDirty[s] = false;
        slotDirtyBits[s] = 0;
    }

    requestUiRefresh();
}
