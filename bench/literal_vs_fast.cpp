// SPDX-License-Identifier: BSD-3-Clause
// Each module's routine against its plain, literal twin from reference/
// on the same generated input: time of one literal call (best of three when
// under a second), best of a few fast calls, the speed-up, and whether every output agrees bit for bit (any NaN
// equal to any NaN). Buffers are allocated and zero-filled outside the
// clock, as the host does before a routine runs.
//
//   literal_vs_fast [CASE...]   (default: every case; see the table below)
// Built by bench/CMakeLists.txt; routines linked statically.
#include "common/thread_setting.hpp"
#include "dissim/compute_dissimilarities.hpp"
#include "fuzzy/fuzzy_partition.hpp"
#include "hier/build_hierarchy.hpp"
#include "medoid/partition_around_medoids.hpp"
#include "plotgeom/prepare_classical_scaling.hpp"
#include "plotgeom/spanning_ellipsoid.hpp"
#include "robust/medcouple.hpp"
#include "robust/pair_diff_scale.hpp"

#include "reference/ellipsehull_literal.hpp"
#include "reference/fuzzypart_literal.hpp"
#include "reference/hiertree_literal.hpp"
#include "reference/mdsprep_literal.hpp"
#include "reference/medoidpart_literal.hpp"
#include "reference/mixdiss_literal.hpp"
#include "reference/robust_literal.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// All outputs of one call, as byte blocks compared element by element.
struct Outputs {
    std::vector<std::vector<double>> doubles;
    std::vector<std::vector<std::int32_t>> ints;
};

// Integers are compared by value but doubles by their bytes, so 0.0 against -0.0 counts as a
// difference although == would accept it.
bool same(const Outputs& a, const Outputs& b)
{
    // The number of double blocks is checked first because the loop below indexes both vectors
    // with the same `o`.
    if (a.ints != b.ints || a.doubles.size() != b.doubles.size())
        return false;
    for (std::size_t o = 0; o < a.doubles.size(); ++o) {
        const auto& x = a.doubles[o];
        const auto& y = b.doubles[o];
        if (x.size() != y.size())
            return false;
        // When x[e] is NaN only the NaN-ness of y[e] counts, not its payload. A number against a
        // NaN fails in either direction, since their bytes differ.
        for (std::size_t e = 0; e < x.size(); ++e)
            if (!(std::isnan(x[e]) ? std::isnan(y[e]) : std::memcmp(&x[e], &y[e], sizeof(double)) == 0))
                return false;
    }
    return true;
}

