// SPDX-License-Identifier: BSD-3-Clause
#include "medoid/nearest_medoid.hpp"

#include "common/parallel.hpp"
#include "dissim/pair_dissimilarity.hpp"
#include "medoid/nearest_assignment.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace medoid {
namespace {

// nearestOf passes over a medoid by comparing with kNoUsable, while pairDissimilarity reports the
// case with dissim's own constant. Were the two to differ, a pair without a usable variable would
// enter the scan as a distance of -1.0, below every real one, and win.
static_assert(kNoUsable == dissim::kNoUsableVariable, "one mark for a pair without a usable variable");

// Objects copied together into a block of contiguous rows: the data are
// column-major, so one object's values lie n apart; copied, each object's
// values are contiguous while the scan over the medoids reads them k times.
constexpr std::int64_t kObjectsPerCopy = 256;

// Objects a thread should have at least before the work is split.
constexpr std::int64_t kMinimumObjectsPerBlock = 8192;

// What assign hands to all blocks, which only read it. data and medoids point into the caller's
// arrays; medoidValues is the one array held here, and must be filled before the first block
// starts.
struct Problem {
    std::int64_t n;
    std::int32_t p;
    const double* data;
    std::int32_t k;
    const double* medoids;
    dissim::Variables vars;
    bool allNumeric;
    std::vector<double> medoidValues; // k rows of p contiguous values
};

// Objects first..last - 1 (1-based object numbers).
void assignRange(const Problem& pr, std::int32_t* nearest, double* distance, std::int64_t first,
                 std::int64_t last)
{
    // Widened to 64 bits so that the index products below are not formed in 32.
    const std::int64_t p = pr.p;
    // One buffer per call, hence one per block of objects, overwritten by each run of up to 256.
    std::vector<double> rows(static_cast<std::size_t>(kObjectsPerCopy * std::max<std::int64_t>(p, 1)));
    for (std::int64_t start = first; start < last; start += kObjectsPerCopy) {
        // The last run may be short: first = 1 and last = 601 give objects 1..256, 257..512 and
        // 513..600.
        const std::int64_t stop = std::min(last, start + kObjectsPerCopy);
        for (std::int64_t v = 0; v < p; ++v) {
            const double* column = pr.data + v * pr.n;
            for (std::int64_t j = start; j < stop; ++j)
                rows[static_cast<std::size_t>((j - start) * p + v)] = column[j - 1];
        }
        for (std::int64_t j = start; j < stop; ++j) {
            const dissim::ObjectValues object{rows.data() + (j - start) * p, 1};
            const double self = static_cast<double>(j);
            std::int32_t best = 0;
            double bestDistance = dissim::kNoUsableVariable;
            // This must come before the scan by distance. With medoids {7, 3} and identical rows 3
            // and 7, object 3 would tie at 0 and go to position 1; here it gets its own position,
            // 2. It also keeps a medoid with NaN data, or with no usable variable, at distance 0
            // in its own group.
            for (std::int32_t m = 1; m <= pr.k; ++m) {
                if (pr.medoids[m - 1] == self) {
                    best = m;
                    bestDistance = 0.0;
                    break;
                }
            }
            if (best == 0) {
                const NearestChoice choice = nearestOf(pr.k, [&](std::int32_t m) {
                    const dissim::ObjectValues medoidValues{pr.medoidValues.data() + (m - 1) * p, 1};
                    return dissim::pairDissimilarity(pr.vars, pr.allNumeric, object, medoidValues);
                });
                // When every medoid was passed over, this is position 0 with -1.0, the pair that
                // summarizeAssignment leaves out of its counts and sums.
                best = choice.position;
                bestDistance = choice.distance;
            }
            nearest[j - 1] = best;
            distance[j - 1] = bestDistance;
        }
    }
}

// Gathers the medoids' values, assigns the objects in blocks, then summarizes. The medoid numbers
// are used as indices unchecked, so each must already be a whole number in 1..n.
void assign(std::int32_t* nearest, double* distance, double* summary, double* objective, std::int64_t n,
            std::int32_t p, const double* data, std::int32_t k, const double* medoids,
            const double* missingCode, const double* missingFlag, const double* variableType,
            std::int32_t metric, int blocks)
{
    Problem pr{n,
               p,
               data,
               k,
               medoids,
               {p, missingCode, missingFlag, variableType, metric},
               dissim::allNumericMode(p, variableType),
               {}};
    // Row m starts at (m - 1) * p. With p = 3 and n = 10, variable v = 1 of medoid m = 2, object
    // 5, is read from data[14] and stored at index 4.
    pr.medoidValues.resize(static_cast<std::size_t>(static_cast<std::int64_t>(k) * p));
    for (std::int32_t m = 1; m <= k; ++m) {
        const std::int64_t object = static_cast<std::int64_t>(medoids[m - 1]);
        for (std::int64_t v = 0; v < p; ++v)
            pr.medoidValues[static_cast<std::size_t>((m - 1) * static_cast<std::int64_t>(p) + v)] =
                data[(object - 1) + v * n];
    }

    // Object numbers start at 1, so the half-open range ends at n + 1. Each object writes only its
    // own entries of nearest and distance, so the blocks need no lock.
    parallel::forBlocks(1, n + 1, blocks, [&](int, std::int64_t first, std::int64_t last) {
        assignRange(pr, nearest, distance, first, last);
    });

    // Reads what all blocks wrote, so it follows them. It skips the rows of medoids without
    // objects, so summary must arrive zeroed for a medoid listed twice to show 0, 0, 0.
    summarizeAssignment(summary, objective, nearest, distance, n, k, blocks);
}

} // namespace

void assignNearestMedoids(std::int32_t* nearest, double* distance, double* summary, double* objective,
                          std::int64_t n, std::int32_t p, const double* data, std::int32_t k,
                          const double* medoids, const double* missingCode, const double* missingFlag,
                          const double* variableType, std::int32_t metric, int threads)
{
    const int blocks = parallel::blockCount(n, kMinimumObjectsPerBlock, threads);
    assign(nearest, distance, summary, objective, n, p, data, k, medoids, missingCode, missingFlag,
           variableType, metric, blocks);
}

void assignNearestMedoidsInBlocks(std::int32_t* nearest, double* distance, double* summary, double* objective,
                                  std::int64_t n, std::int32_t p, const double* data, std::int32_t k,
                                  const double* medoids, const double* missingCode, const double* missingFlag,
                                  const double* variableType, std::int32_t metric, int blocks)
{
    assign(nearest, distance, summary, objective, n, p, data, k, medoids, missingCode, missingFlag,
           variableType, metric, std::max(1, blocks));
}

} // namespace medoid
