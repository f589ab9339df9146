/*
 * Reads a 64-bit ELF file held in memory. readSections checks the ELF header and copies out the
 * section header table, and each query parses that table again from the kept bytes. definedSymbols
 * reads names from each chosen symbol table's linked string table, and loadedBytes joins the
 * allocated sections that have file contents. Every offset and length passes fits before any bytes
 * are read.
 */
#include "hosted/support/ElfSharedObject.h"

#include <elf.h>

#include <cstring>
#include <vector>

namespace
{
struct Sections
{
    const char* bytes = nullptr;
    std::uint64_t size = 0;
    std::vector<Elf64_Shdr> headers;

    bool fits (std::uint64_t offset, std::uint64_t length) const noexcept
    {
        // The subtraction runs only after offset <= size, so it cannot wrap: with size 100, offset
        // 90 and length 20, 20 <= 10 fails, where offset + length could overflow for huge values.
        return offset <= size && length <= size - offset;
    }

    bool holds (const Elf64_Shdr& section) const noexcept
    {
        // SHT_NOBITS sections take no bytes in the file, so their offset and size are not checked.
        return section.sh_type == SHT_NOBITS || fits (section.sh_offset, section.sh_size);
    }
};

std::optional<Sections> readSections (const juce::MemoryBlock& contents)
{
    Sections s { static_cast<const char*> (contents.getData()), contents.getSize(), {} };
    Elf64_Ehdr header;
    if (! s.fits (0, sizeof (header)))
        return std::nullopt;
    std::memcpy (&header, s.bytes, sizeof (header));
    if (std::memcmp (header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64
        || header.e_shentsize != sizeof (Elf64_Shdr)
        || ! s.fits (header.e_shoff, std::uint64_t { header.e_shnum } * sizeof (Elf64_Shdr)))
        return std::nullopt;

    s.headers.resize (header.e_shnum);
    std::memcpy (s.headers.data(), s.bytes + header.e_shoff, s.headers.size() * sizeof (Elf64_Shdr));
    return s;
}
} // namespace

std::optional<ElfSharedObject> ElfSharedObject::read (const juce::File& file)
{
    juce::MemoryBlock contents;
    if (! file.loadFileAsData (contents) || ! readSections (contents).has_value())
        return std::nullopt;
    return ElfSharedObject (std::move (contents));
}

ElfSharedObject::ElfSharedObject (juce::MemoryBlock c) : contents (std::move (c)) {}

std::set<std::string> ElfSharedObject::definedSymbols (bool dynamicTable) const
{
    // read constructs an object only after readSections has succeeded on the same bytes, so s
    // holds a value here.
    const auto s = readSections (contents);
    std::set<std::string> names;
    for (const auto& symbols : s->headers)
    {
        if (symbols.sh_type != (dynamicTable ? SHT_DYNSYM : SHT_SYMTAB) || ! s->holds (symbols)
            || symbols.sh_link >= s->headers.size())
            continue;
        const auto& strings = s->headers[symbols.sh_link];
        if (! s->holds (strings) || strings.sh_type == SHT_NOBITS)
            continue;

        // A trailing partial entry is skipped: a 52-byte table of 24-byte entries yields the
        // entries at 0 and 24 only.
        for (std::uint64_t at = 0; at + sizeof (Elf64_Sym) <= symbols.sh_size; at += sizeof (Elf64_Sym))
        {
            Elf64_Sym symbol;
            std::memcpy (&symbol, s->bytes + symbols.sh_offset + at, sizeof (symbol));
            // Undefined entries are imports, not definitions, and an index at or past the string
            // table's end would point outside it.
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_name == 0 || symbol.st_name >= strings.sh_size)
                continue;
            const auto* name = s->bytes + strings.sh_offset + symbol.st_name;
            // strnlen stops at the table's end, so an unterminated name is cut there, and the set
            // merges duplicate names.
            names.emplace (name, strnlen (name, strings.sh_size - symbol.st_name));
        }
    }
    return names;
}

std::string ElfSharedObject::loadedBytes() const
{
    const auto s = readSections (contents);
    std::string loaded;
    for (const auto& section : s->headers)
        if ((section.sh_flags & SHF_ALLOC) != 0 && section.sh_type != SHT_NOBITS && s->holds (section))
            loaded.append (s->bytes + section.sh_offset, section.sh_size);
    return loaded;
}
