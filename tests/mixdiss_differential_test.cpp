// SPDX-License-Identifier: BSD-3-Clause
// The fast computeDissimilarities against its literal twin, bit for bit, on
// random tables rich in ties, missing codes, odd flags and NaN.
#include "dissim/compute_dissimilarities.hpp"
#include "dissim/pair_dissimilarity.hpp"
#include "reference/mixdiss_literal.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

struct Table {
    std::int32_t n = 0, p = 0;
    std::vector<double> data, code, flag, type;
};

// Same bits, except that any NaN equals any NaN: the fast routine, and the
// per-pair rule other modules call (both ways round), against the literal
// twin; the routine on several threads against itself on one.
void expectSame(const Table& t, std::int32_t metric, const std::string& what)
{
    const std::size_t pairs = static_cast<std::size_t>(dissim::dissimilarityCount(t.n));
    // Sentinels tell an unwritten slot from a written one.
    std::vector<double> fast(pairs, 777.0), slow(pairs, -777.0);
    dissim::computeDissimilarities(fast.data(), t.n, t.p, t.data.data(), t.code.data(), t.flag.data(),
                                   t.type.data(), metric, 8);
    literal::computeDissimilarities(slow.data(), t.n, t.p, t.data.data(), t.code.data(), t.flag.data(),
                                    t.type.data(), metric);
    for (std::size_t e = 0; e < pairs; ++e)
        ASSERT_TRUE(testsupport::sameBitsOrBothNaN(fast[e], slow[e]))
            << what << " metric " << metric << ": position " << e << " is " << fast[e] << ", literal "
            << slow[e];
    // The rows split over 2, 3 and 8 threads give the same bits.
    for (int blocks : {2, 3, 8}) {
        std::vector<double> split(pairs, 555.0);
        dissim::computeDissimilaritiesInBlocks(split.data(), t.n, t.p, t.data.data(), t.code.data(),
                                               t.flag.data(), t.type.data(), metric, blocks);
        ASSERT_TRUE(testsupport::sameBits(split, fast))
            << what << " metric " << metric << " blocks " << blocks;
    }

    const dissim::Variables vars{t.p, t.code.data(), t.flag.data(), t.type.data(), metric};
    const bool allNumeric = dissim::allNumericMode(t.p, t.type.data());
    std::size_t e = 0;
    for (std::int64_t i = 2; i <= t.n; ++i)
        for (std::int64_t j = 1; j < i; ++j, ++e) {
            const dissim::ObjectValues a{t.data.data() + (i - 1), t.n}, b{t.data.data() + (j - 1), t.n};
            ASSERT_TRUE(
                testsupport::sameBitsOrBothNaN(dissim::pairDissimilarity(vars, allNumeric, a, b), slow[e]))
                << what << " metric " << metric << ": pair " << i << ", " << j;
            ASSERT_TRUE(
                testsupport::sameBitsOrBothNaN(dissim::pairDissimilarity(vars, allNumeric, b, a), slow[e]))
                << what << " metric " << metric << ": pair " << j << ", " << i;
        }
}

// n x p values from a handful of levels (ties everywhere), with a
// share of the variable's code, of NaN and of other specials.
Table randomTable(std::mt19937& rng, std::int32_t n, std::int32_t p, bool numericTypes)
{
    Table t;
    t.n = n;
    t.p = p;
    auto pick = [&](int hi) { return std::uniform_int_distribution<int>(0, hi)(rng); };
    const double flags[] = {1.0, 1.0, 1.0, 0.5, 0.0, -0.0, -1.0, -1.0, NaN, Inf, -Inf};
    const double codes[] = {0.0, 1.0, -2.0, 9.0, NaN};
    for (std::int32_t v = 0; v < p; ++v) {
        t.flag.push_back(flags[pick(10)]);
        t.code.push_back(codes[pick(4)]);
    }
    if (numericTypes) {
        // Codes that add up to 4p: all 4, or pairs of 3 and 5.
        t.type.assign(p, 4.0);
        for (std::int32_t v = 0; v + 1 < p; v += 2)
            if (pick(2) == 0) {
                t.type[v] = 3.0;
                t.type[v + 1] = 5.0;
            }
    } else {
        const double types[] = {1.0, 2.0, 3.0, 4.0, 0.0, NaN};
        for (std::int32_t v = 0; v < p; ++v)
            t.type.push_back(types[pick(5)]);
    }
    const double levels[] = {0.0, 0.5, -1.0, 0.1, 1.0 / 3.0, -0.7, 1e8, 2.2};
    const int special = pick(3); // how often a special value shows
    t.data.resize(static_cast<std::size_t>(n) * p);
    for (std::int32_t v = 0; v < p; ++v)
        for (std::int32_t i = 0; i < n; ++i) {
            // Few distinct values, some of them inexact, so that a sum
            // taken in another order rounds differently.
            double x = levels[pick(7)];
            const int r = pick(40);
            if (r < special * 3)
                x = t.code[v];
            else if (r == 39 && special > 0)
                x = NaN;
            else if (r == 38 && special > 1)
                x = pick(1) ? Inf : -Inf;
            t.data[static_cast<std::size_t>(i) + static_cast<std::size_t>(n) * v] = x;
        }
    return t;
}

