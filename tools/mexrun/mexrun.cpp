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
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace {

const char* usage =
    "usage: mexrun [--nargout N] [--csv DIR] [--dir MODULE_DIR] [--exact] MODULE ARG...\n"
    "       mexrun --version\n"
    "  MODULE   a module name, looked up only in MODULE_DIR ($MEXRUN_MODULE_DIR, or\n"
    "           the build's modules folder), or the path of a " MEXLIB_MODULE_SUFFIX " file that\n"
    "           exports mexFunction; nothing else is loaded\n"
    "  ARG      one input each: 4, -2.5, NaN, Inf; [1 2; 3 4]; [0;1;1;5]; [];\n"
    "           @file.csv, or @file.csv:1-4 for some of its columns (1-4, 2,5, 3-);\n"
    "           'text'; int32(...), single(...), uint8(...), logical(...),\n"
    "           complex(...), sparse(...)\n"
    "           A CSV file is a regular file of at most 1 GiB; a number beyond the\n"
    "           range of a double (1e999) is refused\n"
    "  --nargout N  outputs to ask for (default: all a module of this library\n"
    "               gives; one for any other module)\n"
    "  --csv DIR    also write output K to DIR/outK.csv\n"
    "  --exact      print doubles with 17 significant digits\n"
    "  --version    print the library's version\n"
    "The module is called once. Outputs are printed as outK NAME (RxC class),\n"
    "NAME the module's own name for output K; its warnings go to stderr.\n"
    "Exit codes: 0 done; 1 the module refused (its message and [identifier] on\n"
    "stderr); 2 unusable arguments or no module to load; 3 the module failed\n"
    "(an exception of its own, or an output not given); 4 an output could not\n"
    "be written (standard output or a --csv file).\n";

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

// The platforms' module suffixes, to tell a module of another platform from
// a file that is no module at all.
const char* platformOfSuffix(const std::string& suffix)
{
    static const std::pair<const char*, const char*> platforms[] = {
        {".mexa64", "Linux"},
        {".mexw64", "Windows"},
        {".mexmaca64", "macOS on Apple silicon"},
        {".mexmaci64", "macOS on Intel"},
        {".mexglx", "32-bit Linux"},
        {".mexw32", "32-bit Windows"},
        {".mexmaci", "32-bit macOS"},
        {".mex", "GNU Octave"},
    };
    for (const auto& p : platforms)
        if (suffix == p.first)
            return p.second;
    return nullptr;
}

bool isPath(const std::string& module)
{
#if defined(_WIN32)
    return module.find_first_of("/\\") != std::string::npos;
#else
    return module.find('/') != std::string::npos;
#endif
}

// Why a path names no module file of this platform (empty when it does):
// only a file with this platform's module suffix is handed to the loader.
std::string suffixProblem(const std::string& path)
{
    std::string suffix = std::filesystem::path(path).extension().string();
#if defined(_WIN32)
    for (char& c : suffix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
#endif
    if (suffix == MEXLIB_MODULE_SUFFIX)
        return {};
    if (const char* platform = platformOfSuffix(suffix))
        return path + " is a module for " + platform + " (" + suffix +
               "); this mexrun runs " MEXLIB_MODULE_SUFFIX " modules";
    return path + " is not a module file: mexrun loads " MEXLIB_MODULE_SUFFIX " files only";
}

// A bare name is looked up in the module folder only, never on the loader's
// search path.
std::string modulePath(const std::string& module, const std::string& dir)
{
    return isPath(module) ? module : moduleDirectory(dir) + "/" + module + MEXLIB_MODULE_SUFFIX;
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

// The output count of the one call: --nargout when given, else every output
// a module of this library defines, else one, as a host asks for `ans`.
int outputCount(const Options& options, const std::vector<std::string>& names)
{
    if (options.nargout >= 0)
        return options.nargout;
    return names.empty() ? 1 : static_cast<int>(names.size());
}

// Writes output K to DIR/outK.csv for every output; the exit code (4 when a
// file cannot be written whole).
int writeCsvFiles(const mexhost::CallResult& result, const std::string& dir)
{
    for (std::size_t i = 0; i < result.outputs.size(); ++i) {
        const std::string file = dir + "/out" + std::to_string(i + 1) + ".csv";
        if (mxIsSparse(result.outputs[i].get()))
            return std::cerr << "mexrun: cannot write " << file
                             << ": a sparse output is not written as CSV\n",
                   4;
        errno = 0;
        std::ofstream f(file);
        if (f)
            mexrun::writeCsv(f, result.outputs[i].get());
        if (f)
            f.close();
        if (!f)
            return std::cerr << "mexrun: cannot write " << file << (errno ? ": " : "")
                             << (errno ? std::strerror(errno) : "") << "\n",
                   4;
    }
    return 0;
}

// Prints every output by its number and name, after writing the CSV files
// when asked; the exit code (4 when an output cannot be written).
int showOutputs(const mexhost::CallResult& result, const std::vector<std::string>& names,
                const Options& options)
{
    if (!options.csvDir.empty())
        if (const int code = writeCsvFiles(result, options.csvDir); code != 0)
            return code;
    for (std::size_t i = 0; i < result.outputs.size(); ++i) {
        const std::string name = "out" + std::to_string(i + 1);
        mexrun::printArray(std::cout, i < names.size() ? name + " " + names[i] : name,
                           result.outputs[i].get(), options.exact);
    }
    std::cout.flush();
    if (!std::cout)
        return std::cerr << "mexrun: cannot write the outputs to standard output\n", 4;
    return 0;
}

// The folder of --csv, made before the module runs so that a folder that
// cannot be made is refused before any output exists.
int makeCsvFolder(const std::string& dir)
{
    std::error_code ec;
    if (dir.empty() || std::filesystem::create_directories(dir, ec) || std::filesystem::is_directory(dir))
        return 0;
    return usageError("--csv " + dir + ": cannot make the folder" +
                      (ec ? ": " + ec.message() : std::string()));
}

// Loads the module a name or path gives; null after reporting why not.
std::unique_ptr<mexhost::Module> loadModule(const std::string& module, const std::string& moduleDir)
{
    const std::string path = modulePath(module, moduleDir);
    std::string problem = isPath(module) ? suffixProblem(module) : std::string();
    if (problem.empty() && !isPath(module) && !std::filesystem::exists(path))
        problem = noSuchModule(module, moduleDirectory(moduleDir));
    if (problem.empty()) {
        try {
            return std::make_unique<mexhost::Module>(path);
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    usageError(problem);
    return nullptr;
}

// A message of the module with its identifier, if it gave one, in brackets
// (what a MATLAB user would catch it by).
std::string withIdentifier(const std::string& message, const std::string& identifier)
{
    return identifier.empty() ? message : message + " [" + identifier + "]";
}

// The exit code of a call: 3 when the module failed (an exception of its
// own, or an output asked for and not given), 1 when it refused. Its
// warnings go to stderr first.
int callProblem(const std::string& module, const mexhost::CallResult& result, int nargout)
{
    for (const mexhost::Warning& w : result.warnings)
        std::cerr << module << ": warning: " << withIdentifier(w.message, w.identifier) << "\n";
    if (result.uncaught)
        return std::cerr << module << ": internal error: " << result.message << "\n", 3;
    if (result.refused)
        return std::cerr << module << ": " << withIdentifier(result.message, result.identifier) << "\n", 1;
    for (int i = 0; i < nargout; ++i)
        if (result.outputs[static_cast<std::size_t>(i)] == nullptr)
            return std::cerr << module << ": internal error: output " << i + 1 << " not assigned\n", 3;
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
    if (const int code = makeCsvFolder(options.csvDir); code != 0)
        return code;
    const std::unique_ptr<mexhost::Module> mod = loadModule(module, options.moduleDir);
    if (mod == nullptr)
        return 2;

    std::vector<const mxArray*> raw;
    for (const auto& in : inputs)
        raw.push_back(in.get());
    const std::vector<std::string>& names = mexrun::outputNames(module);
    const int nargout = outputCount(options, names);
    mexhost::CallResult result = mod->call(nargout, raw);
    if (const int code = callProblem(module, result, nargout); code != 0)
        return code;
    // With no output asked for, an empty first slot is no output at all.
    if (nargout == 0 && result.outputs[0] == nullptr)
        result.outputs.clear();
    return showOutputs(result, names, options);
}
