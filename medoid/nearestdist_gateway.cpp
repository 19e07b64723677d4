// SPDX-License-Identifier: BSD-3-Clause
// nearestdist: objects assigned to the nearest of k medoid rows by one of
// pairdist's twelve distances.
//   [nearest, distance, summary, objective, parameter] =
//       nearestdist(x, medoidRows, metric) or nearestdist(x, medoidRows, metric, parameter)
// x is m x p (objects in rows), medoidRows k x p; nearest is a 1 x m int32
// row of medoid rows 1..k, distance 1 x m, summary k x 3 (count, largest and
// mean distance per medoid row), objective 1 x 1, parameter the one used
// (Minkowski's exponent, the standardised Euclidean's variances, the
// covariance; fitted from x when not given).
#include "mex.h"

#include "common/exact_sum.hpp"
#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "dissim/distance_parameter_checks.hpp"
#include "medoid/nearest_medoid_rows.hpp"

#include <cstdint>
#include <new>

namespace {

// The name in the identifier of every refusal.
constexpr char kModule[] = "nearestdist";

constexpr int kOutputs = 5;

using dissim::DistanceMetric;

// Prepared before any output exists: a covariance without a Cholesky factor
// is refused, after the preparation's storage is released (a host may leave
// by a jump that runs no destructor).
void prepareOrRefuse(medoid::PreparedNearestRows& prepared, DistanceMetric metric, const mxArray* data,
                     const mxArray* rows, const mxArray* parameter)
{
    const char* refusal = nullptr;
    try {
        const bool given = parameter != nullptr && gateway::elementCount(parameter) > 0;
        if (medoid::prepareNearestRows(
                prepared, metric, mxGetPr(data), static_cast<std::int64_t>(mxGetM(data)),
                static_cast<std::int64_t>(mxGetN(data)), mxGetPr(rows),
                static_cast<std::int32_t>(mxGetM(rows)), given ? mxGetPr(parameter) : nullptr,
                given ? gateway::elementCount(parameter) : 0) != dissim::PrepareStatus::ready)
            refusal = messages::kPairdistNotPositiveDefinite;
    } catch (const std::bad_alloc&) {
        refusal = messages::kNearestdistOutOfMemory;
    }
    if (refusal != nullptr) {
        prepared = medoid::PreparedNearestRows{};
        gateway::refuse(kModule, refusal);
    }
}

} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 3 && nrhs != 4)
        gateway::refuse(kModule, messages::kNearestdistInputs);
    if (nlhs > kOutputs)
        gateway::refuse(kModule, messages::kTooManyOutputs);

    // Classes first: no element of any input is read before all passed.
    const mxArray* data = prhs[0];
    const mxArray* rows = prhs[1];
    const mxArray* parameter = nrhs == 4 ? prhs[3] : nullptr;
    if (!gateway::isRealDouble(data) || mxGetNumberOfDimensions(data) != 2)
        gateway::refuse(kModule, messages::kDataNotRealDouble);
    if (!gateway::isRealDouble(rows) || mxGetNumberOfDimensions(rows) != 2)
        gateway::refuse(kModule, messages::kNearestdistRowsNotRealDouble);
    if (!gateway::isNumberLike(prhs[2]))
        gateway::refuse(kModule, messages::kNearestMetricNotNumber);
    if (gateway::isSparseCount(prhs[2]))
        gateway::refuse(kModule, messages::kNearestMetricSparse);
    if (parameter != nullptr && !gateway::isRealDouble(parameter))
        gateway::refuse(kModule, messages::kPairdistParameterNotRealDouble);

    const std::int64_t m = static_cast<std::int64_t>(mxGetM(data));
    const std::int64_t p = static_cast<std::int64_t>(mxGetN(data));
    const std::int64_t k = static_cast<std::int64_t>(mxGetM(rows));
    if (!gateway::fitsDimension(m) || !gateway::fitsDimension(3 * k) || !gateway::fitsDimension(m + k))
        gateway::refuse(kModule, messages::kTooManyObjectsForHost);
    if (k < 1)
        gateway::refuse(kModule, messages::kNearestdistNoRow);
    if (static_cast<std::int64_t>(mxGetN(rows)) != p)
        gateway::refuse(kModule, messages::kNearestdistColumns);
    const std::int32_t code = gateway::readInt(prhs[2]);
    if (code < 1 || code > dissim::kDistanceMetricCount)
        gateway::refuse(kModule, messages::kPairdistMetricRange);
    const auto metric = static_cast<DistanceMetric>(code);
    if (parameter != nullptr)
        dissim::refuseBadDistanceParameter(kModule, metric, parameter, p, messages::kNearestdistVariances);
    // The rows side by side and their transformed copy, the outputs, the
    // exact sums of a block.
    gateway::refuseUnlessMemory(kModule,
                                16 * (m + k) * p + 12 * m + 24 * k + 8 * p * p + 16 +
                                    8 * exactsum::kExactSumStateSize * (k + 2),
                                messages::kNearestdistOutOfMemory);

    medoid::PreparedNearestRows prepared;
    prepareOrRefuse(prepared, metric, data, rows, parameter);

    gateway::OutputSlots outputs(kModule, kOutputs);
    std::int32_t* nearest = outputs.createInt32Row(0, m);
    double* distance = outputs.createDouble(1, 1, m);
    double* summary = outputs.createDouble(2, k, 3);
    double* objective = outputs.createDouble(3, 1, 1);
    const std::int64_t parameterRows = prepared.parameter.empty() ? 0 : prepared.parameterRows;
    const std::int64_t parameterColumns =
        parameterRows == 0 ? 0 : static_cast<std::int64_t>(prepared.parameter.size()) / parameterRows;
    double* used = outputs.createDouble(4, parameterRows, parameterColumns);
    const int threads = gateway::threadsFromEnvironment();
    gateway::runRoutine(outputs, nlhs, plhs, messages::kNearestdistOutOfMemory, [&] {
        std::copy(prepared.parameter.begin(), prepared.parameter.end(), used);
        medoid::assignToNearestRows(nearest, distance, summary, objective, prepared, threads);
    });
}
