// SPDX-License-Identifier: BSD-3-Clause
// Time and peak heap of pairDiffScale and medcouple on one column of n
// values, n = 10^3 .. 10^7, next to a std::sort of the same column.
// Both estimators should grow like the sort (n log n) and hold O(n) bytes.
//
//   g++ -O2 -ffp-contract=off -I. bench/robust_scaling.cpp robust/pair_diff_scale.cpp
//       robust/medcouple.cpp robust/selection_kernels.cpp bench/counting_allocator.cpp -o robust_scaling
//   (one command line, from the top of the checkout)
//   ./robust_scaling [largest n, default 10000000]
#include "bench/counting_allocator.hpp"
#include "robust/medcouple.hpp"
#include "robust/pair_diff_scale.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace {

struct Measure {
    double seconds;   // per call: the fastest of the repeated calls
    std::size_t peak; // heap bytes above what was live before the call
};

// The machine is shared, so the minimum of repeated calls is the figure
// that repeats; calls go on for at least 0.3 s and at least 5 calls.
template <class F>
Measure measure(F&& f)
{
    const std::size_t before = counting_allocator::startPeak();
    int calls = 0;
    double fastest = 1e300, elapsed = 0.0;
    std::size_t peak = 0;
    do {
        const auto start = std::chrono::steady_clock::now();
        f();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fastest = std::min(fastest, seconds);
        elapsed += seconds;
        ++calls;
        peak = std::max(peak, counting_allocator::peakAbove(before));
    } while ((elapsed < 0.3 || calls < 5) && calls < 1000);
    return {fastest, peak};
}

} // namespace

int main(int argc, char** argv)
{
    const std::int64_t largest = argc > 1 ? std::atoll(argv[1]) : 10000000;
    std::mt19937_64 rng(12345);
    std::normal_distribution<double> normal(0.0, 1.0);
    for (int kind = 0; kind < 2; ++kind) {
        // Skewed with ties: two decimals of a lognormal; then normal values
        // without ties, where every count walk is least predictable.
        std::printf("%s\n", kind == 0 ? "lognormal, two decimals (ties)" : "normal (no ties)");
        std::printf("%10s  %12s %12s %12s  %10s %10s %10s  %12s %12s\n", "n", "sort s", "robscale s",
                    "robskew s", "sort B/n", "scale B/n", "skew B/n", "scale/nlogn", "skew/nlogn");
        for (std::int64_t n = 1000; n <= largest; n *= 10) {
            std::vector<double> x(n);
            for (double& v : x)
                v = kind == 0 ? std::round(std::exp(normal(rng)) * 100.0) / 100.0 : normal(rng);
            double scale = 0.0, skew = 0.0;
            const Measure sorting = measure([&] {
                std::vector<double> copy(x);
                std::sort(copy.begin(), copy.end());
            });
            const Measure scaling = measure([&] { robust::pairDiffScale(&scale, x.data(), n); });
            const Measure skewing = measure([&] { robust::medcouple(&skew, x.data(), n); });
            const double nlogn = static_cast<double>(n) * std::log2(static_cast<double>(n));
            std::printf("%10lld  %12.6f %12.6f %12.6f  %10.1f %10.1f %10.1f  %12.3g %12.3g   (scale %.6g, "
                        "medcouple %.6g)\n",
                        static_cast<long long>(n), sorting.seconds, scaling.seconds, skewing.seconds,
                        static_cast<double>(sorting.peak) / n, static_cast<double>(scaling.peak) / n,
                        static_cast<double>(skewing.peak) / n, scaling.seconds / nlogn * 1e9,
                        skewing.seconds / nlogn * 1e9, scale, skew);
            std::fflush(stdout);
        }
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident set of the whole run: %.1f MB\n",
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
