// SPDX-License-Identifier: BSD-3-Clause
// Every refusal of the modules, in one table. Each module words its own
// messages (full stop or not, "input argument" or "inputargument"), and
// callers match the texts exactly, so a text is written once here and the
// gateways, the tests and the bad-input table check all use it.
//
// A row is (name, reason, text). The name is the constant a gateway refuses
// with; the reason, in lowerCamelCase, is the second half of the refusal's
// identifier MODULE:reason (medoidpart:tooManyObjects), one for each kind
// of fault, so that MATLAB and Octave users can catch a refusal by its
// identifier. The constants and the list kAll are both made from the rows.
#pragma once

// ROW(name, reason, text) for every refusal.
#define MEXCLUSTER_MESSAGE_ROWS(ROW)                                                                         \
    /* Input and output counts. */                                                                           \
    ROW(kOneInputRequired, wrongInputCount, "One input argument required.")                                  \
    ROW(kThreeInputsRequired, wrongInputCount, "Three input arguments required.")                            \
    ROW(kFourInputsRequired, wrongInputCount, "four input arguments required.")   /* hiertree */             \
    ROW(kSevenInputsRequired, wrongInputCount, "Seven input arguments required.") /* mixdiss */              \
    ROW(kOneInputRequiredRobscale, wrongInputCount, "One inputargument is required (X)")                     \
    ROW(kTooManyOutputs, tooManyOutputs, "Too many output arguments.")                                       \
    ROW(kTooManyOutputsRobscale, tooManyOutputs, "Too many output arguments")                                \
    /* Sizes and memory shared by several modules. */                                                        \
    ROW(kTooManyObjectsForHost, tooManyObjects,                                                              \
        "Too many objects for this host.")           /* medoidpart, hiertree, mdsprep */                     \
    ROW(kOutOfMemory, outOfMemory, "Out of memory.") /* mixdiss, robskew */                                  \
    /* Dissimilarity inputs of medoidpart, hiertree, fuzzypart (and the row test */                          \
    /* ellipsehull shares with them). */                                                                     \
    ROW(kDissimilaritiesNotAColumn, notColumn, "Dissimilarities must be a columnvector.")                    \
    ROW(kDissimilaritiesNotRealDouble, dissimilaritiesNotRealDouble,                                         \
        "Dissimilarities must be real double values.")                                                       \
    ROW(kAtLeastTwoObjects, tooFewObjects, "At least two objects required.") /* hiertree, fuzzypart */       \
    ROW(kCountAndClustersNotNumbers, countsNotNumbers, "Object count and cluster count must be numbers.")    \
    ROW(kCountAndClustersSparse, countsSparse, "Object count and cluster count must not be sparse.")         \
    /* medoidpart. */                                                                                        \
    ROW(kMedoidObjectCount, badObjectCount, "Number of objects must be at least 1.")                         \
    ROW(kMedoidClusterCount, badClusterCount,                                                                \
        "Number of clusters must be between 1 and the number of objects.")                                   \
    ROW(kMedoidTooFewValues, tooFewValues, "Dissimilarity vector holds fewer than 1 + n(n-1)/2 values.")     \
    ROW(kMedoidTooFewRows, tooFewRows, "Dissimilarity vector has fewer than 1 + n(n-1)/2 rows.")             \
    ROW(kMedoidNotFinite, notFinite, "Dissimilarities must be finite.")                                      \
    ROW(kMedoidOutOfMemory, outOfMemory, "Out of memory in medoidpart.")                                     \
    /* medoidswap (besides the texts of medoidpart). */                                                      \
    ROW(kMedoidStartNotRealDouble, startNotRealDouble, "Starting medoids must be real double values.")       \
    ROW(kMedoidStartCount, wrongStartCount, "Starting medoids must hold one object number per cluster.")     \
    ROW(kMedoidStartNotWhole, startNotWhole, "Starting medoids must be whole numbers.")                      \
    ROW(kMedoidStartOutOfRange, startOutOfRange,                                                             \
        "Starting medoids must be object numbers between 1 and the number of objects.")                      \
    ROW(kMedoidStartRepeated, repeatedStart, "Starting medoids must be distinct.")                           \
    ROW(kMedoidSwapOutOfMemory, outOfMemory, "Out of memory in medoidswap.")                                 \
    /* medoiddata (besides the texts of medoidpart and mixdiss). */                                          \
    ROW(kMedoidDataCountsNotNumbers, countsNotNumbers,                                                       \
        "Object count, cluster count and metric must be numbers.")                                           \
    ROW(kMedoidDataCountsSparse, countsSparse, "Object count, cluster count and metric must not be sparse.") \
    ROW(kMedoidDataNoUsableVariable, noUsableVariable,                                                       \
        "Some pair of objects has no variable usable for both; its dissimilarity is undefined.")             \
    ROW(kMedoidDataNotFinite, notFinite, "Dissimilarities computed from the data must be finite.")           \
    ROW(kMedoidDataOutOfMemory, outOfMemory, "Out of memory in medoiddata.")                                 \
    /* hiertree. */                                                                                          \
    ROW(kHierCodesNotNumbers, countsNotNumbers, "Object count, linkage method and mode must be numbers.")    \
    ROW(kHierCodesSparse, countsSparse, "Object count, linkage method and mode must not be sparse.")         \
    ROW(kHierTooFewValues, tooFewValues,                                                                     \
        "Dissimilarities must be a column of at least 1 + n(n-1)/2 values.")                                 \
    ROW(kHierOutOfMemory, outOfMemory, "Out of memory in hiertree.")                                         \
    /* fuzzypart. */                                                                                         \
    ROW(kFuzzyClusterCount, badClusterCount, "At least one cluster required.")                               \
    ROW(kFuzzyTooFewValues, tooFewValues, "Dissimilarities must hold at least 1 + n(n-1)/2 values.")         \
    ROW(kFuzzyTooLarge, tooLarge, "Too many objects times clusters for this host.")                          \
    ROW(kFuzzyOutOfMemory, outOfMemory, "Out of memory in fuzzypart.")                                       \
    /* fuzzypartexp (besides the texts of fuzzypart). */                                                     \
    ROW(kFuzzyExpFourInputs, wrongInputCount, "Four input arguments required.") /* and medoidswap */         \
    ROW(kFuzzyExpExponentNotReal, exponentNotRealDouble,                                                     \
        "Membership exponent must be one real double value.")                                                \
    ROW(kFuzzyExpExponentRange, badExponent, "Membership exponent must be a finite number greater than 1.")  \
    ROW(kFuzzyExpOutOfMemory, outOfMemory, "Out of memory in fuzzypartexp.")                                 \
    /* binsplit. */                                                                                          \
    ROW(kBinCountsNotNumbers, countsNotNumbers, "Counts n and p must be numeric.")                           \
    ROW(kBinCountsSparse, countsSparse, "Counts n and p must not be sparse.")                                \
    ROW(kBinCountsNegative, negativeCount, "Counts n and p must not be negative.")                           \
    ROW(kDataNotRealDouble, dataNotRealDouble, "Data must be a real double matrix.") /* binsplit, mixdiss */ \
    ROW(kBinTooFewValues, tooFewValues, "Data must hold at least p*n values.")                               \
    ROW(kBinOutOfMemory, outOfMemory, "Out of memory in binsplit.")                                          \
    /* mixdiss. */                                                                                           \
    ROW(kMixCountsNotNumbers, countsNotNumbers, "Object count, variable count and metric must be numbers.")  \
    ROW(kMixCountsSparse, countsSparse, "Object count, variable count and metric must not be sparse.")       \
    ROW(kMixCodesNotRealDouble, descriptionNotRealDouble,                                                    \
        "Missing codes, missing flags and variable types must be real doubles.")                             \
    ROW(kMixVariableCount, negativeCount, "Variable count must not be negative.")                            \
    ROW(kMixObjectCount, objectCountMismatch, "Object count must equal the number of rows of the data.")     \
    ROW(kMixTooFewColumns, tooFewColumns, "Data must have at least as many columns as variables.")           \
    ROW(kMixMissingCodes, shortMissingCodes, "Missing codes must hold one value per variable.")              \
    ROW(kMixMissingFlags, shortMissingFlags, "Missing flags must hold one value per variable.")              \
    ROW(kMixVariableTypes, shortVariableTypes, "Variable types must hold one value per variable.")           \
    ROW(kMixTooManyObjects, tooManyObjects,                                                                  \
        "Too many objects: the dissimilarities do not fit in one array.")                                    \
    /* nearestmedoid. */                                                                                     \
    ROW(kSixInputsRequired, wrongInputCount, "Six input arguments required.")                                \
    ROW(kNearestMedoidsNotRealDouble, medoidsNotRealDouble, "Medoids must be real double values.")           \
    ROW(kNearestNoMedoid, noMedoid, "At least one medoid required.")                                         \
    ROW(kNearestBadMedoid, badMedoid, "Medoids must be object numbers between 1 and the number of objects.") \
    ROW(kNearestMetricNotNumber, metricNotNumber, "Metric must be a number.")                                \
    ROW(kNearestMetricSparse, metricSparse, "Metric must not be sparse.")                                    \
    ROW(kNearestTooManyVariables, tooManyVariables, "Too many variables for this host.")                     \
    ROW(kNearestOutOfMemory, outOfMemory, "Out of memory in nearestmedoid.")                                 \
    /* pairdist. */                                                                                          \
    ROW(kPairdistInputs, wrongInputCount, "Two or three input arguments required.")                          \
    ROW(kPairdistMetricRange, badMetric, "Metric must be a number from 1 to 12.")                            \
    ROW(kPairdistParameterNotRealDouble, parameterNotRealDouble,                                             \
        "Metric parameter must be real double values.")                                                      \
    ROW(kPairdistNoParameter, unexpectedParameter, "Only metrics 3, 5 and 10 take a parameter.")             \
    ROW(kPairdistExponent, badExponent, "Minkowski exponent must be one positive number.")                   \
    ROW(kPairdistScales, badScales, "Scales must be empty or hold one value per column.")                    \
    ROW(kPairdistCovarianceSize, badCovarianceSize, "Covariance must be empty or a p-by-p matrix.")          \
    ROW(kPairdistNotPositiveDefinite, notPositiveDefinite,                                                   \
        "Covariance must be symmetric and positive definite.")                                               \
    ROW(kPairdistOutOfMemory, outOfMemory, "Out of memory in pairdist.")                                     \
    /* nearestdist. */                                                                                       \
    ROW(kNearestdistInputs, wrongInputCount, "Three or four input arguments required.")                      \
    ROW(kNearestdistRowsNotRealDouble, medoidRowsNotRealDouble, "Medoid rows must be a real double matrix.") \
    ROW(kNearestdistNoRow, noMedoidRow, "At least one medoid row required.")                                 \
    ROW(kNearestdistColumns, columnMismatch, "Medoid rows must have the columns of the data.")               \
    ROW(kNearestdistVariances, badVariances, "Variances must be empty or hold one value per column.")        \
    ROW(kNearestdistOutOfMemory, outOfMemory, "Out of memory in nearestdist.")                               \
    /* robscale. */                                                                                          \
    ROW(kScaleNotDouble, notDouble, "Input must be vector of doubles")                                       \
    ROW(kScaleNotRealFull, notRealFull, "Input must be real and not sparse")                                 \
    ROW(kScaleNotAColumn, notColumn, "Input must be a columnvector")                                         \
    ROW(kScaleTooLong, columnTooLong, "Input column is too long")                                            \
    ROW(kScaleTooManyColumns, tooManyColumns, "Too many columns for this host")                              \
    ROW(kScaleOutOfMemory, outOfMemory, "Out of memory")                                                     \
    /* robskew. */                                                                                           \
    ROW(kSkewNotAColumn, notColumn, "Input must be a columnvector.")                                         \
    ROW(kSkewNotRealDouble, notRealDouble, "Input must be a real double matrix.")                            \
    ROW(kSkewTooLong, columnTooLong, "Input column is too long.")                                            \
    ROW(kSkewTooManyColumns, tooManyColumns, "Too many columns for this host.")                              \
    /* ellipsehull. */                                                                                       \
    ROW(kHullNotRealDouble, notRealDouble, "Points must be a real full double matrix.")                      \
    ROW(kHullNoColumn, noColumn, "Points must have at least one column.")                                    \
    ROW(kHullTooManyPoints, tooManyPoints, "Too many points for this host.")                                 \
    ROW(kHullOutOfMemory, outOfMemory, "Out of memory in ellipsehull.")                                      \
    /* mdsprep. */                                                                                           \
    ROW(kMdsCountsNotNumbers, countsNotNumbers, "Object count and switch must be numbers.")                  \
    ROW(kMdsCountsSparse, countsSparse, "Object count and switch must not be sparse.")                       \
    ROW(kMdsNotRealDouble, dissimilaritiesNotRealDouble,                                                     \
        "Dissimilarities must be a real full double matrix.")                                                \
    ROW(kMdsObjectCount, negativeCount, "Number of objects must not be negative.")                           \
    ROW(kMdsTooFewValues, tooFewValues, "Dissimilarities must hold at least n*n values.")                    \
    ROW(kMdsOutOfMemory, outOfMemory, "Out of memory in mdsprep.")                                           \
    /* singletree (with the mixdiss rows for its data). */                                                   \
    ROW(kTreeNaNDissimilarity, nanDissimilarity,                                                             \
        "A dissimilarity is NaN: single linkage from data needs values that compare.")                       \
    ROW(kTreeOutOfMemory, outOfMemory, "Out of memory in singletree.")                                       \
    /* clustersums (with the medoiddata and mixdiss rows for its data). */                                   \
    ROW(kEightInputsRequired, wrongInputCount, "Eight input arguments required.")                            \
    ROW(kClusterNumbersNotRealDouble, clusteringNotRealDouble,                                               \
        "Cluster numbers must be real double values.")                                                       \
    ROW(kClusterNumbersCount, wrongClusteringLength, "Cluster numbers must hold one value per object.")      \
    ROW(kClusterNumbersRange, badClusterNumber,                                                              \
        "Cluster numbers must be whole numbers between 1 and the number of clusters.")                       \
    ROW(kClusterSumsOutOfMemory, outOfMemory, "Out of memory in clustersums.")                               \
    /* The thread count a caller of the Python bindings passes. */                                           \
    ROW(kThreadsArgument, badThreadCount,                                                                    \
        "threads must be 0 (the MEXCLUSTER_THREADS rule) or a positive whole number.")                       \
    /* Any other failure inside a module: nothing a caller passes should reach it. */                        \
    ROW(kInternalError, internalError, "Internal error in the module.")

