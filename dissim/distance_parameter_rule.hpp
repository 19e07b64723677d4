// SPDX-License-Identifier: BSD-3-Clause
// The check of a distance's parameter for pairdist's metrics, without a
// host: its shape and values for the metric, refusals only. A template over
// the Access of common/argument_checks.hpp, with Access::doubles(a) the
// argument's values (its class checked before); the gateways call it
// through dissim/distance_parameter_checks.hpp, the Python bindings
// directly.
#pragma once

#include "common/messages.hpp"
#include "dissim/pairwise_distances.hpp"

#include <cstdint>

namespace dissim {

// Minkowski: empty or one positive number; standardised Euclidean: empty or
// p values (refused with perColumnMessage: scales or variances);
// Mahalanobis: empty or a symmetric p x p matrix; any other metric: empty.
template <class Access, class Arg>
void refuseBadDistanceParameterOf(const char* module, DistanceMetric metric, Arg parameter, std::int64_t p,
                                  const char* perColumnMessage)
{
    const std::int64_t count = Access::elementCount(parameter);
    const double* v = Access::doubles(parameter);
    switch (metric) {
    case DistanceMetric::minkowski:
        if (count != 0 && (count != 1 || !(v[0] > 0.0)))
            Access::refuse(module, messages::kPairdistExponent);
        return;
    case DistanceMetric::standardisedEuclidean:
        if (count != 0 && count != p)
            Access::refuse(module, perColumnMessage);
        return;
    case DistanceMetric::mahalanobis:
        if (count == 0)
            return;
        if (Access::rows(parameter) != p || Access::cols(parameter) != p)
            Access::refuse(module, messages::kPairdistCovarianceSize);
        for (std::int64_t k = 0; k < p; ++k)
            for (std::int64_t l = 0; l < k; ++l)
                if (!(v[k + p * l] == v[l + p * k]))
                    Access::refuse(module, messages::kPairdistNotPositiveDefinite);
        return;
    default:
        if (count != 0)
            Access::refuse(module, messages::kPairdistNoParameter);
    }
}

} // namespace dissim
