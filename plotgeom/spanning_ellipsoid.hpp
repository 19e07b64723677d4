// SPDX-License-Identifier: BSD-3-Clause
// Minimum-volume ellipsoid spanning n points, by a multiplicative iteration
// over one weight per point.
#pragma once

#include <cstdint>

namespace plotgeom {

// Largest number of passes of the weight iteration.
constexpr int kEllipsoidPassLimit = 4999;

// The status values. Converged: the stopping test was met, and the
// distances belong to the returned weights. Pass limit reached: pass 4 999
// ended without meeting the test; the weights have had one more update
// than the distances reflect. Singular: the moment matrix of a pass could
// not be inverted (a sweep pivot that is not positive, or fewer points
// than p, the coordinates plus one): the points lie on a lower-dimensional
// set or are not numbers; the iteration ends at once, every distance is
// NaN and the weights are those the failing pass started from.
constexpr double kEllipsoidConverged = 0.0;
constexpr double kEllipsoidPassLimitReached = 1.0;
constexpr double kEllipsoidSingular = 2.0;

// x is an n x p column-major matrix; row i is point i, column 1 is never
// read and columns 2..p hold the d = p - 1 coordinates. Fills distances[i]
// with the squared Mahalanobis distance of point i in the last pass,
// weights[i] with its weight after the last pass (they add up to 1) and
// *status with one of the status values above. The points y lie in the ellipsoid
// (y - mu)' S^-1 (y - mu) <= max distance, mu and S the weighted mean and
// covariance under the weights.
//
// With p = 0 or n = 0 only *status is written (converged). Throws std::bad_alloc
// when its working storage (n*p + p*p doubles) cannot be had.
//
// Example: points 1 and 3 on a line (x = [0 1; 0 3]) give distances (1, 1)
// and weights (0.5, 0.5).
//
// The distances of every pass are computed in contiguous blocks of points,
// as many as `threads` threads allow for the size (small inputs stay on
// one thread; 1 or less: none); the results do not depend on the split.
void spanningEllipsoid(double* distances, double* weights, double* status, const double* x, std::int64_t n,
                       std::int64_t p, int threads);

// As spanningEllipsoid, with the distances split into exactly `blocks`
// blocks of points (at most n; 1 or less runs on the calling thread alone),
// whatever the size: for tests of the thread independence.
void spanningEllipsoidInBlocks(double* distances, double* weights, double* status, const double* x,
                               std::int64_t n, std::int64_t p, int blocks);

} // namespace plotgeom
