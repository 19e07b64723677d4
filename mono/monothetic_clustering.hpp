// SPDX-License-Identifier: BSD-3-Clause
// Monothetic divisive clustering of n objects on p binary variables.
#pragma once

#include <cstdint>

namespace mono {

// data: p x n doubles, column-major (object i is column i, its values are
// contiguous). A value is present when it is exactly 0.0 or 1.0; any other
// value is missing. data is only read: filling works on a private copy.
//
// Checks the data, fills missing values from the most associated complete
// variable, then splits every cluster by its most associated candidate
// variable, pass after pass, until no cluster can be split. Writes
//   order[q]    object at position q (a permutation of 1..n),
//   variable[q] splitting variable at the first position of each separated
//               group, 0 elsewhere,
//   step[q]     pass of that separation, 0 elsewhere,
// each n doubles that must be zero on entry. Refused data (an object with
// every value missing; or, when some value is missing, a variable missing at
// least (n + 1) / 2 of its values, a constant complete variable, or no
// complete variable) leave all three untouched, so all zero.
//
// Requires n >= 0, p >= 0 and p * n readable values in data. Throws
// std::bad_alloc when its scratch storage cannot be had.
//
// Example: objects (1,1), (0,0), (1,0), (0,1) give order (1,3,2,4),
// variable (0,2,1,2), step (0,2,1,2).
void monotheticClustering(double* order, double* variable, double* step, std::int32_t n, std::int32_t p,
                          const double* data);

} // namespace mono
