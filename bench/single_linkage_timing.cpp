// SPDX-License-Identifier: BSD-3-Clause
// Single linkage from data (singletree's routine) on n x p standard normal
// data, timed at each thread count given; the trees of every count are
// compared with the first's bit for bit.
//   single_linkage_timing N P THREADS...
// Prints one line a thread count: n, p, threads, seconds, CPU seconds (user
// and system, every thread) and the process's peak resident memory.
#include "hier/single_linkage_from_data.hpp"

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s N P THREADS...\n", argv[0]);
        return 2;
    }
    const auto n = static_cast<std::int32_t>(std::atol(argv[1]));
    const auto p = static_cast<std::int32_t>(std::atol(argv[2]));
    std::mt19937_64 rng(27);
    std::normal_distribution<double> normal;
    std::vector<double> x(static_cast<std::size_t>(n) * p);
    for (double& value : x)
        value = normal(rng);
    const std::vector<double> code(p, -1e300), flag(p, 1.0), type(p, 4.0);
    std::vector<std::int32_t> firstMerge;
    for (int a = 3; a < argc; ++a) {
        const int threads = std::atoi(argv[a]);
        std::vector<std::int32_t> order(n), merge(2 * static_cast<std::size_t>(n) - 2);
        std::vector<double> banner(n);
        double coefficient = 0.0;
        const auto start = std::chrono::steady_clock::now();
        const double cpuBefore = cpuSeconds();
        const hier::DataLinkageStatus status =
            hier::singleLinkageFromData({order.data(), banner.data(), &coefficient, merge.data()}, n, p,
                                        x.data(), code.data(), flag.data(), type.data(), 1, threads);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != hier::DataLinkageStatus::built)
            return 1;
        if (firstMerge.empty())
            firstMerge = merge;
        else if (firstMerge != merge) {
            std::fprintf(stderr, "threads %d: another tree\n", threads);
            return 1;
        }
        std::printf("n %d p %d threads %d seconds %.3f cpu %.3f peak %.1f MB\n", n, p, threads, seconds,
                    cpuSeconds() - cpuBefore, peakMegabytes());
        std::fflush(stdout);
    }
    return 0;
}