namespace messages {

// Turns one row into one array constant: ROW(kOutOfMemory, outOfMemory, "Out of memory.") becomes
// inline constexpr const char kOutOfMemory[] = "Out of memory."; and the reason is dropped in this
// expansion. The inline keyword lets any number of source files include the header and still share
// one array per name, so the header needs no source file of its own. The semicolon belongs to the
// macro because the rows follow each other with no separator. Each name must be unique in the
// table, since a repeated one is a redefinition and does not compile; reasons may repeat freely.
#define MEXCLUSTER_MESSAGE_TEXT(name, reason, text) inline constexpr const char name[] = text;
// Defines the constants, and must come before kAll, whose entries refer to them by name. The table
// takes the macro to apply as its argument, so a new row reaches both the constants and the list
// without a second edit. When adding a row, end its line with a backslash unless it is the last,
// and use only block comments between rows: lines are joined before comments are removed, so a
// comment of the two-slash kind would swallow all the rows after it. The whole table expands on
// this one line, so a compiler may report a mistake in a row here.
MEXCLUSTER_MESSAGE_ROWS(MEXCLUSTER_MESSAGE_TEXT)
#undef MEXCLUSTER_MESSAGE_TEXT

// A refusal text and the reason part of its identifier.
struct Message {
    // Points at the first character of the row's named constant, which has static storage, so a
    // Message owns nothing, may be copied freely and never needs releasing. The order of the two
    // fields matters: the entry macro fills them by position, and as both have the same type,
    // swapping them here would still compile while exchanging texts and reasons throughout the
    // list.
    const char* text;
    // Holds just the half after the colon, for example "tooManyObjects" and not
    // "medoidpart:tooManyObjects", because rows are shared by several modules and the table cannot
    // know which one refuses. It is not a key for a row: "outOfMemory" stands in many of them, and
    // the text tells those apart.
    const char* reason;
};

// Every row, for the tests that check a refusal is one of the table's and
// for the gateways that find a text's reason.
#define MEXCLUSTER_MESSAGE_ENTRY(name, reason, text) Message{name, #reason},
// Expands the table a second time, now into one braced entry per row, in table order. The #
// operator makes a string of the reason, so the bare word badMetric in a row is stored as
// "badMetric"; a reason must therefore be written without quotes, or the quotes would become part
// of it. Each entry ends in a comma, and the one after the last row is allowed in an initializer
// list. The array takes its length from the rows, so no count has to be kept in step. Being
// constexpr, the list can also be searched at compile time.
inline constexpr Message kAll[] = {MEXCLUSTER_MESSAGE_ROWS(MEXCLUSTER_MESSAGE_ENTRY)};
#undef MEXCLUSTER_MESSAGE_ENTRY

// The reason of a table text, compared by content; nullptr for a text that
// is not in the table.
constexpr const char* reasonOf(const char* text)
{
    // Scans the rows in table order and stops at the first whose text matches. If two rows ever
    // carried the same text with different reasons, the later reason could not be returned, so
    // such rows have to agree on the reason. The cost grows with the length of the table, which
    // matters little for a lookup made when a call is refused. The reference avoids copying each
    // entry.
    for (const Message& m : kAll) {
        // Both cursors start afresh for every row, since the comparison with the previous row may
        // have left them partway through their strings.
        const char* a = m.text;
        // The text must be a valid string ending in a null character: it is read from the first
        // row on, with no test for a null pointer. Comparing characters and not addresses means
        // that a caller may pass its own copy of a message, not just the constant from the table.
        const char* b = text;
        // Advances over the common beginning of the two strings. Testing the end of the row's text
        // alone is enough: if the caller's text ends first, its null character differs from the
        // row's current character and the second condition stops the loop. So neither cursor moves
        // beyond its terminator, whichever string is shorter. The loop is written out because
        // std::strcmp is not a constexpr function in C++17, and calling it would keep reasonOf out
        // of constant expressions.
        while (*a != '\0' && *a == *b) {
            // The cursors move together, so they stay at the same offset in both strings. The step
            // is taken only after two equal characters that are not null, so there is at least the
            // terminator left to read in each.
            ++a;
            ++b;
        }
        // The loop can end with equal characters only when both are the terminator, so this one
        // test accepts full matches and rejects mere beginnings. Take the text "Out of memory",
        // without a full stop. Against the row "Out of memory." the loop stops at offset 13 with
        // '.' facing the terminator, so that row is passed over; "Out of memory in medoidpart."
        // fails at the same offset with a space. The row kScaleOutOfMemory has its terminator
        // there too, and its reason "outOfMemory" is returned. Case counts as well: "four input"
        // and "Four input" already part at offset 0.
        if (*a == *b)
            return m.reason;
    }
    // Reached when no row matched in full. A message with a detail appended, a changed full stop
    // or different capitals ends here unless that exact wording has a row of its own, and so does
    // an empty text, because no row is empty. Callers have to test for this null pointer before
    // they build an identifier from the result.
    return nullptr;
}

} // namespace messages
