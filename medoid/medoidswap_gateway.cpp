// SPDX-License-Identifier: BSD-3-Clause
// medoidswap: partitioning around medoids with SWAP beginning from the
// caller's medoids in place of BUILD's.
// [copy, meanToMedoid, avgSil, medoids, objective, clustering, clusterInfo,
//  silInfo, isolation] = medoidswap(n, k, dissimilarities, start)
// start holds k distinct object numbers 1..n in any order; the outputs are
// medoidpart's, objective(1) the mean dissimilarity to the nearest starting
// medoid.
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "common/pair_orders.hpp"
#include "medoid/medoid_outputs.hpp"
#include "medoid/partition_around_medoids.hpp"
#include "medoid/starting_medoids.hpp"

#include <cstdint>
#include <vector>

namespace {

// The name in the identifier of every refusal.
constexpr char kModule[] = "medoidswap";

} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 4)
        gateway::refuse(kModule, messages::kFuzzyExpFourInputs);
    if (nlhs > 9)
        gateway::refuse(kModule, messages::kTooManyOutputs);

    // Only dimensions and classes are asked for until the class tests passed.
    const mxArray* startInput = prhs[3];
    if (!gateway::isRealDouble(startInput))
        gateway::refuse(kModule, messages::kMedoidStartNotRealDouble);
    const mxArray* input = prhs[2];
    const std::int64_t rows = static_cast<std::int64_t>(mxGetM(input));
    const gateway::ObjectAndClusterCounts counts =
        gateway::readObjectAndClusterCounts(kModule, prhs[0], prhs[1], input);
    const std::int32_t n = counts.objects;
    const std::int32_t k = counts.clusters;
    if (n < 1)
        gateway::refuse(kModule, messages::kMedoidObjectCount);
    if (k < 1 || k > n)
        gateway::refuse(kModule, messages::kMedoidClusterCount);
    if (gateway::elementCount(startInput) != k)
        gateway::refuse(kModule, messages::kMedoidStartCount);
    const std::int64_t slots = packed::slotCount(n);
    if (gateway::elementCount(input) < slots)
        gateway::refuse(kModule, messages::kMedoidTooFewValues);
    if (rows < slots)
        gateway::refuse(kModule, messages::kMedoidTooFewRows);
    if (!gateway::fitsDimension(rows) || !gateway::fitsDimension(5 * static_cast<std::int64_t>(k)) ||
        !gateway::fitsDimension(4 * static_cast<std::int64_t>(n)))
        gateway::refuse(kModule, messages::kTooManyObjectsForHost);
    std::vector<std::int32_t> start;
    if (const char* fault =
            medoid::readStartingMedoids(mxGetPr(startInput), k, n, start, messages::kMedoidSwapOutOfMemory))
        gateway::refuse(kModule, fault);
    const double* dissimilarities = mxGetPr(input);
    const int threads = gateway::threadsFromEnvironment();
    if (!medoid::allFinite(dissimilarities, slots, threads))
        gateway::refuse(kModule, messages::kMedoidNotFinite);
    medoid::refuseUnlessOutputMemory(kModule, rows, n, k, messages::kMedoidSwapOutOfMemory);

    gateway::OutputSlots outputs(kModule, 9);
    const medoid::Outputs out = medoid::createOutputs(outputs, rows, n, k);

    gateway::runRoutine(outputs, nlhs, plhs, messages::kMedoidSwapOutOfMemory, [&] {
        medoid::partitionAroundMedoidsFromStart(out, n, k, dissimilarities, start.data(), threads);
    });
}
