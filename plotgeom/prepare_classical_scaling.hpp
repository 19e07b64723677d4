// SPDX-License-Identifier: BSD-3-Clause
// Doubly centred matrix for classical scaling of a dissimilarity matrix,
// optionally with the additive constant that restores the triangle
// inequality.
#pragma once

#include <cstdint>

namespace plotgeom {

// d is an n x n column-major matrix (at least n*n values), r receives the
// n x n result. With constantSwitch == 1 the constant c is the largest
// triangle excess over all triples i < j < k (read from the elements above
// the diagonal, started from d[0] - d[1] - d[2] when n >= 2) or 0 if that is
// negative; otherwise c = 0. Then P(j, i) = (D(j, i) + c)^2 off the
// diagonal and 0 on it, m(i) = column mean of P, Q(i, j) = P(i, j) - m(i),
// and R(i, j) = -0.5 (Q(i, j) - column mean j of Q), all in place in r.
// Throws std::bad_alloc when the n + 1 means cannot be had.
//
// Example: points 0, 1, 2 on a line (d rows (0 1 2), (1 0 1), (2 1 0)),
// switch 0: rows (1 0 -1), (0 0 0), (-1 0 1) up to rounding.
//
// The triple scan of the constant and the column steps run on as many of
// `threads` threads as n repays (small n stays on one thread; 1 or less:
// none); the results do not depend on the split.
void prepareClassicalScaling(double* r, const double* d, std::int64_t n, std::int32_t constantSwitch,
                             int threads);

// As prepareClassicalScaling, with the triple scan split into exactly
// `blocks` blocks of first objects (at most n; 1 or less runs on the
// calling thread alone), whatever n: for tests of the thread independence.
void prepareClassicalScalingInBlocks(double* r, const double* d, std::int64_t n, std::int32_t constantSwitch,
                                     int blocks);

// The additive constant alone (0 unless constantSwitch == 1), on up to
// `threads` threads as prepareClassicalScaling finds it.
double additiveConstant(const double* d, std::int64_t n, std::int32_t constantSwitch, int threads);

} // namespace plotgeom
