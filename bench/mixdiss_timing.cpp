// SPDX-License-Identifier: BSD-3-Clause
// computeDissimilarities in the all-numeric mode against its literal twin
// (tests/reference/mixdiss_literal.hpp) on n normal objects with p = 10
// variables: time per call (minimum of the repeats) and whether the bits
// agree. The output buffer is reused, so page faults on a fresh result are
// not part of these times.
//
//   g++ -O2 -ffp-contract=off -std=c++17 -I. -Itests bench/mixdiss_timing.cpp
//       dissim/compute_dissimilarities.cpp -o mixdiss_timing   (one line)
//   ./mixdiss_timing [n, default 5000] [repeats, default 5] [missing: 0 or 1]
// With missing = 1 every flag is -1 and about 2% of the values equal the code.
#include "dissim/compute_dissimilarities.hpp"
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
    std::vector<double> fast(static_cast<std::size_t>(dissim::dissimilarityCount(n))), slow(fast.size());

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
        const double tf = best([&] {
            dissim::computeDissimilarities(fast.data(), n, p, x.data(), code.data(), flag.data(), type.data(),
                                           metric);
        });
        const double tl = best([&] {
            literal::computeDissimilarities(slow.data(), n, p, x.data(), code.data(), flag.data(),
                                            type.data(), metric);
        });
        const bool same = std::memcmp(fast.data(), slow.data(), fast.size() * sizeof(double)) == 0;
        std::printf("n %d p %d %s metric %d: literal %.4f s, fast %.4f s, speed-up %.2f, bits %s\n", n, p,
                    missing ? "with codes" : "complete", metric, tl, tf, tl / tf, same ? "equal" : "DIFFER");
    }
    return 0;
}
