// SPDX-License-Identifier: BSD-3-Clause
// Times one module call on data that peers.py wrote, so that the module and
// its peer run on the same values. Reading the files and loading the module
// come before the clock starts; only mexFunction calls are timed.
//
//   peer_timing REPEATS MODULE NLHS ARG...
//   ARG: a number, or FILE:ROWS:COLS for a rows x cols double matrix stored
//   as raw little-endian doubles in column-major order.
// Prints "min SECONDS median SECONDS" over REPEATS calls; with PRINT=1 also
// the first few values of the first output (to check that the result is the
// one expected).
#include "mexhost.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "peer_timing: %s\n", what.c_str());
    std::exit(2);
}

mexhost::Array readArgument(const std::string& arg)
{
    const std::size_t second = arg.rfind(':');
    const std::size_t first =
        second == std::string::npos || second == 0 ? std::string::npos : arg.rfind(':', second - 1);
    if (first == std::string::npos)
        return mexhost::makeScalar(std::strtod(arg.c_str(), nullptr));
    const std::string path = arg.substr(0, first);
    const std::size_t rows = std::stoull(arg.substr(first + 1, second - first - 1));
    const std::size_t cols = std::stoull(arg.substr(second + 1));
    mexhost::Array a = mexhost::makeArray(mxDOUBLE_CLASS, {rows, cols});
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(mxGetPr(a.get())),
                 static_cast<std::streamsize>(rows * cols * sizeof(double))))
        fail("cannot read " + std::to_string(rows * cols) + " doubles from " + path);
    return a;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        fail("usage: peer_timing REPEATS MODULE NLHS ARG...");
    const int repeats = std::max(1, std::atoi(argv[1]));
    const char* dir = std::getenv("MEXLIB_MODULE_DIR");
    const std::string path =
        std::string(dir != nullptr ? dir : MEXLIB_MODULE_DIR) + "/" + argv[2] + ".mexa64";
    const int nlhs = std::atoi(argv[3]);
    std::vector<mexhost::Array> owned;
    std::vector<const mxArray*> inputs;
    for (int a = 4; a < argc; ++a) {
        owned.push_back(readArgument(argv[a]));
        inputs.push_back(owned.back().get());
    }
    const mexhost::Module module(path);

    std::vector<double> seconds;
    for (int r = 0; r < repeats; ++r) {
        const auto start = std::chrono::steady_clock::now();
        mexhost::CallResult result = module.call(nlhs, inputs);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (result.refused || result.uncaught)
            fail("the module refused the call: " + result.message);
        const char* print = std::getenv("PRINT");
        if (r == 0 && print != nullptr && *print == '1' && !result.outputs.empty() && result.outputs[0]) {
            const std::vector<double> v = mexhost::toDoubles(result.outputs[0].get());
            std::printf("first values:");
            for (std::size_t e = 0; e < v.size() && e < 6; ++e)
                std::printf(" %.17g", v[e]);
            std::printf("\n");
        }
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("min %.6f median %.6f\n", seconds.front(), seconds[seconds.size() / 2]);
    return 0;
}
