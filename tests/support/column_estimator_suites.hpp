// SPDX-License-Identifier: BSD-3-Clause
// The cases robscale and robskew share, as two typed suites that each
// module's tests instantiate with a description of its estimator:
//
// ColumnEstimatorThreads<E> (the routine on threads):
//   E::estimate, E::estimateOnThreads, E::columns: the routine's three
//   calls (of the types below);
//   E::column(kind, n, rng): a sample of kind 0..E::kKinds - 1, rich in ties;
//   E::continuous(v): a continuous value made of a standard normal one, and
//   E::kLongKind: the kind of the long tied sample (the two long samples
//   split into blocks of rows);
//   E::kShortest: the fewest values of a random sample;
//   E::kFewRows: the rows of the matrix whose columns stay on one thread;
//   E::kThreadSeed, E::kColumnSeed: the seeds of the two cases.
// ColumnEstimatorGateway<E> (the module through the embedded host):
//   E::kModule, E::estimate as above,
//   E::outputCountInputs(): a valid call's inputs.
#pragma once

#include "robust/estimator_threads.hpp"
#include "support/module_fixture.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace testsupport {

using EstimateColumn = void (*)(double* result, const double* x, std::int64_t n);
using EstimateColumnOnThreads = void (*)(double* result, const double* x, std::int64_t n,
                                         const robust::Threading& threading);
using EstimateColumns = void (*)(double* out, const double* x, std::int64_t rows, std::int64_t cols,
                                 const robust::Threading& threading);

template <class E>
class ColumnEstimatorThreads : public ::testing::Test {
};
TYPED_TEST_SUITE_P(ColumnEstimatorThreads);

TYPED_TEST_P(ColumnEstimatorThreads, EveryThreadCountGivesTheSameBits)
{
    // Blocks of a few rows, so that short columns full of ties split into
    // many blocks (where a block's predicted start may be wrong and the
    // block is walked again), and long columns with the blocks the module
    // uses.
    using E = TypeParam;
    std::mt19937_64 rng(E::kThreadSeed);
    auto expectSameOnThreads = [](const std::vector<double>& x, std::int64_t minimumRows) {
        const std::int64_t n = static_cast<std::int64_t>(x.size());
        double one = -1.0;
        E::estimate(&one, x.data(), n);
        for (int threads : {2, 3, 8}) {
            double many = -2.0;
            E::estimateOnThreads(&many, x.data(), n, robust::Threading{threads, minimumRows});
            ASSERT_TRUE(sameBitsOrBothNaN(many, one))
                << "n = " << n << ", " << threads << " threads: " << many << " vs " << one;
        }
    };
    for (int t = 0; t < 150; ++t) {
        const int kind = t % E::kKinds;
        const std::int64_t n =
            E::kShortest + static_cast<std::int64_t>(t % 10 == 0 ? rng() % 9000 : rng() % 300);
        expectSameOnThreads(E::column(kind, n, rng), 1 + static_cast<std::int64_t>(rng() % 40));
    }
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<double> continuous(200000);
    for (double& v : continuous)
        v = E::continuous(normal(rng));
    expectSameOnThreads(continuous, robust::Threading::kRowsPerThread);
    expectSameOnThreads(E::column(E::kLongKind, 200000, rng), robust::Threading::kRowsPerThread);
}

TYPED_TEST_P(ColumnEstimatorThreads, ColumnsOverThreadsGiveEachColumnsEstimate)
{
    // More columns than threads, fewer columns than threads (the rest of
    // the threads go into the columns' passes), and short columns that
    // stay on one thread; zero rows give each column's empty estimate.
    using E = TypeParam;
    std::mt19937_64 rng(E::kColumnSeed);
    struct Shape {
        std::int64_t rows, cols;
    };
    for (const Shape shape :
         {Shape{2000, 13}, Shape{3000, 3}, Shape{50, 40}, Shape{0, 4}, Shape{E::kFewRows, 3}}) {
        std::vector<double> x;
        for (std::int64_t j = 0; j < shape.cols; ++j) {
            const std::vector<double> c = E::column(static_cast<int>(j % E::kKinds), shape.rows, rng);
            x.insert(x.end(), c.begin(), c.end());
        }
        std::vector<double> expected(shape.cols);
        for (std::int64_t j = 0; j < shape.cols; ++j)
            E::estimate(&expected[j], x.data() + j * shape.rows, shape.rows);
        for (int threads : {1, 2, 3, 8}) {
            std::vector<double> got(shape.cols, -3.0);
            E::columns(got.data(), x.data(), shape.rows, shape.cols, robust::Threading{threads, 5});
            ASSERT_TRUE(sameBitsOrBothNaN(got, expected))
                << shape.rows << " x " << shape.cols << ", " << threads << " threads";
        }
    }
}

REGISTER_TYPED_TEST_SUITE_P(ColumnEstimatorThreads, EveryThreadCountGivesTheSameBits,
                            ColumnsOverThreadsGiveEachColumnsEstimate);

template <class E>
class ColumnEstimatorGateway : public ::testing::Test {
};
TYPED_TEST_SUITE_P(ColumnEstimatorGateway);

TYPED_TEST_P(ColumnEstimatorGateway, EveryOutputCount)
{
    checkEveryOutputCount(TypeParam::kModule, 1, TypeParam::outputCountInputs);
}

TYPED_TEST_P(ColumnEstimatorGateway, ThreadCountFromTheEnvironmentChangesNoBit)
{
    // Three long columns (a thread each) and one of 100000 values (its
    // passes over threads), tied values and continuous ones.
    using E = TypeParam;
    std::mt19937_64 rng(77);
    std::normal_distribution<double> normal(0.0, 1.0);
    auto matrix = [&](std::int64_t rows, std::int64_t cols) {
        std::vector<double> x(static_cast<std::size_t>(rows * cols));
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = i % 2 == 0 ? normal(rng) : std::round(normal(rng) * 4.0);
        return x;
    };
    for (const auto& [rows, cols] : {std::pair<std::int64_t, std::int64_t>{40000, 3}, {100000, 1}}) {
        const std::vector<double> x = matrix(rows, cols);
        std::vector<double> expected(static_cast<std::size_t>(cols));
        for (std::int64_t j = 0; j < cols; ++j)
            E::estimate(&expected[static_cast<std::size_t>(j)], x.data() + j * rows, rows);
        for (const char* threads : {"1", "2", "3", "8"}) {
            setenv("MEXCLUSTER_THREADS", threads, 1);
            CallResult r = callModule(E::kModule, 1, makeDouble(rows, cols, x));
            unsetenv("MEXCLUSTER_THREADS");
            expectSucceeded(r, 1);
            EXPECT_TRUE(sameBits(values(r, 0), expected))
                << rows << " x " << cols << ", " << threads << " threads";
        }
    }
}

REGISTER_TYPED_TEST_SUITE_P(ColumnEstimatorGateway, EveryOutputCount,
                            ThreadCountFromTheEnvironmentChangesNoBit);

} // namespace testsupport
