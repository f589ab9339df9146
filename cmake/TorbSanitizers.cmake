# TORB_SANITIZER=thread compiles and links everything of this build (our code, JUCE, the tests and
# the module) with ThreadSanitizer. scripts/test-tsan makes such a build in a folder of its own;
# its module is for the tests only, never installed.
# TORB_TEST_WAIT_FACTOR: how many times longer the tests' waits may run before they give up
# (TestUtils::waitLimit), since a sanitized build runs several times slower.
set(TORB_SANITIZER "" CACHE STRING "Build everything with this sanitizer: \"thread\", or empty for none")
set(TORB_TEST_WAIT_FACTOR 1)
if(TORB_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread -g1)
    add_link_options(-fsanitize=thread)
    set(TORB_TEST_WAIT_FACTOR 4)
elseif(NOT TORB_SANITIZER STREQUAL "")
    message(FATAL_ERROR "TORB_SANITIZER must be \"thread\" or empty, not \"${TORB_SANITIZER}\"")
endif()
