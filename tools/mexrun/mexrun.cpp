// SPDX-License-Identifier: BSD-3-Clause
// mexrun: call a module from the shell through the embedded host.
#include "mexrun.hpp"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <iostream>
#include <vector>

namespace {

const char* usage = "usage: mexrun [--nargout N] [--csv DIR] [--dir MODULE_DIR] [--exact] MODULE ARG...\n"
                    "       mexrun --version\n"
                    "  MODULE   a module name (looked up in MODULE_DIR, $MEXRUN_MODULE_DIR or the\n"
                    "           build's modules folder) or the path of a .mexa64 file\n"
                    "  ARG      one input each: 4, -2.5, NaN, Inf; [1 2; 3 4]; [0;1;1;5]; [];\n"
                    "           @file.csv; 'text'; int32(...), single(...), uint8(...),\n"
                    "           logical(...), complex(...), sparse(...)\n"
                    "  --nargout N  outputs to ask for (default: all the module gives)\n"
                    "  --csv DIR    also write output K to DIR/outK.csv\n"
                    "  --exact      print doubles with 17 significant digits\n"
                    "  --version    print the library's version\n"
                    "A refusal prints the module's message on stderr and exits with 1;\n"
                    "unusable arguments exit with 2.\n";

std::string executableDir()
{
    std::vector<char> buf(4096);
#if defined(_WIN32)
    const DWORD len = GetModuleFileNameA(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (len == 0 || len >= buf.size())
        return ".";
    std::string path(buf.data(), len);
    return path.substr(0, path.find_last_of("/\\"));
#else
    const ssize_t len = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (len <= 0)
        return ".";
    std::string path(buf.data(), static_cast<std::size_t>(len));
    return path.substr(0, path.rfind('/'));
#endif
}

std::string modulePath(const std::string& module, const std::string& dir)
{
    if (module.find('/') != std::string::npos)
        return module;
    std::string base = dir;
    if (base.empty()) {
        const char* env = std::getenv("MEXRUN_MODULE_DIR");
        base = env != nullptr && *env != '\0' ? env : executableDir() + "/modules";
    }
    return base + "/" + module + MEXLIB_MODULE_SUFFIX;
}

// How many outputs each of the library's modules defines.
int knownOutputCount(const std::string& module)
{
    static const struct {
        const char* name;
        int outputs;
    } table[] = {{"medoidpart", 9}, {"hiertree", 5}, {"fuzzypart", 5},   {"binsplit", 3}, {"mixdiss", 1},
                 {"robscale", 1},   {"robskew", 1},  {"ellipsehull", 3}, {"mdsprep", 1}};
    std::string base = module.substr(module.rfind('/') + 1);
    base = base.substr(0, base.find('.'));
    for (const auto& t : table)
        if (base == t.name)
            return t.outputs;
    return -1;
}

int usageError(const std::string& why)
{
    std::cerr << "mexrun: " << why << "\n" << usage;
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int nargout = -1;
    std::string csvDir, moduleDir;
    bool exact = false;
    int a = 1;
    for (; a < argc && std::strncmp(argv[a], "--", 2) == 0; ++a) {
        const std::string opt = argv[a];
        if (opt == "--help")
            return std::cout << usage, 0;
        if (opt == "--version")
            return std::cout << "mexrun (mexcluster) " MEXCLUSTER_VERSION "\n", 0;
        if (opt == "--exact") {
            exact = true;
            continue;
        }
        if (a + 1 >= argc)
            return usageError(opt + " needs a value");
        const std::string value = argv[++a];
        if (opt == "--nargout") {
            char* end = nullptr;
            long v = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || v < 0 || v > 64)
                return usageError("--nargout takes a count from 0 to 64");
            nargout = static_cast<int>(v);
        } else if (opt == "--csv") {
            csvDir = value;
        } else if (opt == "--dir") {
            moduleDir = value;
        } else {
            return usageError("unknown option " + opt);
        }
    }
    if (a >= argc)
        return usageError("no module named");
    const std::string module = argv[a++];

    std::vector<mexhost::Array> inputs;
    try {
        for (; a < argc; ++a)
            inputs.push_back(mexrun::parseArgument(argv[a]));
    } catch (const std::exception& e) {
        return usageError(e.what());
    }

    std::unique_ptr<mexhost::Module> mod;
    try {
        mod = std::make_unique<mexhost::Module>(modulePath(module, moduleDir));
    } catch (const std::exception& e) {
        return usageError(e.what());
    }

    std::vector<const mxArray*> raw;
    for (const auto& in : inputs)
        raw.push_back(in.get());

    // Without --nargout, ask for every output the module defines; for a
    // module not of this library, for as many as it accepts.
    if (nargout < 0)
        nargout = knownOutputCount(module);
    mexhost::CallResult result;
    if (nargout >= 0) {
        result = mod->call(nargout, raw);
    } else {
        int n = 1;
        result = mod->call(n, raw);
        while (!result.refused && !result.uncaught && n < 64) {
            mexhost::CallResult more = mod->call(n + 1, raw);
            if (more.refused || more.uncaught)
                break;
            result = std::move(more);
            ++n;
        }
    }
    if (result.uncaught) {
        std::cerr << module << ": internal error: " << result.message << "\n";
        return 3;
    }
    if (result.refused) {
        std::cerr << module << ": " << result.message << "\n";
        return 1;
    }
    if (!csvDir.empty()) {
        std::error_code ignored; // an existing folder is fine; a failed write is reported below
        std::filesystem::create_directories(csvDir, ignored);
    }
    for (std::size_t i = 0; i < result.outputs.size(); ++i) {
        const mxArray* out = result.outputs[i].get();
        if (out == nullptr)
            continue;
        const std::string name = "out" + std::to_string(i + 1);
        mexrun::printArray(std::cout, name, out, exact);
        if (!csvDir.empty()) {
            std::ofstream f(csvDir + "/" + name + ".csv");
            if (!f)
                return std::cerr << "mexrun: cannot write " << csvDir << "/" << name << ".csv\n", 2;
            mexrun::writeCsv(f, out);
        }
    }
    return 0;
}
