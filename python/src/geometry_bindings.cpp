// SPDX-License-Identifier: BSD-3-Clause
// ellipsehull and mdsprep: each module's checks in its gateway's order,
// then its routine.
#include "arguments.hpp"

#include "common/argument_checks.hpp"
#include "common/messages.hpp"
#include "plotgeom/prepare_classical_scaling.hpp"
#include "plotgeom/spanning_ellipsoid.hpp"

#include <cstdint>
#include <vector>

namespace binding {

namespace {

// The points are the rows of the only input, so n and p are read from its shape and not from
// separate count arguments.
py::tuple ellipsehull(const py::args& args, const py::object& threadsArgument)
{
    static constexpr char kModule[] = "ellipsehull";
    requireInputCount(kModule, args, 1, messages::kOneInputRequired);
    const std::vector<Argument> views = readArguments(args);
    const Argument* input = &views[0];
    const std::int64_t n = input->rows;
    const std::int64_t p = input->cols;
    // A 1 x 5 array is refused and a 1 x 1 passes. A 1-D numpy array is seen as a column, so it is
    // not caught here. As this precedes the class test, a row of integers gets the shape message.
    if (Access::isRowOfOtherThanOne(input))
        Access::refuse(kModule, messages::kDissimilaritiesNotAColumn);
    if (!Access::isRealDouble(input))
        Access::refuse(kModule, messages::kHullNotRealDouble);
    // The iteration needs the column of ones: at least one column.
    if (p == 0 && n >= 2)
        Access::refuse(kModule, messages::kHullNoColumn);
    if (!checks::fitsDimension(n))
        Access::refuse(kModule, messages::kHullTooManyPoints);
    // Room for two columns of n and the single status value: n = 1000 gives 2001 doubles, 16 008
    // bytes.
    Access::refuseUnlessMemory(kModule, 8 * (2 * n + 1), messages::kHullOutOfMemory);

    // All three arrays start zero-filled, and the routine writes into them through the pointers
    // below.
    py::array_t<double> distances = doubleRow(n);
    py::array_t<double> weights = doubleRow(n);
    py::array_t<double> status = doubleRow(1);
    double* distanceOut = pointer(distances);
    double* weightOut = pointer(weights);
    double* statusOut = pointer(status);
    // The pointer must be taken here, with the GIL held, because an input that is not column-major
    // is copied now.
    const double* x = input->doubles();
    const int threads = threadCount(kModule, threadsArgument);
    runRoutine(kModule, messages::kHullOutOfMemory,
               [&] { plotgeom::spanningEllipsoid(distanceOut, weightOut, statusOut, x, n, p, threads); });
    return py::make_tuple(distances, weights, status);
}

// The classes of both counts are tested before either is read, and n is fully checked before it
// sizes the output.
py::tuple mdsprep(const py::args& args, const py::object& threadsArgument)
{
    static constexpr char kModule[] = "mdsprep";
    requireInputCount(kModule, args, 3, messages::kThreeInputsRequired);
    const std::vector<Argument> in = readArguments(args);
    const Argument* dissimilarities = &in[0];
    if (!Access::isNumberLike(&in[1]) || !Access::isNumberLike(&in[2]))
        Access::refuse(kModule, messages::kMdsCountsNotNumbers);
    if (Access::isSparseCount(&in[1]) || Access::isSparseCount(&in[2]))
        Access::refuse(kModule, messages::kMdsCountsSparse);
    // Held in 64 bits so that n * n cannot overflow: even the largest 32-bit count squared stays
    // below 2^62. An empty input reads as 0.
    const std::int64_t n = Access::readInt(&in[1]);
    const std::int32_t constantSwitch = Access::readInt(&in[2]);
    if (!Access::isRealDouble(dissimilarities))
        Access::refuse(kModule, messages::kMdsNotRealDouble);
    // Must precede the products below, since n = -3 would give 9 and look like a valid size.
    if (n < 0)
        Access::refuse(kModule, messages::kMdsObjectCount);
    // The matrix is read as n x n whatever its shape: it must hold that much.
    if (Access::elementCount(dissimilarities) < n * n)
        Access::refuse(kModule, messages::kMdsTooFewValues);
    // The limit applies to the element count and not to n alone: n = 50 000 is a small number, but
    // its 2 500 000 000 elements are too many.
    if (!checks::fitsDimension(n * n))
        Access::refuse(kModule, messages::kTooManyObjectsForHost);
    Access::refuseUnlessMemory(kModule, 8 * n * n, messages::kMdsOutOfMemory);

    py::array_t<double> centred = doubleMatrix(n, n);
    double* r = pointer(centred);
    const double* d = dissimilarities->doubles();
    const int threads = threadCount(kModule, threadsArgument);
    // `d` and `r` are separate storage: the input is read through a const pointer and the result
    // goes only to the new matrix.
    runRoutine(kModule, messages::kMdsOutOfMemory,
               [&] { plotgeom::prepareClassicalScaling(r, d, n, constantSwitch, threads); });
    return py::make_tuple(centred);
}

} // namespace

// The function names registered here match each function's kModule, which is also the prefix of
// the error identifiers.
void bindGeometryModules(py::module_& m)
{
    m.def("ellipsehull", &ellipsehull, py::arg("threads") = 0,
          "ellipsehull(points, *, threads=0) -> (distances, weights, status)\n\n"
          "The minimum-volume ellipsoid spanning the rows of an n x p matrix (column 1 not read).");
    m.def("mdsprep", &mdsprep, py::arg("threads") = 0,
          "mdsprep(d, n, constant_switch, *, threads=0) -> (centred,)\n\n"
          "The doubly centred n x n matrix of the dissimilarities d for classical scaling.");
}

} // namespace binding
