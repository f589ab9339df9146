#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace juce
{
/** Lets test failures show files by their paths. */
inline void PrintTo (const File& file, std::ostream* os)
{
    *os << "File \"" << file.getFullPathName() << "\"";
}
} // namespace juce
