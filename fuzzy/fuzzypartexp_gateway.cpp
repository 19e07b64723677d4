// SPDX-License-Identifier: BSD-3-Clause
// fuzzypartexp: [memberships, coefficients, crisp, record, silhouettes] =
//     fuzzypartexp(n, k, dissimilarities, exponent)
// fuzzypart's clustering with memberships entering the objective as u^r for
// a membership exponent r > 1 of the caller's; r = 2 gives fuzzypart's
// results bit for bit. The dissimilarities run by the smaller object first:
// a leading slot, then (1,2), (1,3), ..., (1,n), (2,3), ..., (n-1,n).
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "common/pair_orders.hpp"
#include "fuzzy/fuzzy_partition.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "fuzzypartexp";
} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 4)
        gateway::refuse(kModule, messages::kFuzzyExpFourInputs);
    if (nlhs > 5)
        gateway::refuse(kModule, messages::kTooManyOutputs);

    // Only dimensions and classes are asked for until the class tests passed.
    const mxArray* exponentInput = prhs[3];
    if (!gateway::isRealDouble(exponentInput) || gateway::elementCount(exponentInput) != 1)
        gateway::refuse(kModule, messages::kFuzzyExpExponentNotReal);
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
    const double exponent = mxGetPr(exponentInput)[0];
    if (!(exponent > 1.0) || !std::isfinite(exponent))
        gateway::refuse(kModule, messages::kFuzzyExpExponentRange);
    // The n x k memberships (and the k x n scratch of the same size) and the
    // n x 4 table must be addressable by the host and by the routine.
    const std::int64_t cells = static_cast<std::int64_t>(n) * k;
    const auto maxScratch = static_cast<std::int64_t>(std::vector<double>().max_size() / 2);
    if (!gateway::fitsDimension(cells) || cells > maxScratch ||
        !gateway::fitsDimension(4 * static_cast<std::int64_t>(n)))
        gateway::refuse(kModule, messages::kFuzzyTooLarge);
    gateway::refuseUnlessMemory(
        kModule, 8 * (cells + 2 + 2 + 4 * static_cast<std::int64_t>(n)) + 4 * static_cast<std::int64_t>(n),
        messages::kFuzzyExpOutOfMemory);

    gateway::OutputSlots outputs(kModule, 5);
    fuzzy::Outputs out{};
    out.memberships = outputs.createDouble(0, n, k);
    out.coefficients = outputs.createDouble(1, 1, 2);
    out.crisp = outputs.createInt32Row(2, n);
    out.iterationRecord = outputs.createDouble(3, 1, 2);
    out.silhouettes = outputs.createDouble(4, n, 4);
    const double* input = mxGetPr(dissimilarities);
    const int threads = gateway::threadsFromEnvironment();
    gateway::runRoutine(outputs, nlhs, plhs, messages::kFuzzyExpOutOfMemory,
                        [&] { fuzzy::fuzzyPartitionWithExponent(out, n, k, exponent, input, threads); });
}