double seconds(const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// make(literal) returns fresh zeroed outputs and the call that fills them.
using Prepared = std::pair<Outputs, std::function<void(Outputs&)>>;

// Calls `make` anew for each timed run, so no run starts from the outputs of an earlier one and
// the allocation stays outside seconds(). The filling function receives its Outputs as an argument
// and takes the data pointers only then, which keeps it valid after the pair has been moved.
// Everything runs before compare() returns, so callers may let the functions refer to their local
// inputs.
void compare(const std::string& name, const std::function<Prepared(bool)>& make, int fastRepeats = 3)
{
    Prepared slow = make(true);
    double tl = seconds([&] { slow.second(slow.first); });
    // The limit is tested against the best time so far: a first call of 1.2 s stays the only one,
    // while one of 0.4 s is followed by two more.
    for (int r = 1; r < 3 && tl < 1.0; ++r) { // short calls: best of three
        Prepared again = make(true);
        tl = std::min(tl, seconds([&] { again.second(again.first); }));
    }
    // Starts above any real time, so the first fast run replaces it.
    double tf = 1e300;
    Outputs last;
    for (int r = 0; r < fastRepeats; ++r) {
        Prepared fast = make(false);
        tf = std::min(tf, seconds([&] { fast.second(fast.first); }));
        // Only the outputs of the last fast run are kept. They are compared with those of the
        // first literal run, as the repeats of the literal call serve the clock alone.
        last = std::move(fast.first);
    }
    std::printf("| %s | %.4f s | %.4f s | %.2f | %s |\n", name.c_str(), tl, tf, tl / tf,
                same(slow.first, last) ? "equal" : "DIFFER");
    // Shows each row as soon as its case ends, also when the output goes to a file or pipe, since
    // a later case may take minutes.
    std::fflush(stdout);
}

// The result is n by dims, stored column by column: variable v of point i is at x[i + n * v],
// which is how distance() reads it. The same seed gives the same points on each run with the same
// standard library.
std::vector<double> normalPoints(std::int64_t n, int dims, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<double> x(static_cast<std::size_t>(n * dims));
    for (double& v : x)
        v = normal(rng);
    return x;
}

// The threads of the fast routines, from MEXCLUSTER_THREADS as a module
// reads it.
int threads()
{
    // A function-local static, so the environment is read at the first call and later cases use
    // the same count.
    static const int count = parallel::threadSettingFromEnvironment().threads;
    return count;
}

// Euclidean distance of the zero-based points a and b. The 5 is fixed here, so `x` must hold at
// least five columns of n values, as the callers arrange by asking normalPoints() for 5
// dimensions.
double distance(const std::vector<double>& x, std::int64_t n, std::int64_t a, std::int64_t b)
{
    double s = 0.0;
    for (int v = 0; v < 5; ++v) {
        const double d = x[a + n * v] - x[b + n * v];
        s = s + d * d;
    }
    return std::sqrt(s);
}

// Leading 0, then (2,1), (3,1), (3,2), ... or, rowWise, (1,2), (1,3), ...
std::vector<double> packed(std::int64_t n, bool rowWise)
{
    const std::vector<double> x = normalPoints(n, 5, 1000 + n);
    std::vector<double> d{0.0};
    // Both orders come from one pair of loops over zero-based indices. For n = 3, rowWise gives
    // (0,1), (0,2), (1,2), while the other order has nothing for i = 0 and then gives (1,0),
    // (2,0), (2,1). Either way the vector ends up with 1 + n(n-1)/2 values, here 4.
    for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t j = rowWise ? i + 1 : 0; j < (rowWise ? n : i); ++j)
            d.push_back(distance(x, n, i, j));
    return d;
}

void medoidCase(std::int32_t n, std::int32_t k)
{
    const std::vector<double> d = packed(n, false);
    // The last argument limits the fast routine to one run, so its time is a single measurement
    // and not a minimum.
    compare(
        "medoidpart n = " + std::to_string(n) + ", k = " + std::to_string(k),
        [&](bool literal) {
            Outputs o;
            // The positions in these two lists are what f[...] and i[...] mean in the call below,
            // so a block that is moved or inserted here must be renumbered there. The first block
            // is as long as `d`, the leading 0 included.
            o.doubles = {std::vector<double>(d.size()), std::vector<double>(k),
                         std::vector<double>(1),        std::vector<double>(2),
                         std::vector<double>(5 * k),    std::vector<double>(4 * n)};
            o.ints = {std::vector<std::int32_t>(k), std::vector<std::int32_t>(n),
                      std::vector<std::int32_t>(k)};
            // `d` is captured by reference and lives until medoidCase() returns. `literal` has to
            // be copied, because it is a parameter of the outer lambda, which has already returned
            // when this function runs.
            return Prepared(std::move(o), [&d, n, k, literal](Outputs& o) {
                auto& f = o.doubles;
                auto& i = o.ints;
                // The struct takes integer and double blocks in mixed order, so the indices of f
                // and i advance separately: i[0] stands between f[2] and f[3], and i[1] between
                // f[3] and f[4].
                const medoid::Outputs out{f[0].data(), f[1].data(), f[2].data(), i[0].data(), f[3].data(),
                                          i[1].data(), f[4].data(), f[5].data(), i[2].data()};
                if (literal)
                    literal::partitionAroundMedoids(out, n, k, d.data());
                else
                    medoid::partitionAroundMedoids(out, n, k, d.data(), threads());
            });
        },
        1);
}

