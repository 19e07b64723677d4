// SPDX-License-Identifier: BSD-3-Clause
// Assignment of every object of a data set to its nearest medoid, for
// medoids found on a sample of the objects.
//
// The dissimilarity of an object and a medoid is the one mixdiss gives for
// that pair (dissim/pair_dissimilarity.hpp, same operations, same order), so
// the distances here carry the bits of a mixdiss call on the same data.
//
// Rules:
// - An object that is itself a medoid belongs to that medoid, at
//   dissimilarity 0 (its first listing when it is listed twice).
// - Otherwise the medoids are scanned by the rule of
//   medoid/nearest_assignment.hpp: a medoid without a usable variable for
//   the object (mixdiss's -1.0) is skipped; the first usable one is taken,
//   and a later one replaces it only when it is strictly nearer: on ties
//   the medoid listed first wins. A NaN dissimilarity (from NaN or Inf
//   data) is never strictly nearer, and a NaN in hand is replaced by
//   nothing.
// - An object without a usable variable for any medoid gets medoid 0 and
//   dissimilarity -1.0, and counts in no summary.
//
// Cost: O(n k p) time, split among threads in blocks of objects (each
// object's scan over the medoids is one thread's, in list order); scratch
// O(k p) for the medoids' values plus O(p) rows of a block of objects per
// thread. The summaries' sums are exact sums, rounded once, so no result
// depends on the thread count or on how the objects are split.
#pragma once

#include <cstdint>

namespace medoid {

// nearest[j - 1]  medoid position 1..k of object j, or 0 (see above).
// distance[j - 1] its dissimilarity to that medoid, or -1.0.
// summary         k x 3 column-major, per medoid position m: the number of
//                 objects assigned to it; the largest dissimilarity among
//                 them (starting from -1.0, replaced when strictly larger);
//                 their mean dissimilarity: the exact sum of their
//                 dissimilarities rounded once to the nearest double,
//                 then divided by the number. A medoid without objects
//                 (listed a second time) gets 0, 0, 0.
// objective       one value: the exact sum of the assigned objects'
//                 dissimilarities rounded once, divided by their number
//                 (never 0: every medoid belongs to itself).
// data is n x p column-major; medoids holds k object numbers in 1..n (as
// doubles holding whole numbers); missingCode, missingFlag and
// variableType hold p values each and are read as mixdiss reads them
// (the mode is decided once from the type codes); metric 1 is Euclidean,
// any other Manhattan in the all-numeric mode. The objects are split over
// as many of `threads` threads as the size repays (1 or less: none).
// Throws std::bad_alloc when its scratch cannot be had.
void assignNearestMedoids(std::int32_t* nearest, double* distance, double* summary, double* objective,
                          std::int64_t n, std::int32_t p, const double* data, std::int32_t k,
                          const double* medoids, const double* missingCode, const double* missingFlag,
                          const double* variableType, std::int32_t metric, int threads);

// As assignNearestMedoids, with the objects split into exactly `blocks`
// contiguous runs (1 or less: the calling thread alone), whatever the size:
// for the tests of thread independence and for benchmarks.
void assignNearestMedoidsInBlocks(std::int32_t* nearest, double* distance, double* summary, double* objective,
                                  std::int64_t n, std::int32_t p, const double* data, std::int32_t k,
                                  const double* medoids, const double* missingCode, const double* missingFlag,
                                  const double* variableType, std::int32_t metric, int blocks);

} // namespace medoid
