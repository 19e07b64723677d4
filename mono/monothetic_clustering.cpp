// SPDX-License-Identifier: BSD-3-Clause
// Monothetic divisive clustering of binary data: checks and filling of
// missing values, then splitting of every cluster by the one variable most
// associated with all others, pass after pass (after Kaufman and Rousseeuw's
// monothetic analysis). A visit of a cluster of m objects costs about
// p * (p - 1) sweeps over its m objects.
#include "mono/monothetic_clustering.hpp"

#include <cstddef>
#include <limits>
#include <vector>

namespace {

// Only exact 0.0 and 1.0 are values; everything else (NaN included) is missing.
bool isPresent(double v)
{
    return v == 0.0 || v == 1.0;
}

// Working copy of the data, addressed 1-based: x(i, j) of object i, variable j.
class WorkingData {
public:
    WorkingData(const double* data, std::int64_t n, std::int64_t p)
        : p_(p), values_(data, data + static_cast<std::size_t>(n * p))
    {
    }
    double& operator()(std::int64_t i, std::int64_t j)
    {
        return values_[static_cast<std::size_t>((i - 1) * p_ + (j - 1))];
    }
    // The p values of object i; variable j is element j - 1.
    const double* object(std::int64_t i) const { return values_.data() + (i - 1) * p_; }

private:
    std::int64_t p_;
    std::vector<double> values_;
};

std::int64_t magnitude(std::int64_t t)
{
    return t < 0 ? -t : t;
}

// Association sums stay exact while they fit; beyond (data of more than
// about 2^34 values) they stop at the largest 64-bit value instead of wrapping.
// The 2 x 2 table of two variables over a set of objects: a = neither is
// 1, b = only the second is 1, c = only the first, d = both; a value that
// is not 1 (0 or missing) counts as "not 1".
struct CrossTable {
    std::int64_t a = 0, b = 0, c = 0, d = 0;

