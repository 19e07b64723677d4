// SPDX-License-Identifier: BSD-3-Clause
#include "medoid/nearest_medoid_rows.hpp"

#include "common/parallel.hpp"
#include "medoid/nearest_assignment.hpp"

#include <algorithm>
#include <cmath>

namespace medoid {
namespace {

using dissim::DistanceMetric;

// Objects whose distances to every medoid row are computed together.
constexpr std::int64_t kObjectsPerRun = 256;

// The parameter the default fits, or the one given, as the routine uses it.
void parameterInUse(PreparedNearestRows& out, DistanceMetric metric, const double* x, std::int64_t m,
                    std::int64_t p, const double* parameter, std::int64_t count)
{
    // Holds for the metrics without a parameter too; there the vector's emptiness, not this count,
    // says that none is in use.
    out.parameterRows = 1;
    if (metric == DistanceMetric::minkowski) {
        // Only the first value given is read.
        out.parameter.assign(1, count > 0 ? parameter[0] : 2.0);
    } else if (metric == DistanceMetric::standardisedEuclidean) {
        out.parameter =
            count > 0 ? std::vector<double>(parameter, parameter + count) : dissim::fittedVariances(x, m, p);
    } else if (metric == DistanceMetric::mahalanobis) {
        // Given or fitted, the values are copied into out, so the caller's array is not needed
        // afterwards and the parameter used can be reported.
        out.parameter =
            count > 0 ? std::vector<double>(parameter, parameter + count) : dissim::fittedCovariance(x, m, p);
        out.parameterRows = p;
    }
}

// Objects are numbered from 0 here, in first..last - 1. Each run fills a table of distances, one
// column per medoid row, and then scans across the columns object by object.
void assignRange(std::int32_t* nearest, double* distance, const PreparedNearestRows& pr, std::int64_t first,
                 std::int64_t last)
{
    const std::int32_t k = pr.k;
    // Columns stay kObjectsPerRun apart even when the last run is shorter; the scan below indexes
    // with the same step.
    std::vector<double> d(static_cast<std::size_t>(k * kObjectsPerRun));
    for (std::int64_t start = first; start < last; start += kObjectsPerRun) {
        const std::int64_t len = std::min(kObjectsPerRun, last - start);
        // Object start is row k + start of the joined rows, since the k medoid rows come first:
        // with k = 3, the run at 256 begins at row 259.
        for (std::int32_t i = 0; i < k; ++i)
            dissim::distancesToRows(d.data() + i * kObjectsPerRun, pr.distances, i, k + start, len);
        for (std::int64_t t = 0; t < len; ++t) {
            const NearestChoice choice = nearestOf(k, [&](std::int32_t row) {
                return d[static_cast<std::size_t>((row - 1) * kObjectsPerRun + t)];
            });
            nearest[start + t] = choice.position;
            distance[start + t] = choice.distance;
        }
    }
}

} // namespace

dissim::PrepareStatus prepareNearestRows(PreparedNearestRows& out, DistanceMetric metric, const double* x,
                                         std::int64_t m, std::int64_t p, const double* medoidRows,
                                         std::int32_t k, const double* parameter, std::int64_t parameterCount)
{
    out.m = m;
    out.k = k;
    // Fitted from the objects alone, before the rows are joined: fitting on the joined rows would
    // let the medoid rows shift the variances or the covariance.
    parameterInUse(out, metric, x, m, p, parameter, parameterCount);
    const std::int64_t n = m + k;
    out.rows.resize(static_cast<std::size_t>(n * p));
    for (std::int64_t v = 0; v < p; ++v) {
        // With k = 2 and m = 3, column v = 1 starts at index 5: medoid values go to 5..6, object
        // values to 7..9. assignRange relies on this order.
        std::copy(medoidRows + v * k, medoidRows + (v + 1) * k, out.rows.begin() + v * n);
        std::copy(x + v * m, x + (v + 1) * m, out.rows.begin() + v * n + k);
    }
    const double* given = out.parameter.empty() ? nullptr : out.parameter.data();
    // The parameter held for this metric is variances, so it goes through the entry that takes
    // variances rather than the general one.
    if (metric == DistanceMetric::standardisedEuclidean)
        return dissim::prepareDistancesWithVariances(out.distances, out.rows.data(), n, p, given);
    return dissim::prepareDistances(out.distances, metric, out.rows.data(), n, p, given,
                                    static_cast<std::int64_t>(out.parameter.size()));
}

void assignToNearestRows(std::int32_t* nearest, double* distance, double* summary, double* objective,
                         const PreparedNearestRows& prepared, int threads)
{
    // About a quarter of a million column terms a block before a thread pays.
    const std::int64_t terms =
        std::max<std::int64_t>(1, prepared.k * std::max<std::int64_t>(prepared.distances.q, 1));
    // For k = 10 and q = 8, terms is 80 and a block gets at least 3276 objects; for k = 1000 and q
    // = 100 the quotient is 2, and the floor of 64 applies.
    const std::int64_t perBlock = std::max<std::int64_t>(64, (std::int64_t{1} << 18) / terms);
    assignToNearestRowsInBlocks(nearest, distance, summary, objective, prepared,
                                parallel::blockCount(prepared.m, perBlock, threads));
}

void assignToNearestRowsInBlocks(std::int32_t* nearest, double* distance, double* summary, double* objective,
                                 const PreparedNearestRows& prepared, int blocks)
{
    // Raised here once, because both the assignment and the summary use the count.
    blocks = std::max(1, blocks);
    if (prepared.m > 0)
        parallel::forBlocks(0, prepared.m, blocks, [&](int, std::int64_t first, std::int64_t last) {
            assignRange(nearest, distance, prepared, first, last);
        });
    // Runs even with no object: the objective is then 0 / 0, a NaN, and the summary rows stay as
    // given.
    summarizeAssignment(summary, objective, nearest, distance, prepared.m, prepared.k, blocks);
}

} // namespace medoid