TEST(MixdissDifferential, RandomTablesFullOfTies)
{
    std::mt19937 rng(77031);
    const std::int32_t metrics[] = {1, 2, 0, -5};
    for (int trial = 0; trial < 400; ++trial) {
        const std::int32_t n = std::uniform_int_distribution<int>(0, 40)(rng);
        const std::int32_t p = std::uniform_int_distribution<int>(0, 11)(rng);
        const bool numeric = trial % 4 != 3;
        const Table t = randomTable(rng, n, p, numeric);
        expectSame(t, metrics[trial % 4], "trial " + std::to_string(trial));
    }
}

// Rows longer than one block of pairs, and every count of variables left
// over after the groups of four.
TEST(MixdissDifferential, RowsAcrossBlocks)
{
    std::mt19937 rng(5151);
    const std::int32_t sizes[] = {255, 257, 258, 300, 513};
    int trial = 0;
    for (std::int32_t n : sizes)
        for (std::int32_t p : {1, 4, 5, 7, 10}) {
            Table t = randomTable(rng, n, p, true);
            expectSame(t, 1 + trial % 2, "n " + std::to_string(n) + " p " + std::to_string(p));
            // The same data with every variable complete: the tight loop.
            t.flag.assign(p, 1.0);
            expectSame(t, 2 - trial % 2, "complete n " + std::to_string(n) + " p " + std::to_string(p));
            ++trial;
        }
}

// The edge cases the module's own tests pin, through both routines.
TEST(MixdissDifferential, PinnedEdgeCases)
{
    const struct {
        const char* name;
        Table t;
    } cases[] = {
        {"no variables", {4, 0, {}, {}, {}, {}}},
        {"one object", {1, 3, {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {4, 4, 4}}},
        {"no objects", {0, 2, {}, {0, 0}, {1, 1}, {4, 4}}},
        {"3-4-5", {2, 2, {0, 3, 0, 4}, {0, 0}, {1, 1}, {4, 4}}},
        {"one value coded missing", {2, 2, {0, 3, 0, 4}, {0, 4}, {1, -1}, {4, 4}}},
        {"every value missing", {3, 2, {9, 9, 9, 9, 9, 9}, {9, 9}, {0, -1}, {4, 4}}},
        {"NaN flags only", {3, 2, {1, 2, 3, 4, 5, 6}, {0, 0}, {NaN, NaN}, {4, 4}}},
        {"NaN code never matches", {3, 1, {NaN, 1, 2}, {NaN}, {-1}, {4}}},
        {"types 3 and 5", {3, 2, {1, 2, 4, 0, 2, 2}, {0, 0}, {1, 1}, {3, 5}}},
        {"flag 0 on numeric", {3, 2, {1, 2, 4, 0, 2, 2}, {2, 2}, {0, 1}, {4, 4}}},
        {"mixed example", {2, 3, {1, 0, 5, 5, 0.2, 0.7}, {0, 0, 0}, {1, 1, 1}, {1, 2, 4}}},
    };
    for (const auto& c : cases)
        for (std::int32_t metric : {1, 2})
            expectSame(c.t, metric, c.name);
}

// Large enough for the size rule to split the rows over threads: the thread
// count the routine is given changes no bit, in either mode.
TEST(MixdissDifferential, ThreadCountsGiveTheSameBits)
{
    std::mt19937 rng(8080);
    for (bool numeric : {true, false}) {
        const Table t = randomTable(rng, 1500, 8, numeric);
        std::vector<std::vector<double>> results;
        for (int threads : {1, 2, 3, 8}) {
            std::vector<double> out(static_cast<std::size_t>(dissim::dissimilarityCount(t.n)), 555.0);
            dissim::computeDissimilarities(out.data(), t.n, t.p, t.data.data(), t.code.data(), t.flag.data(),
                                           t.type.data(), 2, threads);
            results.push_back(out);
        }
        for (std::size_t r = 1; r < results.size(); ++r)
            EXPECT_TRUE(testsupport::sameBits(results[r], results[0]))
                << (numeric ? "numeric" : "mixed") << r;
    }
}

} // namespace
