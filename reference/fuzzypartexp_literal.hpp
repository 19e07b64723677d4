// SPDX-License-Identifier: BSD-3-Clause
// The membership iteration with a general exponent r, written out as the
// method states it, kept as the oracle of the optimised routine for r != 2:
// memberships enter the objective as u^r, the update takes the reciprocal
// derivative of the objective to the power 1/(r - 1) with its sign, shares
// are raised to r and the memberships are w^(1/r), every power through
// fuzzy::power, the platform-independent power the module takes.
// Slot numbers in double precision, D as a k x n array, every sum over j
// with the skip of j = i. literal::fuzzyPartitionWithExponent runs it and
// then the literal crisp clustering and silhouette table of fuzzypart's
// twin. The only production code it calls is fuzzy::power. The iteration is one function,
// written straight through so that it reads as the method does, which
// takes it past 60 lines.
#pragma once

#include "fuzzy/fuzzy_partition.hpp"
#include "fuzzy/power.hpp"
#include "reference/fuzzypart_literal.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace literal {

struct ExponentTrace {
    std::vector<double> objectives; // [0] after set-up, [s] after sweep s
    std::vector<double> powered;
};

// One function on purpose: it reads against the method from top to bottom.
inline ExponentTrace literalIterationWithExponent(int n, int k, double r, const std::vector<double>& d)
{
    auto slot = [&](int i, int j) {
        const int a = i < j ? i : j, b = i < j ? j : i;
        return static_cast<std::int64_t>(1.0 + static_cast<double>(a - 1) * n - 0.5 * a * (a + 1) + b);
    };
    auto dd = [&](int i, int j) { return d[slot(i, j) - 1]; };
    ExponentTrace t;
    t.powered.assign(static_cast<std::size_t>(n) * k, 0.0);
    auto w = [&](int i, int c) -> double& { return t.powered[(i - 1) + n * (c - 1)]; };
    // Starting memberships: 0.9 in the starting cluster, 0.1/(k - 1) in the
    // others, then every entry of the row raised to r.
    const int step = n / k;
    double threshold = step;
    int current = 1;
    for (int i = 1; i <= n; ++i) {
        for (int c = 1; c <= k; ++c)
            w(i, c) = 0.1 / static_cast<double>(k - 1);
        w(i, current) = 0.9;
        if (threshold <= i) {
            threshold = threshold + step;
            current = current + 1;
            if (current == k)
                threshold = n;
        }
        for (int c = 1; c <= k; ++c)
            w(i, c) = fuzzy::power(w(i, c), r);
    }
    std::vector<double> D(static_cast<std::size_t>(k) * n, 0.0), S(k + 1), E(k + 1), p(k + 1);
    auto Dc = [&](int c, int i) -> double& { return D[(c - 1) + k * (i - 1)]; };
    for (int c = 1; c <= k; ++c) {
        S[c] = 0;
        E[c] = 0;
        for (int i = 1; i <= n; ++i) {
            S[c] += w(i, c);
            for (int j = 1; j <= n; ++j)
                if (j != i) {
                    Dc(c, i) += w(j, c) * dd(i, j);
                    E[c] += w(j, c) * w(i, c) * dd(i, j);
                }
        }
    }
    auto objective = [&] {
        double z = 0;
        for (int c = 1; c <= k; ++c)
            z += E[c] / (2.0 * S[c]);
        return z;
    };
    t.objectives.push_back(objective());
    double zold = t.objectives[0];
    for (int sweep = 1;; ++sweep) {
        for (int i = 1; i <= n; ++i) {
            double T = 0;
            for (int c = 1; c <= k; ++c) {
                const double A = 2.0 * S[c];
                const double x = A * S[c] / (A * Dc(c, i) - E[c]);
                p[c] = x < 0 ? -fuzzy::power(-x, 1.0 / (r - 1.0)) : fuzzy::power(x, 1.0 / (r - 1.0));
                T += p[c];
            }
            double N = 0;
            for (int c = 1; c <= k; ++c)
                p[c] = p[c] / T;
            for (int c = 1; c <= k; ++c)
                if (p[c] <= 0)
                    N += p[c];
            for (int c = 1; c <= k; ++c) {
                if (p[c] <= 0)
                    p[c] = 0;
                p[c] = fuzzy::power(p[c] / (1 - N), r);
                S[c] = (S[c] + p[c]) - w(i, c);
                for (int j = 1; j <= n; ++j)
                    if (j != i) {
                        const double delta = (p[c] - w(i, c)) * dd(i, j);
                        Dc(c, j) += delta;
                        E[c] += (2.0 * w(j, c)) * delta;
                    }
                w(i, c) = p[c];
            }
        }
        const double z = objective();
        t.objectives.push_back(z);
        if (!(zold / z - 1 > 1e-15) || sweep == 500)
            break;
        zold = z;
    }
    return t;
}

// The whole routine on top of the literal iteration: the largest
// dissimilarity, the record, the memberships w^(1/r), the partition
// coefficient sum_c (sum_i u(i, c)^2)/n, the crisp clustering and the
// silhouettes.
inline void fuzzyPartitionWithExponent(const fuzzy::Outputs& out, std::int32_t n, std::int32_t k, double r,
                                       const double* dissimilarities)
{
    const std::int64_t slots = 1 + std::int64_t{n} * (n - 1) / 2;
    double largest = 0.0;
    for (std::int64_t slot = 2; slot <= slots; ++slot)
        if (dissimilarities[slot - 1] > largest)
            largest = dissimilarities[slot - 1];
    const ExponentTrace t =
        literalIterationWithExponent(n, k, r, std::vector<double>(dissimilarities, dissimilarities + slots));
    out.iterationRecord[0] = static_cast<double>(t.objectives.size() - 1);
    out.iterationRecord[1] = t.objectives.back();
    for (std::size_t e = 0; e < t.powered.size(); ++e)
        out.memberships[e] = fuzzy::power(t.powered[e], 1.0 / r);
    double f = 0.0;
    for (int c = 1; c <= k; ++c) {
        double q = 0.0;
        for (int i = 1; i <= n; ++i)
            q += out.memberships[(i - 1) + n * (c - 1)] * out.memberships[(i - 1) + n * (c - 1)];
        f += q / static_cast<double>(n);
    }
    out.coefficients[0] = f;
    out.coefficients[1] = (static_cast<double>(k) * f - 1.0) / static_cast<double>(k - 1);
    const std::int32_t K = crispClustering(out.memberships, out.crisp, n, k);
    if (K > 1 && K < n)
        fuzzySilhouettes(out.silhouettes, out.crisp, K, n, dissimilarities, largest);
}

} // namespace literal
