// SPDX-License-Identifier: BSD-3-Clause
// pairdist: distances = pairdist(X, metric) or pairdist(X, metric, parameter)
// The n(n-1)/2 distances between the rows of the n x p matrix X, in pdist
// order (1,2), (1,3), ..., (n-1,n), as a row, by metric 1 to 12 (see
// dissim/pairwise_distances.hpp); parameter is Minkowski's exponent, the
// standardised Euclidean's scales or Mahalanobis's covariance.
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "dissim/distance_parameter_checks.hpp"
#include "dissim/pairwise_distances.hpp"

#include <cmath>
#include <cstdint>
#include <new>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "pairdist";

using dissim::DistanceMetric;

} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 2 && nrhs != 3)
        gateway::refuse(kModule, messages::kPairdistInputs);
    if (nlhs > 1)
        gateway::refuse(kModule, messages::kTooManyOutputs);

    // Only dimensions and classes are asked for until the class tests passed.
    const mxArray* data = prhs[0];
    if (!gateway::isRealDouble(data) || mxGetNumberOfDimensions(data) != 2)
        gateway::refuse(kModule, messages::kDataNotRealDouble);
    if (!gateway::isNumberLike(prhs[1]))
        gateway::refuse(kModule, messages::kNearestMetricNotNumber);
    if (gateway::isSparseCount(prhs[1]))
        gateway::refuse(kModule, messages::kNearestMetricSparse);
    const mxArray* parameter = nrhs == 3 ? prhs[2] : nullptr;
    if (parameter != nullptr && !gateway::isRealDouble(parameter))
        gateway::refuse(kModule, messages::kPairdistParameterNotRealDouble);
    const std::int32_t code = gateway::readInt(prhs[1]);
    if (code < 1 || code > dissim::kDistanceMetricCount)
        gateway::refuse(kModule, messages::kPairdistMetricRange);
    const auto metric = static_cast<DistanceMetric>(code);
    const std::int64_t n = static_cast<std::int64_t>(mxGetM(data));
    const std::int64_t p = static_cast<std::int64_t>(mxGetN(data));
    if (parameter != nullptr)
        dissim::refuseBadDistanceParameter(kModule, metric, parameter, p, messages::kPairdistScales);
    const std::int64_t pairs = n * (n - 1) / 2;
    if (!gateway::fitsDimension(n) || !gateway::fitsDimension(pairs))
        gateway::refuse(kModule, messages::kTooManyObjectsForHost);
    gateway::refuseUnlessMemory(kModule, 8 * (pairs + n * p), messages::kPairdistOutOfMemory);

    // The preparation (variances, ranks, the Cholesky factor) runs before any
    // output exists, as a covariance that is not positive definite is
    // refused; its storage is released before a refusal, which a host may
    // leave by a jump that runs no destructor.
    dissim::PreparedDistances prepared;
    const char* refusal = nullptr;
    try {
        if (dissim::prepareDistances(
                prepared, metric, mxGetPr(data), n, p, parameter != nullptr ? mxGetPr(parameter) : nullptr,
                parameter != nullptr ? gateway::elementCount(parameter) : 0) != dissim::PrepareStatus::ready)
            refusal = messages::kPairdistNotPositiveDefinite;
    } catch (const std::bad_alloc&) {
        refusal = messages::kPairdistOutOfMemory;
    }
    if (refusal != nullptr) {
        prepared = dissim::PreparedDistances{};
        gateway::refuse(kModule, refusal);
    }

    gateway::OutputSlots outputs(kModule, 1);
    double* distances = outputs.createDouble(0, 1, pairs);
    const int threads = gateway::threadsFromEnvironment();
    gateway::runRoutine(outputs, nlhs, plhs, messages::kPairdistOutOfMemory,
                        [&] { dissim::pairwiseDistances(distances, prepared, threads); });
}
