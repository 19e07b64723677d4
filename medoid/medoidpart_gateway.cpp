// SPDX-License-Identifier: BSD-3-Clause
// medoidpart: partitioning of n objects into k clusters around medoids.
// [copy, meanToMedoid, avgSil, medoids, objective, clustering, clusterInfo,
//  silInfo, isolation] = medoidpart(n, k, dissimilarities)
#include "mex.h"

#include "common/gateway.hpp"
#include "common/packed_dissimilarities.hpp"
#include "medoid/partition_around_medoids.hpp"

#include <cmath>
#include <cstdint>

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 3)
        gateway::refuse("Three input arguments required.");
    if (nlhs > 9)
        gateway::refuse("Too many output arguments.");

    const mxArray* input = prhs[2];
    const std::int64_t rows = static_cast<std::int64_t>(mxGetM(input));

    if (gateway::isRowOfOtherThanOne(input))
        gateway::refuse("Dissimilarities must be a columnvector.");
    if (!gateway::isNumberLike(prhs[0]) || !gateway::isNumberLike(prhs[1]))
        gateway::refuse("Object count and cluster count must be numbers.");
    const std::int32_t n = gateway::readInt(prhs[0]);
    const std::int32_t k = gateway::readInt(prhs[1]);
    if (!gateway::isRealDouble(input))
        gateway::refuse("Dissimilarities must be real double values.");
    if (n < 1)
        gateway::refuse("Number of objects must be at least 1.");
    if (k < 1 || k > n)
        gateway::refuse("Number of clusters must be between 1 and the number of objects.");
    const std::int64_t slots = packedSlotCount(n);
    if (gateway::elementCount(input) < slots)
        gateway::refuse("Dissimilarity vector holds fewer than 1 + n(n-1)/2 values.");
    // Output 1 is 1 x M and receives all the slots.
    if (rows < slots)
        gateway::refuse("Dissimilarity vector has fewer than 1 + n(n-1)/2 rows.");
    const double* dissimilarities = mxGetPr(input);
    // A NaN or infinite value can leave an object without any medoid nearer
    // than the search's starting value.
    for (std::int64_t s = 0; s < slots; ++s)
        if (!std::isfinite(dissimilarities[s]))
            gateway::refuse("Dissimilarities must be finite.");

    gateway::OutputSlots outputs(9);
    medoid::Outputs out{};
    out.dissimilarityCopy = outputs.createDouble(0, 1, rows);
    out.meanToMedoid = outputs.createDouble(1, 1, k);
    out.averageSilhouette = outputs.createDouble(2, 1, 1);
    out.medoids = outputs.createInt32Row(3, k);
    out.objective = outputs.createDouble(4, 1, 2);
    out.clustering = outputs.createInt32Row(5, n);
    out.clusterInfo = outputs.createDouble(6, k, 5);
    out.silhouetteInfo = outputs.createDouble(7, n, 4);
    out.isolation = outputs.createInt32Row(8, k);

    gateway::runRoutine(outputs, nlhs, plhs, "Out of memory in medoidpart.",
                        [&] { medoid::partitionAroundMedoids(out, n, k, dissimilarities); });
}
