// SPDX-License-Identifier: BSD-3-Clause
// The check of a distance's parameter that the gateways of pairdist's
// metrics share: its shape and values for the metric, refusals only.
#pragma once

#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "dissim/distance_parameter_rule.hpp"
#include "dissim/pairwise_distances.hpp"

#include <cstdint>

namespace dissim {

// Minkowski: empty or one positive number; standardised Euclidean: empty or
// p values (refused with perColumnMessage: scales or variances);
// Mahalanobis: empty or a symmetric p x p matrix; any other metric: empty.
// The rule is dissim/distance_parameter_rule.hpp's, which the Python
// bindings apply too.
inline void refuseBadDistanceParameter(const char* module, DistanceMetric metric, const mxArray* parameter,
                                       std::int64_t p, const char* perColumnMessage)
{
    refuseBadDistanceParameterOf<gateway::HostAccess>(module, metric, parameter, p, perColumnMessage);
}

} // namespace dissim
