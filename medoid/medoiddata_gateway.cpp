// SPDX-License-Identifier: BSD-3-Clause
// medoiddata: partitioning of n objects into k clusters around medoids, the
// dissimilarities computed from the data as mixdiss computes them, none
// stored for all pairs.
// [meanToMedoid, avgSil, medoids, objective, clustering, clusterInfo,
//  silInfo, isolation] = medoiddata(n, k, x, missingCode, missingFlag,
//                                   variableType, metric)
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "dissim/variable_description_checks.hpp"
#include "medoid/medoids_from_data.hpp"

#include <cstdint>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "medoiddata";

// Classes of every input, before any data pointer is taken.
void refuseUnlessClassesPass(const mxArray* prhs[])
{
    for (int i : {0, 1, 6})
        if (!gateway::isNumberLike(prhs[i]))
            gateway::refuse(kModule, messages::kMedoidDataCountsNotNumbers);
    for (int i : {0, 1, 6})
        if (gateway::isSparseCount(prhs[i]))
            gateway::refuse(kModule, messages::kMedoidDataCountsSparse);
    if (!gateway::isRealDouble(prhs[2]))
        gateway::refuse(kModule, messages::kDataNotRealDouble);
    dissim::refuseUnlessVariableDescriptionIsRealDouble(kModule, prhs[3], prhs[4], prhs[5]);
}

// Scratch of the routine: the medoids' rows and SWAP's changes (k x (n + 1)
// each), eight vectors of n + 1 values, the members and the tied medoids.
std::int64_t scratchBytes(std::int64_t n, std::int64_t k)
{
    return 8 * (2 * k * (n + 1) + 8 * (n + 1)) + 8 * 2 * (n + 2) + 4 * n;
}
} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 7)
        gateway::refuse(kModule, messages::kSevenInputsRequired);
    if (nlhs > 8)
        gateway::refuse(kModule, messages::kTooManyOutputs);
    refuseUnlessClassesPass(prhs);

    const std::int32_t n = gateway::readInt(prhs[0]);
    const std::int32_t k = gateway::readInt(prhs[1]);
    const std::int32_t metric = gateway::readInt(prhs[6]);
    const mxArray* data = prhs[2];
    if (n < 1)
        gateway::refuse(kModule, messages::kMedoidObjectCount);
    if (k < 1 || k > n)
        gateway::refuse(kModule, messages::kMedoidClusterCount);
    if (static_cast<std::int64_t>(mxGetM(data)) != n)
        gateway::refuse(kModule, messages::kMixObjectCount);
    const std::int64_t columns = static_cast<std::int64_t>(mxGetN(data));
    if (columns > 2147483647)
        gateway::refuse(kModule, messages::kTooManyObjectsForHost);
    const std::int32_t p = static_cast<std::int32_t>(columns);
    dissim::refuseShortVariableDescription(kModule, prhs[3], prhs[4], prhs[5], p);
    if (!gateway::fitsDimension(5 * static_cast<std::int64_t>(k)) ||
        !gateway::fitsDimension(4 * static_cast<std::int64_t>(n)))
        gateway::refuse(kModule, messages::kTooManyObjectsForHost);
    const std::int64_t outputBytes =
        8 * (7 * static_cast<std::int64_t>(k) + 3 + 4 * static_cast<std::int64_t>(n)) +
        4 * (2 * static_cast<std::int64_t>(k) + n);
    gateway::refuseUnlessMemory(kModule, outputBytes + scratchBytes(n, k), messages::kMedoidDataOutOfMemory);

    medoid::DataObjects objects;
    objects.n = n;
    objects.data = mxGetPr(data);
    objects.variables = dissim::Variables{p, mxGetPr(prhs[3]), mxGetPr(prhs[4]), mxGetPr(prhs[5]), metric};
    const int threads = gateway::threadsFromEnvironment();
    // The scan of all pairs (the largest dissimilarity, pairs that are not
    // finite or have no usable variable) runs before any output exists.
    medoid::PairScan scan;
    const char* refusal = nullptr;
    try {
        scan = medoid::scanPairs(objects, threads);
        if (scan.undefinedI != 0)
            refusal = messages::kMedoidDataNoUsableVariable;
        else if (!scan.allFinite)
            refusal = messages::kMedoidDataNotFinite;
    } catch (const std::bad_alloc&) {
        refusal = messages::kMedoidDataOutOfMemory;
    } catch (...) {
        refusal = messages::kInternalError;
    }
    if (refusal != nullptr)
        gateway::refuse(kModule, refusal);

    gateway::OutputSlots outputs(kModule, 8);
    medoid::Outputs out{};
    out.meanToMedoid = outputs.createDouble(0, 1, k);
    out.averageSilhouette = outputs.createDouble(1, 1, 1);
    out.medoids = outputs.createInt32Row(2, k);
    out.objective = outputs.createDouble(3, 1, 2);
    out.clustering = outputs.createInt32Row(4, n);
    out.clusterInfo = outputs.createDouble(5, k, 5);
    out.silhouetteInfo = outputs.createDouble(6, n, 4);
    out.isolation = outputs.createInt32Row(7, k);
    gateway::runRoutine(outputs, nlhs, plhs, messages::kMedoidDataOutOfMemory,
                        [&] { medoid::partitionAroundMedoidsFromData(out, objects, k, scan, threads); });
}
