// SPDX-License-Identifier: BSD-3-Clause
// Membership iteration, partition coefficients, crisp clustering and
// silhouettes of a fuzzy clustering; see fuzzy_partition.hpp.
#include "fuzzy/fuzzy_partition.hpp"
#include "fuzzy/power.hpp"

#include "common/pair_orders.hpp"
#include "common/parallel.hpp"
#include "common/silhouette.hpp"

#include <cmath>
#include <type_traits>
#include <vector>

namespace fuzzy {
namespace {

// Memberships enter Z as u^r. With r = 2 every power is written out: the
// square as u * u, the power 1/(r - 1) = 1 left out, the root as sqrt. Any
// other r takes each power with the exponent as the method writes it,
// through power (fuzzy/power.hpp), whose bits are the same on every
// platform where the C library's pow differs between them.

constexpr double kTolerance = 1e-15; // relative decrease that ends the run
constexpr std::int64_t kSweepLimit = 500;
constexpr double kStartMembership = 0.9;
constexpr double kStartSpread = 0.1; // shared by the other clusters
// Dissimilarities a block of the silhouette table reads at least, so that
// small tables stay on one thread.
constexpr std::int64_t kTermsPerBlock = std::int64_t{1} << 20;

// row[j] = d(i, j) for every j != i (1-based; row[i] is left alone). The
// pairs (j, i) with j < i lie n - j - 1 slots apart, those (i, j) with
// j > i one after another.
void gatherRow(double* row, const double* dissimilarities, std::int64_t i, std::int64_t n)
{
    std::int64_t at = i - 1; // 0-based position of the pair (1, i)
    for (std::int64_t j = 1; j < i; ++j) {
        row[j] = dissimilarities[at];
        at += n - j - 1;
    }
    const double* after = dissimilarities + ((i - 1) * n - i * (i + 1) / 2); // after[j] = d(i, j), j > i
    for (std::int64_t j = i + 1; j <= n; ++j)
        row[j] = after[j];
}

} // namespace

namespace {

// x^r, the powered membership of a share x.
double raised(double x, double exponent)
{
    return exponent == 2.0 ? x * x : power(x, exponent);
}

// x^(1/(r - 1)) with the sign of x: the stationarity condition of Z asks
// u^(r - 1) to be proportional to 1/(dZ/dw), of either sign; for r = 2 it is
// x itself. The normalisation that follows keeps the shares whose sign is
// that of their sum and clips the others to 0, as for r = 2.
double signedRoot(double x, double exponent)
{
    if (exponent == 2.0)
        return x;
    const double root = 1.0 / (exponent - 1.0);
    return x < 0.0 ? -power(-x, root) : power(x, root);
}

} // namespace

void startingMemberships(double* powered, std::int32_t objectCount, std::int32_t clusterCount,
                         double exponent)
{
    const std::int64_t n = objectCount;
    const std::int64_t k = clusterCount;
    auto w = [&](std::int64_t i, std::int64_t c) -> double& { return powered[(i - 1) + n * (c - 1)]; };

    const double spread = kStartSpread / static_cast<double>(k - 1);
    for (std::int64_t c = 1; c <= k; ++c)
        for (std::int64_t i = 1; i <= n; ++i)
            w(i, c) = spread;
    const double step = static_cast<double>(n / k);
    double threshold = step;
    std::int64_t current = 1;
    for (std::int64_t i = 1; i <= n; ++i) {
        w(i, current) = kStartMembership;
        if (threshold <= static_cast<double>(i)) {
            threshold = threshold + step;
            current = current + 1;
            if (current == k)
                threshold = static_cast<double>(n);
        }
        for (std::int64_t c = 1; c <= k; ++c)
            w(i, c) = raised(w(i, c), exponent);
    }
}

namespace {

// The sums after one object's update, for a group of G clusters at once.
// The clusters of one update are independent of each other, so their
// accumulators E(c) run side by side; each still sees its terms in
// increasing j. row[j] = d(i, j); j = i is left out by the two ranges.
template <int G>
void updateGroup(double* const* dPlanes, double* const* wPlanes, double* E, const double* change,
                 const double* row, std::int64_t i, std::int64_t n)
{
    double e[G];
    double* __restrict__ Dg[G];
    const double* __restrict__ wg[G];
    for (int g = 0; g < G; ++g) {
        e[g] = E[g];
        Dg[g] = dPlanes[g];
        wg[g] = wPlanes[g];
    }
    for (std::int64_t j = 1; j < i; ++j) {
        const double dj = row[j];
        for (int g = 0; g < G; ++g) {
            const double delta = change[g] * dj;
            Dg[g][j] += delta;
            e[g] += (2.0 * wg[g][j - 1]) * delta;
        }
    }
    for (std::int64_t j = i + 1; j <= n; ++j) {
        const double dj = row[j];
        for (int g = 0; g < G; ++g) {
            const double delta = change[g] * dj;
            Dg[g][j] += delta;
            e[g] += (2.0 * wg[g][j - 1]) * delta;
        }
    }
    for (int g = 0; g < G; ++g)
        E[g] = e[g];
}

// Initial sums of a group of G clusters: S(c), D(c, i) and E(c), every
// accumulator in the order i, then j.
template <int G>
void initialGroup(double* const* dPlanes, double* const* wPlanes, double* S, double* E, double* row,
                  const double* dissimilarities, std::int64_t n)
{
    double s[G], e[G];
    for (int g = 0; g < G; ++g) {
        s[g] = 0.0;
        e[g] = 0.0;
    }
    for (std::int64_t i = 1; i <= n; ++i) {
        gatherRow(row, dissimilarities, i, n);
        double di[G], wi[G];
        for (int g = 0; g < G; ++g) {
            s[g] += wPlanes[g][i - 1];
            di[g] = 0.0;
            wi[g] = wPlanes[g][i - 1];
        }
        for (std::int64_t j = 1; j <= n; ++j) {
            if (j == i)
                continue;
            for (int g = 0; g < G; ++g) {
                const double wj = wPlanes[g][j - 1];
                di[g] += wj * row[j];
                e[g] += wj * wi[g] * row[j];
            }
        }
        for (int g = 0; g < G; ++g)
            dPlanes[g][i] = di[g];
    }
    for (int g = 0; g < G; ++g) {
        S[g] = s[g];
        E[g] = e[g];
    }
}

// Runs f<G>(first cluster, G) over the clusters 1..k in groups of at most 4.
template <class F>
void inGroups(std::int64_t k, F&& f)
{
    std::int64_t c = 1;
    for (; c + 3 <= k; c += 4)
        f(std::integral_constant<int, 4>(), c);
    switch (k - c + 1) {
    case 3:
        f(std::integral_constant<int, 3>(), c);
        break;
    case 2:
        f(std::integral_constant<int, 2>(), c);
        break;
    case 1:
        f(std::integral_constant<int, 1>(), c);
        break;
    default:
        break;
    }
}

// The state of the iteration: the powered memberships w(i, c) (in the
// memberships output itself, one column a cluster), S(c), D(c, j) and E(c).
struct Iteration {
    std::int64_t n;
    std::int64_t k;
    double exponent;
    const double* dissimilarities;
    // D(c, j) at dPlane[c][j] (1-based, n + 1 values a cluster), w(j, c) at
    // wPlane[c][j - 1] (the column of the output).
    std::vector<double> sums;
    std::vector<double*> dPlane, wPlane;
    std::vector<double> S, E;
    std::vector<double> p, change; // the new memberships of one object
    std::vector<double> row;       // d(i, j) of the object being updated

