#pragma once

/** The threshold scale shared by the waveform display and the threshold thumb: 0 dB at top,
    -60 dB at bottom, with 0 to -20 dB taking the upper 70 % of the height (where thresholds are
    usually set) and -20 to -60 dB the lower 30 %. Values outside -60..0 dB and y outside
    top..bottom are clamped. */

/** The y of a level in dB between top (0 dB) and bottom (-60 dB). */
float thresholdDbToY (float dB, float top, float bottom) noexcept;

/** The level in dB at a height y between top (0 dB) and bottom (-60 dB). */
float thresholdYToDb (float y, float top, float bottom) noexcept;

/** The level that a click or drag at height y sets in the display or on the thumb: as
    thresholdYToDb, with the top margin (above y 7.5) counting as the top of the scale. */
float thresholdDbAtPointerY (float y, float top, float bottom) noexcept;
