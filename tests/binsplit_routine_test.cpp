// SPDX-License-Identifier: BSD-3-Clause
// monotheticClustering called directly: data checks, filling, splitting.
#include "mono/monothetic_clustering.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

const double NaN = std::nan("");

struct Result {
    std::vector<double> order, variable, step;
};

Result cluster(std::int32_t n, std::int32_t p, const std::vector<double>& data)
{
    Result r{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    mono::monotheticClustering(r.order.data(), r.variable.data(), r.step.data(), n, p, data.data());
    return r;
}

// Objects given one by one, each with its p values (object i is column i).
Result clusterObjects(const std::vector<std::vector<double>>& objects)
{
    std::vector<double> data;
    for (const auto& o : objects)
        data.insert(data.end(), o.begin(), o.end());
    return cluster(static_cast<std::int32_t>(objects.size()), static_cast<std::int32_t>(objects.at(0).size()),
                   data);
}

bool allZero(const Result& r)
{
    auto zero = [](const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(), [](double e) { return e == 0.0; });
    };
    return zero(r.order) && zero(r.variable) && zero(r.step);
}

bool isPermutation(const std::vector<double>& order)
{
    std::vector<double> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t q = 0; q < sorted.size(); ++q)
        if (sorted[q] != static_cast<double>(q + 1))
            return false;
    return true;
}

struct CheckCase {
    std::string name;
    std::vector<std::vector<double>> objects;
    bool refused;
};

TEST(BinsplitChecks, RefusalRules)
{
    const std::vector<CheckCase> cases = {
        {"complete data", {{1, 1}, {0, 0}, {1, 0}}, false},
        {"n = 4, one value missing", {{1, 1}, {0, 0}, {1, 0}, {0, 2}}, false},
        {"n = 4, two missing reach half = 2", {{1, 1}, {0, 0}, {1, NaN}, {0, 2}}, true},
        {"n = 5, two missing are below half = 3", {{1, 1}, {0, 0}, {1, 1}, {0, NaN}, {1, 5}}, false},
        {"n = 5, three missing reach half = 3", {{1, 1}, {0, NaN}, {1, 1}, {0, -1}, {1, 5}}, true},
        {"constant complete variable, nothing missing", {{1, 0, 1}, {1, 0, 0}, {1, 0, 1}}, false},
        {"constant complete variable, a value missing elsewhere",
         {{1, 0, 1}, {1, 1, 0}, {1, 0, 1}, {1, 1, 0}, {1, 0, 2}},
         true},
        {"no complete variable", {{1, 2}, {0, 1}, {NaN, 0}, {1, 1}, {0, 0}}, true},
        {"an object with every value missing", {{1, 1}, {0, 0}, {1, 0}, {0, 1}, {2, NaN}}, true},
        {"missing variable whose present values are all 0", {{1, 0}, {0, 0}, {1, 2}, {0, 0}, {1, 0}}, false},
        {"infinite values count as missing", {{1, 1}, {0, INFINITY}, {1, 0}, {0, 1}, {1, -INFINITY}}, false},
        {"values near 0 and 1 count as missing",
         {{1, 1}, {0, 1e-300}, {1, 0}, {0, 1}, {1, 1.0000000000000002}},
         false},
    };
    for (const CheckCase& c : cases) {
        Result r = clusterObjects(c.objects);
        if (c.refused)
            EXPECT_TRUE(allZero(r)) << c.name;
        else
            EXPECT_TRUE(isPermutation(r.order)) << c.name;
    }
}

TEST(BinsplitChecks, NoVariablesRefusesEveryObject)
{
    Result r = cluster(3, 0, {});
    EXPECT_TRUE(allZero(r));
    EXPECT_EQ(r.order.size(), 3u);
}

// The largest variable count with no object: nothing to hold, so nothing
// sized by p may be allocated (three such arrays would take 48 GB).
TEST(BinsplitChecks, NoObjectsGivesEmptyRows)
{
    for (std::int32_t p : {0, 2, std::numeric_limits<std::int32_t>::max()}) {
        Result r = cluster(0, p, {});
        EXPECT_TRUE(r.order.empty() && r.variable.empty() && r.step.empty());
    }
}

// The filling is seen through the split: a wrong fill separates object 4
// from object 2, which the right one makes identical to it.
TEST(BinsplitFilling, PositiveAssociationCopiesTheVariable)
{
    // t = 2*2 - 0*0 = 4: object 4 gets 0, becoming (0, 0) like object 2.
    Result r = clusterObjects({{1, 1}, {0, 0}, {1, 1}, {0, 2}});
    EXPECT_EQ(r.order, (std::vector<double>{1, 3, 2, 4}));
    EXPECT_EQ(r.variable, (std::vector<double>{0, 0, 1, 0}));
    EXPECT_EQ(r.step, (std::vector<double>{0, 0, 1, 0}));
}

