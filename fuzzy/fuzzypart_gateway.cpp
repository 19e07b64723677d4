// SPDX-License-Identifier: BSD-3-Clause
// fuzzypart: [memberships, coefficients, crisp, record, silhouettes] =
//     fuzzypart(n, k, dissimilarities)
// The dissimilarities run by the smaller object first: a leading slot, then
// (1,2), (1,3), ..., (1,n), (2,3), ..., (n-1,n).
#include "mex.h"

#include "common/gateway.hpp"
#include "common/packed_dissimilarities.hpp"
#include "fuzzy/fuzzy_partition.hpp"

#include <cstdint>
#include <vector>

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 3)
        gateway::refuse("Three input arguments required.");
    if (nlhs > 5)
        gateway::refuse("Too many output arguments.");

    const mxArray* dissimilarities = prhs[2];
    if (gateway::isRowOfOtherThanOne(dissimilarities))
        gateway::refuse("Dissimilarities must be a columnvector.");
    if (!gateway::isNumberLike(prhs[0]) || !gateway::isNumberLike(prhs[1]))
        gateway::refuse("Object count and cluster count must be numbers.");
    const std::int32_t n = gateway::readInt(prhs[0]);
    const std::int32_t k = gateway::readInt(prhs[1]);
    if (!gateway::isRealDouble(dissimilarities))
        gateway::refuse("Dissimilarities must be real double values.");
    if (k < 1)
        gateway::refuse("At least one cluster required.");
    if (n < 2)
        gateway::refuse("At least two objects required.");
    const std::int64_t slots = packedSlotCount(n);
    if (gateway::elementCount(dissimilarities) < slots)
        gateway::refuse("Dissimilarities must hold at least 1 + n(n-1)/2 values.");
    // The n x k memberships (and the k x n scratch of the same size) and the
    // n x 4 table must be addressable by the host and by the routine.
    const std::int64_t cells = static_cast<std::int64_t>(n) * k;
    const auto maxScratch = static_cast<std::int64_t>(std::vector<double>().max_size() / 2);
    if (!gateway::fitsDimension(cells) || cells > maxScratch ||
        !gateway::fitsDimension(4 * static_cast<std::int64_t>(n)))
        gateway::refuse("Too many objects times clusters for this host.");

    gateway::OutputSlots outputs(5);
    fuzzy::Outputs out{};
    out.memberships = outputs.createDouble(0, n, k);
    out.coefficients = outputs.createDouble(1, 1, 2);
    out.crisp = outputs.createInt32Row(2, n);
    out.iterationRecord = outputs.createDouble(3, 1, 2);
    out.silhouettes = outputs.createDouble(4, n, 4);
    const double* input = mxGetPr(dissimilarities);
    gateway::runRoutine(outputs, nlhs, plhs, "Out of memory in fuzzypart.",
                        [&] { fuzzy::fuzzyPartition(out, n, k, input); });
}
