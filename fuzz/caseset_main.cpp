// SPDX-License-Identifier: BSD-3-Clause
// The case set: one module's worked examples (the seed corpus) and a few
// hundred generated calls full of ties, run through the fuzz target's call
// builder, with a digest of every outcome printed one line a case. Run on
// two machines or with two compilers, the printed files must be identical:
// that is the cross-platform check of the test command.
//
//   caseset_NAME [--generated N] [--inputs FILE] CORPUS_DIR...
//
// With --inputs, every call's inputs are also written to FILE, one record a
// call in the order of the printed lines (fuzz/case_inputs.md describes the
// format), so that another host can make the same calls.
//
// Generated calls come from a fixed generator (splitmix64 seeded by the case
// number), so every machine builds the same byte strings: the first two
// bytes 0 (the module's own input and output counts), then bytes below 160,
// which make every input well-formed in its natural, tie-rich values.
#include "fuzz/harness.hpp"
#include "mexhost.hpp"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <limits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::uint64_t splitmix64(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// FNV-1a over bytes, continued from hash.
std::uint64_t fnv1a(std::uint64_t hash, const void* data, std::size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001B3ull;
    }
    return hash;
}

std::string currentCase;
std::FILE* inputsFile = nullptr;

void writeWord(std::uint64_t value, int bytes)
{
    for (int b = 0; b < bytes; ++b)
        std::fputc(static_cast<int>((value >> (8 * b)) & 0xFF), inputsFile);
}

void writeText(const std::string& text)
{
    writeWord(text.size(), 4);
    std::fwrite(text.data(), 1, text.size(), inputsFile);
}

// One record: the case's label, the output count, then each input's class,
// storage, shape and element bytes (a sparse input's values are left out:
// every module refuses sparse data by its class).
void writeInputs(int nlhs, const std::vector<const mxArray*>& prhs)
{
    writeText(currentCase);
    writeWord(static_cast<std::uint32_t>(nlhs), 4);
    writeWord(prhs.size(), 4);
    for (const mxArray* a : prhs) {
        writeText(mexhost::className(mxGetClassID(a)));
        std::fputc(mxIsComplex(a) ? 1 : 0, inputsFile);
        std::fputc(mxIsSparse(a) ? 1 : 0, inputsFile);
        writeWord(mxGetNumberOfDimensions(a), 4);
        writeWord(mxGetM(a), 8);
        writeWord(mxGetN(a), 8);
        if (mxIsSparse(a))
            continue;
        const std::size_t elements = static_cast<std::size_t>(mxGetNumberOfElements(a));
        if (elements > 0)
            std::fwrite(mxGetData(a), mxGetElementSize(a), elements, inputsFile);
        if (mxIsComplex(a) && elements > 0)
            std::fwrite(mxGetPi(a), sizeof(double), elements, inputsFile);
    }
}

void printOutcome(const mexhost::CallResult& r)
{
    std::printf("%s", currentCase.c_str());
    if (r.refused) {
        std::printf(" refused: %s\n", r.message.c_str());
        return;
    }
    for (const mexhost::Array& a : r.outputs) {
        const mxArray* x = a.get();
        const std::uint64_t rows = mxGetM(x), cols = mxGetN(x);
        const std::size_t bytes = static_cast<std::size_t>(mxGetNumberOfElements(x)) * mxGetElementSize(x);
        std::uint64_t digest = 0xCBF29CE484222325ull;
        if (mxGetClassID(x) == mxDOUBLE_CLASS) {
            const double* v = mxGetPr(x);
            for (std::size_t e = 0; e < bytes / sizeof(double); ++e) {
                // The sign and payload of a NaN made by an invalid operation
                // are the processor's (x86 sets the sign, ARM does not): a
                // NaN counts as one value.
                const double value = std::isnan(v[e]) ? std::numeric_limits<double>::quiet_NaN() : v[e];
                digest = fnv1a(digest, &value, sizeof value);
            }
        } else if (bytes > 0) {
            digest = fnv1a(digest, mxGetData(x), bytes);
        }
        std::printf(" %s[%" PRIu64 "x%" PRIu64 "]:%016" PRIx64, mexhost::className(mxGetClassID(x)), rows,
                    cols, digest);
    }
    std::printf("\n");
}

void runBytes(const std::string& label, const std::vector<std::uint8_t>& bytes)
{
    currentCase = label;
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    std::fflush(stdout);
}

std::vector<std::uint8_t> generatedCall(std::uint64_t number)
{
    std::uint64_t state = 0x6D6578636C757374ull ^ number; // "mexclust"
    const std::size_t length = 16 + splitmix64(state) % 1200;
    std::vector<std::uint8_t> bytes(length);
    bytes[0] = 0;
    bytes[1] = 0;
    for (std::size_t i = 2; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(splitmix64(state) % 160);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    fuzzharness::setOutcomeObserver(printOutcome);
    long generated = 300;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--generated" && i + 1 < argc) {
            generated = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--inputs" && i + 1 < argc) {
            inputsFile = std::fopen(argv[++i], "wb");
            if (inputsFile == nullptr) {
                std::fprintf(stderr, "cannot write %s\n", argv[i]);
                return 2;
            }
            fuzzharness::setInputObserver(writeInputs);
        } else if (std::filesystem::is_directory(arg)) {
            for (const auto& e : std::filesystem::directory_iterator(arg))
                if (e.is_regular_file() && e.path().filename().string()[0] != '.')
                    files.push_back(e.path());
        } else {
            files.emplace_back(arg);
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", f.string().c_str());
            return 2;
        }
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        runBytes(f.filename().string(), bytes);
    }
    for (long c = 0; c < generated; ++c)
        runBytes("generated" + std::to_string(c), generatedCall(static_cast<std::uint64_t>(c)));
    if (inputsFile != nullptr && std::fclose(inputsFile) != 0)
        return 2;
    return 0;
}
