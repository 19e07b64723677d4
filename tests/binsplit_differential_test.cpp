// SPDX-License-Identifier: BSD-3-Clause
// monotheticClustering, which counts its tables over packed bits, against
// its plain twin, which counts them object by object: bit for bit on random
// binary data full of ties (few distinct objects, repeated and constant
// variables), with and without missing values, at sizes on either side of
// the 64-object word.
#include "mono/monothetic_clustering.hpp"
#include "reference/binsplit_literal.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

struct Outputs {
    std::vector<double> order, variable, step;
};

void expectSame(const std::vector<double>& data, std::int32_t n, std::int32_t p, const std::string& what)
{
    Outputs fast{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    Outputs slow = fast;
    mono::monotheticClustering(fast.order.data(), fast.variable.data(), fast.step.data(), n, p, data.data());
    literal::monotheticClustering(slow.order.data(), slow.variable.data(), slow.step.data(), n, p,
                                  data.data());
    EXPECT_TRUE(testsupport::sameBits(fast.order, slow.order)) << what << ": order";
    EXPECT_TRUE(testsupport::sameBits(fast.variable, slow.variable)) << what << ": variable";
    EXPECT_TRUE(testsupport::sameBits(fast.step, slow.step)) << what << ": step";
}

// p x n values (object i is column i): objects drawn from a few prototypes
// with some values flipped, variables copied or complemented from others,
// and a share of missing values (2, -1, NaN).
std::vector<double> randomData(std::mt19937& rng, std::int32_t n, std::int32_t p, int prototypes, double flip,
                               double missing)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::vector<int>> base(prototypes, std::vector<int>(p));
    for (auto& b : base)
        for (int& v : b)
            v = unit(rng) < 0.5 ? 0 : 1;
    std::vector<double> data(static_cast<std::size_t>(n) * p);
    for (std::int32_t i = 0; i < n; ++i) {
        const auto& b = base[rng() % prototypes];
        for (std::int32_t j = 0; j < p; ++j) {
            int v = b[j];
            if (unit(rng) < flip)
                v = 1 - v;
            data[static_cast<std::size_t>(i) * p + j] = v;
        }
    }
    // Repeated and complemented variables tie in every association.
    for (std::int32_t j = 1; j < p; ++j) {
        const double r = unit(rng);
        if (r < 0.15) {
            const std::int32_t from = static_cast<std::int32_t>(rng() % j);
            for (std::int32_t i = 0; i < n; ++i) {
                const double v = data[static_cast<std::size_t>(i) * p + from];
                data[static_cast<std::size_t>(i) * p + j] = r < 0.08 ? v : 1.0 - v;
            }
        }
    }
    const double codes[] = {2.0, -1.0, NAN};
    for (double& v : data)
        if (unit(rng) < missing)
            v = codes[rng() % 3];
    return data;
}

TEST(BinsplitDifferential, RandomDataFullOfTies)
{
    std::mt19937 rng(60517);
    for (int trial = 0; trial < 300; ++trial) {
        const std::int32_t n = 1 + static_cast<std::int32_t>(rng() % 150);
        const std::int32_t p = 1 + static_cast<std::int32_t>(rng() % 12);
        const int prototypes = 1 + static_cast<int>(rng() % 6);
        const double flip = trial % 3 == 0 ? 0.0 : 0.1;
        // A third without missing values, the rest with a few (most such
        // data are refused unless the share is small).
        const double missing = trial % 3 == 1 ? 0.0 : (trial % 3 == 2 ? 0.02 : 0.005);
        expectSame(randomData(rng, n, p, prototypes, flip, missing), n, p, "trial " + std::to_string(trial));
    }
}

TEST(BinsplitDifferential, SizesAroundTheWord)
{
    std::mt19937 rng(64);
    for (std::int32_t n : {63, 64, 65, 127, 128, 129, 300})
        for (std::int32_t p : {1, 2, 7, 30}) {
            const std::string what = "n " + std::to_string(n) + " p " + std::to_string(p);
            expectSame(randomData(rng, n, p, 4, 0.05, 0.0), n, p, what);
            expectSame(randomData(rng, n, p, 3, 0.05, 0.01), n, p, what + " with missing values");
        }
}

} // namespace
