#pragma once

/** Marks a function whose loops run on several samples at once. On x86-64 it is compiled twice,
    for processors with AVX2 and FMA (eight floats per vector) and for every other x86-64 (four),
    and the loader picks one; elsewhere once, for the target. Both versions compute the same
    bits: the build never fuses a multiply and an add. A caller must sit in the same source file.
    (clang builds, which only the fuzzer uses, take one version.) */
#if defined(__x86_64__) && ! defined(__clang__)
 #define TORB_VECTOR_CLONES __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
#else
 #define TORB_VECTOR_CLONES
#endif