// `method` and `mode` go to both routines unchanged, and `label` is only for the printed row.
// main() uses mode 1 with methods 1 to 5 for the agnes cases and mode 2 for the divisive one.
void hierCase(std::int32_t n, std::int32_t method, std::int32_t mode, const char* label)
{
    const std::vector<double> d = packed(n, false);
    compare(
        std::string("hiertree ") + label + " n = " + std::to_string(n),
        [&](bool literal) {
            Outputs o;
            o.doubles = {std::vector<double>(n), std::vector<double>(1), std::vector<double>(d.size())};
            // The second block has two entries for each of the n - 1 steps of a tree over n
            // objects: 3998 for n = 2000.
            o.ints = {std::vector<std::int32_t>(n), std::vector<std::int32_t>(2 * n - 2)};
            return Prepared(std::move(o), [&d, n, method, mode, literal](Outputs& o) {
                auto& f = o.doubles;
                auto& i = o.ints;
                if (literal)
                    literal::buildHierarchy(i[0].data(), f[0].data(), f[1].data(), i[1].data(), f[2].data(),
                                            n, d.data(), method, mode);
                else
                    hier::buildHierarchy({i[0].data(), f[0].data(), f[1].data(), i[1].data(), f[2].data()}, n,
                                         d.data(), method, mode, threads());
            });
        },
        1);
}

void fuzzyCase(std::int32_t n, std::int32_t k)
{
    // Unlike the medoid and hierarchy cases, this one needs the row-wise order (1,2), (1,3), ...;
    // the other order has the same length, so a mix-up would not show as a size error.
    const std::vector<double> d = packed(n, true);
    compare("fuzzypart n = " + std::to_string(n) + ", k = " + std::to_string(k), [&](bool literal) {
        Outputs o;
        o.doubles = {std::vector<double>(n * k), std::vector<double>(2), std::vector<double>(2),
                     std::vector<double>(4 * n)};
        o.ints = {std::vector<std::int32_t>(n)};
        return Prepared(std::move(o), [&d, n, k, literal](Outputs& o) {
            auto& f = o.doubles;
            // The literal twin takes the same fuzzy::Outputs struct as the fast routine, so one
            // set of pointers serves both branches.
            const fuzzy::Outputs out{f[0].data(), f[1].data(), o.ints[0].data(), f[2].data(), f[3].data()};
            if (literal)
                literal::fuzzyPartition(out, n, k, d.data());
            else
                fuzzy::fuzzyPartition(out, n, k, d.data(), threads());
        });
    });
}

// Works on the full n by n matrix instead of a packed vector. Both triangles are filled by
// separate distance() calls, and they agree exactly because swapping the points only changes the
// sign of differences that are then squared.
void mdsCase(std::int64_t n, std::int32_t constant)
{
    const std::vector<double> x = normalPoints(n, 5, 2000 + n);
    std::vector<double> d(static_cast<std::size_t>(n * n));
    for (std::int64_t j = 0; j < n; ++j)
        for (std::int64_t i = 0; i < n; ++i)
            d[i + n * j] = i == j ? 0.0 : distance(x, n, i, j);
    compare("mdsprep n = " + std::to_string(n) + ", constant " + std::to_string(constant), [&](bool literal) {
        Outputs o;
        o.doubles = {std::vector<double>(n * n)};
        return Prepared(std::move(o), [&d, n, constant, literal](Outputs& o) {
            if (literal)
                literal::prepareClassicalScaling(o.doubles[0].data(), d.data(), n, constant);
            else
                plotgeom::prepareClassicalScaling(o.doubles[0].data(), d.data(), n, constant, threads());
        });
    });
}

void ellipseCase(std::int64_t n, int dims)
{
    // A column of ones comes first and the coordinates follow, so the matrix has p = dims + 1
    // columns: n = 2000 with 2 dimensions gives 6000 values and p = 3.
    std::vector<double> x(static_cast<std::size_t>(n), 1.0);
    // The seed depends on dims as well as n: n = 2000 uses 23002 to 23005 for 2 to 5 dimensions,
    // so the cases do not share their random numbers.
    const std::vector<double> y = normalPoints(n, dims, 3000 + n * 10 + dims);
    x.insert(x.end(), y.begin(), y.end());
    const std::int64_t p = dims + 1;
    compare("ellipsehull n = " + std::to_string(n) + ", " + std::to_string(dims) + " dimensions",
            [&](bool literal) {
                Outputs o;
                o.doubles = {std::vector<double>(n), std::vector<double>(n), std::vector<double>(1)};
                return Prepared(std::move(o), [&x, n, p, literal](Outputs& o) {
                    auto& f = o.doubles;
                    if (literal)
                        literal::spanningEllipsoid(f[0].data(), f[1].data(), f[2].data(), x.data(), n, p);
                    else
                        plotgeom::spanningEllipsoid(f[0].data(), f[1].data(), f[2].data(), x.data(), n, p,
                                                    threads());
                });
            });
}

