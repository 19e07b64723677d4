// SPDX-License-Identifier: BSD-3-Clause
// medoidpart, medoidswap, medoiddata and clustersums: each module's
// checks in its gateway's order, then its routine.
#include "arguments.hpp"

#include "common/argument_checks.hpp"
#include "common/messages.hpp"
#include "common/pair_orders.hpp"
#include "dissim/compute_dissimilarities.hpp"
#include "medoid/medoids_from_data.hpp"
#include "medoid/cluster_sums_from_data.hpp"
#include "medoid/partition_around_medoids.hpp"
#include "medoid/starting_medoids.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace binding {

namespace {

// The nine outputs of the packed-path modules, in their order.
struct PackedPathOutputs {
    // Declaration order matters: makeOutputs fills these members by position in one brace list, so
    // moving a field here without moving its entry there would give an array the wrong size, or
    // fail to compile where the element type differs.
    py::array_t<double> copy, meanToMedoid, averageSilhouette;
    py::array_t<std::int32_t> medoids;
    py::array_t<double> objective;
    py::array_t<std::int32_t> clustering;
    py::array_t<double> clusterInfo, silhouetteInfo;
    py::array_t<std::int32_t> isolation;

    // The routine's view; the copy is left out (nullptr) when absent.
    medoid::Outputs pointers(bool withCopy)
    {
        // The braces zero the struct first, so a member not assigned below reaches the routine as
        // null. The pointers lead into the arrays held by this object, which must therefore
        // outlive the routine's run.
        medoid::Outputs out{};
        out.dissimilarityCopy = withCopy ? pointer(copy) : nullptr;
        out.meanToMedoid = pointer(meanToMedoid);
        out.averageSilhouette = pointer(averageSilhouette);
        out.medoids = pointer(medoids);
        out.objective = pointer(objective);
        out.clustering = pointer(clustering);
        out.clusterInfo = pointer(clusterInfo);
        out.silhouetteInfo = pointer(silhouetteInfo);
        out.isolation = pointer(isolation);
        return out;
    }
};

// rows is the length of the dissimilarity copy alone; the other eight sizes follow from n and k.
// With n = 100 and k = 3 the clustering has 100 entries, clusterInfo is 3 x 5 and silhouetteInfo
// is 100 x 4. medoiddata passes rows = 0, since it returns no copy.
PackedPathOutputs makeOutputs(std::int64_t rows, std::int64_t n, std::int64_t k)
{
    return {doubleRow(rows), doubleRow(k),       doubleRow(1),       int32Row(k), doubleRow(2),
            int32Row(n),     doubleMatrix(k, 5), doubleMatrix(n, 4), int32Row(k)};
}

// The sizes both packed-path modules check after their counts: every slot
// present, and every output addressable.
void refusePackedSizes(const char* module, const Argument* input, std::int32_t n, std::int32_t k)
{
    const std::int64_t slots = packed::slotCount(n);
    // The element count and the row count are tested separately, because a wide array can hold
    // enough values in too few rows. The row count matters by itself, as it sets the length of the
    // copy in makeOutputs.
    if (Access::elementCount(input) < slots)
        Access::refuse(module, messages::kMedoidTooFewValues);
    if (input->rows < slots)
        Access::refuse(module, messages::kMedoidTooFewRows);
    // 5 * k and 4 * n are the element counts of clusterInfo and silhouetteInfo. The cast comes
    // before the product so that it is formed in 64 bits: n = 600,000,000 gives 2,400,000,000,
    // which a 32-bit integer can't hold.
    if (!checks::fitsDimension(input->rows) || !checks::fitsDimension(5 * static_cast<std::int64_t>(k)) ||
        !checks::fitsDimension(4 * static_cast<std::int64_t>(n)))
        Access::refuse(module, messages::kTooManyObjectsForHost);
}

// The memory check of the nine outputs, before any is made.
void refuseUnlessOutputMemory(const char* module, std::int64_t rows, std::int64_t n, std::int64_t k,
                              const char* outOfMemory)
{
    // These two counts must follow makeOutputs: a change to an output's size there needs the same
    // change here. With rows = 4951, n = 100 and k = 3 there are 4951 + 3 + 1 + 2 + 15 + 400 =
    // 5372 doubles and 6 + 100 = 106 integers, so 42,976 + 424 = 43,400 bytes are asked for.
    const std::int64_t doubles = rows + k + 1 + 2 + 5 * k + 4 * n;
    const std::int64_t ints = 2 * k + n;
    Access::refuseUnlessMemory(module, 8 * doubles + 4 * ints, outOfMemory);
}

// The tuple takes references to the arrays, not copies of their values. Callers unpack by
// position, so this order is part of the Python interface and has to agree with the docstring of
// medoidpart.
py::tuple packedTuple(PackedPathOutputs& o)
{
    return py::make_tuple(o.copy, o.meanToMedoid, o.averageSilhouette, o.medoids, o.objective, o.clustering,
                          o.clusterInfo, o.silhouetteInfo, o.isolation);
}

// Runs from the cheap checks to the costly ones: counts, ranges and sizes first, then the scan of
// the values, then the memory check, and only then the outputs and the routine. Each refusal has
// its own message, so reordering two checks changes which message a caller with two faults sees.
py::tuple medoidpart(const py::args& args, const py::object& threadsArgument)
{
    static constexpr char kModule[] = "medoidpart";
    // Has to come first, because the lines below index in[0] to in[2] without looking at the
    // vector's size.
    requireInputCount(kModule, args, 3, messages::kThreeInputsRequired);
    const std::vector<Argument> in = readArguments(args);
    const checks::ObjectAndClusterCounts counts =
        checks::readObjectAndClusterCounts<Access>(kModule, &in[0], &in[1], &in[2]);
    const std::int32_t n = counts.objects;
    const std::int32_t k = counts.clusters;
    if (n < 1)
        Access::refuse(kModule, messages::kMedoidObjectCount);
    if (k < 1 || k > n)
        Access::refuse(kModule, messages::kMedoidClusterCount);
    refusePackedSizes(kModule, &in[2], n, k);
    const double* dissimilarities = in[2].doubles();
    const int threads = threadCount(kModule, threadsArgument);
    // Reads exactly slotCount(n) values, which refusePackedSizes has just shown to be present.
    // Values beyond them, in an input longer than n needs, are not looked at here.
    if (!medoid::allFinite(dissimilarities, packed::slotCount(n), threads))
        Access::refuse(kModule, messages::kMedoidNotFinite);
    refuseUnlessOutputMemory(kModule, in[2].rows, n, k, messages::kMedoidOutOfMemory);

    // The copy gets the input's own row count, which may exceed slotCount(n); the memory check
    // above was given the same number.
    PackedPathOutputs outputs = makeOutputs(in[2].rows, n, k);
    const medoid::Outputs out = outputs.pointers(true);
    runRoutine(kModule, messages::kMedoidOutOfMemory,
               [&] { medoid::partitionAroundMedoids(out, n, k, dissimilarities, threads); });
    return packedTuple(outputs);
}

// Follows medoidpart with a fourth input, the starting medoids, whose class is tested before the
// counts are read and whose values are read only once n, k and the packed sizes have passed.
py::tuple medoidswap(const py::args& args, const py::object& threadsArgument)
{
    static constexpr char kModule[] = "medoidswap";
    requireInputCount(kModule, args, 4, messages::kFuzzyExpFourInputs);
    const std::vector<Argument> in = readArguments(args);
    const Argument* startInput = &in[3];
    if (!Access::isRealDouble(startInput))
        Access::refuse(kModule, messages::kMedoidStartNotRealDouble);
    const checks::ObjectAndClusterCounts counts =
        checks::readObjectAndClusterCounts<Access>(kModule, &in[0], &in[1], &in[2]);
    const std::int32_t n = counts.objects;
    const std::int32_t k = counts.clusters;
    if (n < 1)
        Access::refuse(kModule, messages::kMedoidObjectCount);
    if (k < 1 || k > n)
        Access::refuse(kModule, messages::kMedoidClusterCount);
    // Needed before the starting medoids are read, as readStartingMedoids is handed a bare pointer
    // and k and so can't see how long the input is.
    if (Access::elementCount(startInput) != k)
        Access::refuse(kModule, messages::kMedoidStartCount);
    refusePackedSizes(kModule, &in[2], n, k);
    std::vector<std::int32_t> start;
    // A null result means that start has been filled; otherwise the result is the message to
    // refuse with. The out-of-memory text is passed in because it differs from module to module.
    if (const char* fault =
            medoid::readStartingMedoids(startInput->doubles(), k, n, start, messages::kMedoidSwapOutOfMemory))
        Access::refuse(kModule, fault);
    const double* dissimilarities = in[2].doubles();
    const int threads = threadCount(kModule, threadsArgument);
    if (!medoid::allFinite(dissimilarities, packed::slotCount(n), threads))
        Access::refuse(kModule, messages::kMedoidNotFinite);
    refuseUnlessOutputMemory(kModule, in[2].rows, n, k, messages::kMedoidSwapOutOfMemory);

    PackedPathOutputs outputs = makeOutputs(in[2].rows, n, k);
    const medoid::Outputs out = outputs.pointers(true);
    // start is a local vector and the routine gets a pointer into it, so it must stay alive and
    // unchanged until this call has finished.
    runRoutine(kModule, messages::kMedoidSwapOutOfMemory, [&] {
        medoid::partitionAroundMedoidsFromStart(out, n, k, dissimilarities, start.data(), threads);
    });
    return packedTuple(outputs);
}

// medoiddata's classes, before any data are read.
void refuseMedoidDataClasses(const char* module, const std::vector<Argument>& in)
{
    // Positions 0, 1 and 6 are n, k and the metric. clustersums calls this function too, so its
    // first seven inputs must keep the same places as medoiddata's.
    for (int i : {0, 1, 6})
        if (!Access::isNumberLike(&in[i]))
            Access::refuse(module, messages::kMedoidDataCountsNotNumbers);
    // A second loop, not a second test in the first one, keeps the order of messages: with a
    // sparse n and a metric that isn't a number, the metric's message comes first.
    for (int i : {0, 1, 6})
        if (Access::isSparseCount(&in[i]))
            Access::refuse(module, messages::kMedoidDataCountsSparse);
    if (!Access::isRealDouble(&in[2]))
        Access::refuse(module, messages::kDataNotRealDouble);
    checks::refuseUnlessVariableDescriptionIsRealDouble<Access>(module, &in[3], &in[4], &in[5]);
}

// medoiddata's routine scratch: the medoids' rows and SWAP's changes
// (k x (n + 1) each), eight vectors of n + 1 values, the members and the
// tied medoids.
std::int64_t medoidDataScratchBytes(std::int64_t n, std::int64_t k)
{
    // The parameters are 64-bit, so the products are formed in 64 bits even though the caller
    // holds 32-bit counts. With n = 100 and k = 3 this is 8 * (606 + 808) + 1632 + 400 = 13,344
    // bytes. It must be kept in step with what the routine allocates.
    return 8 * (2 * k * (n + 1) + 8 * (n + 1)) + 8 * 2 * (n + 2) + 4 * n;
}

// The scan of all pairs, before any output exists: refused when a pair has
// no usable variable or is not finite.
medoid::PairScan scanMedoidDataPairs(const char* module, const medoid::DataObjects& objects, int threads)
{
    medoid::PairScan scan;
    runRoutine(module, messages::kMedoidDataOutOfMemory, [&] { scan = medoid::scanPairs(objects, threads); });
    // Zero stands for no undefined pair. This test precedes the finiteness test, so data with both
    // faults are refused for the pair without a usable variable.
    if (scan.undefinedI != 0)
        Access::refuse(module, messages::kMedoidDataNoUsableVariable);
    if (!scan.allFinite)
        Access::refuse(module, messages::kMedoidDataNotFinite);
    return scan;
}

// Computes the dissimilarities from the data, so there is no packed input to check and no copy to
// return. The pairs are scanned once before the outputs are made, and the scan's result is handed
// on to the routine.
py::tuple medoiddata(const py::args& args, const py::object& threadsArgument)
{
    static constexpr char kModule[] = "medoiddata";
    requireInputCount(kModule, args, 7, messages::kSevenInputsRequired);
    const std::vector<Argument> in = readArguments(args);
    refuseMedoidDataClasses(kModule, in);
    const std::int32_t n = Access::readInt(&in[0]);
    const std::int32_t k = Access::readInt(&in[1]);
    const std::int32_t metric = Access::readInt(&in[6]);
    if (n < 1)
        Access::refuse(kModule, messages::kMedoidObjectCount);
    if (k < 1 || k > n)
        Access::refuse(kModule, messages::kMedoidClusterCount);
    if (in[2].rows != n)
        Access::refuse(kModule, messages::kMixObjectCount);
    // Guards the narrowing cast below: a column count above the largest 32-bit integer would not
    // survive it.
    if (in[2].cols > 2147483647)
        Access::refuse(kModule, messages::kTooManyObjectsForHost);
    const auto p = static_cast<std::int32_t>(in[2].cols);
    checks::refuseShortVariableDescription<Access>(kModule, &in[3], &in[4], &in[5], p);
    // The same two limits as in refusePackedSizes, repeated here because that function also needs
    // a packed input.
    if (!checks::fitsDimension(5 * static_cast<std::int64_t>(k)) ||
        !checks::fitsDimension(4 * static_cast<std::int64_t>(n)))
        Access::refuse(kModule, messages::kTooManyObjectsForHost);
    const std::int64_t outputBytes =
        8 * (7 * static_cast<std::int64_t>(k) + 3 + 4 * static_cast<std::int64_t>(n)) +
        4 * (2 * static_cast<std::int64_t>(k) + n);
    // Outputs and scratch are asked for as one sum, because the outputs already exist while the
    // routine works.
    Access::refuseUnlessMemory(kModule, outputBytes + medoidDataScratchBytes(n, k),
                               messages::kMedoidDataOutOfMemory);

    // objects holds pointers into the arguments, not copies, so in has to stay alive through both
    // the scan and the routine.
    medoid::DataObjects objects;
    objects.n = n;
    objects.data = in[2].doubles();
    objects.variables = dissim::Variables{p, in[3].doubles(), in[4].doubles(), in[5].doubles(), metric};
    const int threads = threadCount(kModule, threadsArgument);
    const medoid::PairScan scan = scanMedoidDataPairs(kModule, objects, threads);

    // Zero rows make the copy an empty array, and pointers(false) gives the routine a null pointer
    // for it.
    PackedPathOutputs outputs = makeOutputs(0, n, k);
    const medoid::Outputs out = outputs.pointers(false);
    runRoutine(kModule, messages::kMedoidDataOutOfMemory,
               [&] { medoid::partitionAroundMedoidsFromData(out, objects, k, scan, threads); });
    return py::make_tuple(outputs.meanToMedoid, outputs.averageSilhouette, outputs.medoids, outputs.objective,
                          outputs.clustering, outputs.clusterInfo, outputs.silhouetteInfo, outputs.isolation);
}

// The cluster numbers of clustersums: one a object, each a whole number in
// 1..k, as 32-bit values.
std::vector<std::int32_t> clusterNumbers(const char* module, const Argument* a, std::int32_t n,
                                         std::int32_t k)
{
    // The loop below reads n values through a bare pointer, so the count must match first. The
    // caller has already tested that the input is real double.
    if (Access::elementCount(a) != n)
        Access::refuse(module, messages::kClusterNumbersCount);
    const double* values = a->doubles();
    // Written as a negated conjunction so that NaN, which fails each comparison, is refused. With
    // k = 3, the values 0 and 4 fail the range and 2.5 fails the comparison with its floor, while
    // 1, 2 and 3 pass.
    for (std::int64_t j = 0; j < n; ++j)
        if (!(values[j] >= 1.0 && values[j] <= k && values[j] == std::floor(values[j])))
            Access::refuse(module, messages::kClusterNumbersRange);
    Access::refuseUnlessMemory(module, 4 * static_cast<std::int64_t>(n), messages::kClusterSumsOutOfMemory);
    std::vector<std::int32_t> numbers;
    // The conversion from double to 32-bit integer is exact, since the loop above has let through
    // only whole numbers from 1 to k, and k itself is a 32-bit integer.
    runRoutine(module, messages::kClusterSumsOutOfMemory, [&] { numbers.assign(values, values + n); });
    return numbers;
}

// clustersums' counts and sizes, in its gateway's order; returns p.
std::int32_t refuseClusterSumsSizes(const char* module, const std::vector<Argument>& in, std::int32_t n,
                                    std::int32_t k)
{
    if (n < 1)
        Access::refuse(module, messages::kMedoidObjectCount);
    if (k < 1 || k > n)
        Access::refuse(module, messages::kMedoidClusterCount);
    if (in[2].rows != n)
        Access::refuse(module, messages::kMixObjectCount);
    if (in[2].cols > 2147483647)
        Access::refuse(module, messages::kTooManyObjectsForHost);
    const auto p = static_cast<std::int32_t>(in[2].cols);
    checks::refuseShortVariableDescription<Access>(module, &in[3], &in[4], &in[5], p);
    // The sums form a k x n matrix, and k * n can pass 32 bits although neither factor does:
    // 50,000 x 50,000 is 2,500,000,000. Hence the cast before the product.
    if (!checks::fitsDimension(static_cast<std::int64_t>(k) * n))
        Access::refuse(module, messages::kTooManyObjectsForHost);
    return p;
}

// Unlike medoiddata, makes no separate scan of the pairs. clusterSumsFromData reports undefined
// and non-finite pairs along with the sums, so those refusals come after the work is done.
py::tuple clustersums(const py::args& args, const py::object& threadsArgument)
{
    static constexpr char kModule[] = "clustersums";
    requireInputCount(kModule, args, 8, messages::kEightInputsRequired);
    const std::vector<Argument> in = readArguments(args);
    refuseMedoidDataClasses(kModule, in);
    if (!Access::isRealDouble(&in[7]))
        Access::refuse(kModule, messages::kClusterNumbersNotRealDouble);
    const std::int32_t n = Access::readInt(&in[0]);
    const std::int32_t k = Access::readInt(&in[1]);
    const std::int32_t metric = Access::readInt(&in[6]);
    const std::int32_t p = refuseClusterSumsSizes(kModule, in, n, k);
    const std::vector<std::int32_t> clustering = clusterNumbers(kModule, &in[7], n, k);
    const std::int64_t sumCount = static_cast<std::int64_t>(k) * n;
    // Sixteen bytes for each sum, of which the output itself takes eight: n = 1000 and k = 5 ask
    // for 80,000 bytes and the matrix fills 40,000 of them.
    Access::refuseUnlessMemory(kModule, 16 * sumCount, messages::kClusterSumsOutOfMemory);

    medoid::DataObjects objects;
    objects.n = n;
    objects.data = in[2].doubles();
    objects.variables = dissim::Variables{p, in[3].doubles(), in[4].doubles(), in[5].doubles(), metric};
    const int threads = threadCount(kModule, threadsArgument);
    // The sums go straight into the output; a refusal found on the way
    // drops it before anything is returned.
    py::array_t<double> sums = doubleMatrix(k, n);
    double* sumsOut = pointer(sums);
    medoid::PairFindings found;
    runRoutine(kModule, messages::kClusterSumsOutOfMemory,
               [&] { found = medoid::clusterSumsFromData(objects, k, clustering.data(), sumsOut, threads); });
    // Tested in the same order as in scanMedoidDataPairs, so both modules give the same message
    // for the same data. found is meaningful only after the routine has run.
    if (found.someUndefined)
        Access::refuse(kModule, messages::kMedoidDataNoUsableVariable);
    if (!found.allFinite)
        Access::refuse(kModule, messages::kMedoidDataNotFinite);
    py::array_t<double> largest = doubleRow(1);
    pointer(largest)[0] = found.largest;
    return py::make_tuple(sums, largest);
}

} // namespace

