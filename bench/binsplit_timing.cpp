// SPDX-License-Identifier: BSD-3-Clause
// monotheticClustering (association tables over packed bits) against its
// plain twin (reference/binsplit_literal.hpp) on n objects and p
// binary variables: time per call (minimum of the repeats) and whether the
// outputs agree bit for bit.
//
//   ./binsplit_timing [n, default 5000] [p, default 200] [repeats, default 3]
//                     [kind: 0 independent values, 1 objects from 8
//                      prototypes with 10% of values flipped; default 1]
//                     [missing share, default 0] [literal: 1 or 0, default 1]
#include "mono/monothetic_clustering.hpp"
#include "reference/binsplit_literal.hpp"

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
    const std::int32_t p = argc > 2 ? std::atoi(argv[2]) : 200;
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const int kind = argc > 4 ? std::atoi(argv[4]) : 1;
    const double missing = argc > 5 ? std::atof(argv[5]) : 0.0;
    const bool withLiteral = argc > 6 ? std::atoi(argv[6]) != 0 : true;

    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int prototypes = 8;
    std::vector<std::vector<double>> base(prototypes, std::vector<double>(p));
    for (auto& b : base)
        for (double& v : b)
            v = unit(rng) < 0.5 ? 0.0 : 1.0;
    std::vector<double> data(static_cast<std::size_t>(n) * p);
    for (std::int32_t i = 0; i < n; ++i) {
        const auto& b = base[rng() % prototypes];
        for (std::int32_t j = 0; j < p; ++j) {
            double v = kind == 0 ? (unit(rng) < 0.5 ? 0.0 : 1.0) : b[j];
            if (kind != 0 && unit(rng) < 0.1)
                v = 1.0 - v;
            if (unit(rng) < missing)
                v = 2.0;
            data[static_cast<std::size_t>(i) * p + j] = v;
        }
    }

    auto best = [&](int rounds, auto&& f) {
        double b = 1e300;
        for (int r = 0; r < rounds; ++r) {
            const auto start = std::chrono::steady_clock::now();
            f();
            b = std::min(b, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return b;
    };
    std::vector<double> fast(3 * static_cast<std::size_t>(n)), slow(fast.size());
    const double tf = best(repeats, [&] {
        std::fill(fast.begin(), fast.end(), 0.0);
        mono::monotheticClustering(fast.data(), fast.data() + n, fast.data() + 2 * n, n, p, data.data());
    });
    std::printf("n %d p %d %s, missing %.3f: packed bits %.4f s", n, p,
                kind == 0 ? "independent values" : "8 prototypes", missing, tf);
    if (withLiteral) {
        const double tl = best(1, [&] {
            literal::monotheticClustering(slow.data(), slow.data() + n, slow.data() + 2 * n, n, p,
                                          data.data());
        });
        const bool same = std::memcmp(fast.data(), slow.data(), fast.size() * sizeof(double)) == 0;
        std::printf(", plain %.4f s, speed-up %.1f, bits %s", tl, tl / tf, same ? "equal" : "DIFFER");
    }
    std::printf("\n");
    return 0;
}