    void add(bool firstOne, bool secondOne)
    {
        if (!firstOne && !secondOne)
            ++a;
        else if (!firstOne)
            ++b;
        else if (!secondOne)
            ++c;
        else
            ++d;
    }
    std::int64_t association() const { return a * d - b * c; }
};

std::int64_t saturatingAdd(std::int64_t sum, std::int64_t term)
{
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    return sum > top - term ? top : sum + term;
}

// Object check, variable checks and filling. False when the data are refused.
bool checkAndFill(WorkingData& x, std::int64_t n, std::int64_t p)
{
    std::int64_t totalMissing = 0;
    for (std::int64_t i = 1; i <= n; ++i) {
        std::int64_t count = 0;
        for (std::int64_t j = 1; j <= p; ++j)
            if (!isPresent(x(i, j)))
                ++count;
        if (count == p) // every value of the object missing (always so when p = 0)
            return false;
        totalMissing += count;
    }
    if (totalMissing == 0)
        return true;

    const std::int64_t half = (n + 1) / 2;
    std::vector<std::int64_t> missing(static_cast<std::size_t>(p + 1), 0);
    bool anyComplete = false;
    for (std::int64_t j = 1; j <= p; ++j) {
        std::int64_t zeros = 0, ones = 0;
        for (std::int64_t i = 1; i <= n; ++i) {
            if (x(i, j) == 0.0)
                ++zeros;
            else if (x(i, j) == 1.0)
                ++ones;
        }
        missing[j] = n - zeros - ones;
        if (missing[j] > 0) {
            if (missing[j] >= half)
                return false;
        } else {
            if (zeros == 0 || ones == 0) // constant complete variable
                return false;
            anyComplete = true;
        }
    }
    if (!anyComplete)
        return false;

    // Complete variables serve as sources and never change, so the filling
    // order does not matter.
    for (std::int64_t j = 1; j <= p; ++j) {
        if (missing[j] == 0)
            continue;
        std::int64_t best = -1, chosen = 0, sign = 1;
        for (std::int64_t k = 1; k <= p; ++k) {
            if (missing[k] != 0)
                continue;
            CrossTable table;
            for (std::int64_t i = 1; i <= n; ++i)
                table.add(x(i, j) == 1.0, x(i, k) == 1.0);
            const std::int64_t t = table.association();
            if (magnitude(t) >= best) { // ties go to the higher-numbered k
                best = magnitude(t);
                chosen = k;
                sign = t < 0 ? -1 : 1;
            }
        }
        for (std::int64_t i = 1; i <= n; ++i)
            if (!isPresent(x(i, j)))
                x(i, j) = sign > 0 ? x(i, chosen) : 1.0 - x(i, chosen);
    }
    return true;
}

// The candidate variable of the cluster at positions lo..hi with the largest
// association sum, lowest number on ties; 0 when no variable varies in it.
std::int64_t splittingVariable(const WorkingData& x, const double* order, std::int64_t lo, std::int64_t hi,
                               std::int64_t p)
{
    std::int64_t best = -1, chosen = 0;
    for (std::int64_t j = 1; j <= p; ++j) {
        bool hasZero = false, hasOne = false;
        for (std::int64_t q = lo; q <= hi; ++q) {
            if (x.object(static_cast<std::int64_t>(order[q - 1]))[j - 1] == 1.0)
                hasOne = true;
            else
                hasZero = true;
        }
        if (!hasZero || !hasOne)
            continue;
        std::int64_t sum = 0;
        for (std::int64_t k = 1; k <= p; ++k) {
            if (k == j)
                continue;
            CrossTable table;
            for (std::int64_t q = lo; q <= hi; ++q) {
                const double* v = x.object(static_cast<std::int64_t>(order[q - 1]));
                table.add(v[j - 1] == 1.0, v[k - 1] == 1.0);
            }
            sum = saturatingAdd(sum, magnitude(table.association()));
        }
        if (sum > best) {
            best = sum;
            chosen = j;
        }
    }
    return chosen;
}

// The passes over the clusters. size[q] holds the size of the cluster that
// starts at position q, negative once it is final, 0 inside a cluster.
void splitClusters(const WorkingData& x, std::int64_t n, std::int64_t p, double* order, double* variable,
                   double* step)
{
    for (std::int64_t q = 1; q <= n; ++q) {
        order[q - 1] = static_cast<double>(q);
        variable[q - 1] = 0.0;
        step[q - 1] = 0.0;
    }
    if (n < 1)
        return;
    std::vector<std::int64_t> size(static_cast<std::size_t>(n + 1), 0);
    std::vector<double> secondGroup(static_cast<std::size_t>(n));
    size[1] = n;
    std::int64_t pass = 1;
    std::int64_t lo = 1; // the whole set is visited whatever its size

    for (;;) {
        const std::int64_t hi = lo + size[lo] - 1;
        const std::int64_t chosen = splittingVariable(x, order, lo, hi, p);
        std::int64_t walkFrom;
        if (chosen == 0) {
            size[lo] = -size[lo];
            walkFrom = lo;
        } else {
            // Stable partition: objects sharing the first object's value first.
            const double w = x.object(static_cast<std::int64_t>(order[lo - 1]))[chosen - 1];
            std::int64_t first = 0, second = 0;
            for (std::int64_t q = lo; q <= hi; ++q) {
                const double object = order[q - 1];
                if (x.object(static_cast<std::int64_t>(object))[chosen - 1] == w)
                    order[lo - 1 + first++] = object;
                else
                    secondGroup[static_cast<std::size_t>(second++)] = object;
            }
            const std::int64_t mid = lo + first;
            for (std::int64_t e = 0; e < second; ++e)
                order[mid - 1 + e] = secondGroup[static_cast<std::size_t>(e)];
            variable[mid - 1] = static_cast<double>(chosen);
            step[mid - 1] = static_cast<double>(pass);
            size[lo] = first;
            size[mid] = hi - mid + 1;
            walkFrom = mid; // neither new group is visited again in this pass
        }

        std::int64_t next = 0;
        if (hi != n) {
            for (std::int64_t q = walkFrom;;) {
                q += magnitude(size[q]);
                if (q > n)
                    break;
                if (size[q] >= 2) {
                    next = q;
                    break;
                }
            }
        }
        if (next == 0) { // the pass ends: start the next one at the leftmost open cluster
            ++pass;
            for (std::int64_t q = 1; q <= n; q += magnitude(size[q])) {
                if (size[q] >= 2) {
                    next = q;
                    break;
                }
            }
            if (next == 0)
                return;
        }
        lo = next;
    }
}

} // namespace

void monotheticClustering(double* order, double* variable, double* step, std::int32_t n, std::int32_t p,
                          const double* data)
{
    if (n < 0 || p < 0)
        return;
    WorkingData x(data, n, p);
    if (!checkAndFill(x, n, p))
        return;
    splitClusters(x, n, p, order, variable, step);
}
