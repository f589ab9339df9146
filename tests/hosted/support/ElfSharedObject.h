#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <set>
#include <string>

/** What the tests read from a 64-bit ELF shared object, such as the built TORB.so: the symbols
    it defines and the bytes that are loaded with it. Every offset is checked against the file,
    so a damaged file gives nullopt or empty results, never a read outside it. */
class ElfSharedObject
{
public:
    /** nullopt when the file is no 64-bit ELF object with a readable section table. */
    static std::optional<ElfSharedObject> read (const juce::File& file);

    /** The names of the symbols defined in the dynamic symbol table (what the object exports)
        or in the full symbol table (every function and object the linker kept; empty when the
        object was stripped). */
    std::set<std::string> definedSymbols (bool dynamicTable) const;

    /** The contents of the sections that are loaded into memory (code, constant data, type
        information), one after the other; not the symbol tables or the debugging information,
        which also describe what the linker discarded. */
    std::string loadedBytes() const;

private:
    explicit ElfSharedObject (juce::MemoryBlock contents);

    juce::MemoryBlock contents;
};
