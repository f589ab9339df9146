# TORB_SANITIZER=thread compiles and links everything of this build (our code, JUCE, the tests and
# the module) with ThreadSanitizer. scripts/test-tsan makes such a build in a folder of its own;
# its module is for the tests only, never installed.
set(TORB_SANITIZER "" CACHE STRING "Build everything with this sanitizer: \"thread\", or empty for none")
if(TORB_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread -g1)
    add_link_options(-fsanitize=thread)
elseif(NOT TORB_SANITIZER STREQUAL "")
    message(FATAL_ERROR "TORB_SANITIZER must be \"thread\" or empty, not \"${TORB_SANITIZER}\"")
endif()
