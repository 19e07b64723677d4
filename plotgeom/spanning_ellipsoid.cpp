// SPDX-License-Identifier: BSD-3-Clause
// Spanning ellipsoid: standardize the coordinates, then repeat moment
// matrix, sweep (which leaves minus its inverse), distances and weight
// update until no point lies further out than d + 0.01. Each pass costs
// O(n p^2 + p^3); the storage, O(n p + p^2), is allocated once. The
// distances of the points are computed on several threads when there are
// enough points; every result is the same bit for bit on any thread count.
#include "plotgeom/spanning_ellipsoid.hpp"

#include "common/compiler.hpp"
#include "common/parallel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace plotgeom {
namespace {

// Element count a + b*c, refused as out of memory when it cannot be held.
std::size_t storageCount(std::int64_t a, std::int64_t b, std::int64_t c)
{
    const std::int64_t limit = static_cast<std::int64_t>(std::vector<double>().max_size());
    if (b != 0 && c > (limit - a) / b)
        throw std::bad_alloc();
    return static_cast<std::size_t>(a + b * c);
}

// Sweeps the p x p matrix G (G(r, c) at g[r + (c - 1) p], 1-based) on
// every pivot in turn; afterwards G holds minus the inverse. Stops at the
// first pivot that is not positive (zero, negative or NaN: the moment
// matrix is singular) and returns false; G is then half swept. P > 0 fixes
// p at compile time.
template <int P>
bool sweepAll(double* g, std::int64_t runtimeP)
{
    const std::int64_t p = P > 0 ? P : runtimeP;
    auto G = [&](std::int64_t r, std::int64_t c) -> double& { return g[r + (c - 1) * p]; };
    for (std::int64_t j = 1; j <= p; ++j) {
        const double piv = G(j, j);
        if (!(piv > 0.0))
            return false;
        for (std::int64_t k = 1; k <= p; ++k) {
            if (k == j)
                continue;
            for (std::int64_t l = 1; l <= k; ++l) {
                if (l == j)
                    continue;
                const double swept = G(l, k) - G(j, k) * G(l, j) / piv;
                G(k, l) = swept;
                G(l, k) = swept;
            }
        }
        G(j, j) = 1.0;
        for (std::int64_t k = 1; k <= p; ++k) {
            const double scaled = -G(j, k) / piv;
            G(k, j) = scaled;
            G(j, k) = scaled;
        }
    }
    return true;
}

// Stopping tolerance: the iteration stops once no point lies further out
// than d + kTolerance.
constexpr double kTolerance = 0.01;

// The moment matrix G = sum over i of w_i z_i z_i' in g, symmetric. Each
// element of the lower triangle is its own sum over the points in
// increasing i of (w_i Z(i, r)) Z(i, c), accumulated in acc (p(p + 1)/2
// values, row by row) and then copied to both halves.
template <int P>
void momentMatrix(double* g, double* acc, const double* z, const double* weights, std::int64_t n,
                  std::int64_t runtimeP)
{
    const std::int64_t p = P > 0 ? P : runtimeP;
    auto G = [&](std::int64_t r, std::int64_t c) -> double& { return g[r + (c - 1) * p]; };
    const std::int64_t triangle = p * (p + 1) / 2;
    for (std::int64_t e = 0; e < triangle; ++e)
        acc[e] = 0.0;
    for (std::int64_t i = 1; i <= n; ++i) {
        const double wi = weights[i - 1];
        const double* zi = z + (i - 1) * p;
        std::int64_t e = 0;
        MEXCLUSTER_UNROLL(8)
        for (std::int64_t r = 0; r < p; ++r) {
            const double scaled = wi * zi[r];
            MEXCLUSTER_UNROLL(8)
            for (std::int64_t c = 0; c <= r; ++c)
                acc[e++] += scaled * zi[c];
        }
    }
    std::int64_t e = 0;
    for (std::int64_t r = 1; r <= p; ++r)
        for (std::int64_t c = 1; c <= r; ++c) {
            G(r, c) = acc[e];
            G(c, r) = acc[e];
            ++e;
        }
}

// Distances D_i = -1 + sum over r of v_r Z(i, r), with v_r = -sum over c of
// G(c, r) Z(i, c), for the points first..last (1-based); g holds minus the
// inverse of the moment matrix and v has room for p + 1 values. Returns
// the largest of them, starting from 0 (a NaN never raises it).
template <int P>
double pointDistances(double* distances, const double* z, const double* g, double* v, std::int64_t first,
                      std::int64_t last, std::int64_t runtimeP)
{
    const std::int64_t p = P > 0 ? P : runtimeP;
    double largest = 0.0;
    for (std::int64_t i = first; i <= last; ++i) {
        const double* zi = z + (i - 1) * p;
        MEXCLUSTER_UNROLL(8)
        for (std::int64_t r = 1; r <= p; ++r) {
            const double* column = g + 1 + (r - 1) * p; // column[c - 1] = G(c, r)
            double s = 0.0;
            MEXCLUSTER_UNROLL(8)
            for (std::int64_t c = 0; c < p; ++c)
                s += column[c] * zi[c];
            v[r] = -s;
        }
        double di = -1.0;
        MEXCLUSTER_UNROLL(8)
        for (std::int64_t r = 1; r <= p; ++r)
            di += v[r] * zi[r - 1];
        distances[i - 1] = di;
        if (di > largest)
            largest = di;
    }
    return largest;
}

// The passes of the weight iteration. z holds the points one after the
// other (z[(i - 1) p + r - 1] = Z(i, r)), so that one point's row is
// contiguous; P > 0 fixes p at compile time (every short loop unrolled,
// the moment sums kept in registers), P = 0 takes p at run time. Every sum
// takes its terms in the defined order: the moment sums over i, v_r over
// c, D_i over r. The distances of a pass are computed in `blocks`
// contiguous blocks of points, one thread each; a point's distance depends
// on that point alone and the largest distance is the same value whatever
// the split, so the thread count changes no bit. scratch holds blocks
// vectors v of p + 1 values and, for P = 0, the p(p + 1)/2 moment sums.
// The threads are started once for all passes. Returns the status.
template <int P>
double iterate(double* distances, double* weights, const double* z, double* g, double* scratch,
               std::int64_t n, std::int64_t runtimeP, int blocks)
{
    const std::int64_t p = P > 0 ? P : runtimeP;
    const double d = static_cast<double>(p - 1);
    constexpr int kFixedMoments = P > 0 ? P * (P + 1) / 2 : 1;
    double fixedMoments[kFixedMoments];
    double* acc = P > 0 ? fixedMoments : scratch + blocks * (p + 1); // lower triangle, row by row
    std::vector<double> blockLargest(static_cast<std::size_t>(blocks), 0.0);
    parallel::Team team(blocks); // started once, woken every pass

    for (int pass = 1; pass <= kEllipsoidPassLimit; ++pass) {
        momentMatrix<P>(g, acc, z, weights, n, p);
        if (!sweepAll<P>(g, p)) {
            for (std::int64_t i = 0; i < n; ++i)
                distances[i] = std::numeric_limits<double>::quiet_NaN();
            return kEllipsoidSingular;
        }

        // The team may hold fewer threads than asked: only its blocks count.
        const int used = team.forBlocks(1, n + 1, blocks, [&](int b, std::int64_t begin, std::int64_t end) {
            blockLargest[static_cast<std::size_t>(b)] =
                pointDistances<P>(distances, z, g, scratch + b * (p + 1), begin, end - 1, p);
        });
        double dmax = 0.0;
        for (int b = 0; b < used; ++b)
            if (blockLargest[static_cast<std::size_t>(b)] > dmax)
                dmax = blockLargest[static_cast<std::size_t>(b)];

        if (dmax <= d + kTolerance)
            return kEllipsoidConverged;

        for (std::int64_t i = 1; i <= n; ++i)
            weights[i - 1] = weights[i - 1] * distances[i - 1] * (1.0 / d);
    }
    return kEllipsoidPassLimitReached;
}

// Z in z, points one after the other: column 1 all ones, column j >= 2 the
// coordinate x(., j) standardized with its mean and its spread with
// divisor n (sums over the points in increasing i).
void standardize(double* z, const double* x, std::int64_t n, std::int64_t p)
{
    const double nd = static_cast<double>(n);
    std::vector<double> sum(static_cast<std::size_t>(p) + 1, 0.0);
    std::vector<double> sq(static_cast<std::size_t>(p) + 1, 0.0);
    auto X = [&](std::int64_t i, std::int64_t j) { return x[(i - 1) + (j - 1) * n]; };
    auto Z = [&](std::int64_t i, std::int64_t j) -> double& { return z[(i - 1) * p + (j - 1)]; };
    for (std::int64_t i = 1; i <= n; ++i)
        for (std::int64_t j = 2; j <= p; ++j) {
            const double xij = X(i, j);
            sum[j] += xij;
            sq[j] += xij * xij;
        }
    for (std::int64_t j = 2; j <= p; ++j) {
        const double mean = sum[j] / nd;
        const double sd = std::sqrt(sq[j] / nd - mean * mean);
        for (std::int64_t i = 1; i <= n; ++i)
            Z(i, j) = (X(i, j) - mean) / sd;
    }
    for (std::int64_t i = 1; i <= n; ++i)
        Z(i, 1) = 1.0;
}

// Points a thread takes at least, so that a block's distances (about
// p(p + 1) multiplications a point, 2^16 in all) outweigh waking its
// thread once a pass.
std::int64_t minimumPointsPerBlock(std::int64_t p)
{
    constexpr std::int64_t kWorkPerBlock = 1 << 16;
    constexpr std::int64_t kFewestPoints = 64;
    // From 2^10 coordinates on the quotient is below the floor anyway; the
    // test keeps p(p + 1) from overflowing for the largest p.
    if (p < 1 || p >= 1024)
        return kFewestPoints;
    return std::max<std::int64_t>(kFewestPoints, kWorkPerBlock / (p * (p + 1)));
}

} // namespace

