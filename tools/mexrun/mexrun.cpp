// SPDX-License-Identifier: BSD-3-Clause
// mexrun: call a module from the shell through the embedded host.
#include "mexrun.hpp"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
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
                    "           @file.csv, or @file.csv:1-4 for some of its columns (1-4, 2,5, 3-);\n"
                    "           'text'; int32(...), single(...), uint8(...), logical(...),\n"
                    "           complex(...), sparse(...)\n"
                    "  --nargout N  outputs to ask for (default: all the module gives)\n"
                    "  --csv DIR    also write output K to DIR/outK.csv\n"
                    "  --exact      print doubles with 17 significant digits\n"
                    "  --version    print the library's version\n"
                    "Outputs are printed as outK NAME (RxC class), NAME the module's own name\n"
                    "for output K. A refusal prints the module's message on stderr and exits\n"
                    "with 1; unusable arguments exit with 2.\n";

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

std::string moduleDirectory(const std::string& dir)
{
    if (!dir.empty())
        return dir;
    const char* env = std::getenv("MEXRUN_MODULE_DIR");
    return env != nullptr && *env != '\0' ? env : executableDir() + "/modules";
}

std::string modulePath(const std::string& module, const std::string& dir)
{
    if (module.find('/') != std::string::npos)
        return module;
    return moduleDirectory(dir) + "/" + module + MEXLIB_MODULE_SUFFIX;
}

// The module names in a folder, sorted.
std::vector<std::string> modulesIn(const std::string& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    const std::string suffix = MEXLIB_MODULE_SUFFIX;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.size() > suffix.size() &&
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Edit distance, to name the module a mistyped name was meant to be.
std::size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// A module name that is not in the folder: what the folder has instead.
std::string noSuchModule(const std::string& module, const std::string& dir)
{
    const std::vector<std::string> names = modulesIn(dir);
    std::string text = "no module '" + module + "' in " + dir;
    if (names.empty())
        return text + " (no modules there: build first, or give --dir)";
    std::string nearest;
    std::size_t best = 3; // at most two letters off
    for (const std::string& name : names) {
        const std::size_t d = editDistance(module, name);
        if (d < best)
            best = d, nearest = name;
    }
    if (!nearest.empty())
        text += "; did you mean " + nearest + "?";
    text += " The modules there:";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i ? ", " : " ") + names[i];
    return text;
}

int usageError(const std::string& why)
{
    std::cerr << "mexrun: " << why << " (mexrun --help shows the usage)\n";
    return 2;
}

} // namespace

namespace {

struct Options {
    int nargout = -1; // -1: every output the module defines
    std::string csvDir, moduleDir;
    bool exact = false;
};

// Reads the options before the module name into `options`, leaving `a` at
// the first argument that is not one. Returns -1 to go on, or the exit
// code when an option answered by itself (--help, --version) or was wrong.
int readOptions(int argc, char** argv, int& a, Options& options)
{
    for (; a < argc && std::strncmp(argv[a], "--", 2) == 0; ++a) {
        const std::string opt = argv[a];
        if (opt == "--help")
            return std::cout << usage, 0;
        if (opt == "--version")
            return std::cout << "mexrun (mexcluster) " MEXCLUSTER_VERSION "\n", 0;
        if (opt == "--exact") {
            options.exact = true;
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
            options.nargout = static_cast<int>(v);
        } else if (opt == "--csv") {
            options.csvDir = value;
        } else if (opt == "--dir") {
            options.moduleDir = value;
        } else {
            return usageError("unknown option " + opt);
        }
    }
    return -1;
}

// The call with nargout outputs; with nargout < 0 (a module not of this
// library) with as many as the module accepts, up to 64.
mexhost::CallResult callModule(const mexhost::Module& mod, int nargout,
                               const std::vector<const mxArray*>& raw)
{
    if (nargout >= 0)
        return mod.call(nargout, raw);
    int n = 1;
    mexhost::CallResult result = mod.call(n, raw);
    while (!result.refused && !result.uncaught && n < 64) {
        mexhost::CallResult more = mod.call(n + 1, raw);
        if (more.refused || more.uncaught)
            break;
        result = std::move(more);
        ++n;
    }
    return result;
}

// Prints every output by its number and name, and writes it as CSV when
// asked; the exit code.
int showOutputs(const mexhost::CallResult& result, const std::vector<std::string>& names,
                const Options& options)
{
    if (!options.csvDir.empty()) {
        std::error_code ignored; // an existing folder is fine; a failed write is reported below
        std::filesystem::create_directories(options.csvDir, ignored);
    }
    for (std::size_t i = 0; i < result.outputs.size(); ++i) {
        const mxArray* out = result.outputs[i].get();
        if (out == nullptr)
            continue;
        const std::string name = "out" + std::to_string(i + 1);
        mexrun::printArray(std::cout, i < names.size() ? name + " " + names[i] : name, out, options.exact);
        if (!options.csvDir.empty()) {
            std::ofstream f(options.csvDir + "/" + name + ".csv");
            if (!f)
                return std::cerr << "mexrun: cannot write " << options.csvDir << "/" << name << ".csv\n", 2;
            mexrun::writeCsv(f, out);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    int a = 1;
    if (const int code = readOptions(argc, argv, a, options); code >= 0)
        return code;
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

    const std::string path = modulePath(module, options.moduleDir);
    if (module.find('/') == std::string::npos && !std::filesystem::exists(path))
        return usageError(noSuchModule(module, moduleDirectory(options.moduleDir)));
    std::unique_ptr<mexhost::Module> mod;
    try {
        mod = std::make_unique<mexhost::Module>(path);
    } catch (const std::exception& e) {
        return usageError(e.what());
    }

    std::vector<const mxArray*> raw;
    for (const auto& in : inputs)
        raw.push_back(in.get());
    // Without --nargout, ask for every output the module defines.
    const std::vector<std::string>& names = mexrun::outputNames(module);
    const int nargout =
        options.nargout < 0 && !names.empty() ? static_cast<int>(names.size()) : options.nargout;
    const mexhost::CallResult result = callModule(*mod, nargout, raw);
    for (const mexhost::Warning& warning : result.warnings)
        std::cerr << module << ": warning: " << warning.message << "\n";
    if (result.uncaught) {
        std::cerr << module << ": internal error: " << result.message << "\n";
        return 3;
    }
    if (result.refused) {
        std::cerr << module << ": " << result.message << "\n";
        return 1;
    }
    return showOutputs(result, names, options);
}
