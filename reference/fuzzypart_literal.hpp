// SPDX-License-Identifier: BSD-3-Clause
// The membership iteration written out as the method states it, kept as the
// oracle of the optimised routine: slot numbers in double precision, D as a
// k x n array, every sum over j with the skip of j = i. literal::fuzzyPartition
// runs it and then the crisp clustering and the silhouettes, also written
// out here from their description. The iteration is one function, written
// straight through so that it reads as the method does, which takes it past
// 60 lines. It calls no production code.
#pragma once

#include "fuzzy/fuzzy_partition.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace literal {

// The iteration written out as the method states it, with the slot formula
// in double precision and D as a k x n array: the objective after set-up
// and after every sweep, and the final powered memberships and sums.
struct Trace {
    std::vector<double> objectives; // [0] after set-up, [s] after sweep s
    std::vector<double> powered, S;
};

// Starting powered memberships, written from the method: u = 0.1/(k - 1)
// everywhere, 0.9 in the starting cluster (blocks of n div k objects, the
// last cluster taking the rest, object i in cluster i when n < k), each
// entry then raised to the exponent by raise (squared for exponent 2).
template <class Raise>
inline void startingMemberships(std::vector<double>& powered, int n, int k, Raise raise)
{
    auto w = [&](int i, int c) -> double& { return powered[(i - 1) + n * (c - 1)]; };
    const double step = static_cast<double>(n / k);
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
            w(i, c) = raise(w(i, c));
    }
}

// One function on purpose: it reads against the method from top to bottom,
// in the order of evaluation the fast routine must reproduce. raise takes a
// membership to the exponent r (squares for r = 2); update takes the
// reciprocal derivative of the objective to the power 1/(r - 1) with its
// sign (itself for r = 2).
template <class Raise, class Update>
inline Trace literalIteration(int n, int k, const std::vector<double>& d, Raise raise, Update update)
{
    auto slot = [&](int i, int j) {
        const int a = i < j ? i : j, b = i < j ? j : i;
        return static_cast<std::int64_t>(1.0 + static_cast<double>(a - 1) * n - 0.5 * a * (a + 1) + b);
    };
    auto dd = [&](int i, int j) { return d[slot(i, j) - 1]; };
    Trace t;
    t.powered.assign(static_cast<std::size_t>(n) * k, 0.0);
    auto w = [&](int i, int c) -> double& { return t.powered[(i - 1) + n * (c - 1)]; };
    startingMemberships(t.powered, n, k, raise);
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
                p[c] = update(A * S[c] / (A * Dc(c, i) - E[c]));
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
                p[c] = raise(p[c] / (1 - N));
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
    t.S = S;
    return t;
}

// The iteration of exponent 2: squares, and the update as it stands.
inline Trace literalIteration(int n, int k, const std::vector<double>& d)
{
    return literalIteration(
        n, k, d, [](double u) { return u * u; }, [](double x) { return x; });
}

// The largest of the n(n-1)/2 dissimilarities after the leading slot, zero
// when there are none above it.
inline double largestDissimilarity(const double* dissimilarities, std::int64_t slots)
{
    double largest = 0.0;
    for (std::int64_t slot = 2; slot <= slots; ++slot)
        if (dissimilarities[slot - 1] > largest)
            largest = dissimilarities[slot - 1];
    return largest;
}

// The nearest crisp clustering, written from its description: each
// object's first column of largest membership; crisp clusters numbered by
// first occurrence, map[m] the fuzzy cluster of crisp cluster m, the
// remaining entries the smallest numbers not yet in the map; the columns
// then put in map order. Returns K.
inline std::int32_t crispClustering(double* memberships, std::int32_t* crisp, std::int32_t n, std::int32_t k)
{
    auto u = [&](int i, int c) -> double& { return memberships[(i - 1) + std::int64_t{n} * (c - 1)]; };
    std::vector<int> map(k + 1, 0);
    int K = 0;
    for (int i = 1; i <= n; ++i) {
        int best = 1;
        for (int c = 2; c <= k; ++c)
            if (u(i, c) > u(i, best))
                best = c;
        int m = 1;
        while (m <= K && map[m] != best)
            ++m;
        if (m > K) {
            K = K + 1;
            map[K] = best;
        }
        crisp[i - 1] = m;
    }
    for (int m = K + 1; m <= k; ++m) {
        int smallest = 1;
        while (std::find(map.begin() + 1, map.begin() + m, smallest) != map.begin() + m)
            ++smallest;
        map[m] = smallest;
    }
    std::vector<double> old(k + 1);
    for (int i = 1; i <= n; ++i) {
        for (int c = 1; c <= k; ++c)
            old[c] = u(i, c);
        for (int m = 1; m <= k; ++m)
            u(i, m) = old[map[m]];
    }
    return K;
}