void mixCase(std::int32_t n, std::int32_t metric)
{
    const std::int32_t p = 10;
    const std::vector<double> x = normalPoints(n, p, 7000 + n);
    // Type 4 marks each variable as numeric, and a flag of 1 means that it has no missing values,
    // so the 0.0 in `code` is only a filler.
    const std::vector<double> code(p, 0.0), flag(p, 1.0), type(p, 4.0);
    compare("mixdiss all-numeric n = " + std::to_string(n) + ", metric " + std::to_string(metric),
            [&](bool literal) {
                Outputs o;
                o.doubles = {std::vector<double>(static_cast<std::size_t>(dissim::dissimilarityCount(n)))};
                // The tables are captured by reference from mixCase(), which outlives the call.
                // `literal` is listed by value because it belongs to the outer lambda and would
                // dangle otherwise.
                return Prepared(std::move(o), [&, n, metric, literal](Outputs& o) {
                    if (literal)
                        literal::computeDissimilarities(o.doubles[0].data(), n, p, x.data(), code.data(),
                                                        flag.data(), type.data(), metric);
                    else
                        dissim::computeDissimilarities(o.doubles[0].data(), n, p, x.data(), code.data(),
                                                       flag.data(), type.data(), metric, threads());
                });
            });
}

void robustCase(std::int64_t n, bool scale)
{
    std::vector<double> x = normalPoints(n, 1, 4000 + n);
    compare(std::string(scale ? "robscale" : "robskew") + " n = " + std::to_string(n), [&](bool literal) {
        Outputs o;
        o.doubles = {std::vector<double>(1)};
        return Prepared(std::move(o), [&x, n, scale, literal](Outputs& o) {
            double* out = o.doubles[0].data();
            // `scale` chooses between the two estimators and `literal` between their two versions.
            // All four calls write a single value to `out`.
            if (scale && literal)
                literal::pairDiffScale(out, x.data(), n);
            else if (scale)
                robust::pairDiffScale(out, x.data(), n);
            else if (literal)
                literal::medcouple(out, x.data(), n);
            else
                robust::medcouple(out, x.data(), n);
        });
    });
}

} // namespace

int main(int argc, char** argv)
{
    // A case name may stand for several rows of the table. The agnes and diana cases both run the
    // hiertree routine, with different modes.
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"medoidpart", [] { medoidCase(3000, 10); }},
        {"agnes",
         [] {
             // The index is also the method code passed to hierCase(), so the empty entry at 0
             // keeps "average" at 1 and "weighted" at 5.
             const char* names[] = {"", "average", "single", "complete", "ward", "weighted"};
             // The literal search scans every live pair at every step
             // (O(n^3)): some 270 s a method at n = 5000, so 2000 here.
             for (int m = 1; m <= 5; ++m)
                 hierCase(2000, m, 1, names[m]);
         }},
        {"diana", [] { hierCase(1000, 1, 2, "divisive"); }},
        {"fuzzypart", [] { fuzzyCase(1000, 3); }},
        {"mdsprep",
         [] {
             mdsCase(300, 0);
             mdsCase(300, 1);
         }},
        {"ellipsehull",
         [] {
             for (int dims = 2; dims <= 5; ++dims)
                 ellipseCase(2000, dims);
         }},
        {"mixdiss",
         [] {
             mixCase(5000, 1);
             mixCase(5000, 2);
         }},
        {"robust",
         [] {
             robustCase(1000000, true);
             robustCase(1000000, false);
         }},
    };
    std::printf("| Routine, size | Literal | Fast | Speed-up | Bits |\n|---|---|---|---|---|\n");
    for (const auto& c : cases) {
        // Cases run in the order of the table, whatever the order of the arguments, and a name
        // given twice still runs once. A name that matches no case is ignored without a message,
        // so a misspelt one leaves just the table head.
        bool wanted = argc == 1;
        for (int a = 1; a < argc; ++a)
            wanted = wanted || c.first == argv[a];
        if (wanted)
            c.second();
    }
    return 0;
}
