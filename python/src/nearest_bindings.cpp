// SPDX-License-Identifier: BSD-3-Clause
// nearestmedoid and nearestdist: each module's checks in its gateway's
// order, then its routine.
#include "arguments.hpp"

#include "common/argument_checks.hpp"
#include "common/exact_sum.hpp"
#include "common/messages.hpp"
#include "dissim/distance_parameter_rule.hpp"
#include "medoid/nearest_medoid.hpp"
#include "medoid/nearest_medoid_rows.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace binding {

namespace {

// Every element a whole number in 1..n (NaN fails both comparisons).
bool allObjectNumbers(const double* values, std::int64_t count, std::int64_t n)
{
    // Stops at the first value that fails. An empty list passes, so a caller that needs at least
    // one number has to test for that itself, as refuseNearestMedoidInputs does.
    for (std::int64_t e = 0; e < count; ++e) {
        const double v = values[e];
        // The range test must stay to the left of the cast: converting NaN or a value beyond 64
        // bits to an integer is undefined, and the short circuit keeps such values away from it.
        // With n = 5, 6 fails the range, while 2.5 becomes 2 in the cast and fails the comparison.
        if (!(v >= 1.0 && v <= static_cast<double>(n)) ||
            v != static_cast<double>(static_cast<std::int64_t>(v)))
            return false;
    }
    return true;
}

// nearestmedoid's classes and sizes, in its gateway's order; returns p.
std::int32_t refuseNearestMedoidInputs(const char* module, const std::vector<Argument>& in)
{
    // There are no count inputs here: n is the data's row count, p its column count and k the
    // number of medoids given. Classes are tested before sizes, and sizes before values are read.
    const Argument* data = &in[0];
    const Argument* medoids = &in[1];
    if (!Access::isRealDouble(data))
        Access::refuse(module, messages::kDataNotRealDouble);
    if (!Access::isRealDouble(medoids))
        Access::refuse(module, messages::kNearestMedoidsNotRealDouble);
    checks::refuseUnlessVariableDescriptionIsRealDouble<Access>(module, &in[2], &in[3], &in[4]);
    if (!Access::isNumberLike(&in[5]))
        Access::refuse(module, messages::kNearestMetricNotNumber);
    if (Access::isSparseCount(&in[5]))
        Access::refuse(module, messages::kNearestMetricSparse);
    const std::int64_t n = data->rows;
    const std::int64_t k = Access::elementCount(medoids);
    if (!checks::fitsDimension(n))
        Access::refuse(module, messages::kTooManyObjectsForHost);
    // Makes the cast to 32 bits below exact.
    if (data->cols > std::numeric_limits<std::int32_t>::max())
        Access::refuse(module, messages::kNearestTooManyVariables);
    const auto p = static_cast<std::int32_t>(data->cols);
    if (k < 1)
        Access::refuse(module, messages::kNearestNoMedoid);
    // 3 * k is the element count of the k x 3 summary that nearestmedoid returns.
    if (!checks::fitsDimension(3 * k))
        Access::refuse(module, messages::kTooManyObjectsForHost);
    // Also refuses data without rows: with n = 0 no number lies in 1..n, and k is at least 1 by
    // now.
    if (!allObjectNumbers(medoids->doubles(), k, n))
        Access::refuse(module, messages::kNearestBadMedoid);
    checks::refuseShortVariableDescription<Access>(module, &in[2], &in[3], &in[4], p);
    return p;
}

// Takes p from the checks and reads n, k and the metric afterwards, when their inputs are known to
// be usable. The medoids are passed on as the doubles they came in, still numbered from 1.
py::tuple nearestmedoid(const py::args& args, const py::object& threadsArgument)
{
    static constexpr char kModule[] = "nearestmedoid";
    requireInputCount(kModule, args, 6, messages::kSixInputsRequired);
    const std::vector<Argument> in = readArguments(args);
    const std::int32_t p = refuseNearestMedoidInputs(kModule, in);
    const std::int32_t metric = Access::readInt(&in[5]);
    const std::int64_t n = in[0].rows;
    const std::int64_t k = Access::elementCount(&in[1]);
    // One term for each output: 32-bit numbers, distances, the k x 3 summary and the objective.
    // With n = 1000 and k = 4 that is 4000 + 8000 + 96 + 8 = 12,104 bytes.
    Access::refuseUnlessMemory(kModule, 4 * n + 8 * n + 8 * 3 * k + 8, messages::kNearestOutOfMemory);

    py::array_t<std::int32_t> nearest = int32Row(n);
    py::array_t<double> distance = doubleRow(n);
    py::array_t<double> summary = doubleMatrix(k, 3);
    py::array_t<double> objective = doubleRow(1);
    const int threads = threadCount(kModule, threadsArgument);
    const double* data = in[0].doubles();
    const double* medoids = in[1].doubles();
    const double* missingCode = in[2].doubles();
    const double* missingFlag = in[3].doubles();
    const double* variableType = in[4].doubles();
    // The array pointers are taken out before the routine starts, so the lambda works on bare
    // pointers and numbers and touches no Python object.
    std::int32_t* nearestOut = pointer(nearest);
    double* distanceOut = pointer(distance);
    double* summaryOut = pointer(summary);
    double* objectiveOut = pointer(objective);
    runRoutine(kModule, messages::kNearestOutOfMemory, [&] {
        medoid::assignNearestMedoids(nearestOut, distanceOut, summaryOut, objectiveOut, n, p, data,
                                     static_cast<std::int32_t>(k), medoids, missingCode, missingFlag,
                                     variableType, metric, threads);
    });
    return py::make_tuple(nearest, distance, summary, objective);
}

// nearestdist's classes, sizes and parameter, in its gateway's order.
dissim::DistanceMetric refuseNearestRowsInputs(const char* module, const std::vector<Argument>& in)
{
    const Argument* data = &in[0];
    const Argument* rows = &in[1];
    // The fourth input is optional, and null stands for its absence through the rest of the
    // checks.
    const Argument* parameter = in.size() == 4 ? &in[3] : nullptr;
    // Exactly two dimensions are required, and an array with another number of them gets the same
    // message as one of the wrong class.
    if (!Access::isRealDouble(data) || data->dimensions != 2)
        Access::refuse(module, messages::kDataNotRealDouble);
    if (!Access::isRealDouble(rows) || rows->dimensions != 2)
        Access::refuse(module, messages::kNearestdistRowsNotRealDouble);
    if (!Access::isNumberLike(&in[2]))
        Access::refuse(module, messages::kNearestMetricNotNumber);
    if (Access::isSparseCount(&in[2]))
        Access::refuse(module, messages::kNearestMetricSparse);
    if (parameter != nullptr && !Access::isRealDouble(parameter))
        Access::refuse(module, messages::kPairdistParameterNotRealDouble);
    const std::int64_t m = data->rows;
    const std::int64_t p = data->cols;
    const std::int64_t k = rows->rows;
    if (!checks::fitsDimension(m) || !checks::fitsDimension(3 * k) || !checks::fitsDimension(m + k))
        Access::refuse(module, messages::kTooManyObjectsForHost);
    if (k < 1)
        Access::refuse(module, messages::kNearestdistNoRow);
    if (rows->cols != p)
        Access::refuse(module, messages::kNearestdistColumns);
    const std::int32_t code = Access::readInt(&in[2]);
    // The range is tested on the plain integer, before the cast, so that the enum can't hold a
    // code without a metric.
    if (code < 1 || code > dissim::kDistanceMetricCount)
        Access::refuse(module, messages::kPairdistMetricRange);
    const auto metric = static_cast<dissim::DistanceMetric>(code);
    // An absent parameter has nothing to check. A present but empty one still goes through the
    // rule here, and nearestdist then treats it as not given.
    if (parameter != nullptr)
        dissim::refuseBadDistanceParameterOf<Access>(module, metric, parameter, p,
                                                     messages::kNearestdistVariances);
    return metric;
}

// Works in two stages: prepareNearestRows builds the working data and settles the parameter, then
// assignToNearestRows fills the outputs from prepared alone. The outputs are made between the two,
// because the shape of the returned parameter is known only after the first.
py::tuple nearestdist(const py::args& args, const py::object& threadsArgument)
{
    static constexpr char kModule[] = "nearestdist";
    // Tested by hand because two counts are allowed, whereas requireInputCount is given a single
    // number.
    if (args.size() != 3 && args.size() != 4)
        Access::refuse(kModule, messages::kNearestdistInputs);
    const std::vector<Argument> in = readArguments(args);
    const dissim::DistanceMetric metric = refuseNearestRowsInputs(kModule, in);
    const std::int64_t m = in[0].rows;
    const std::int64_t p = in[0].cols;
    const std::int64_t k = in[1].rows;
    // 12 * m covers the nearest numbers and distances and 24 * k the summary: m = 1000 and k = 4
    // give 12,096 bytes. 8 * p * p is the size of a p x p matrix of doubles, as a covariance
    // needs. The rest grows with the data, the medoid rows and the exact-sum states.
    Access::refuseUnlessMemory(kModule,
                               16 * (m + k) * p + 12 * m + 24 * k + 8 * p * p + 16 +
                                   8 * exactsum::kExactSumStateSize * (k + 2),
                               messages::kNearestdistOutOfMemory);

    const Argument* parameter = in.size() == 4 ? &in[3] : nullptr;
    // An empty parameter counts as not given, so the preparation then receives a null pointer and
    // a count of zero.
    const bool given = parameter != nullptr && Access::elementCount(parameter) > 0;
    const double* x = in[0].doubles();
    const double* rows = in[1].doubles();
    const double* values = given ? parameter->doubles() : nullptr;
    const std::int64_t count = given ? Access::elementCount(parameter) : 0;
    medoid::PreparedNearestRows prepared;
    bool ready = true;
    // The lambda only records whether the preparation succeeded. The refusal follows outside it,
    // which keeps a matrix that isn't positive definite apart from the out-of-memory message.
    runRoutine(kModule, messages::kNearestdistOutOfMemory, [&] {
        ready = medoid::prepareNearestRows(prepared, metric, x, m, p, rows, static_cast<std::int32_t>(k),
                                           values, count) == dissim::PrepareStatus::ready;
    });
    if (!ready)
        Access::refuse(kModule, messages::kPairdistNotPositiveDefinite);

    py::array_t<std::int32_t> nearest = int32Row(m);
    py::array_t<double> distance = doubleRow(m);
    py::array_t<double> summary = doubleMatrix(k, 3);
    py::array_t<double> objective = doubleRow(1);
    // Zero rows for an empty parameter also keeps the division below from dividing by zero. A 3 x
    // 3 covariance has 9 values in 3 rows, hence 3 columns; five variances form 1 row of 5
    // columns.
    const std::int64_t usedRows = prepared.parameter.empty() ? 0 : prepared.parameterRows;
    const std::int64_t usedColumns =
        usedRows == 0 ? 0 : static_cast<std::int64_t>(prepared.parameter.size()) / usedRows;
    // The parameter used: a row (the exponent, the variances) as a 1-D
    // array, the covariance as a matrix, none as a 0 x 0 matrix.
    py::array_t<double> used = usedRows == 1 ? doubleRow(usedColumns) : doubleMatrix(usedRows, usedColumns);
    // The array has exactly usedRows * usedColumns elements, so the copy fills it, and with an
    // empty parameter it writes nothing.
    std::copy(prepared.parameter.begin(), prepared.parameter.end(), pointer(used));
    std::int32_t* nearestOut = pointer(nearest);
    double* distanceOut = pointer(distance);
    double* summaryOut = pointer(summary);
    double* objectiveOut = pointer(objective);
    const int threads = threadCount(kModule, threadsArgument);
    runRoutine(kModule, messages::kNearestdistOutOfMemory, [&] {
        medoid::assignToNearestRows(nearestOut, distanceOut, summaryOut, objectiveOut, prepared, threads);
    });
    return py::make_tuple(nearest, distance, summary, objective, used);
}

} // namespace

// The docstrings are what Python users see of the input and output order, so they have to change
// together with the input positions and the make_tuple calls above.
void bindNearestModules(py::module_& m)
{
    m.def("nearestmedoid", &nearestmedoid, py::arg("threads") = 0,
          "nearestmedoid(x, medoids, missing_code, missing_flag, variable_type, metric, *, threads=0) -> "
          "(nearest, distance, summary, objective)\n\n"
          "Every row of x assigned to its nearest medoid (medoids: object numbers 1..n).");
    m.def(
        "nearestdist", &nearestdist, py::arg("threads") = 0,
        "nearestdist(x, medoid_rows, metric[, parameter], *, threads=0) -> "
        "(nearest, distance, summary, objective, parameter)\n\n"
        "Every row of x assigned to the nearest of the k medoid rows by one of pairdist's twelve distances.");
}

} // namespace binding