    Iteration(double* powered, std::int64_t objects, std::int64_t clusters, double r, const double* d)
        : n(objects), k(clusters), exponent(r), dissimilarities(d),
          sums(static_cast<std::size_t>(clusters * (objects + 1)), 0.0), dPlane(clusters + 1),
          wPlane(clusters + 1), S(clusters + 1), E(clusters + 1), p(clusters + 1), change(clusters + 1),
          row(objects + 1)
    {
        for (std::int64_t c = 1; c <= k; ++c) {
            dPlane[c] = sums.data() + (c - 1) * (n + 1);
            wPlane[c] = powered + n * (c - 1);
        }
    }

    // Z = sum_c E(c) / (2 S(c)), in order of c.
    double objective() const
    {
        double z = 0.0;
        for (std::int64_t c = 1; c <= k; ++c)
            z += E[c] / (2.0 * S[c]);
        return z;
    }
};

// The largest dissimilarity (from 0, replacing on strictly greater), which
// the silhouettes start their neighbour search above.
double largestDissimilarity(const double* dissimilarities, std::int64_t n)
{
    double largest = 0.0;
    const std::int64_t slotCount = packed::slotCount(n);
    for (std::int64_t slot = 2; slot <= slotCount; ++slot)
        if (dissimilarities[slot - 1] > largest)
            largest = dissimilarities[slot - 1];
    return largest;
}

void initialSums(Iteration& it)
{
    inGroups(it.k, [&](auto group, std::int64_t c) {
        initialGroup<decltype(group)::value>(&it.dPlane[c], &it.wPlane[c], &it.S[c], &it.E[c], it.row.data(),
                                             it.dissimilarities, it.n);
    });
}

// New memberships of object i from the sums as they stand: the reciprocal
// derivatives of Z to the power 1/(r - 1), normalised; the negative ones are
// clipped to 0 and the rest shared out again, then raised to r (the powered
// memberships). Updates S on the way and leaves in `change` what each
// w(i, c) moves by.
void newMemberships(Iteration& it, std::int64_t i)
{
    double total = 0.0;
    for (std::int64_t c = 1; c <= it.k; ++c) {
        const double A = 2.0 * it.S[c];
        it.p[c] = signedRoot(A * it.S[c] / (A * it.dPlane[c][i] - it.E[c]), it.exponent);
        total += it.p[c];
    }
    double negative = 0.0;
    for (std::int64_t c = 1; c <= it.k; ++c) {
        it.p[c] = it.p[c] / total;
        if (it.p[c] <= 0.0)
            negative += it.p[c];
    }
    for (std::int64_t c = 1; c <= it.k; ++c) {
        if (it.p[c] <= 0.0)
            it.p[c] = 0.0;
        it.p[c] = raised(it.p[c] / (1.0 - negative), it.exponent);
        it.S[c] = (it.S[c] + it.p[c]) - it.wPlane[c][i - 1];
        it.change[c] = it.p[c] - it.wPlane[c][i - 1];
    }
}

// One sweep: the objects updated one at a time, in order, each seeing the
// sums already changed by the objects before it.
void sweep(Iteration& it)
{
    for (std::int64_t i = 1; i <= it.n; ++i) {
        gatherRow(it.row.data(), it.dissimilarities, i, it.n);
        newMemberships(it, i);
        inGroups(it.k, [&](auto group, std::int64_t c) {
            updateGroup<decltype(group)::value>(&it.dPlane[c], &it.wPlane[c], &it.E[c], &it.change[c],
                                                it.row.data(), i, it.n);
        });
        for (std::int64_t c = 1; c <= it.k; ++c)
            it.wPlane[c][i - 1] = it.p[c];
    }
}

// Sweeps until the relative decrease of Z is at most the tolerance, Z rises
// or is NaN (the comparison fails), or the sweep limit is reached. Returns
// the number of sweeps and the final objective in the record.
void iterate(Iteration& it, double* iterationRecord)
{
    initialSums(it);
    double previous = it.objective();
    double objective = previous;
    std::int64_t sweeps = 1;
    for (;;) {
        sweep(it);
        objective = it.objective();
        if (!(previous / objective - 1.0 > kTolerance) || sweeps == kSweepLimit)
            break;
        sweeps = sweeps + 1;
        previous = objective;
    }
    iterationRecord[0] = static_cast<double>(sweeps);
    iterationRecord[1] = objective;
}

// The partition coefficient F = sum_c Q(c)/n, Q(c) = sum_i u(i, c)^2, and
// (k F - 1)/(k - 1). With r = 2, Q(c) is S(c) of the last sweep; otherwise
// it is summed from the memberships, which must be in place already.
void partitionCoefficients(const Iteration& it, double* coefficients)
{
    double coefficient = 0.0;
    for (std::int64_t c = 1; c <= it.k; ++c) {
        double squares = it.S[c];
        if (it.exponent != 2.0) {
            squares = 0.0;
            for (std::int64_t i = 1; i <= it.n; ++i)
                squares += it.wPlane[c][i - 1] * it.wPlane[c][i - 1];
        }
        coefficient += squares / static_cast<double>(it.n);
    }
    coefficients[0] = coefficient;
    coefficients[1] = (static_cast<double>(it.k) * coefficient - 1.0) / static_cast<double>(it.k - 1);
}

// The memberships u = w^(1/r) in place of the powered ones. For r = 2 as
// sqrt: the correctly rounded square root that IEEE arithmetic requires, so
// the bits are the same with every C library, where pow(w, 0.5) is only
// required to be close (glibc's differs from it in the last bit for about
// 0.2% of w). w is never -0 or -Inf here, the two arguments where the
// functions differ by more than rounding. Other r take power(w, 1/r).
void membershipsFromPowered(Iteration& it)
{
    const double root = 1.0 / it.exponent;
    for (std::int64_t c = 1; c <= it.k; ++c)
        for (std::int64_t i = 1; i <= it.n; ++i)
            it.wPlane[c][i - 1] =
                it.exponent == 2.0 ? std::sqrt(it.wPlane[c][i - 1]) : power(it.wPlane[c][i - 1], root);
}

} // namespace

void fuzzyPartition(const Outputs& out, std::int32_t objectCount, std::int32_t clusterCount,
                    const double* dissimilarities, int threads)
{
    fuzzyPartitionWithExponent(out, objectCount, clusterCount, 2.0, dissimilarities, threads);
}

void fuzzyPartitionWithExponent(const Outputs& out, std::int32_t objectCount, std::int32_t clusterCount,
                                double exponent, const double* dissimilarities, int threads)
{
    const double largest = largestDissimilarity(dissimilarities, objectCount);
    startingMemberships(out.memberships, objectCount, clusterCount, exponent);
    Iteration it(out.memberships, objectCount, clusterCount, exponent, dissimilarities);
    iterate(it, out.iterationRecord);
    membershipsFromPowered(it);
    partitionCoefficients(it, out.coefficients);

    const std::int32_t crispCount = crispClustering(out.memberships, out.crisp, objectCount, clusterCount);
    if (crispCount > 1 && crispCount < objectCount)
        fuzzySilhouettes(out.silhouettes, out.crisp, crispCount, objectCount, dissimilarities, largest,
                         silhouetteBlocks(objectCount, threads));
}

int silhouetteBlocks(std::int32_t n, int threads)
{
    return n < 1 ? 1 : parallel::blockCount(n, (kTermsPerBlock + n - 1) / n, threads);
}

std::int32_t crispClustering(double* memberships, std::int32_t* crisp, std::int32_t objectCount,
                             std::int32_t clusterCount)
{
    const std::int64_t n = objectCount;
    const std::int64_t k = clusterCount;
    auto u = [&](std::int64_t i, std::int64_t c) -> double& { return memberships[(i - 1) + n * (c - 1)]; };

    std::vector<std::int32_t> map(k + 1, 0);     // crisp cluster -> fuzzy cluster
    std::vector<std::int32_t> crispOf(k + 1, 0); // fuzzy cluster -> crisp cluster, 0 if none
    std::int32_t count = 0;
    for (std::int64_t i = 1; i <= n; ++i) {
        std::int32_t best = 1;
        double bestValue = u(i, 1);
        for (std::int32_t c = 2; c <= k; ++c) {
            if (u(i, c) > bestValue) { // strict: the first of equal maxima wins; NaN never does
                best = c;
                bestValue = u(i, c);
            }
        }
        if (crispOf[best] == 0) {
            count = count + 1;
            map[count] = best;
            crispOf[best] = count;
        }
        crisp[i - 1] = crispOf[best];
    }

    // The fuzzy clusters nobody is nearest to follow in increasing order.
    std::int32_t next = 1;
    for (std::int32_t m = count + 1; m <= k; ++m) {
        while (crispOf[next] != 0)
            ++next;
        map[m] = next;
        crispOf[next] = m;
    }

    std::vector<double> old(k + 1);
    for (std::int64_t i = 1; i <= n; ++i) {
        for (std::int64_t c = 1; c <= k; ++c)
            old[c] = u(i, c);
        for (std::int64_t m = 1; m <= k; ++m)
            u(i, m) = old[map[m]];
    }
    return count;
}

namespace {

// The silhouette width of an object from a and b. A NaN in either makes the
// width NaN, since no comparison of the width rule holds for it.
double widthOrNaN(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return a + b;
    return silhouette::width(a, b);
}

// Writes the rows of one cluster's members, by decreasing width, from row
// r + 1 on; returns the last row written. A selection sort: each pass
// takes, in list order, a width strictly larger than the running maximum
// (from -2), so the earliest of equal widths comes first, then marks the
// taken member. Members whose width is NaN are never the larger: once only
// they remain, they are taken in list order.
std::int64_t writeInWidthOrder(double* table, std::int64_t n, std::int64_t r, std::int32_t cluster,
                               const std::vector<std::int64_t>& members, const std::vector<double>& width,
                               const std::vector<std::int32_t>& neighbour, std::vector<double>& order,
                               std::int64_t count)
{
    constexpr double kRunningStart = -2.0; // below every width
    constexpr double kTaken = -3.0;
    auto cell = [&](std::int64_t row, std::int64_t column) -> double& {
        return table[(row - 1) + n * (column - 1)];
    };
    for (std::int64_t m = 1; m <= count; ++m)
        order[m] = width[m];
    for (std::int64_t pass = 1; pass <= count; ++pass) {
        double running = kRunningStart;
        std::int64_t pick = 0;
        for (std::int64_t m = 1; m <= count; ++m) {
            if (order[m] > running) {
                running = order[m];
                pick = m;
            }
        }
        if (pick == 0)
            for (std::int64_t m = 1; m <= count && pick == 0; ++m)
                if (order[m] != kTaken)
                    pick = m;
        order[pick] = kTaken;
        r = r + 1;
        cell(r, 1) = cluster;
        cell(r, 2) = neighbour[pick];
        cell(r, 3) = width[pick];
        cell(r, 4) = static_cast<double>(members[pick]);
    }
    return r;
}

} // namespace

void fuzzySilhouettes(double* table, const std::int32_t* crisp, std::int32_t clusterCount,
                      std::int32_t objectCount, const double* dissimilarities, double largest, int blocks)
{
    const std::int64_t n = objectCount;
    const std::int64_t K = clusterCount;
    auto d = [&](std::int64_t i, std::int64_t j) {
        return dissimilarities[packed::smallerFirstSlot(i, j, n) - 1];
    };

    std::vector<std::int64_t> size(K + 1, 0);
    for (std::int64_t j = 1; j <= n; ++j)
        size[crisp[j - 1]] += 1;

    // Width and neighbour of every object, each from its own sums: blocks
    // of objects on threads of their own.
    std::vector<double> widthOf(n + 1);
    std::vector<std::int32_t> neighbourOf(n + 1);
    const double start = 1.1 * largest + 1.0;
    parallel::forBlocks(1, n + 1, std::max(1, blocks), [&](int, std::int64_t first, std::int64_t last) {
        std::vector<double> total(K + 1); // sums of d(i, j) over the members j of each cluster
        for (std::int64_t i = first; i < last; ++i) {
            // One pass over all objects gives each cluster's sum in
            // increasing object order, as a scan per cluster would.
            for (std::int64_t g = 1; g <= K; ++g)
                total[g] = 0.0;
            for (std::int64_t j = 1; j <= n; ++j)
                if (j != i)
                    total[crisp[j - 1]] += d(i, j);
            const std::int64_t h = crisp[i - 1];
            const std::int64_t t = size[h];
            const silhouette::Neighbour b =
                silhouette::nearestOtherCluster(total.data(), size.data(), K, h, start);
            neighbourOf[i] = b.cluster;
            widthOf[i] = (t > 1) ? widthOrNaN(total[h] / static_cast<double>(t - 1), b.distance) : 0.0;
        }
    });

    std::vector<std::int64_t> members(n + 1);
    std::vector<double> width(n + 1), order(n + 1);
    std::vector<std::int32_t> neighbour(n + 1);
    std::int64_t r = 0;
    for (std::int32_t h = 1; h <= K; ++h) {
        std::int64_t t = 0;
        for (std::int64_t j = 1; j <= n; ++j) {
            if (crisp[j - 1] == h) {
                members[++t] = j;
                width[t] = widthOf[j];
                neighbour[t] = neighbourOf[j];
            }
        }
        r = writeInWidthOrder(table, n, r, h, members, width, neighbour, order, t);
    }
}

} // namespace fuzzy
