// SPDX-License-Identifier: BSD-3-Clause
// The plain form of monotheticClustering, kept as the oracle of the routine
// in mono/: every association counted object by object in a 2 x 2 table,
// every variable against every other, as the method is described. The
// routine counts the same tables with population counts over packed bits
// and leaves out the terms that are zero; the checks and the walk from
// cluster to cluster, which count nothing, are the module's own
// (mono/monothetic_steps.hpp). The two must agree bit for bit.
#pragma once

#include "mono/monothetic_steps.hpp"

#include <cstdint>
#include <vector>

namespace literal {
namespace monothetic {

using mono::CrossTable;
using mono::isPresent;
using mono::magnitude;
using mono::saturatingAdd;
using mono::WorkingData;

// Filling: every missing value of variable j is taken from the complete
// variable k most associated with j (largest |ad - bc|, ties to the higher
// k), copied when the association is positive or zero, complemented when it
// is negative. Complete variables serve as sources and never change, so the
// filling order does not matter.
inline void fillMissing(WorkingData& x, std::int64_t n, std::int64_t p,
                        const std::vector<std::int64_t>& missing)
{
    for (std::int64_t j = 1; j <= p; ++j) {
        if (missing[j] == 0)
            continue;
        std::int64_t best = -1, source = 0;
        bool complement = false;
        for (std::int64_t k = 1; k <= p; ++k) {
            if (missing[k] != 0)
                continue;
            CrossTable table;
            for (std::int64_t i = 1; i <= n; ++i)
                table.add(x(i, j) == 1.0, x(i, k) == 1.0);
            const std::int64_t association = table.association();
            if (magnitude(association) >= best) {
                best = magnitude(association);
                source = k;
                complement = association < 0;
            }
        }
        for (std::int64_t i = 1; i <= n; ++i)
            if (!isPresent(x(i, j)))
                x(i, j) = complement ? 1.0 - x(i, source) : x(i, source);
    }
}

// The candidate variable of the cluster at positions lo..hi with the largest
// association sum, lowest number on ties; 0 when no variable varies in it.
inline std::int64_t splittingVariable(const WorkingData& x, const double* order, std::int64_t lo,
                                      std::int64_t hi, std::int64_t p)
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

} // namespace monothetic

inline void monotheticClustering(double* order, double* variable, double* step, std::int32_t n,
                                 std::int32_t p, const double* data)
{
    if (n < 0 || p < 0)
        return;
    mono::WorkingData x(data, n, p);
    if (!mono::checkAndFill(x, n, p, monothetic::fillMissing))
        return;
    mono::splitClusters(x, n, order, variable, step,
                        [&](const double* current, std::int64_t lo, std::int64_t hi) {
                            return monothetic::splittingVariable(x, current, lo, hi, p);
                        });
}

} // namespace literal
