// SPDX-License-Identifier: BSD-3-Clause
// binsplit: the module's checks in its gateway's order, then its routine.
#include "arguments.hpp"

#include "common/argument_checks.hpp"
#include "common/messages.hpp"
#include "mono/monothetic_clustering.hpp"

#include <cstdint>
#include <vector>

namespace binding {

namespace {

py::tuple binsplit(const py::args& args)
{
    static constexpr char kModule[] = "binsplit";
    requireInputCount(kModule, args, 3, messages::kThreeInputsRequired);
    const std::vector<Argument> in = readArguments(args);
    if (!Access::isNumberLike(&in[0]) || !Access::isNumberLike(&in[1]))
        Access::refuse(kModule, messages::kBinCountsNotNumbers);
    if (Access::isSparseCount(&in[0]) || Access::isSparseCount(&in[1]))
        Access::refuse(kModule, messages::kBinCountsSparse);
    const std::int32_t n = Access::readInt(&in[0]);
    const std::int32_t p = Access::readInt(&in[1]);
    if (n < 0 || p < 0)
        Access::refuse(kModule, messages::kBinCountsNegative);
    if (!Access::isRealDouble(&in[2]))
        Access::refuse(kModule, messages::kDataNotRealDouble);
    // The routine reads p * n values whatever the array's own shape.
    if (Access::elementCount(&in[2]) < static_cast<std::int64_t>(p) * n)
        Access::refuse(kModule, messages::kBinTooFewValues);
    // With p = 0 the data may be empty while n asks for three rows of n.
    Access::refuseUnlessMemory(kModule, 3 * 8 * static_cast<std::int64_t>(n), messages::kBinOutOfMemory);

    py::array_t<double> order = doubleRow(n);
    py::array_t<double> variable = doubleRow(n);
    py::array_t<double> step = doubleRow(n);
    double* orderOut = pointer(order);
    double* variableOut = pointer(variable);
    double* stepOut = pointer(step);
    const double* data = in[2].doubles();
    runRoutine(kModule, messages::kBinOutOfMemory,
               [&] { mono::monotheticClustering(orderOut, variableOut, stepOut, n, p, data); });
    return py::make_tuple(order, variable, step);
}

} // namespace

void bindMonotheticModules(py::module_& m)
{
    // binsplit runs on one thread; threads is taken, checked and unused, so
    // that every function of the module takes the same keyword.
    m.def(
        "binsplit",
        [](const py::args& args, const py::object& threads) {
            threadCount("binsplit", threads);
            return binsplit(args);
        },
        py::arg("threads") = 0,
        "binsplit(n, p, data, *, threads=0) -> (order, variable, step)\n\n"
        "Monothetic clustering of n objects on p binary variables; data is p x n.");
}

} // namespace binding