// The silhouette table (n x 4, column-major) of a crisp clustering into K
// clusters, written from its description: cluster by cluster, each member's
// neighbour (the other cluster of the smallest mean dissimilarity, from
// 1.1 largest + 1, strictly smaller to replace) and width, the rows in
// the order of a selection sort by decreasing width. A NaN mean a or b
// gives a NaN width, never taken by the sort until only such widths are
// left, which then follow in member order.
inline void fuzzySilhouettes(double* table, const std::int32_t* crisp, int K, int n, const double* d,
                             double largest)
{
    auto dd = [&](int i, int j) {
        const int a = i < j ? i : j, b = i < j ? j : i;
        return d[static_cast<std::int64_t>(1.0 + static_cast<double>(a - 1) * n - 0.5 * a * (a + 1) + b) - 1];
    };
    int row = 0;
    for (int h = 1; h <= K; ++h) {
        std::vector<int> members;
        for (int j = 1; j <= n; ++j)
            if (crisp[j - 1] == h)
                members.push_back(j);
        const int t = static_cast<int>(members.size());
        std::vector<double> width(t), sorted(t);
        std::vector<int> neighbour(t);
        for (int e = 0; e < t; ++e) {
            const int i = members[e];
            double best = 1.1 * largest + 1.0;
            neighbour[e] = -1;
            for (int g = 1; g <= K; ++g) {
                if (g == h)
                    continue;
                double sum = 0.0;
                int count = 0;
                for (int j = 1; j <= n; ++j)
                    if (crisp[j - 1] == g) {
                        sum = sum + dd(i, j);
                        count = count + 1;
                    }
                const double bg = sum / count;
                if (best > bg) {
                    best = bg;
                    neighbour[e] = g;
                }
            }
            const double b = best;
            if (t == 1) {
                width[e] = 0.0;
                continue;
            }
            double within = 0.0;
            for (int j : members)
                if (j != i)
                    within = within + dd(i, j);
            const double a = within / (t - 1);
            double s;
            if (std::isnan(a) || std::isnan(b))
                s = std::nan("");
            else if (a > 0 && b > 0) {
                s = a < b ? 1.0 - a / b : (a > b ? b / a - 1.0 : 0.0);
                s = s <= -1.0 ? -1.0 : (s >= 1.0 ? 1.0 : s);
            } else if (a > 0)
                s = -1.0;
            else
                s = b > 0 ? 1.0 : 0.0;
            width[e] = s;
        }
        sorted = width;
        for (int pass = 0; pass < t; ++pass) {
            double running = -2.0;
            int taken = -1;
            for (int e = 0; e < t; ++e)
                if (sorted[e] > running) {
                    running = sorted[e];
                    taken = e;
                }
            for (int e = 0; e < t && taken < 0; ++e)
                if (sorted[e] != -3.0)
                    taken = e;
            sorted[taken] = -3.0;
            table[row] = h;
            table[row + n] = neighbour[taken];
            table[row + 2 * n] = width[taken];
            table[row + 3 * n] = members[taken];
            row = row + 1;
        }
    }
}

// The whole routine on top of the literal iteration: the largest
// dissimilarity, the record, the coefficients, the memberships, the crisp
// clustering and the silhouettes.
inline void fuzzyPartition(const fuzzy::Outputs& out, std::int32_t n, std::int32_t k,
                           const double* dissimilarities)
{
    const std::int64_t slots = 1 + std::int64_t{n} * (n - 1) / 2;
    const double largest = largestDissimilarity(dissimilarities, slots);
    const Trace t = literalIteration(n, k, std::vector<double>(dissimilarities, dissimilarities + slots));
    out.iterationRecord[0] = static_cast<double>(t.objectives.size() - 1);
    out.iterationRecord[1] = t.objectives.back();
    double f = 0.0;
    for (int c = 1; c <= k; ++c)
        f += t.S[c] / static_cast<double>(n);
    out.coefficients[0] = f;
    out.coefficients[1] = (static_cast<double>(k) * f - 1.0) / static_cast<double>(k - 1);
    for (std::size_t e = 0; e < t.powered.size(); ++e)
        out.memberships[e] = std::sqrt(t.powered[e]);
    const std::int32_t K = crispClustering(out.memberships, out.crisp, n, k);
    if (K > 1 && K < n)
        fuzzySilhouettes(out.silhouettes, out.crisp, K, n, dissimilarities, largest);
}

} // namespace literal