void spanningEllipsoidInBlocks(double* distances, double* weights, double* status, const double* x,
                               std::int64_t n, std::int64_t p, int blocks)
{
    *status = kEllipsoidConverged;
    if (p < 1)
        return; // no room for the column of ones
    if (n < 1)
        return; // no point: nothing to compute, whatever p is
    blocks = static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(blocks, n)));

    // Every size is checked before anything is allocated.
    const std::size_t zCount = storageCount(1, n, p);
    const std::size_t gCount = storageCount(1, p, p);
    storageCount(1, 1, p);
    if (n < p) {
        // The p x p moment matrix of n < p points has rank at most n: it is
        // singular whatever the weights, and rounding may hide it from the
        // pivots. Nothing is computed.
        for (std::int64_t i = 0; i < n; ++i) {
            distances[i] = std::numeric_limits<double>::quiet_NaN();
            weights[i] = 1.0 / static_cast<double>(n);
        }
        *status = kEllipsoidSingular;
        return;
    }
    // p <= n here, so the vectors v of every block and the moment sums
    // together are fewer than n(p + 1) + p(p + 1) values, both checked.
    const std::size_t scratchCount = storageCount(p * (p + 1) / 2, blocks, p + 1);
    std::vector<double> z(zCount, 0.0);
    std::vector<double> g(gCount, 0.0);
    std::vector<double> scratch(scratchCount, 0.0);

    standardize(z.data(), x, n, p);
    for (std::int64_t i = 1; i <= n; ++i)
        weights[i - 1] = 1.0 / static_cast<double>(n);

    switch (p) {
    case 1:
        *status = iterate<1>(distances, weights, z.data(), g.data(), scratch.data(), n, p, blocks);
        break;
    case 2:
        *status = iterate<2>(distances, weights, z.data(), g.data(), scratch.data(), n, p, blocks);
        break;
    case 3:
        *status = iterate<3>(distances, weights, z.data(), g.data(), scratch.data(), n, p, blocks);
        break;
    case 4:
        *status = iterate<4>(distances, weights, z.data(), g.data(), scratch.data(), n, p, blocks);
        break;
    case 5:
        *status = iterate<5>(distances, weights, z.data(), g.data(), scratch.data(), n, p, blocks);
        break;
    case 6:
        *status = iterate<6>(distances, weights, z.data(), g.data(), scratch.data(), n, p, blocks);
        break;
    default:
        *status = iterate<0>(distances, weights, z.data(), g.data(), scratch.data(), n, p, blocks);
        break;
    }
}

void spanningEllipsoid(double* distances, double* weights, double* status, const double* x, std::int64_t n,
                       std::int64_t p, int threads)
{
    const int blocks = p < 1 ? 1 : parallel::blockCount(n, minimumPointsPerBlock(p), threads);
    spanningEllipsoidInBlocks(distances, weights, status, x, n, p, blocks);
}

} // namespace plotgeom