// An argument named after py::args can be given by keyword only, so threads can't be mistaken for
// one more input. The inputs stay a plain positional tuple, which lets each module check their
// number itself and refuse with its own message.
void bindMedoidModules(py::module_& m)
{
    m.def("medoidpart", &medoidpart, py::arg("threads") = 0,
          "medoidpart(n, k, dissimilarities, *, threads=0) -> (copy, mean_to_medoid, average_silhouette, "
          "medoids, objective, clustering, cluster_info, silhouette_info, isolation)\n\n"
          "Partitioning around medoids of n objects into k clusters; dissimilarities in the larger-first "
          "order with the leading slot.");
    m.def("medoidswap", &medoidswap, py::arg("threads") = 0,
          "medoidswap(n, k, dissimilarities, start, *, threads=0) -> medoidpart's nine outputs\n\n"
          "SWAP from the k starting medoids (object numbers 1..n) in place of BUILD's.");
    m.def("medoiddata", &medoiddata, py::arg("threads") = 0,
          "medoiddata(n, k, x, missing_code, missing_flag, variable_type, metric, *, threads=0) -> "
          "medoidpart's outputs but the copy\n\n"
          "Partitioning around medoids with the dissimilarities computed from the data as mixdiss does.");
    m.def("clustersums", &clustersums, py::arg("threads") = 0,
          "clustersums(n, k, x, missing_code, missing_flag, variable_type, metric, clustering, *, threads=0) "
          "-> "
          "(sums, largest)\n\n"
          "Every object's summed dissimilarities (computed from the data as mixdiss does) to the members of "
          "each cluster: sums is k x n.");
}

} // namespace binding
