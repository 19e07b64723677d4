// SPDX-License-Identifier: BSD-3-Clause
// medoidpart: partitioning of n objects into k clusters around medoids.
// [copy, meanToMedoid, avgSil, medoids, objective, clustering, clusterInfo,
//  silInfo, isolation] = medoidpart(n, k, dissimilarities)
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "common/pair_orders.hpp"
#include "medoid/medoid_outputs.hpp"
#include "medoid/partition_around_medoids.hpp"

#include <cstdint>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "medoidpart";
} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 3)
        gateway::refuse(kModule, messages::kThreeInputsRequired);
    if (nlhs > 9)
        gateway::refuse(kModule, messages::kTooManyOutputs);

    // Only dimensions and classes are asked for until the class tests passed.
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
    const std::int64_t slots = packed::slotCount(n);
    if (gateway::elementCount(input) < slots)
        gateway::refuse(kModule, messages::kMedoidTooFewValues);
    // Output 1 is 1 x M and receives all the slots.
    if (rows < slots)
        gateway::refuse(kModule, messages::kMedoidTooFewRows);
    // rows >= 1 + n(n-1)/2 >= 4n from n = 9 on, so within the limit every
    // other output (at most 5k, 4n elements) is too.
    if (!gateway::fitsDimension(rows) || !gateway::fitsDimension(5 * static_cast<std::int64_t>(k)) ||
        !gateway::fitsDimension(4 * static_cast<std::int64_t>(n)))
        gateway::refuse(kModule, messages::kTooManyObjectsForHost);
    const double* dissimilarities = mxGetPr(input);
    const int threads = gateway::threadsFromEnvironment();
    // A NaN or infinite value can leave an object without any medoid nearer
    // than the search's starting value.
    if (!medoid::allFinite(dissimilarities, slots, threads))
        gateway::refuse(kModule, messages::kMedoidNotFinite);
    medoid::refuseUnlessOutputMemory(kModule, rows, n, k, messages::kMedoidOutOfMemory);

    gateway::OutputSlots outputs(kModule, 9);
    const medoid::Outputs out = medoid::createOutputs(outputs, rows, n, k);

    gateway::runRoutine(outputs, nlhs, plhs, messages::kMedoidOutOfMemory,
                        [&] { medoid::partitionAroundMedoids(out, n, k, dissimilarities, threads); });
}
