// SPDX-License-Identifier: BSD-3-Clause
// The plain form of monotheticClustering, kept as the oracle of the routine
// in mono/: written from the description of the method alone, sharing no
// code with the module. The data are checked and filled, then the clusters
// split pass after pass; every association is counted object by object in
// a 2 x 2 table, every variable against every other. The routine counts
// the same tables with population counts over packed bits and has its own
// checks and walk; the two must agree bit for bit. The association sums
// are plain 64-bit sums, exact for every data set the tests use.
#pragma once

#include <cstdint>
#include <vector>

namespace literal {
namespace monothetic {

// x(i, j) of object i and variable j, both 1-based, in a copy of the
// p x n data (object i is column i).
struct Data {
    std::int64_t p;
    std::vector<double> values;
    double& operator()(std::int64_t i, std::int64_t j) { return values[(i - 1) * p + (j - 1)]; }
    double operator()(std::int64_t i, std::int64_t j) const { return values[(i - 1) * p + (j - 1)]; }
};

// A value is present when it is exactly 0.0 or exactly 1.0.
inline bool present(double v)
{
    return v == 0.0 || v == 1.0;
}

inline std::int64_t absolute(std::int64_t t)
{
    return t < 0 ? -t : t;
}

// The checks, then the filling of every missing value. False when the data
// are refused.
inline bool checkAndFill(Data& x, std::int64_t n, std::int64_t p)
{
    // Object check: an object with every value missing refuses the data.
    std::int64_t totalMissing = 0;
    for (std::int64_t i = 1; i <= n; ++i) {
        std::int64_t count = 0;
        for (std::int64_t j = 1; j <= p; ++j)
            if (!present(x(i, j)))
                count = count + 1;
        if (count == p)
            return false;
        totalMissing = totalMissing + count;
    }
    if (totalMissing == 0)
        return true;

    // Variable checks.
    const std::int64_t half = (n + 1) / 2;
    std::vector<std::int64_t> m(p + 1, 0);
    bool someComplete = false;
    for (std::int64_t j = 1; j <= p; ++j) {
        std::int64_t z = 0, o = 0;
        for (std::int64_t i = 1; i <= n; ++i) {
            if (x(i, j) == 0.0)
                z = z + 1;
            if (x(i, j) == 1.0)
                o = o + 1;
        }
        m[j] = n - z - o;
        if (m[j] > 0 && m[j] >= half)
            return false;
        if (m[j] == 0 && (z == 0 || o == 0))
            return false;
        if (m[j] == 0)
            someComplete = true;
    }
    if (!someComplete)
        return false;

    // Filling, from the complete variable most associated with j (the
    // highest-numbered of equal |t|), copied or complemented by the sign.
    for (std::int64_t j = 1; j <= p; ++j) {
        if (m[j] == 0)
            continue;
        std::int64_t largest = -1, chosen = 0, sign = 1;
        for (std::int64_t k = 1; k <= p; ++k) {
            if (m[k] != 0)
                continue;
            std::int64_t a = 0, b = 0, c = 0, d = 0;
            for (std::int64_t i = 1; i <= n; ++i) {
                if (x(i, j) != 1.0 && x(i, k) == 0.0)
                    a = a + 1;
                if (x(i, j) != 1.0 && x(i, k) == 1.0)
                    b = b + 1;
                if (x(i, j) == 1.0 && x(i, k) == 0.0)
                    c = c + 1;
                if (x(i, j) == 1.0 && x(i, k) == 1.0)
                    d = d + 1;
            }
            const std::int64_t t = a * d - b * c;
            if (absolute(t) >= largest) {
                largest = absolute(t);
                chosen = k;
                sign = t < 0 ? -1 : 1;
            }
        }
        for (std::int64_t i = 1; i <= n; ++i)
            if (!present(x(i, j)))
                x(i, j) = sign == 1 ? x(i, chosen) : 1.0 - x(i, chosen);
    }
    return true;
}

// The splitting variable of the cluster at positions lo..hi of order: the
// candidate with the largest association sum S(j), the lowest-numbered on
// ties; 0 when there is no candidate.
inline std::int64_t splittingVariable(const Data& x, const double* order, std::int64_t lo, std::int64_t hi,
                                      std::int64_t p)
{
    auto value = [&](std::int64_t q, std::int64_t j) {
        return x(static_cast<std::int64_t>(order[q - 1]), j);
    };
    std::int64_t largest = -1, chosen = 0;
    for (std::int64_t j = 1; j <= p; ++j) {
        bool zero = false, one = false;
        for (std::int64_t q = lo; q <= hi; ++q) {
            if (value(q, j) == 0.0)
                zero = true;
            if (value(q, j) == 1.0)
                one = true;
        }
        if (!zero || !one)
            continue;
        std::int64_t S = 0;
        for (std::int64_t k = 1; k <= p; ++k) {
            if (k == j)
                continue;
            std::int64_t a = 0, b = 0, c = 0, d = 0;
            for (std::int64_t q = lo; q <= hi; ++q) {
                const double vj = value(q, j), vk = value(q, k);
                if (vj == 0.0 && vk == 0.0)
                    a = a + 1;
                if (vj == 0.0 && vk == 1.0)
                    b = b + 1;
                if (vj == 1.0 && vk == 0.0)
                    c = c + 1;
                if (vj == 1.0 && vk == 1.0)
                    d = d + 1;
            }
            S = S + absolute(a * d - b * c);
        }
        if (S > largest) {
            largest = S;
            chosen = j;
        }
    }
    return chosen;
}

// The passes: each visit splits its cluster by the splitting variable (a
// stable partition, the first object's value first) or makes it final; the
// walk goes right to the next cluster of two or more that is not final, and
// a new pass starts from the leftmost such cluster.
inline void splitting(const Data& x, std::int64_t n, std::int64_t p, double* order, double* variable,
                      double* step)
{
    for (std::int64_t q = 1; q <= n; ++q) {
        order[q - 1] = static_cast<double>(q);
        variable[q - 1] = 0.0;
        step[q - 1] = 0.0;
    }
    if (n == 0)
        return;
    std::vector<std::int64_t> size(n + 1, 0);
    size[1] = n;
    std::int64_t s = 1;
    std::int64_t lo = 1;
    while (true) {
        const std::int64_t hi = lo + size[lo] - 1;
        const std::int64_t j = splittingVariable(x, order, lo, hi, p);
        std::int64_t walk = lo;
        if (j == 0) {
            size[lo] = -size[lo];
        } else {
            const double w = x(static_cast<std::int64_t>(order[lo - 1]), j);
            std::vector<double> first, second;
            for (std::int64_t q = lo; q <= hi; ++q)
                (x(static_cast<std::int64_t>(order[q - 1]), j) == w ? first : second).push_back(order[q - 1]);
            for (std::size_t e = 0; e < first.size(); ++e)
                order[lo - 1 + static_cast<std::int64_t>(e)] = first[e];
            const std::int64_t mid = lo + static_cast<std::int64_t>(first.size());
            for (std::size_t e = 0; e < second.size(); ++e)
                order[mid - 1 + static_cast<std::int64_t>(e)] = second[e];
            variable[mid - 1] = static_cast<double>(j);
            step[mid - 1] = static_cast<double>(s);
            size[lo] = mid - lo;
            size[mid] = hi - mid + 1;
            walk = mid;
        }
        std::int64_t next = 0;
        if (hi != n) {
            for (std::int64_t q = walk + absolute(size[walk]); q <= n; q = q + absolute(size[q]))
                if (size[q] >= 2) {
                    next = q;
                    break;
                }
        }
        if (next == 0) {
            s = s + 1;
            for (std::int64_t q = 1; q <= n; q = q + absolute(size[q]))
                if (size[q] >= 2) {
                    next = q;
                    break;
                }
            if (next == 0)
                return;
        }
        lo = next;
    }
}

} // namespace monothetic

inline void monotheticClustering(double* order, double* variable, double* step, std::int32_t n,
                                 std::int32_t p, const double* data)
{
    if (n < 0 || p < 0)
        return;
    monothetic::Data x{p, std::vector<double>(data, data + std::int64_t{n} * p)};
    if (!monothetic::checkAndFill(x, n, p))
        return;
    monothetic::splitting(x, n, p, order, variable, step);
}

} // namespace literal
