// SPDX-License-Identifier: BSD-3-Clause
#include "plotgeom/prepare_classical_scaling.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Column-major n x n matrix from its rows.
std::vector<double> fromRows(const std::vector<std::vector<double>>& rows)
{
    const std::size_t n = rows.size();
    std::vector<double> m(n * n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            m[i + j * n] = rows[i][j];
    return m;
}

std::vector<double> prepare(const std::vector<double>& d, std::int64_t n, std::int32_t constantSwitch)
{
    std::vector<double> r(static_cast<std::size_t>(n * n), 0.0);
    plotgeom::prepareClassicalScaling(r.data(), d.data(), n, constantSwitch, 1);
    return r;
}

// -0.5 (P(i,j) - m(i) - m(j) + mean of m), m the column means of P: the
// double centring in closed form, exact for the small integer fixtures with
// n = 2 or 4 used here (every mean is a short binary fraction).
std::vector<double> closedForm(const std::vector<double>& d, std::size_t n, double c)
{
    std::vector<double> p(n * n, 0.0), m(n, 0.0);
    double all = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (i != j)
                p[i + j * n] = (d[i + j * n] + c) * (d[i + j * n] + c);
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t i = 0; i < n; ++i)
            m[j] += p[i + j * n] / n;
        all += m[j] / n;
    }
    std::vector<double> r(n * n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            r[i + j * n] = -0.5 * (p[i + j * n] - m[i] - m[j] + all);
    return r;
}

void expectNear(const std::vector<double>& got, const std::vector<double>& want, double tol)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t e = 0; e < got.size(); ++e)
        EXPECT_NEAR(got[e], want[e], tol) << "element " << e;
}

TEST(MdsprepRoutine, ThreePointsOnALine)
{
    const std::vector<double> d = fromRows({{0, 1, 2}, {1, 0, 1}, {2, 1, 0}});
    const std::vector<double> want = fromRows({{1, 0, -1}, {0, 0, 0}, {-1, 0, 1}});
    for (std::int32_t s : {0, 1}) {
        EXPECT_EQ(plotgeom::additiveConstant(d.data(), 3, s, 1), 0.0);
        expectNear(prepare(d, 3, s), want, 1e-14);
    }
}

TEST(MdsprepRoutine, ConstantRestoresTheTriangleInequality)
{
    const std::vector<double> d = fromRows({{0, 1, 3}, {1, 0, 1}, {3, 1, 0}});
    EXPECT_EQ(plotgeom::additiveConstant(d.data(), 3, 1, 1), 1.0);
    expectNear(prepare(d, 3, 1), fromRows({{4, 0, -4}, {0, 0, 0}, {-4, 0, 4}}), 1e-13);
    expectNear(prepare(d, 3, 0),
               fromRows({{19.0 / 9, 5.0 / 18, -43.0 / 18},
                         {5.0 / 18, -5.0 / 9, 5.0 / 18},
                         {-43.0 / 18, 5.0 / 18, 19.0 / 9}}),
               1e-14);
}

// Exact fixtures: the constant and the result bit for bit.
TEST(MdsprepRoutine, ConstantCasesExactly)
{
    struct Case {
        const char* what;
        std::vector<std::vector<double>> rows;
        std::int32_t constantSwitch;
        double c;
    };
    const std::vector<Case> cases{
        // D(1,4) = 5, all others 1: c = 3 from the triple (1, 2, 4).
        {"last object in a triple", {{0, 1, 1, 5}, {1, 0, 1, 1}, {1, 1, 0, 1}, {5, 1, 1, 0}}, 1, 3.0},
        {"switch off", {{0, 1, 1, 5}, {1, 0, 1, 1}, {1, 1, 0, 1}, {5, 1, 1, 0}}, 0, 0.0},
        {"switch 2 is off", {{0, 1, 1, 5}, {1, 0, 1, 1}, {1, 1, 0, 1}, {5, 1, 1, 0}}, 2, 0.0},
        {"switch -1 is off", {{0, 1, 1, 5}, {1, 0, 1, 1}, {1, 1, 0, 1}, {5, 1, 1, 0}}, -1, 0.0},
        // Below the diagonal only P changes, not c (D(4,1) is not among the
        // first three stored elements).
        {"below diagonal ignored", {{0, 1, 1, 5}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 9, 9, 0}}, 1, 3.0},
        {"metric already", {{0, 1, 2, 3}, {1, 0, 1, 2}, {2, 1, 0, 1}, {3, 2, 1, 0}}, 1, 0.0},
        // The start value D(1,1) - D(2,1) - D(3,1) decides.
        {"start value n = 4", {{10, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}}, 1, 8.0},
        // n = 2: D(1,1) - D(2,1) - D(1,2), no triples.
        {"start value n = 2", {{5, 1}, {1, 0}}, 1, 3.0},
        {"negative start n = 2", {{0, 1}, {1, 0}}, 1, 0.0},
        // Asymmetric: the row step subtracts the mean of column i from row i.
        {"asymmetric", {{0, 2, 1, 3}, {1, 0, 2, 2}, {3, 1, 0, 1}, {2, 2, 4, 0}}, 0, 0.0},
    };
    for (const Case& k : cases) {
        const std::vector<double> d = fromRows(k.rows);
        const std::int64_t n = static_cast<std::int64_t>(k.rows.size());
        EXPECT_EQ(plotgeom::additiveConstant(d.data(), n, k.constantSwitch, 1), k.c) << k.what;
        EXPECT_EQ(prepare(d, n, k.constantSwitch), closedForm(d, n, k.c)) << k.what;
    }
}

TEST(MdsprepRoutine, SymmetricInputCentresEveryRowAndColumn)
{
    const std::size_t n = 7;
    std::vector<double> d(n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j)
            d[i + j * n] = d[j + i * n] = std::fabs(std::sin(1.0 + i * 3.7 + j * 1.3)) * 4.0;
    for (std::int32_t s : {0, 1}) {
        std::vector<double> r = prepare(d, n, s);
        for (std::size_t a = 0; a < n; ++a) {
            double row = 0.0, column = 0.0;
            for (std::size_t b = 0; b < n; ++b) {
                row += r[a + b * n];
                column += r[b + a * n];
                EXPECT_NEAR(r[a + b * n], r[b + a * n], 1e-12);
            }
            EXPECT_NEAR(row, 0.0, 1e-12);
            EXPECT_NEAR(column, 0.0, 1e-12);
        }
    }
}

TEST(MdsprepRoutine, OneObjectGivesZero)
{
    for (std::int32_t s : {0, 1}) {
        std::vector<double> r = prepare({7.0}, 1, s);
        EXPECT_EQ(r, (std::vector<double>{0.0}));
    }
}

} // namespace