TEST(BinsplitFilling, NegativeAssociationCopiesTheComplement)
{
    // t = 1*0 - 2*1 = -2: object 4 gets 1 - 0 = 1, becoming (0, 1) like object 2.
    Result r = clusterObjects({{1, 0}, {0, 1}, {1, 0}, {0, 2}});
    EXPECT_EQ(r.order, (std::vector<double>{1, 3, 2, 4}));
    EXPECT_EQ(r.variable, (std::vector<double>{0, 0, 1, 0}));
    EXPECT_EQ(r.step, (std::vector<double>{0, 0, 1, 0}));
}

TEST(BinsplitFilling, TieGoesToTheHigherVariableWithItsOwnSign)
{
    // Variable 3 of object 5 is missing. Against variable 1, t = 2*0 - 2*1 = -2
    // (fill 1 - 1 = 0); against variable 2, t = 2*1 - 2*0 = 2 (fill 1). Variable 2
    // wins the tie, object 5 becomes (1, 1, 1) and is split off in pass 3; with
    // the fill 0 it would stay with object 4.
    Result r = clusterObjects({{0, 0, 0}, {0, 0, 0}, {0, 1, 1}, {1, 1, 0}, {1, 1, 2}});
    EXPECT_EQ(r.order, (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(r.variable, (std::vector<double>{0, 0, 2, 1, 3}));
    EXPECT_EQ(r.step, (std::vector<double>{0, 0, 1, 2, 3}));
}

TEST(BinsplitFilling, AllZeroVariableIsFilled)
{
    // t = 2*0 - 3*0 = 0, sign +1: object 3 gets 1 from variable 1 and splits off.
    Result r = clusterObjects({{1, 0}, {0, 0}, {1, 2}, {0, 0}, {1, 0}});
    EXPECT_EQ(r.order, (std::vector<double>{1, 5, 3, 2, 4}));
    EXPECT_EQ(r.variable, (std::vector<double>{0, 0, 2, 1, 0}));
    EXPECT_EQ(r.step, (std::vector<double>{0, 0, 2, 1, 0}));
}

TEST(BinsplitFilling, ProductsBeyond32Bits)
{
    // m objects (0, 0), m - 1 objects (1, 1) and one (1, missing), m = 65535:
    // t = m * (m - 1) - 1 * 0 = 4 294 770 690 is positive (a 32-bit product
    // would turn negative), so the missing value is copied: 1. The data then
    // fall into two groups of identical objects, separated once.
    const std::int32_t m = 65535, n = 2 * m;
    std::vector<double> data(static_cast<std::size_t>(2) * n, 0.0);
    for (std::int32_t i = m; i < n; ++i)
        data[2 * i] = data[2 * i + 1] = 1.0;
    data[2 * (n - 1) + 1] = NaN;
    Result r = cluster(n, 2, data);
    for (std::int32_t q = 0; q < n; ++q) {
        ASSERT_EQ(r.order[q], q + 1.0);
        ASSERT_EQ(r.variable[q], q == m ? 1.0 : 0.0) << "position " << q + 1;
        ASSERT_EQ(r.step[q], q == m ? 1.0 : 0.0) << "position " << q + 1;
    }
}

TEST(BinsplitFilling, CallersDataUnchanged)
{
    const std::vector<double> data = {1, 1, 0, 0, 1, 1, 0, 2, 1, NaN};
    std::vector<double> copy = data;
    Result r = cluster(5, 2, copy);
    ASSERT_TRUE(isPermutation(r.order));
    EXPECT_EQ(copy[7], 2.0);
    EXPECT_TRUE(std::isnan(copy[9]));
    for (std::size_t e = 0; e < 7; ++e)
        EXPECT_EQ(copy[e], data[e]);
}

struct SplitCase {
    std::string name;
    std::vector<std::vector<double>> objects;
    std::vector<double> order, variable, step;
};

TEST(BinsplitSplitting, Examples)
{
    const std::vector<SplitCase> cases = {
        {"equal sums: variable 1 first",
         {{1, 1}, {0, 0}, {1, 0}, {0, 1}},
         {1, 3, 2, 4},
         {0, 2, 1, 2},
         {0, 2, 1, 2}},
        {"identical variables 1 and 2 tie, then both halves by variable 3",
         {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, {1, 1, 0}},
         {1, 3, 7, 2, 5, 4, 6},
         {0, 0, 3, 1, 0, 3, 0},
         {0, 0, 2, 1, 0, 2, 0}},
        {"one variable", {{1}, {0}, {1}, {1}, {0}}, {1, 3, 4, 2, 5}, {0, 0, 0, 1, 0}, {0, 0, 0, 1, 0}},
        {"every variable constant", {{1, 0}, {1, 0}, {1, 0}}, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}},
        {"one object", {{1, 0, 1}}, {1}, {0}, {0}},
        // Pass 2 makes (1, 2) final and walks past it to split (3, 4).
        {"the walk passes a final cluster",
         {{1, 1}, {1, 1}, {0, 0}, {0, 1}},
         {1, 2, 3, 4},
         {0, 0, 1, 2},
         {0, 0, 1, 2}},
        // Pass 2 splits (1, 2, 4) into (1) and (2, 4); the new group (2, 4)
        // waits for pass 3.
        {"a group made in a pass waits for the next one",
         {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {0, 1, 0}},
         {1, 2, 4, 3},
         {0, 2, 3, 1},
         {0, 2, 3, 1}},
    };
    for (const SplitCase& c : cases) {
        Result r = clusterObjects(c.objects);
        EXPECT_EQ(r.order, c.order) << c.name;
        EXPECT_EQ(r.variable, c.variable) << c.name;
        EXPECT_EQ(r.step, c.step) << c.name;
    }
}

TEST(BinsplitSplitting, LargerSumWinsOverLowerNumber)
{
    // Variable 1 is unrelated to variables 2 and 3, which are identical:
    // S(1) = 0 + 0, S(2) = S(3) = 4, so variable 2 splits first.
    Result r = clusterObjects({{1, 1, 1}, {0, 1, 1}, {1, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(r.order, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(r.variable, (std::vector<double>{0, 1, 2, 1}));
    EXPECT_EQ(r.step, (std::vector<double>{0, 2, 1, 2}));
}

// Random data rich in repeated objects, checked for what every result must
// satisfy: order is a permutation, the marks of outputs 2 and 3 sit exactly at
// the group starts, the final groups are the classes of identical objects,
// and each mark's variable tells the neighbours across it apart.
TEST(BinsplitSplitting, RandomStructure)
{
    std::mt19937 rng(20261230);
    for (int trial = 0; trial < 400; ++trial) {
        const std::int32_t n = 1 + static_cast<std::int32_t>(rng() % 40);
        const std::int32_t p = 1 + static_cast<std::int32_t>(rng() % 6);
        const int patterns = 1 + static_cast<int>(rng() % 6);
        std::vector<std::vector<double>> proto(patterns, std::vector<double>(p));
        for (auto& v : proto)
            for (double& e : v)
                e = static_cast<double>(rng() % 2);
        std::vector<double> data;
        for (std::int32_t i = 0; i < n; ++i) {
            std::vector<double> o = proto[rng() % patterns];
            if (rng() % 8 == 0)
                o[rng() % p] = static_cast<double>(rng() % 2);
            data.insert(data.end(), o.begin(), o.end());
        }
        auto object = [&](double number) {
            const std::size_t i = static_cast<std::size_t>(number) - 1;
            return std::vector<double>(data.begin() + i * p, data.begin() + (i + 1) * p);
        };

        Result r = cluster(n, p, data);
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_TRUE(isPermutation(r.order));
        EXPECT_EQ(r.variable[0], 0.0);
        EXPECT_EQ(r.step[0], 0.0);
        std::vector<std::size_t> groupStart = {0};
        for (std::int32_t q = 1; q < n; ++q) {
            ASSERT_EQ(r.variable[q] != 0.0, r.step[q] != 0.0) << "position " << q + 1;
            if (r.variable[q] == 0.0) {
                EXPECT_EQ(object(r.order[q]), object(r.order[q - 1])) << "position " << q + 1;
                continue;
            }
            groupStart.push_back(q);
            EXPECT_GE(r.variable[q], 1.0);
            EXPECT_LE(r.variable[q], p);
            EXPECT_GE(r.step[q], 1.0);
            const std::size_t v = static_cast<std::size_t>(r.variable[q]) - 1;
            EXPECT_NE(object(r.order[q])[v], object(r.order[q - 1])[v]) << "position " << q + 1;
        }
        // Different groups never hold identical objects.
        for (std::size_t g = 0; g < groupStart.size(); ++g)
            for (std::size_t h = g + 1; h < groupStart.size(); ++h)
                EXPECT_NE(object(r.order[groupStart[g]]), object(r.order[groupStart[h]]));
    }
}

// With missing values the data are either refused (all zero) or clustered.
TEST(BinsplitChecks, RandomMissingValuesRefuseOrCluster)
{
    std::mt19937 rng(7);
    const double codes[] = {0, 1, 0, 1, 0, 1, 2, NaN, -1};
    int refused = 0, clustered = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const std::int32_t n = 1 + static_cast<std::int32_t>(rng() % 12);
        const std::int32_t p = 1 + static_cast<std::int32_t>(rng() % 4);
        std::vector<double> data(static_cast<std::size_t>(n) * p);
        for (double& e : data)
            e = codes[rng() % 9];
        Result r = cluster(n, p, data);
        if (allZero(r)) {
            ++refused;
        } else {
            ++clustered;
            EXPECT_TRUE(isPermutation(r.order)) << "trial " << trial;
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(clustered, 0);
}

} // namespace
