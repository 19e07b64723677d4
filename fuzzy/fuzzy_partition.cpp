// SPDX-License-Identifier: BSD-3-Clause
// Membership iteration, partition coefficients, crisp clustering and
// silhouettes of a fuzzy clustering; see fuzzy_partition.hpp.
#include "fuzzy/fuzzy_partition.hpp"

#include "common/packed_dissimilarities.hpp"

#include <cmath>
#include <type_traits>
#include <vector>

namespace {

constexpr double kExponent = 2.0;    // memberships enter Z as u^r
constexpr double kTolerance = 1e-15; // relative decrease that ends the run
constexpr std::int64_t kSweepLimit = 500;
constexpr double kStartMembership = 0.9;
constexpr double kStartSpread = 0.1; // shared by the other clusters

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

void startingMemberships(double* powered, std::int32_t objectCount, std::int32_t clusterCount)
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
            w(i, c) = w(i, c) * w(i, c);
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

} // namespace

void fuzzyPartition(double* memberships, double* coefficients, std::int32_t* crisp, double* iterationRecord,
                    double* silhouettes, std::int32_t objectCount, std::int32_t clusterCount,
                    const double* dissimilarities)
{
    const std::int64_t n = objectCount;
    const std::int64_t k = clusterCount;

    // One plane a cluster: D(c, j) at dPlane[c][j] (1-based, n + 1 values),
    // w(j, c) at wPlane[c][j - 1] (the column of the output).
    std::vector<double> sums(static_cast<std::size_t>(k * (n + 1)), 0.0);
    std::vector<double*> dPlane(k + 1), wPlane(k + 1);
    for (std::int64_t c = 1; c <= k; ++c) {
        dPlane[c] = sums.data() + (c - 1) * (n + 1);
        wPlane[c] = memberships + n * (c - 1);
    }
    std::vector<double> S(k + 1), E(k + 1), p(k + 1), change(k + 1);
    std::vector<double> row(n + 1); // d(i, j) of the object being updated

    // Largest dissimilarity, for the silhouettes' starting neighbour distance.
    double largest = 0.0;
    const std::int64_t slotCount = packedSlotCount(n);
    for (std::int64_t slot = 2; slot <= slotCount; ++slot)
        if (dissimilarities[slot - 1] > largest)
            largest = dissimilarities[slot - 1];

    startingMemberships(memberships, objectCount, clusterCount);

    inGroups(k, [&](auto group, std::int64_t c) {
        initialGroup<decltype(group)::value>(&dPlane[c], &wPlane[c], &S[c], &E[c], row.data(),
                                             dissimilarities, n);
    });
    double objective = 0.0;
    for (std::int64_t c = 1; c <= k; ++c)
        objective += E[c] / (2.0 * S[c]);
    double previous = objective;

    std::int64_t sweeps = 1;
    for (;;) {
        for (std::int64_t i = 1; i <= n; ++i) {
            gatherRow(row.data(), dissimilarities, i, n);

            // Reciprocal derivatives of Z, normalised; the negative ones
            // are clipped and the rest shared out again.
            double total = 0.0;
            for (std::int64_t c = 1; c <= k; ++c) {
                const double A = 2.0 * S[c];
                p[c] = A * S[c] / (A * dPlane[c][i] - E[c]);
                total += p[c];
            }
            double negative = 0.0;
            for (std::int64_t c = 1; c <= k; ++c) {
                p[c] = p[c] / total;
                if (p[c] <= 0.0)
                    negative += p[c];
            }
            for (std::int64_t c = 1; c <= k; ++c) {
                if (p[c] <= 0.0)
                    p[c] = 0.0;
                const double share = p[c] / (1.0 - negative);
                p[c] = share * share;
                S[c] = (S[c] + p[c]) - wPlane[c][i - 1];
                change[c] = p[c] - wPlane[c][i - 1];
            }
            inGroups(k, [&](auto group, std::int64_t c) {
                updateGroup<decltype(group)::value>(&dPlane[c], &wPlane[c], &E[c], &change[c], row.data(), i,
                                                    n);
            });
            for (std::int64_t c = 1; c <= k; ++c)
                wPlane[c][i - 1] = p[c];
        }

        objective = 0.0;
        for (std::int64_t c = 1; c <= k; ++c)
            objective += E[c] / (2.0 * S[c]);
        // Stops on convergence, on a rise and on NaN (the comparison fails).
        if (previous / objective - 1.0 > kTolerance) {
            if (sweeps == kSweepLimit)
                break;
            sweeps = sweeps + 1;
            previous = objective;
        } else {
            break;
        }
    }
    iterationRecord[0] = static_cast<double>(sweeps);
    iterationRecord[1] = objective;

    double coefficient = 0.0;
    for (std::int64_t c = 1; c <= k; ++c)
        coefficient += S[c] / static_cast<double>(n);
    coefficients[0] = coefficient;
    coefficients[1] = (static_cast<double>(k) * coefficient - 1.0) / static_cast<double>(k - 1);

    for (std::int64_t c = 1; c <= k; ++c)
        for (std::int64_t i = 1; i <= n; ++i)
            wPlane[c][i - 1] = std::pow(wPlane[c][i - 1], 1.0 / kExponent);

    const std::int32_t crispCount = crispClustering(memberships, crisp, objectCount, clusterCount);
    if (crispCount > 1 && crispCount < objectCount)
        fuzzySilhouettes(silhouettes, crisp, crispCount, objectCount, dissimilarities, largest);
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

void fuzzySilhouettes(double* table, const std::int32_t* crisp, std::int32_t clusterCount,
                      std::int32_t objectCount, const double* dissimilarities, double largest)
{
    const std::int64_t n = objectCount;
    const std::int64_t K = clusterCount;
    auto d = [&](std::int64_t i, std::int64_t j) { return dissimilarities[rowPairSlot(i, j, n) - 1]; };
    auto cell = [&](std::int64_t r, std::int64_t column) -> double& {
        return table[(r - 1) + n * (column - 1)];
    };

    std::vector<std::int64_t> size(K + 1, 0);
    for (std::int64_t j = 1; j <= n; ++j)
        size[crisp[j - 1]] += 1;

    std::vector<std::int64_t> members(n + 1);
    std::vector<double> width(n + 1), order(n + 1);
    std::vector<std::int32_t> neighbour(n + 1);
    std::vector<double> total(K + 1); // sums of d(i, j) over the members j of each cluster
    std::int64_t r = 0;
    for (std::int32_t h = 1; h <= K; ++h) {
        std::int64_t t = 0;
        for (std::int64_t j = 1; j <= n; ++j)
            if (crisp[j - 1] == h)
                members[++t] = j;

        for (std::int64_t m = 1; m <= t; ++m) {
            const std::int64_t i = members[m];
            // One pass over all objects gives each cluster's sum in
            // increasing object order, as a scan per cluster would.
            for (std::int64_t g = 1; g <= K; ++g)
                total[g] = 0.0;
            for (std::int64_t j = 1; j <= n; ++j)
                if (j != i)
                    total[crisp[j - 1]] += d(i, j);

            double best = 1.1 * largest + 1.0;
            std::int32_t nearest = -1;
            for (std::int32_t g = 1; g <= K; ++g) {
                if (g == h)
                    continue;
                const double mean = total[g] / static_cast<double>(size[g]);
                if (best > mean) { // strict: the lowest-numbered cluster wins ties
                    best = mean;
                    nearest = g;
                }
            }
            neighbour[m] = nearest;

            double s = 0.0;
            if (t > 1) {
                const double a = total[h] / static_cast<double>(t - 1);
                const double b = best;
                if (std::isnan(a) || std::isnan(b)) {
                    s = a + b; // NaN: no comparison of the table holds
                } else if (a > 0.0 && b > 0.0) {
                    if (a < b)
                        s = 1.0 - a / b;
                    else if (a > b)
                        s = b / a - 1.0;
                    else
                        s = 0.0;
                    if (s <= -1.0)
                        s = -1.0;
                    if (s >= 1.0)
                        s = 1.0;
                } else if (a > 0.0) {
                    s = -1.0;
                } else if (b > 0.0) {
                    s = 1.0;
                } else {
                    s = 0.0;
                }
            }
            width[m] = s;
            order[m] = s;
        }

        // Selection sort by decreasing width, earliest of equal widths first.
        // Members whose width is NaN are never the larger: once only they
        // remain, they are taken in list order.
        constexpr double kTaken = -3.0;
        for (std::int64_t pass = 1; pass <= t; ++pass) {
            double running = -2.0;
            std::int64_t pick = 0;
            for (std::int64_t m = 1; m <= t; ++m) {
                if (order[m] > running) {
                    running = order[m];
                    pick = m;
                }
            }
            if (pick == 0)
                for (std::int64_t m = 1; m <= t && pick == 0; ++m)
                    if (order[m] != kTaken)
                        pick = m;
            order[pick] = kTaken;
            r = r + 1;
            cell(r, 1) = h;
            cell(r, 2) = neighbour[pick];
            cell(r, 3) = width[pick];
            cell(r, 4) = static_cast<double>(members[pick]);
        }
    }
}
