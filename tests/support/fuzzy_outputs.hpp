// SPDX-License-Identifier: BSD-3-Clause
// What the differential tests of the two fuzzy clustering routines share:
// the five outputs in vectors of their own, the check that two runs agree
// bit for bit on every output, and the dissimilarity columns they draw.
#pragma once

#include "fuzzy/fuzzy_partition.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

struct FuzzyOutputs {
    std::vector<double> memberships, coefficients, record, silhouettes;
    std::vector<std::int32_t> crisp;
    explicit FuzzyOutputs(int n, int k)
        : memberships(static_cast<std::size_t>(n) * k), coefficients(2), record(2),
          silhouettes(static_cast<std::size_t>(n) * 4), crisp(n)
    {
    }

    fuzzy::Outputs pointers()
    {
        return {memberships.data(), coefficients.data(), crisp.data(), record.data(), silhouettes.data()};
    }
};

// Every output of fast the same bits as slow's; where names the case.
inline void expectSameFuzzyOutputs(const FuzzyOutputs& fast, const FuzzyOutputs& slow,
                                   const std::string& where)
{
    EXPECT_TRUE(sameBits(fast.memberships, slow.memberships)) << where;
    EXPECT_TRUE(sameBits(fast.coefficients, slow.coefficients)) << where;
    EXPECT_TRUE(sameBits(fast.record, slow.record)) << where;
    EXPECT_TRUE(sameBits(fast.silhouettes, slow.silhouettes)) << where;
    EXPECT_TRUE(sameBits(fast.crisp, slow.crisp)) << where;
}

// A dissimilarity column of n objects full of ties: a level count of 1 to
// 5 drawn first, then every value a whole number from 0 to that count.
inline std::vector<double> tiedDissimilarities(std::mt19937& rng, int n)
{
    std::uniform_int_distribution<int> value(0, 5);
    const int levels = 1 + static_cast<int>(rng() % 5); // few levels: many ties
    std::vector<double> d(1 + static_cast<std::size_t>(n) * (n - 1) / 2, 0.0);
    for (std::size_t s = 1; s < d.size(); ++s)
        d[s] = value(rng) % (levels + 1);
    return d;
}

// The column of 30 objects with value in every every-th slot and s mod 4
// in the others: the degenerate inputs (zeros, NaN, infinite, negative).
inline std::vector<double> degenerateDissimilarities(double value, std::size_t every)
{
    std::vector<double> e(1 + 30 * 29 / 2, 0.0);
    for (std::size_t s = 1; s < e.size(); ++s)
        e[s] = s % every == 0 ? value : static_cast<double>(s % 4);
    return e;
}

} // namespace testsupport
