// SPDX-License-Identifier: BSD-3-Clause
// computeDissimilarities in the all-numeric mode against its literal twin
// (reference/mixdiss_literal.hpp) on n normal objects with p = 10
// variables, and the routine on one thread against the routine on several:
// time per call (minimum of the repeats) and whether the bits agree. The
// output buffers are reused, so page faults on a fresh result are not part
// of these times.
//
//   ./mixdiss_timing [n, default 5000] [repeats, default 5] [missing: 0 or 1]
//                    [threads, default MEXCLUSTER_THREADS as a module reads it] [literal: 1 or 0]
// With missing = 1 every flag is -1 and about 2% of the values equal the code.
#include "dissim/compute_dissimilarities.hpp"
#include "common/thread_setting.hpp"
#include "reference/mixdiss_literal.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

int main(int argc, char** argv)
{
    const std::int32_t n = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool missing = argc > 3 && std::atoi(argv[3]) != 0;
    const int threads =
        argc > 4 ? std::max(1, std::atoi(argv[4])) : parallel::threadSettingFromEnvironment().threads;
    const bool withLiteral = argc > 5 ? std::atoi(argv[5]) != 0 : true;
    const std::int32_t p = 10;
    std::mt19937_64 rng(1);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<double> x(static_cast<std::size_t>(n) * p), code(p, -99.0), flag(p, missing ? -1.0 : 1.0),
        type(p, 4.0);
    for (double& v : x)
        v = normal(rng);
    if (missing)
        for (std::size_t k = 0; k < x.size() / 50; ++k)
            x[rng() % x.size()] = -99.0;
    const std::size_t pairs = static_cast<std::size_t>(dissim::dissimilarityCount(n));
    std::vector<double> one(pairs), many(pairs), slow(withLiteral ? pairs : 0);

    auto best = [&](auto&& f) {
        double b = 1e300;
        for (int r = 0; r < repeats; ++r) {
            const auto start = std::chrono::steady_clock::now();
            f();
            b = std::min(b, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return b;
    };
    for (std::int32_t metric : {1, 2}) {
        const double t1 = best([&] {
            dissim::computeDissimilaritiesInBlocks(one.data(), n, p, x.data(), code.data(), flag.data(),
                                                   type.data(), metric, 1);
        });
        const double tn = best([&] {
            dissim::computeDissimilaritiesInBlocks(many.data(), n, p, x.data(), code.data(), flag.data(),
                                                   type.data(), metric, threads);
        });
        bool same = std::memcmp(one.data(), many.data(), pairs * sizeof(double)) == 0;
        std::printf("n %d p %d %s metric %d: 1 thread %.4f s, %d threads %.4f s, speed-up %.2f", n, p,
                    missing ? "with codes" : "complete", metric, t1, threads, tn, t1 / tn);
        if (withLiteral) {
            const double tl = best([&] {
                literal::computeDissimilarities(slow.data(), n, p, x.data(), code.data(), flag.data(),
                                                type.data(), metric);
            });
            same = same && std::memcmp(one.data(), slow.data(), pairs * sizeof(double)) == 0;
            std::printf(", literal %.4f s (%.2f x one thread)", tl, tl / t1);
        }
        std::printf(", bits %s\n", same ? "equal" : "DIFFER");
    }
    return 0;
}
