// SPDX-License-Identifier: BSD-3-Clause
// nearestmedoid: every object of a data set assigned to its nearest medoid.
//   [nearest, distance, summary, objective] =
//       nearestmedoid(x, medoids, missingCode, missingFlag, variableType, metric)
// x is n x p (objects in rows), medoids k object numbers; nearest is a
// 1 x n int32 row of medoid positions 1..k, distance 1 x n, summary k x 3
// (count, largest and mean dissimilarity per medoid), objective 1 x 1.
#include "mex.h"

#include "common/exact_sum.hpp"
#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "dissim/variable_description_checks.hpp"
#include "medoid/nearest_medoid.hpp"

#include <cstdint>
#include <limits>

namespace {

// The name in the identifier of every refusal.
constexpr char kModule[] = "nearestmedoid";

constexpr int kOutputs = 4;

// Every element a whole number in 1..n (NaN fails both comparisons).
bool allObjectNumbers(const double* values, std::int64_t count, std::int64_t n)
{
    for (std::int64_t e = 0; e < count; ++e) {
        const double v = values[e];
        if (!(v >= 1.0 && v <= static_cast<double>(n)) ||
            v != static_cast<double>(static_cast<std::int64_t>(v)))
            return false;
    }
    return true;
}

} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 6)
        gateway::refuse(kModule, messages::kSixInputsRequired);
    if (nlhs > kOutputs)
        gateway::refuse(kModule, messages::kTooManyOutputs);

    const mxArray* data = prhs[0];
    const mxArray* medoids = prhs[1];
    const mxArray* missingCode = prhs[2];
    const mxArray* missingFlag = prhs[3];
    const mxArray* variableType = prhs[4];
    const mxArray* metricIn = prhs[5];

    // Classes first: no element of any input is read before all passed.
    if (!gateway::isRealDouble(data))
        gateway::refuse(kModule, messages::kDataNotRealDouble);
    if (!gateway::isRealDouble(medoids))
        gateway::refuse(kModule, messages::kNearestMedoidsNotRealDouble);
    dissim::refuseUnlessVariableDescriptionIsRealDouble(kModule, missingCode, missingFlag, variableType);
    if (!gateway::isNumberLike(metricIn))
        gateway::refuse(kModule, messages::kNearestMetricNotNumber);
    if (gateway::isSparseCount(metricIn))
        gateway::refuse(kModule, messages::kNearestMetricSparse);

    const std::int64_t n = static_cast<std::int64_t>(mxGetM(data));
    const std::int64_t columns = static_cast<std::int64_t>(mxGetN(data));
    const std::int64_t k = gateway::elementCount(medoids);
    if (!gateway::fitsDimension(n))
        gateway::refuse(kModule, messages::kTooManyObjectsForHost);
    if (columns > std::numeric_limits<std::int32_t>::max())
        gateway::refuse(kModule, messages::kNearestTooManyVariables);
    const std::int32_t p = static_cast<std::int32_t>(columns);
    if (k < 1)
        gateway::refuse(kModule, messages::kNearestNoMedoid);
    // k <= n follows for a valid list only with distinct numbers; the
    // per-medoid summary has k rows, k is bounded by the input's own size.
    if (!gateway::fitsDimension(3 * k))
        gateway::refuse(kModule, messages::kTooManyObjectsForHost);
    if (!allObjectNumbers(mxGetPr(medoids), k, n))
        gateway::refuse(kModule, messages::kNearestBadMedoid);
    dissim::refuseShortVariableDescription(kModule, missingCode, missingFlag, variableType, p);
    const std::int32_t metric = gateway::readInt(metricIn);

    // The outputs, and the summary's exact sums (one a medoid, and a total).
    gateway::refuseUnlessMemory(kModule,
                                4 * n + 8 * n + 8 * 3 * k + 8 + 8 * exactsum::kExactSumStateSize * (k + 2),
                                messages::kNearestOutOfMemory);

    gateway::OutputSlots outputs(kModule, kOutputs);
    std::int32_t* nearest = outputs.createInt32Row(0, n);
    double* distance = outputs.createDouble(1, 1, n);
    double* summary = outputs.createDouble(2, k, 3);
    double* objective = outputs.createDouble(3, 1, 1);
    const int threads = gateway::threadsFromEnvironment();
    gateway::runRoutine(outputs, nlhs, plhs, messages::kNearestOutOfMemory, [&] {
        medoid::assignNearestMedoids(nearest, distance, summary, objective, n, p, mxGetPr(data),
                                     static_cast<std::int32_t>(k), mxGetPr(medoids), mxGetPr(missingCode),
                                     mxGetPr(missingFlag), mxGetPr(variableType), metric, threads);
    });
}
