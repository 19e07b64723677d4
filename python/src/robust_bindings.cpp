// SPDX-License-Identifier: BSD-3-Clause
// robscale and robskew: each module's checks in its gateway's order, then
// its routine.
#include "arguments.hpp"

#include "common/argument_checks.hpp"
#include "common/messages.hpp"
#include "robust/medcouple.hpp"
#include "robust/pair_diff_scale.hpp"
#include "robust/selection_kernels.hpp"

#include <cstdint>
#include <vector>

namespace binding {

namespace {

// The checks run in a fixed order and the first that fails decides the message. Nothing but refuse
// stops the function after a failed check, so refuse must not return.
py::tuple robscale(const py::args& args, const py::object& threadsArgument)
{
    static constexpr char kModule[] = "robscale";
    requireInputCount(kModule, args, 1, messages::kOneInputRequiredRobscale);
    // The pointer taken from views on the next line points into the vector, so views must stay
    // unchanged and in scope until the routine has run.
    const std::vector<Argument> views = readArguments(args);
    const Argument* in = &views[0];
    if (!in->isDouble)
        Access::refuse(kModule, messages::kScaleNotDouble);
    // The routine reads M*N real values: sparse storage holds fewer, and a
    // complex array is not a sample of reals.
    if (in->complex || in->sparse)
        Access::refuse(kModule, messages::kScaleNotRealFull);
    if (Access::isRowOfOtherThanOne(in))
        Access::refuse(kModule, messages::kScaleNotAColumn);
    // A sample of exactly kMaxSampleLength rows is still accepted.
    if (in->rows > robust::kMaxSampleLength)
        Access::refuse(kModule, messages::kScaleTooLong);
    // An empty 0 x N input holds no data but asks for N results.
    if (!checks::fitsDimension(in->cols))
        Access::refuse(kModule, messages::kScaleTooManyColumns);
    // Eight bytes for each column's one double, so 3 columns ask for 24; the routine's own working
    // storage is not in this figure.
    Access::refuseUnlessMemory(kModule, 8 * in->cols, messages::kScaleOutOfMemory);

    py::array_t<double> scale = doubleRow(in->cols);
    double* out = pointer(scale);
    const double* x = in->doubles();
    // Read after the data checks, so a refused input is reported before the thread argument is
    // looked at.
    const robust::Threading threading{threadCount(kModule, threadsArgument)};
    // The lambda captures locals by reference, so it has to finish before this function returns.
    runRoutine(kModule, messages::kScaleOutOfMemory,
               [&] { robust::pairDiffScaleColumns(out, x, in->rows, in->cols, threading); });
    return py::make_tuple(scale);
}

// Unlike robscale, the shape is checked before the type: an input that fails both is refused here
// for its shape, there for its type.
py::tuple robskew(const py::args& args, const py::object& threadsArgument)
{
    static constexpr char kModule[] = "robskew";
    requireInputCount(kModule, args, 1, messages::kOneInputRequired);
    const std::vector<Argument> views = readArguments(args);
    const Argument* in = &views[0];
    if (Access::isRowOfOtherThanOne(in))
        Access::refuse(kModule, messages::kSkewNotAColumn);
    // The routine reads M*N real doubles; nothing else has them.
    if (!Access::isRealDouble(in))
        Access::refuse(kModule, messages::kSkewNotRealDouble);
    if (in->rows > robust::kMaxSampleLength)
        Access::refuse(kModule, messages::kSkewTooLong);
    if (!checks::fitsDimension(in->cols))
        Access::refuse(kModule, messages::kSkewTooManyColumns);
    Access::refuseUnlessMemory(kModule, 8 * in->cols, messages::kOutOfMemory);

    py::array_t<double> skew = doubleRow(in->cols);
    double* out = pointer(skew);
    const double* x = in->doubles();
    const robust::Threading threading{threadCount(kModule, threadsArgument)};
    runRoutine(kModule, messages::kOutOfMemory,
               [&] { robust::medcoupleColumns(out, x, in->rows, in->cols, threading); });
    // A tuple even for a single result, so callers unpack it or take element 0.
    return py::make_tuple(skew);
}

} // namespace

// Both functions take py::args, which makes threads keyword-only: robscale(x, 4) counts as two
// inputs and meets the input count check, not a thread count of 4.
void bindRobustModules(py::module_& m)
{
    m.def("robscale", &robscale, py::arg("threads") = 0,
          "robscale(x, *, threads=0) -> (scale,)\n\n"
          "The pairwise-difference scale estimate of every column of x (a 1-D x is one column).");
    m.def("robskew", &robskew, py::arg("threads") = 0,
          "robskew(x, *, threads=0) -> (medcouple,)\n\n"
          "The medcouple of every column of x (a 1-D x is one column).");
}

} // namespace binding
