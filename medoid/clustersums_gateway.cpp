// SPDX-License-Identifier: BSD-3-Clause
// clustersums: every object's summed dissimilarities to the members of each
// cluster of a given partition, the dissimilarities computed from the data
// as mixdiss computes them, none stored for all pairs.
// [sums, largest] = clustersums(n, k, x, missingCode, missingFlag,
//                               variableType, metric, clustering)
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "medoid/data_call_checks.hpp"
#include "medoid/cluster_sums_from_data.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "clustersums";

// Classes of every input, before any data pointer is taken.
void refuseUnlessClassesPass(const mxArray* prhs[])
{
    medoid::refuseUnlessDataCallClassesPass(kModule, prhs);
    if (!gateway::isRealDouble(prhs[7]))
        gateway::refuse(kModule, messages::kClusterNumbersNotRealDouble);
}

// The cluster numbers as 32-bit values, each a whole number in 1..k.
std::vector<std::int32_t> clusterNumbers(const mxArray* a, std::int32_t n, std::int32_t k)
{
    if (static_cast<std::int64_t>(mxGetNumberOfElements(a)) != n)
        gateway::refuse(kModule, messages::kClusterNumbersCount);
    const double* values = mxGetPr(a);
    for (std::int64_t j = 0; j < n; ++j)
        if (!(values[j] >= 1.0 && values[j] <= k && values[j] == std::floor(values[j])))
            gateway::refuse(kModule, messages::kClusterNumbersRange);
    gateway::refuseUnlessMemory(kModule, 4 * static_cast<std::int64_t>(n), messages::kClusterSumsOutOfMemory);
    std::vector<std::int32_t> numbers;
    try {
        numbers.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        gateway::refuse(kModule, messages::kClusterSumsOutOfMemory);
    }
    for (std::int64_t j = 0; j < n; ++j)
        numbers[static_cast<std::size_t>(j)] = static_cast<std::int32_t>(values[j]);
    return numbers;
}

// The sums computed into scratch, before any output exists, so that a pair
// without a usable variable or a non-finite one is refused first.
medoid::PairFindings computeSums(const medoid::DataObjects& objects, std::int32_t k,
                                 const std::vector<std::int32_t>& clustering, std::vector<double>& sums)
{
    const char* refusal = nullptr;
    medoid::PairFindings found;
    try {
        sums.resize(static_cast<std::size_t>(k) * static_cast<std::size_t>(objects.n));
        found = medoid::clusterSumsFromData(objects, k, clustering.data(), sums.data(),
                                            gateway::threadsFromEnvironment());
        if (found.someUndefined)
            refusal = messages::kMedoidDataNoUsableVariable;
        else if (!found.allFinite)
            refusal = messages::kMedoidDataNotFinite;
    } catch (const std::bad_alloc&) {
        refusal = messages::kClusterSumsOutOfMemory;
    } catch (...) {
        refusal = messages::kInternalError;
    }
    if (refusal != nullptr) {
        std::vector<double>().swap(sums);
        gateway::refuse(kModule, refusal);
    }
    return found;
}
} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 8)
        gateway::refuse(kModule, messages::kEightInputsRequired);
    if (nlhs > 2)
        gateway::refuse(kModule, messages::kTooManyOutputs);
    refuseUnlessClassesPass(prhs);

    std::int32_t k = 0;
    const medoid::DataObjects objects = medoid::readDataCall(kModule, prhs, k);
    const std::int32_t n = objects.n;
    const std::int64_t sumCount = static_cast<std::int64_t>(k) * n;
    if (!gateway::fitsDimension(sumCount))
        gateway::refuse(kModule, messages::kTooManyObjectsForHost);
    const std::vector<std::int32_t> clustering = clusterNumbers(prhs[7], n, k);
    // The sums twice (scratch and output) and a tile a thread.
    gateway::refuseUnlessMemory(kModule, 16 * sumCount, messages::kClusterSumsOutOfMemory);

    std::vector<double> sums;
    const medoid::PairFindings found = computeSums(objects, k, clustering, sums);

    gateway::OutputSlots outputs(kModule, 2);
    double* sumsOut = outputs.createDouble(0, k, n);
    double* largest = outputs.createDouble(1, 1, 1);
    gateway::runRoutine(outputs, nlhs, plhs, messages::kClusterSumsOutOfMemory, [&] {
        std::copy(sums.begin(), sums.end(), sumsOut);
        largest[0] = found.largest;
    });
}
