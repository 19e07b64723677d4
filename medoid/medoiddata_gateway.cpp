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
#include "medoid/data_call_checks.hpp"
#include "medoid/medoids_from_data.hpp"

#include <cstdint>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "medoiddata";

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
    medoid::refuseUnlessDataCallClassesPass(kModule, prhs);

    std::int32_t k = 0;
    const medoid::DataObjects objects = medoid::readDataCall(kModule, prhs, k);
    const std::int32_t n = objects.n;
    if (!gateway::fitsDimension(5 * static_cast<std::int64_t>(k)) ||
        !gateway::fitsDimension(4 * static_cast<std::int64_t>(n)))
        gateway::refuse(kModule, messages::kTooManyObjectsForHost);
    const std::int64_t outputBytes =
        8 * (7 * static_cast<std::int64_t>(k) + 3 + 4 * static_cast<std::int64_t>(n)) +
        4 * (2 * static_cast<std::int64_t>(k) + n);
    gateway::refuseUnlessMemory(kModule, outputBytes + scratchBytes(n, k), messages::kMedoidDataOutOfMemory);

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
