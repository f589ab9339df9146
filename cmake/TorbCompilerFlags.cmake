# Warnings are errors in the product's own sources; JUCE's module sources, compiled into the
# same targets, keep JUCE's own flags.
set(TORB_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Werror
    -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align -Wunused
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
    # JUCE's headers are someone else's code: the warnings above are not for them.
    -isystem "${TORB_JUCE_DIR}/modules"
    # Nothing of ours reads the floating-point exception flags. Saying so lets the compiler turn
    # the clamps and choices of the per-sample loops into branch-free selects, so those loops
    # run on several samples at once; no result changes.
    -fno-trapping-math
    # A multiply and an add stay two roundings, so every processor computes the same bits.
    -ffp-contract=off)

function(torb_add_own_sources target)
    target_sources(${target} PRIVATE ${ARGN})
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS "${TORB_WARNING_FLAGS}")
endfunction()
