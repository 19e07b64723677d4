// SPDX-License-Identifier: BSD-3-Clause
// Time of one module call against the thread count, through the embedded
// host: the built module is loaded with dlopen and called with every output
// on Euclidean dissimilarities of 5-D normal points, with MEXCLUSTER_THREADS
// set to each count in turn, the counts alternating round by round so that
// a change in the machine's load touches them alike. Every count's outputs
// must equal those of the first count bit for bit.
//
//   thread_scaling MODULE N K ROUNDS THREADS...
//   MODULE: medoidpart (pairs by the larger object first) or fuzzypart
//   (by the smaller object first); or robscale or robskew, called on an
//   N x K matrix of standard normal values.
// Prints, per thread count, the smallest and the median time, the speed-up
// of the smallest time over that of the first count, and the processor
// time of the process over the same calls (user and system, all threads):
// its ratio to the elapsed time is the number of cores the call had in
// effect, which on a shared machine can be well below the thread count,
// and its growth over the first count's is the cost of the split itself.
#include "mexhost.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <time.h>

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "thread_scaling: %s\n", what.c_str());
    std::exit(2);
}

// A leading 0, then d(a, b) for every pair in the module's order.
std::vector<double> dissimilarities(std::int64_t n, bool smallerFirst)
{
    constexpr int kDimensions = 5;
    std::mt19937_64 rng(20261230);
    std::normal_distribution<double> normal;
    std::vector<double> x(static_cast<std::size_t>(n * kDimensions));
    for (double& v : x)
        v = normal(rng);
    auto d = [&](std::int64_t a, std::int64_t b) {
        double s = 0.0;
        for (int c = 0; c < kDimensions; ++c) {
            const double t = x[a * kDimensions + c] - x[b * kDimensions + c];
            s += t * t;
        }
        return std::sqrt(s);
    };
    std::vector<double> v{0.0};
    v.reserve(static_cast<std::size_t>(1 + n * (n - 1) / 2));
    if (smallerFirst) {
        for (std::int64_t a = 0; a < n; ++a)
            for (std::int64_t b = a + 1; b < n; ++b)
                v.push_back(d(a, b));
    } else {
        for (std::int64_t a = 1; a < n; ++a)
            for (std::int64_t b = 0; b < a; ++b)
                v.push_back(d(a, b));
    }
    return v;
}

// rows x cols standard normal values, column-major.
std::vector<double> normalMatrix(std::int64_t rows, double cols)
{
    std::mt19937_64 rng(20261231);
    std::normal_distribution<double> normal;
    std::vector<double> x(static_cast<std::size_t>(rows * static_cast<std::int64_t>(cols)));
    for (double& v : x)
        v = normal(rng);
    return x;
}

double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

bool sameOutputs(const mexhost::CallResult& a, const mexhost::CallResult& b)
{
    if (a.outputs.size() != b.outputs.size())
        return false;
    for (std::size_t o = 0; o < a.outputs.size(); ++o) {
        const std::vector<double> x = mexhost::toDoubles(a.outputs[o].get());
        const std::vector<double> y = mexhost::toDoubles(b.outputs[o].get());
        if (x.size() != y.size() || std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) != 0)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6)
        fail("usage: thread_scaling MODULE N K ROUNDS THREADS...");
    const std::string name = argv[1];
    const std::int64_t n = std::atoll(argv[2]);
    const double k = std::atof(argv[3]);
    const int rounds = std::max(1, std::atoi(argv[4]));
    std::vector<std::string> threads(argv + 5, argv + argc);
    int nlhs = 0;
    bool smallerFirst = false;
    if (name == "medoidpart") {
        nlhs = 9;
    } else if (name == "fuzzypart") {
        nlhs = 5;
        smallerFirst = true;
    } else if (name == "robscale" || name == "robskew") {
        nlhs = 1;
    } else {
        fail("MODULE must be medoidpart, fuzzypart, robscale or robskew");
    }
    const bool columns = nlhs == 1;
    const char* dir = std::getenv("MEXLIB_MODULE_DIR");
    const mexhost::Module module(std::string(dir != nullptr ? dir : MEXLIB_MODULE_DIR) + "/" + name +
                                 ".mexa64");
    const mexhost::Array count = mexhost::makeScalar(static_cast<double>(n));
    const mexhost::Array clusters = mexhost::makeScalar(k);
    const mexhost::Array values =
        columns ? mexhost::makeDouble(n, static_cast<std::int64_t>(k), normalMatrix(n, k))
                : mexhost::makeColumn(dissimilarities(n, smallerFirst));
    const std::vector<const mxArray*> inputs =
        columns ? std::vector<const mxArray*>{values.get()}
                : std::vector<const mxArray*>{count.get(), clusters.get(), values.get()};

    std::vector<std::vector<double>> seconds(threads.size());
    std::vector<double> wall(threads.size(), 0.0), processor(threads.size(), 0.0);
    mexhost::CallResult first;
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t t = 0; t < threads.size(); ++t) {
            setenv("MEXCLUSTER_THREADS", threads[t].c_str(), 1);
            const double processorStart = processorSeconds();
            const auto start = std::chrono::steady_clock::now();
            mexhost::CallResult result = module.call(nlhs, inputs);
            seconds[t].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            wall[t] += seconds[t].back();
            processor[t] += processorSeconds() - processorStart;
            if (result.refused || result.uncaught)
                fail("the module refused the call: " + result.message);
            if (r == 0 && t == 0)
                first = std::move(result);
            else if (!sameOutputs(first, result))
                fail("outputs with " + threads[t] + " threads differ from those with " + threads[0]);
        }
    }
    std::printf("%s n = %lld, k = %g, %d rounds; outputs identical for every count\n", name.c_str(),
                static_cast<long long>(n), k, rounds);
    std::printf(
        "| threads | min (s) | median (s) | speed-up of min | processor s per call | cores in effect |\n"
        "|---|---|---|---|---|---|\n");
    double base = 0.0;
    for (std::size_t t = 0; t < threads.size(); ++t) {
        std::sort(seconds[t].begin(), seconds[t].end());
        if (t == 0)
            base = seconds[t].front();
        std::printf("| %s | %.3f | %.3f | %.2f | %.3f | %.2f |\n", threads[t].c_str(), seconds[t].front(),
                    seconds[t][seconds[t].size() / 2], base / seconds[t].front(), processor[t] / rounds,
                    processor[t] / wall[t]);
    }
    return 0;
}
