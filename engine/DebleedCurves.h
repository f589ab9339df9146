#pragma once

/** The two curves that turn the Debleed percentage into the de-bleed low-pass cutoff and the
    de-bleed depth. The percentage is clamped to 0..100 first. */

/** 3000 Hz at 0 %, 1500 Hz at 50 %, 750 Hz from 75 % on, linear in between. */
float debleedCutoffHz (float debleedPct) noexcept;

/** 0.28 dB per percent: 0 dB at 0 %, 28 dB at 100 %, in four segments of 7 dB. */
float debleedDepthDb (float debleedPct) noexcept;
