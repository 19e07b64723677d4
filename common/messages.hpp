// SPDX-License-Identifier: BSD-3-Clause
// Every refusal text of the nine modules, in one table. Each module words
// its own messages (full stop or not, "input argument" or "inputargument"),
// and callers match the texts exactly, so a text is written once here and
// the gateways, the tests and the bad-input table check all use it.
#pragma once

namespace messages {

// Input and output counts.
inline constexpr const char kOneInputRequired[] = "One input argument required.";
inline constexpr const char kThreeInputsRequired[] = "Three input arguments required.";
inline constexpr const char kFourInputsRequired[] = "four input arguments required.";   // hiertree
inline constexpr const char kSevenInputsRequired[] = "Seven input arguments required."; // mixdiss
inline constexpr const char kOneInputRequiredRobscale[] = "One inputargument is required (X)";
inline constexpr const char kTooManyOutputs[] = "Too many output arguments.";
inline constexpr const char kTooManyOutputsRobscale[] = "Too many output arguments";

// Sizes and memory shared by several modules.
inline constexpr const char kTooManyObjectsForHost[] =
    "Too many objects for this host.";                         // medoidpart, hiertree, mdsprep
inline constexpr const char kOutOfMemory[] = "Out of memory."; // mixdiss, robskew

// Dissimilarity inputs of medoidpart, hiertree, fuzzypart (and the row test
// ellipsehull shares with them).
inline constexpr const char kDissimilaritiesNotAColumn[] = "Dissimilarities must be a columnvector.";
inline constexpr const char kDissimilaritiesNotRealDouble[] = "Dissimilarities must be real double values.";
inline constexpr const char kAtLeastTwoObjects[] = "At least two objects required."; // hiertree, fuzzypart
inline constexpr const char kCountAndClustersNotNumbers[] = "Object count and cluster count must be numbers.";
inline constexpr const char kCountAndClustersSparse[] = "Object count and cluster count must not be sparse.";

// medoidpart.
inline constexpr const char kMedoidObjectCount[] = "Number of objects must be at least 1.";
inline constexpr const char kMedoidClusterCount[] =
    "Number of clusters must be between 1 and the number of objects.";
inline constexpr const char kMedoidTooFewValues[] =
    "Dissimilarity vector holds fewer than 1 + n(n-1)/2 values.";
inline constexpr const char kMedoidTooFewRows[] = "Dissimilarity vector has fewer than 1 + n(n-1)/2 rows.";
inline constexpr const char kMedoidNotFinite[] = "Dissimilarities must be finite.";
inline constexpr const char kMedoidOutOfMemory[] = "Out of memory in medoidpart.";

// hiertree.
inline constexpr const char kHierCodesNotNumbers[] = "Object count, linkage method and mode must be numbers.";
inline constexpr const char kHierCodesSparse[] = "Object count, linkage method and mode must not be sparse.";
inline constexpr const char kHierTooFewValues[] =
    "Dissimilarities must be a column of at least 1 + n(n-1)/2 values.";
inline constexpr const char kHierOutOfMemory[] = "Out of memory in hiertree.";

// fuzzypart.
inline constexpr const char kFuzzyClusterCount[] = "At least one cluster required.";
inline constexpr const char kFuzzyTooFewValues[] = "Dissimilarities must hold at least 1 + n(n-1)/2 values.";
inline constexpr const char kFuzzyTooLarge[] = "Too many objects times clusters for this host.";
inline constexpr const char kFuzzyOutOfMemory[] = "Out of memory in fuzzypart.";

// binsplit.
inline constexpr const char kBinCountsNotNumbers[] = "Counts n and p must be numeric.";
inline constexpr const char kBinCountsSparse[] = "Counts n and p must not be sparse.";
inline constexpr const char kBinCountsNegative[] = "Counts n and p must not be negative.";
inline constexpr const char kDataNotRealDouble[] = "Data must be a real double matrix."; // binsplit, mixdiss
inline constexpr const char kBinTooFewValues[] = "Data must hold at least p*n values.";
inline constexpr const char kBinOutOfMemory[] = "Out of memory in binsplit.";

// mixdiss.
inline constexpr const char kMixCountsNotNumbers[] =
    "Object count, variable count and metric must be numbers.";
inline constexpr const char kMixCountsSparse[] =
    "Object count, variable count and metric must not be sparse.";
inline constexpr const char kMixCodesNotRealDouble[] =
    "Missing codes, missing flags and variable types must be real doubles.";
inline constexpr const char kMixVariableCount[] = "Variable count must not be negative.";
inline constexpr const char kMixObjectCount[] = "Object count must equal the number of rows of the data.";
inline constexpr const char kMixTooFewColumns[] = "Data must have at least as many columns as variables.";
inline constexpr const char kMixMissingCodes[] = "Missing codes must hold one value per variable.";
inline constexpr const char kMixMissingFlags[] = "Missing flags must hold one value per variable.";
inline constexpr const char kMixVariableTypes[] = "Variable types must hold one value per variable.";
inline constexpr const char kMixTooManyObjects[] =
    "Too many objects: the dissimilarities do not fit in one array.";

// nearestmedoid.
inline constexpr const char kSixInputsRequired[] = "Six input arguments required.";
inline constexpr const char kNearestMedoidsNotRealDouble[] = "Medoids must be real double values.";
inline constexpr const char kNearestNoMedoid[] = "At least one medoid required.";
inline constexpr const char kNearestBadMedoid[] =
    "Medoids must be object numbers between 1 and the number of objects.";
inline constexpr const char kNearestMetricNotNumber[] = "Metric must be a number.";
inline constexpr const char kNearestMetricSparse[] = "Metric must not be sparse.";
inline constexpr const char kNearestTooManyVariables[] = "Too many variables for this host.";
inline constexpr const char kNearestOutOfMemory[] = "Out of memory in nearestmedoid.";

// robscale.
inline constexpr const char kScaleNotDouble[] = "Input must be vector of doubles";
inline constexpr const char kScaleNotRealFull[] = "Input must be real and not sparse";
inline constexpr const char kScaleNotAColumn[] = "Input must be a columnvector";
inline constexpr const char kScaleTooLong[] = "Input column is too long";
inline constexpr const char kScaleTooManyColumns[] = "Too many columns for this host";
inline constexpr const char kScaleOutOfMemory[] = "Out of memory";

// robskew.
inline constexpr const char kSkewNotAColumn[] = "Input must be a columnvector.";
inline constexpr const char kSkewNotRealDouble[] = "Input must be a real double matrix.";
inline constexpr const char kSkewTooLong[] = "Input column is too long.";
inline constexpr const char kSkewTooManyColumns[] = "Too many columns for this host.";

// ellipsehull.
inline constexpr const char kHullNotRealDouble[] = "Points must be a real full double matrix.";
inline constexpr const char kHullNoColumn[] = "Points must have at least one column.";
inline constexpr const char kHullTooManyPoints[] = "Too many points for this host.";
inline constexpr const char kHullOutOfMemory[] = "Out of memory in ellipsehull.";

// mdsprep.
inline constexpr const char kMdsCountsNotNumbers[] = "Object count and switch must be numbers.";
inline constexpr const char kMdsCountsSparse[] = "Object count and switch must not be sparse.";
inline constexpr const char kMdsNotRealDouble[] = "Dissimilarities must be a real full double matrix.";
inline constexpr const char kMdsObjectCount[] = "Number of objects must not be negative.";
inline constexpr const char kMdsTooFewValues[] = "Dissimilarities must hold at least n*n values.";
inline constexpr const char kMdsOutOfMemory[] = "Out of memory in mdsprep.";

// Every text above, for the tests that check a refusal is one of the table's.
inline constexpr const char* kAll[] = {
    kOneInputRequired,
    kThreeInputsRequired,
    kFourInputsRequired,
    kSevenInputsRequired,
    kOneInputRequiredRobscale,
    kTooManyOutputs,
    kTooManyOutputsRobscale,
    kTooManyObjectsForHost,
    kOutOfMemory,
    kDissimilaritiesNotAColumn,
    kDissimilaritiesNotRealDouble,
    kAtLeastTwoObjects,
    kCountAndClustersNotNumbers,
    kCountAndClustersSparse,
    kMedoidObjectCount,
    kMedoidClusterCount,
    kMedoidTooFewValues,
    kMedoidTooFewRows,
    kMedoidNotFinite,
    kMedoidOutOfMemory,
    kHierCodesNotNumbers,
    kHierCodesSparse,
    kHierTooFewValues,
    kHierOutOfMemory,
    kFuzzyClusterCount,
    kFuzzyTooFewValues,
    kFuzzyTooLarge,
    kFuzzyOutOfMemory,
    kBinCountsNotNumbers,
    kBinCountsSparse,
    kBinCountsNegative,
    kDataNotRealDouble,
    kBinTooFewValues,
    kBinOutOfMemory,
    kMixCountsNotNumbers,
    kMixCountsSparse,
    kMixCodesNotRealDouble,
    kMixVariableCount,
    kMixObjectCount,
    kMixTooFewColumns,
    kMixMissingCodes,
    kMixMissingFlags,
    kMixVariableTypes,
    kMixTooManyObjects,
    kSixInputsRequired,
    kNearestMedoidsNotRealDouble,
    kNearestNoMedoid,
    kNearestBadMedoid,
    kNearestMetricNotNumber,
    kNearestMetricSparse,
    kNearestTooManyVariables,
    kNearestOutOfMemory,
    kScaleNotDouble,
    kScaleNotRealFull,
    kScaleNotAColumn,
    kScaleTooLong,
    kScaleTooManyColumns,
    kScaleOutOfMemory,
    kSkewNotAColumn,
    kSkewNotRealDouble,
    kSkewTooLong,
    kSkewTooManyColumns,
    kHullNotRealDouble,
    kHullNoColumn,
    kHullTooManyPoints,
    kHullOutOfMemory,
    kMdsCountsNotNumbers,
    kMdsCountsSparse,
    kMdsNotRealDouble,
    kMdsObjectCount,
    kMdsTooFewValues,
    kMdsOutOfMemory,
};

} // namespace messages
