// SPDX-License-Identifier: BSD-3-Clause
// fuzzypart: [memberships, coefficients, crisp, record, silhouettes] =
//     fuzzypart(n, k, dissimilarities)
// The dissimilarities run by the smaller object first: a leading slot, then
// (1,2), (1,3), ..., (1,n), (2,3), ..., (n-1,n).
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "common/pair_orders.hpp"
#include "fuzzy/fuzzy_partition.hpp"

#include <cstdint>
#include <vector>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "fuzzypart";
} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 3)
        gateway::refuse(kModule, messages::kThreeInputsRequired);
    if (nlhs > 5)
        gateway::refuse(kModule, messages::kTooManyOutputs);

    // Only dimensions and classes are asked for until the class tests passed.
    const mxArray* dissimilarities = prhs[2];
    const gateway::ObjectAndClusterCounts counts =
        gateway::readObjectAndClusterCounts(kModule, prhs[0], prhs[1], dissimilarities);
    const std::int32_t n = counts.objects;
    const std::int32_t k = counts.clusters;
    if (k < 1)
        gateway::refuse(kModule, messages::kFuzzyClusterCount);
    if (n < 2)
        gateway::refuse(kModule, messages::kAtLeastTwoObjects);
    const std::int64_t slots = packed::slotCount(n);
    if (gateway::elementCount(dissimilarities) < slots)
        gateway::refuse(kModule, messages::kFuzzyTooFewValues);
    // The n x k memberships (and the k x n scratch of the same size) and the
    // n x 4 table must be addressable by the host and by the routine.
    const std::int64_t cells = static_cast<std::int64_t>(n) * k;
    const auto maxScratch = static_cast<std::int64_t>(std::vector<double>().max_size() / 2);
    if (!gateway::fitsDimension(cells) || cells > maxScratch ||
        !gateway::fitsDimension(4 * static_cast<std::int64_t>(n)))
        gateway::refuse(kModule, messages::kFuzzyTooLarge);
    gateway::refuseUnlessMemory(
        kModule, 8 * (cells + 2 + 2 + 4 * static_cast<std::int64_t>(n)) + 4 * static_cast<std::int64_t>(n),
        messages::kFuzzyOutOfMemory);

    gateway::OutputSlots outputs(kModule, 5);
    fuzzy::Outputs out{};
    out.memberships = outputs.createDouble(0, n, k);
    out.coefficients = outputs.createDouble(1, 1, 2);
    out.crisp = outputs.createInt32Row(2, n);
    out.iterationRecord = outputs.createDouble(3, 1, 2);
    out.silhouettes = outputs.createDouble(4, n, 4);
    const double* input = mxGetPr(dissimilarities);
    const int threads = gateway::threadsFromEnvironment();
    gateway::runRoutine(outputs, nlhs, plhs, messages::kFuzzyOutOfMemory,
                        [&] { fuzzy::fuzzyPartition(out, n, k, input, threads); });
}
