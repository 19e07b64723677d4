// SPDX-License-Identifier: BSD-3-Clause
// Whether a file may be handed to the platform loader as a module. Loading a
// shared library runs its initialisers (constructors, DllMain), so the file
// is inspected first, without running any of its code: it must be a regular
// file and a shared library that exports mexFunction.
#include "host_state.hpp"

#if defined(_WIN32)
#if !defined(NOMINMAX)
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif __has_include(<elf.h>)
#include <elf.h>
#define MEXHOST_ELF 1
#endif

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace mexhost {

namespace {

#if defined(MEXHOST_ELF)

#if UINTPTR_MAX > 0xffffffffu
using ElfHeader = Elf64_Ehdr;
using SectionHeader = Elf64_Shdr;
using Symbol = Elf64_Sym;
constexpr unsigned char kNativeClass = ELFCLASS64;
#define MEXHOST_SYMBOL_TYPE ELF64_ST_TYPE
#define MEXHOST_SYMBOL_BIND ELF64_ST_BIND
#define MEXHOST_SYMBOL_VISIBILITY ELF64_ST_VISIBILITY
#else
using ElfHeader = Elf32_Ehdr;
using SectionHeader = Elf32_Shdr;
using Symbol = Elf32_Sym;
constexpr unsigned char kNativeClass = ELFCLASS32;
#define MEXHOST_SYMBOL_TYPE ELF32_ST_TYPE
#define MEXHOST_SYMBOL_BIND ELF32_ST_BIND
#define MEXHOST_SYMBOL_VISIBILITY ELF32_ST_VISIBILITY
#endif

// A symbol table or string table larger than this is no module's.
constexpr std::uint64_t kLargestTable = 64u << 20;

// Reads byte ranges of a file, refusing any range that lies outside it.
class FileBytes {
public:
    FileBytes(const std::string& path, std::uint64_t size) : in_(path, std::ios::binary), size_(size) {}
    bool read(std::uint64_t offset, std::uint64_t count, void* out)
    {
        if (!in_ || offset > size_ || count > size_ - offset)
            return false;
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
        return static_cast<bool>(in_);
    }
    std::string readTable(const SectionHeader& s)
    {
        if (s.sh_size > kLargestTable)
            return {};
        std::string bytes(static_cast<std::size_t>(s.sh_size), '\0');
        return read(s.sh_offset, s.sh_size, bytes.data()) ? bytes : std::string();
    }

private:
    std::ifstream in_;
    std::uint64_t size_;
};

bool isExportedFunction(const Symbol& sym, const std::string& names, const char* wanted)
{
    const int type = MEXHOST_SYMBOL_TYPE(sym.st_info), bind = MEXHOST_SYMBOL_BIND(sym.st_info);
    const int visibility = MEXHOST_SYMBOL_VISIBILITY(sym.st_other);
    if (sym.st_shndx == SHN_UNDEF || (type != STT_FUNC && type != STT_GNU_IFUNC) ||
        (bind != STB_GLOBAL && bind != STB_WEAK) ||
        (visibility != STV_DEFAULT && visibility != STV_PROTECTED))
        return false;
    const std::size_t length = std::strlen(wanted);
    return sym.st_name < names.size() && names.size() - sym.st_name > length &&
           names.compare(sym.st_name, length + 1, wanted, length + 1) == 0;
}

// Whether the dynamic symbol table (the one the loader resolves against)
// defines `wanted` as an exported function.
bool dynamicSymbolDefined(FileBytes& file, const ElfHeader& h, const char* wanted)
{
    if (h.e_shentsize != sizeof(SectionHeader) || h.e_shnum == 0)
        return false;
    for (unsigned i = 0; i < h.e_shnum; ++i) {
        SectionHeader s{}, strings{};
        if (!file.read(h.e_shoff + std::uint64_t{i} * sizeof s, sizeof s, &s))
            return false;
        if (s.sh_type != SHT_DYNSYM)
            continue;
        if (s.sh_link >= h.e_shnum ||
            !file.read(h.e_shoff + std::uint64_t{s.sh_link} * sizeof strings, sizeof strings, &strings))
            return false;
        const std::string symbols = file.readTable(s), names = file.readTable(strings);
        for (std::size_t at = 0; at + sizeof(Symbol) <= symbols.size(); at += sizeof(Symbol)) {
            Symbol sym;
            std::memcpy(&sym, symbols.data() + at, sizeof sym);
            if (isExportedFunction(sym, names, wanted))
                return true;
        }
        return false;
    }
    return false;
}

bool nativeByteOrder(unsigned char data)
{
    const std::uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return data == (first == 1 ? ELFDATA2LSB : ELFDATA2MSB);
}

std::string contentProblem(const std::string& path, std::uint64_t size)
{
    FileBytes file(path, size);
    ElfHeader h{};
    if (!file.read(0, sizeof h, &h) || std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0)
        return path + " is not a shared library (no ELF file)";
    if (h.e_ident[EI_CLASS] != kNativeClass || !nativeByteOrder(h.e_ident[EI_DATA]))
        return path + " is a shared library for another machine";
    if (h.e_type != ET_DYN)
        return path + " is not a shared library (an ELF file of another kind)";
    if (!dynamicSymbolDefined(file, h, "mexFunction"))
        return path + " is no module: it exports no mexFunction";
    return {};
}

#elif defined(_WIN32)

// Mapped without DllMain and without loading its imports, a DLL's export
// table can be read before any of its code runs. The absolute path keeps
// LoadLibraryEx from searching for a bare file name.
std::string contentProblem(const std::string& path, std::uint64_t)
{
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    if (ec)
        return path + ": " + ec.message();
    HMODULE h = LoadLibraryExA(absolute.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    if (h == nullptr)
        return path + " is not a DLL of this machine (error " + std::to_string(GetLastError()) + ")";
    const bool exported = GetProcAddress(h, "mexFunction") != nullptr;
    FreeLibrary(h);
    return exported ? std::string() : path + " is no module: it exports no mexFunction";
}

#else

// No inspection of the file format here: the loader's own checks decide.
std::string contentProblem(const std::string&, std::uint64_t)
{
    return {};
}

#endif

} // namespace

std::string moduleFileProblem(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        return path + ": " + (ec ? ec.message() : "No such file or directory");
    if (!std::filesystem::is_regular_file(status))
        return path + " is not a regular file";
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return path + ": " + ec.message();
    return contentProblem(path, size);
}

} // namespace mexhost
