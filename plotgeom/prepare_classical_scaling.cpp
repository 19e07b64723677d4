// SPDX-License-Identifier: BSD-3-Clause
// Classical-scaling preparation: additive constant over all O(n^3) triples
// (on several threads for large n), then squaring and centring by rows and
// by columns in place, O(n^2).
#include "plotgeom/prepare_classical_scaling.hpp"

#include "common/compiler.hpp"
#include "common/parallel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace plotgeom {

namespace {

// The running maximum of the excesses, scanned in the order i, j, k with
// the three excesses of each triple in turn, replacing on strictly greater.
// The order only decides which of equal values is kept, and equal values
// differ in their bits only when they are zeros of either sign; a NaN never
// replaces. So each run over k (fixed i < j) is reduced in any order, and
// only a run whose largest excess is zero, or whose x is not finite, is
// scanned one by one. With x finite, y - z - x and z - y - x reduce to
// |y - z| - x (rounding is monotone and the larger of the two is one of
// them, bit for bit), taken once for the largest |y - z|.
//
// Column i of rows holds row i of D above the diagonal: rows[(k - 1) +
// (i - 1) n] = D(i, k) for k > i. With wider vectors where the processor
// has them (the same operations, lane by lane, so the same bits). One
// function on purpose: GCC does not inline a helper into the wide-vector
// copy, so the run over k written apart would lose the wider vectors.
//
// Scans the triples whose first object i lies in firstI..lastI, continuing
// the running maximum `largest`.
MEXCLUSTER_WIDE_VECTORS double runningMaximum(double largest, std::int64_t firstI, std::int64_t lastI,
                                              std::int64_t n, const double* rows)
{
    auto upper = [&](std::int64_t i) { return rows + (i - 1) * n; };
    const double lowest = -std::numeric_limits<double>::infinity();
    for (std::int64_t i = firstI; i <= lastI; ++i) {
        const double* rowI = upper(i);
        for (std::int64_t j = i + 1; j < n; ++j) {
            const double* rowJ = upper(j);
            const double x = rowI[j - 1];
            double spread[4] = {lowest, lowest, lowest, lowest}; // largest |y - z|
            double third[4] = {lowest, lowest, lowest, lowest};  // largest x - z - y
            std::int64_t k = j + 1;
            if (std::isfinite(x)) {
                for (; k + 3 <= n; k += 4) {
                    for (int l = 0; l < 4; ++l) {
                        const double y = rowI[k + l - 1];
                        const double z = rowJ[k + l - 1];
                        const double a = std::fabs(y - z);
                        const double e = x - z - y;
                        spread[l] = a > spread[l] ? a : spread[l];
                        third[l] = e > third[l] ? e : third[l];
                    }
                }
                for (int l = 0; k <= n; ++k, ++l) {
                    const double y = rowI[k - 1];
                    const double z = rowJ[k - 1];
                    const double a = std::fabs(y - z);
                    const double e = x - z - y;
                    spread[l] = a > spread[l] ? a : spread[l];
                    third[l] = e > third[l] ? e : third[l];
                }
                double top = lowest;
                for (int l = 0; l < 4; ++l) {
                    const double first = spread[l] - x;
                    if (first > top)
                        top = first;
                    if (third[l] > top)
                        top = third[l];
                }
                if (!(top > largest))
                    continue;
                if (top != 0.0) {
                    largest = top;
                    continue;
                }
            }
            // One by one: the sign of a zero maximum, or x infinite or NaN.
            for (k = j + 1; k <= n; ++k) {
                const double y = rowI[k - 1];
                const double z = rowJ[k - 1];
                const double excess[3] = {y - z - x, z - y - x, x - z - y};
                for (double e : excess)
                    if (e > largest)
                        largest = e;
            }
        }
    }
    return largest;
}

// The first object i of the triples where block b of `blocks` begins:
// blocks of consecutive i with about the same number of triples each (row i
// has (n - i)(n - i - 1)/2 of them). Block b covers firstOf(b) ..
// firstOf(b + 1) - 1.
std::vector<std::int64_t> tripleBlockStarts(std::int64_t n, int blocks)
{
    std::vector<std::int64_t> starts(static_cast<std::size_t>(blocks) + 1, n + 1);
    auto triples = [&](std::int64_t i) {
        const double after = static_cast<double>(n - i);
        return after * (after - 1.0) / 2.0;
    };
    double total = 0.0;
    for (std::int64_t i = 1; i <= n; ++i)
        total += triples(i);
    starts[0] = 1;
    double before = 0.0;
    int b = 1;
    for (std::int64_t i = 1; i <= n && b < blocks; ++i) {
        while (b < blocks && before >= total * b / blocks)
            starts[static_cast<std::size_t>(b++)] = i;
        before += triples(i);
    }
    return starts;
}

// The running maximum over every triple, started from `start`, with the
// first objects i split into `blocks` blocks on threads of their own. Each
// block keeps its own running maximum from minus infinity, replacing on
// strictly greater, which yields the first largest excess of its part of
// the scan; combining the blocks in scan order by the same rule yields the
// first largest of the whole scan, which is what one thread finds.
double splitMaximum(double start, std::int64_t n, const double* rows, int blocks)
{
    if (blocks <= 1)
        return runningMaximum(start, 1, n, n, rows);
    const std::vector<std::int64_t> starts = tripleBlockStarts(n, blocks);
    std::vector<double> blockMaximum(static_cast<std::size_t>(blocks), 0.0);
    const double lowest = -std::numeric_limits<double>::infinity();
    parallel::forBlocks(0, blocks, blocks, [&](int, std::int64_t begin, std::int64_t end) {
        for (std::int64_t b = begin; b < end; ++b)
            blockMaximum[static_cast<std::size_t>(b)] =
                runningMaximum(lowest, starts[static_cast<std::size_t>(b)],
                               starts[static_cast<std::size_t>(b) + 1] - 1, n, rows);
    });
    double largest = start;
    for (double candidate : blockMaximum)
        if (candidate > largest)
            largest = candidate;
    return largest;
}

// Triples a thread takes at least: well above the cost of starting it.
constexpr std::int64_t kMinimumTriplesPerBlock = std::int64_t{1} << 20;

// How many blocks the triple scan of n objects is split into.
int tripleBlocks(std::int64_t n, std::int32_t constantSwitch, int threads)
{
    if (constantSwitch != 1 || n < 3)
        return 1;
    const std::int64_t triples = n * (n - 1) / 2 * (n - 2) / 3; // n(n-1)(n-2)/6, exact
    return parallel::blockCount(triples, kMinimumTriplesPerBlock, threads);
}

// Tiles of kTile x kTile doubles: two fit the first-level cache.
constexpr std::int64_t kTile = 32;

// rows[(k - 1) + (i - 1) n] = D(i, k) for the rows k = kFirst..kLast (whole
// tiles) and every i < k, tile by tile so that the transpose stays in cache.
void transposeUpperTiles(double* rows, const double* d, std::int64_t n, std::int64_t kFirst,
                         std::int64_t kLast)
{
    for (std::int64_t k0 = kFirst; k0 <= kLast; k0 += kTile)
        for (std::int64_t i0 = 1; i0 <= k0 + kTile - 1 && i0 <= n; i0 += kTile) {
            const std::int64_t kEnd = std::min(kLast, k0 + kTile - 1);
            const std::int64_t iEnd = std::min(n, i0 + kTile - 1);
            for (std::int64_t k = k0; k <= kEnd; ++k)
                for (std::int64_t i = i0; i <= iEnd && i < k; ++i)
                    rows[(k - 1) + (i - 1) * n] = d[(i - 1) + (k - 1) * n];
        }
}

// The constant with rows of D above the diagonal taken from rows, a
// scratch of n*n values laid out like D: its column i receives row i of D.
// The triple scan runs in `blocks` blocks, the transposition in
// columnBlocks.
double additiveConstantWith(const double* d, std::int64_t n, std::int32_t constantSwitch, double* rows,
                            int blocks, int columnBlocks)
{
    if (constantSwitch != 1 || n < 2)
        return 0.0;
    // Start from the first three stored elements: D(1,1) - D(2,1) - D(3,1),
    // or D(1,1) - D(2,1) - D(1,2) when n = 2.
    const double start = d[0] - d[1] - d[2];
    // Column i of rows gets D(i, k) for k > i in its row k: the triple
    // scan then reads contiguous memory. Each thread fills whole tiles of
    // rows k, so no two write the same element.
    const std::int64_t tiles = (n + kTile - 1) / kTile;
    parallel::forBlocks(0, tiles, static_cast<int>(std::min<std::int64_t>(columnBlocks, tiles)),
                        [&](int, std::int64_t begin, std::int64_t end) {
                            transposeUpperTiles(rows, d, n, begin * kTile + 1, std::min(n, end * kTile));
                        });
    const double largest = splitMaximum(start, n, rows, blocks);
    return largest < 0.0 ? 0.0 : largest;
}

// Every column sum below runs down its column in increasing row order;
// four columns at a time keep four independent sums in flight.

// P in r: squares of the shifted dissimilarities off the diagonal, 0 on it;
// mean[i] = the mean of column i of P. The zero on the diagonal adds
// nothing: the sum of squares starts at +0 and never becomes -0, and
// s + 0 = s for every other s, NaN included.
//
// Columns firstColumn..lastColumn only: each column's sum is its own, so
// the columns may be worked on different threads.
void squaresAndColumnMeans(double* r, double* mean, const double* d, std::int64_t n, double c,
                           std::int64_t firstColumn, std::int64_t lastColumn)
{
    const double nd = static_cast<double>(n);
    auto square = [&](std::int64_t j, std::int64_t i) {
        const double shifted = d[(j - 1) + (i - 1) * n] + c;
        return r[(j - 1) + (i - 1) * n] = shifted * shifted;
    };
    std::int64_t i0 = firstColumn;
    for (; i0 + 3 <= lastColumn; i0 += 4) {
        double s[4] = {0.0, 0.0, 0.0, 0.0};
        for (std::int64_t j = 1; j < i0; ++j)
            for (int q = 0; q < 4; ++q)
                s[q] += square(j, i0 + q);
        for (std::int64_t j = i0; j < i0 + 4; ++j)
            for (int q = 0; q < 4; ++q) {
                if (j == i0 + q)
                    r[(j - 1) + (j - 1) * n] = 0.0;
                else
                    s[q] += square(j, i0 + q);
            }
        for (std::int64_t j = i0 + 4; j <= n; ++j)
            for (int q = 0; q < 4; ++q)
                s[q] += square(j, i0 + q);
        for (int q = 0; q < 4; ++q)
            mean[i0 + q] = s[q] / nd;
    }
    for (; i0 <= lastColumn; ++i0) {
        double s = 0.0;
        for (std::int64_t j = 1; j <= n; ++j) {
            if (j == i0)
                r[(j - 1) + (j - 1) * n] = 0.0;
            else
                s += square(j, i0);
        }
        mean[i0] = s / nd;
    }
}

// From P to R in r: Q(i, j) = P(i, j) - mean[i] (the mean of column i taken
// from row i), then R(i, j) = -0.5 (Q(i, j) - the mean of column j of Q),
// for the columns j = firstColumn..lastColumn.
void centre(double* r, const double* mean, std::int64_t n, std::int64_t firstColumn, std::int64_t lastColumn)
{
    const double nd = static_cast<double>(n);
    auto finish = [&](std::int64_t j, double columnMean) {
        double* out = r + (j - 1) * n;
        for (std::int64_t i = 0; i < n; ++i)
            out[i] = -0.5 * (out[i] - columnMean);
    };
    std::int64_t j0 = firstColumn;
    for (; j0 + 3 <= lastColumn; j0 += 4) {
        double s[4] = {0.0, 0.0, 0.0, 0.0};
        for (std::int64_t i = 1; i <= n; ++i)
            for (int q = 0; q < 4; ++q) {
                double& element = r[(i - 1) + (j0 + q - 1) * n];
                element = element - mean[i];
                s[q] += element;
            }
        for (int q = 0; q < 4; ++q)
            finish(j0 + q, s[q] / nd);
    }
    for (; j0 <= lastColumn; ++j0) {
        double s = 0.0;
        for (std::int64_t i = 1; i <= n; ++i) {
            double& element = r[(i - 1) + (j0 - 1) * n];
            element = element - mean[i];
            s += element;
        }
        finish(j0, s / nd);
    }
}

// Elements a thread takes at least in the column steps: they only stream
// memory, so a block must be large to pay for its thread.
constexpr std::int64_t kMinimumElementsPerBlock = std::int64_t{1} << 18;

// The whole preparation with the triple scan in scanBlocks blocks and the
// transposition and the column steps in columnBlocks blocks of columns.
void prepare(double* r, const double* d, std::int64_t n, std::int32_t constantSwitch, int scanBlocks,
             int columnBlocks)
{
    // The output, written only afterwards, holds the rows for the scan.
    const double c = additiveConstantWith(d, n, constantSwitch, r, scanBlocks, columnBlocks);
    std::vector<double> mean(static_cast<std::size_t>(n) + 1, 0.0);
    parallel::forBlocks(1, n + 1, columnBlocks, [&](int, std::int64_t begin, std::int64_t end) {
        squaresAndColumnMeans(r, mean.data(), d, n, c, begin, end - 1);
    });
    parallel::forBlocks(1, n + 1, columnBlocks, [&](int, std::int64_t begin, std::int64_t end) {
        centre(r, mean.data(), n, begin, end - 1);
    });
}

} // namespace

double additiveConstant(const double* d, std::int64_t n, std::int32_t constantSwitch, int threads)
{
    if (constantSwitch != 1 || n < 2)
        return 0.0;
    std::vector<double> rows(static_cast<std::size_t>(n * n));
    return additiveConstantWith(d, n, constantSwitch, rows.data(), tripleBlocks(n, constantSwitch, threads),
                                parallel::blockCount(n * n, kMinimumElementsPerBlock, threads));
}

void prepareClassicalScalingInBlocks(double* r, const double* d, std::int64_t n, std::int32_t constantSwitch,
                                     int blocks)
{
    if (n < 1)
        return;
    blocks = static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(blocks, n)));
    prepare(r, d, n, constantSwitch, blocks, blocks);
}

void prepareClassicalScaling(double* r, const double* d, std::int64_t n, std::int32_t constantSwitch,
                             int threads)
{
    if (n < 1)
        return;
    prepare(r, d, n, constantSwitch, tripleBlocks(n, constantSwitch, threads),
            parallel::blockCount(n * n, kMinimumElementsPerBlock, threads));
}

} // namespace plotgeom
