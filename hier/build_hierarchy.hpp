// SPDX-License-Identifier: BSD-3-Clause
// Hierarchical clustering of n objects from packed dissimilarities:
// agglomerative nesting (five linkage methods) or divisive analysis, both
// reporting a merge list, an order, a banner and the banner coefficient.
#pragma once

#include <cstdint>

namespace hier {

// Linkage methods of the agglomerative branch; any other value leaves the
// dissimilarities of the merged cluster those of its lower-numbered part.
enum LinkageMethod : std::int32_t {
    kAverageLinkage = 1,
    kSingleLinkage = 2,
    kCompleteLinkage = 3,
    kWardLinkage = 4,
    kWeightedAverageLinkage = 5,
};

// The mode value that selects the agglomerative branch; every other value
// selects the divisive one.
constexpr std::int32_t kAgglomerativeMode = 1;

// Where buildHierarchy writes its results, each of the size given and
// zero-filled on entry.
struct HierarchyOutputs {
    std::int32_t* order; // n object numbers
    double* banner;      // n heights
    double* coefficient; // 1 value
    std::int32_t* merge; // 2n - 2 labels, two a merge step
    // 1 + n(n-1)/2 values: the working copy after the run; nullptr when the
    // caller does not want it, and the routine then works in scratch of its
    // own (or, where a branch only reads the values, on the input itself).
    double* workDissimilarities;
};

// Copies slots 1..1 + n(n-1)/2 of dissimilarities into workDissimilarities,
// runs agglomerativeNesting when hierarchyMode is kAgglomerativeMode and
// divisiveAnalysis otherwise, then stores bannerCoefficient(n, banner) in
// *coefficient. The copy and the large sums are split over up to `threads`
// threads (1 or less: none); the count changes no result. Without a working copy to return, single linkage is built
// from a minimum spanning tree when no value is NaN or -0 (the same merge
// list, order and banner bit for bit; otherwise the step-by-step search
// runs).
//
// Preconditions: n >= 2; dissimilarities holds at least 1 + n(n-1)/2 values.
// Any double values are accepted (negative, infinite, NaN): the result is
// then whatever the steps give, but every step still chooses a pair.
//
// Example: n = 3, slots {0, 1, 4, 2} (d(2,1) = 1, d(3,1) = 4, d(3,2) = 2),
// average linkage: merge (-1, -2), (1, -3); order (1, 2, 3);
// banner (0, 1, 3); coefficient 4/9.
void buildHierarchy(const HierarchyOutputs& outputs, std::int64_t n, const double* dissimilarities,
                    std::int32_t linkageMethod, std::int32_t hierarchyMode, int threads);

// Bottom-up merging of the closest pair of clusters, n - 1 times. Reads and
// updates work (packed, 1 + n(n-1)/2 slots); writes order, banner[2..n] and
// merge. banner[1] is left as it is. threads (1 or less: none) changes
// only the speed.
void agglomerativeNesting(std::int32_t* order, double* banner, std::int32_t* merge, double* work,
                          std::int64_t n, std::int32_t linkageMethod, int threads);

// Single linkage without a working copy: a minimum spanning tree of the
// pairs, its edges taken level by level (one value at a time, from the
// lowest), and within a level the merges the step-by-step search makes
// (the last pair in scan order first). Returns false, having written
// nothing, when a value is NaN or -0 (the step-by-step search must run), or
// when more than tiedEdgeLimit of the tree's edges share their value with
// another: every pair of clusters of such a level is searched for a pair at
// its value, which with many ties costs more than the step-by-step search.
bool singleLinkageFromSpanningTree(std::int32_t* order, double* banner, std::int32_t* merge,
                                   const double* dissimilarities, std::int64_t n, std::int64_t tiedEdgeLimit);

// The share of the tree's edges (1 in this many) that may be tied before
// buildHierarchy takes the step-by-step search instead.
constexpr std::int64_t kTiedEdgeShare = 16;

// How a divisive run is carried out; none of it changes a result.
struct DivisiveTuning {
    // Blocks of up to this many objects keep their dissimilarities as a
    // square matrix while they are split (512 MiB at the default); larger
    // blocks gather each row of values when a sum needs it.
    std::int64_t blockMatrixLimit = 8192;
    // A pass is split over threads when it adds at least twice this many
    // terms, each thread taking at least this many.
    std::int64_t termsPerThread = std::int64_t{1} << 18;
};

// Top-down splitting by splinter groups, then the n - 1 merge steps read
// from the banner. Reads work only; writes order, banner and merge. The
// sums of a large growth pass are split over up to `threads` threads.
void divisiveAnalysis(std::int32_t* order, double* banner, std::int32_t* merge, const double* work,
                      std::int64_t n, int threads, const DivisiveTuning& tuning = {});

// Label of the cluster holding object at merge step step (1-based): the
// latest earlier step whose row names the object's current label, or
// -object when no earlier step does. merge holds rows 1..step - 1.
std::int32_t resolveMergeLabel(const std::int32_t* merge, std::int32_t object, std::int64_t step);

// Mean over positions of 1 - (lower neighbouring banner height) / (largest
// height). NaN when every height is 0. Requires n >= 2.
double bannerCoefficient(std::int64_t n, const double* banner);

} // namespace hier
