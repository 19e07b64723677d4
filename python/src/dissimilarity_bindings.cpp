// SPDX-License-Identifier: BSD-3-Clause
// mixdiss and pairdist: each module's checks in its gateway's order, then
// its routine.
#include "arguments.hpp"

#include "common/argument_checks.hpp"
#include "common/messages.hpp"
#include "dissim/compute_dissimilarities.hpp"
#include "dissim/distance_parameter_rule.hpp"
#include "dissim/pairwise_distances.hpp"

#include <cstdint>
#include <new>
#include <vector>

namespace binding {

namespace {

// The checks run from cheap to costly: input count, classes and values, pair limit, memory. The
// output array is created only after all of them pass, so a refused call allocates no result.
py::tuple mixdiss(const py::args& args, const py::object& threadsArgument)
{
    static constexpr char kModule[] = "mixdiss";
    requireInputCount(kModule, args, 7, messages::kSevenInputsRequired);
    // The views keep the numpy arrays alive, so `in` must outlive every pointer taken from it
    // below.
    const std::vector<Argument> in = readArguments(args);
    // The shared check takes an array of pointers in the module's input order; singletree fills
    // its own in the same way.
    const Argument* views[7];
    for (int i = 0; i < 7; ++i)
        views[i] = &in[i];
    const checks::MixedDataCall call = checks::readMixedDataCall<Access>(kModule, views);
    // From n = 65 537 on the pairs exceed one output's limit, in every host.
    const std::int64_t pairs = dissim::dissimilarityCount(call.rows);
    // 65 536 objects give 2 147 450 880 pairs, which still fit; one more object gives 2 147 516
    // 416, which do not.
    if (!checks::fitsDimension(pairs))
        Access::refuse(kModule, messages::kMixTooManyObjects);
    // Eight bytes a pair: 1000 objects have 499 500 pairs and ask for 3 996 000 bytes.
    Access::refuseUnlessMemory(kModule, 8 * pairs, messages::kOutOfMemory);

    py::array_t<double> out = doubleRow(pairs);
    double* d = pointer(out);
    // doubles() may have to make a column-major copy through numpy, which needs the GIL, so all
    // four pointers are fetched before runRoutine releases it.
    const double* data = in[2].doubles();
    const double* missingCode = in[3].doubles();
    const double* missingFlag = in[4].doubles();
    const double* variableType = in[5].doubles();
    // This can refuse the setting or raise a warning, both Python matters, so it also belongs
    // before the GIL is released.
    const int threads = threadCount(kModule, threadsArgument);
    // The lambda touches only raw pointers and plain numbers; using a Python object here would be
    // an error, as the GIL is not held.
    runRoutine(kModule, messages::kOutOfMemory, [&] {
        dissim::computeDissimilarities(d, call.n, call.p, data, missingCode, missingFlag, variableType,
                                       call.metric, threads);
    });
    return py::make_tuple(out);
}

using dissim::DistanceMetric;

// pairdist's classes and the metric, in its gateway's order.
DistanceMetric readDistanceMetric(const char* module, const Argument* data, const Argument* metricIn,
                                  const Argument* parameter)
{
    // A 3-D array would pass as M x (N ...) by rows and cols alone, so the dimension count is
    // tested as well.
    if (!Access::isRealDouble(data) || data->dimensions != 2)
        Access::refuse(module, messages::kDataNotRealDouble);
    if (!Access::isNumberLike(metricIn))
        Access::refuse(module, messages::kNearestMetricNotNumber);
    if (Access::isSparseCount(metricIn))
        Access::refuse(module, messages::kNearestMetricSparse);
    // A null parameter means the call had two inputs, and passes here.
    if (parameter != nullptr && !Access::isRealDouble(parameter))
        Access::refuse(module, messages::kPairdistParameterNotRealDouble);
    // An empty metric reads as 0 and so ends in the range refusal below.
    const std::int32_t code = Access::readInt(metricIn);
    if (code < 1 || code > dissim::kDistanceMetricCount)
        Access::refuse(module, messages::kPairdistMetricRange);
    // The cast relies on the range test just above: only codes from 1 to kDistanceMetricCount
    // reach it.
    return static_cast<DistanceMetric>(code);
}

// Works in two routine calls: the first fills `prepared` from the data and the parameter, the
// second writes the distances from it. The output array is created between them.
py::tuple pairdist(const py::args& args, const py::object& threadsArgument)
{
    static constexpr char kModule[] = "pairdist";
    if (args.size() != 2 && args.size() != 3)
        Access::refuse(kModule, messages::kPairdistInputs);
    const std::vector<Argument> in = readArguments(args);
    const Argument* data = &in[0];
    const Argument* parameter = in.size() == 3 ? &in[2] : nullptr;
    const DistanceMetric metric = readDistanceMetric(kModule, data, &in[1], parameter);
    const std::int64_t n = data->rows;
    const std::int64_t p = data->cols;
    // The rule depends on the metric and on the column count p, so it can run only after the
    // metric is known.
    if (parameter != nullptr)
        dissim::refuseBadDistanceParameterOf<Access>(kModule, metric, parameter, p,
                                                     messages::kPairdistScales);
    // n = 4 gives 6 pairs; n = 0 and n = 1 both give 0 and so an empty output.
    const std::int64_t pairs = n * (n - 1) / 2;
    if (!checks::fitsDimension(n) || !checks::fitsDimension(pairs))
        Access::refuse(kModule, messages::kTooManyObjectsForHost);
    // Counts the output and n * p further doubles: n = 1000 and p = 5 make 504 500 doubles, 4 036
    // 000 bytes.
    Access::refuseUnlessMemory(kModule, 8 * (pairs + n * p), messages::kPairdistOutOfMemory);

    // The preparation (variances, ranks, the Cholesky factor) runs before any
    // output exists, as a covariance that is not positive definite is refused.
    dissim::PreparedDistances prepared;
    const double* x = data->doubles();
    const double* parameterValues = parameter != nullptr ? parameter->doubles() : nullptr;
    const std::int64_t parameterCount = parameter != nullptr ? Access::elementCount(parameter) : 0;
    bool ready = true;
    // The status leaves the lambda through `ready`, and the refusal follows once the GIL is held
    // again.
    runRoutine(kModule, messages::kPairdistOutOfMemory, [&] {
        ready = dissim::prepareDistances(prepared, metric, x, n, p, parameterValues, parameterCount) ==
                dissim::PrepareStatus::ready;
    });
    if (!ready)
        Access::refuse(kModule, messages::kPairdistNotPositiveDefinite);

    py::array_t<double> distances = doubleRow(pairs);
    double* out = pointer(distances);
    const int threads = threadCount(kModule, threadsArgument);
    runRoutine(kModule, messages::kPairdistOutOfMemory,
               [&] { dissim::pairwiseDistances(out, prepared, threads); });
    return py::make_tuple(distances);
}

} // namespace

// Arguments declared after py::args are keyword-only in pybind11, so `threads` can never be taken
// for a module input.
void bindDissimilarityModules(py::module_& m)
{
    m.def("mixdiss", &mixdiss, py::arg("threads") = 0,
          "mixdiss(n, p, x, missing_code, missing_flag, variable_type, metric, *, threads=0) -> (d,)\n\n"
          "Dissimilarities of mixed data with missing values, larger-first order without the leading slot.");
    m.def("pairdist", &pairdist, py::arg("threads") = 0,
          "pairdist(x, metric[, parameter], *, threads=0) -> (distances,)\n\n"
          "The n(n-1)/2 distances between the rows of x in pdist order, metric 1 to 12.");
}

} // namespace binding
