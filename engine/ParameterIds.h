#pragma once

#include <array>

/** The ids of the processor's 14 parameters: the keys of the parameter tree, of presets and of
    the host state. */
namespace ParameterIds
{
inline constexpr const char* bypass = "Bypass";
inline constexpr const char* in = "In";
inline constexpr const char* out = "Out";
inline constexpr const char* threshold = "Threshold";
inline constexpr const char* tail = "Tail";
inline constexpr const char* reduction = "Reduction";
inline constexpr const char* debleed = "Debleed";
inline constexpr const char* hold = "Hold";
inline constexpr const char* mode = "Mode";
inline constexpr const char* advancedPanelVisible = "AdvancedPanelVisible";
inline constexpr const char* mixing = "Mixing";
inline constexpr const char* scHpfFreq = "ScHpfFreq";
inline constexpr const char* scLpfFreq = "ScLpfFreq";
inline constexpr const char* scTransientDesigner = "ScTransientDesigner";

/** The order in which the processor looks up the raw values its audio thread reads. */
inline constexpr std::array<const char*, 14> rawOrder {
    in, out, threshold, tail, reduction, debleed, hold, mode, mixing,
    scHpfFreq, scLpfFreq, scTransientDesigner, bypass, advancedPanelVisible
};

inline constexpr int numTracked = 13;

/** The parameters whose changes make a state slot dirty. The index is the dirty-bit number and
    the index of every baseline array; "AdvancedPanelVisible" is not tracked. */
inline constexpr std::array<const char*, numTracked> tracked {
    in, out, threshold, tail, reduction, debleed, hold, mode, mixing,
    scHpfFreq, scTransientDesigner, scLpfFreq, bypass
};
} // namespace ParameterIds
