// What the built TORB.so holds: a host loads many plug-ins into one process, so the module may
// export its VST3 entry points only, and an effect has no use for plug-in hosting or modal loops.

#include "hosted/support/HostedModule.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace
{
/** The shared object inside the bundle (Contents/<architecture>-linux/TORB.so). */
juce::File moduleBinary()
{
    const auto found = HostedModule::bundle().getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "TORB.so");
    return found.size() == 1 ? found.getFirst() : juce::File();
}

/** The names of the symbols that a 64-bit ELF shared object defines in its dynamic symbol
    table; nullopt when the file is not such an object. */
std::optional<std::set<std::string>> definedDynamicSymbols (const juce::MemoryBlock& file)
{
    const auto* bytes = static_cast<const char*> (file.getData());
    const auto size = file.getSize();
    const auto fits = [size] (std::uint64_t offset, std::uint64_t length) {
        return offset <= size && length <= size - offset;
    };

    Elf64_Ehdr header;
    if (! fits (0, sizeof (header)))
        return std::nullopt;
    std::memcpy (&header, bytes, sizeof (header));
    if (std::memcmp (header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64
        || header.e_shentsize != sizeof (Elf64_Shdr)
        || ! fits (header.e_shoff, std::uint64_t { header.e_shnum } * sizeof (Elf64_Shdr)))
        return std::nullopt;

    const auto section = [&] (std::uint32_t index) {
        Elf64_Shdr s;
        std::memcpy (&s, bytes + header.e_shoff + index * sizeof (Elf64_Shdr), sizeof (s));
        return s;
    };

    std::set<std::string> names;
    for (std::uint32_t i = 0; i < header.e_shnum; ++i)
    {
        const auto symbols = section (i);
        if (symbols.sh_type != SHT_DYNSYM)
            continue;
        if (symbols.sh_link >= header.e_shnum || ! fits (symbols.sh_offset, symbols.sh_size))
            return std::nullopt;
        const auto strings = section (symbols.sh_link);
        if (! fits (strings.sh_offset, strings.sh_size))
            return std::nullopt;

        for (std::uint64_t at = 0; at + sizeof (Elf64_Sym) <= symbols.sh_size; at += sizeof (Elf64_Sym))
        {
            Elf64_Sym symbol;
            std::memcpy (&symbol, bytes + symbols.sh_offset + at, sizeof (symbol));
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_name == 0 || symbol.st_name >= strings.sh_size)
                continue;
            const auto* name = bytes + strings.sh_offset + symbol.st_name;
            names.emplace (name, strnlen (name, strings.sh_size - symbol.st_name));
        }
    }
    return names;
}

class ModuleContentsTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (moduleBinary().loadFileAsData (file)) << moduleBinary().getFullPathName(); }

    juce::MemoryBlock file;
};

TEST_F (ModuleContentsTest, ExportsTheThreeVst3EntryPointsAndNothingElse)
{
    const auto exported = definedDynamicSymbols (file);
    ASSERT_TRUE (exported.has_value()) << "not a 64-bit ELF shared object";
    EXPECT_EQ (*exported, (std::set<std::string> { "GetPluginFactory", "ModuleEntry", "ModuleExit" }));
}

TEST_F (ModuleContentsTest, CarriesNoPluginHostingAndNoModalLoops)
{
    // Names that JUCE's hosting and modal-loop code leave in a module: the class names in its
    // type information (kept even when the module is stripped) and the function names.
    const char* const markers[] = { "VST3PluginFormat", "VST3PluginInstance", "VST3HostContext",
                                    "VST3PluginWindow", "PluginDescription", "AudioPluginInstance",
                                    "PluginDirectoryScanner", "runDispatchLoopUntil", "runModalLoop" };
    const std::string_view contents (static_cast<const char*> (file.getData()), file.getSize());
    for (const auto* marker : markers)
        EXPECT_TRUE (contents.find (marker) == std::string_view::npos) << "the module carries " << marker;
}
} // namespace
