// SPDX-License-Identifier: BSD-3-Clause
// The check of a distance's parameter that the gateways of pairdist's
// metrics share: its shape and values for the metric, refusals only.
#pragma once

#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "dissim/pairwise_distances.hpp"

#include <cstdint>

namespace dissim {

// Minkowski: empty or one positive number; standardised Euclidean: empty or
// p values (refused with perColumnMessage: scales or variances);
// Mahalanobis: empty or a symmetric p x p matrix; any other metric: empty.
inline void refuseBadDistanceParameter(const char* module, DistanceMetric metric, const mxArray* parameter,
                                       std::int64_t p, const char* perColumnMessage)
{
    const std::int64_t count = gateway::elementCount(parameter);
    const double* v = mxGetPr(parameter);
    switch (metric) {
    case DistanceMetric::minkowski:
        if (count != 0 && (count != 1 || !(v[0] > 0.0)))
            gateway::refuse(module, messages::kPairdistExponent);
        return;
    case DistanceMetric::standardisedEuclidean:
        if (count != 0 && count != p)
            gateway::refuse(module, perColumnMessage);
        return;
    case DistanceMetric::mahalanobis:
        if (count == 0)
            return;
        if (static_cast<std::int64_t>(mxGetM(parameter)) != p ||
            static_cast<std::int64_t>(mxGetN(parameter)) != p)
            gateway::refuse(module, messages::kPairdistCovarianceSize);
        for (std::int64_t k = 0; k < p; ++k)
            for (std::int64_t l = 0; l < k; ++l)
                if (!(v[k + p * l] == v[l + p * k]))
                    gateway::refuse(module, messages::kPairdistNotPositiveDefinite);
        return;
    default:
        if (count != 0)
            gateway::refuse(module, messages::kPairdistNoParameter);
    }
}

} // namespace dissim
