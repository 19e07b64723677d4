// SPDX-License-Identifier: BSD-3-Clause
// hiertree and singletree: each module's checks in its gateway's order,
// then its routine.
#include "arguments.hpp"

#include "common/argument_checks.hpp"
#include "common/messages.hpp"
#include "common/pair_orders.hpp"
#include "hier/build_hierarchy.hpp"
#include "hier/single_linkage_from_data.hpp"

#include <cstdint>
#include <vector>

namespace binding {

namespace {

// hiertree's classes, in its gateway's order.
void refuseHierarchyClasses(const char* module, const std::vector<Argument>& in)
{
    // The order of these tests decides which message a call with several errors gets. The real
    // double test of the dissimilarities is not here: hiertree makes it after reading the codes.
    if (Access::isRowOfOtherThanOne(&in[1]))
        Access::refuse(module, messages::kDissimilaritiesNotAColumn);
    if (!Access::isNumberLike(&in[0]) || !Access::isNumberLike(&in[2]) || !Access::isNumberLike(&in[3]))
        Access::refuse(module, messages::kHierCodesNotNumbers);
    // Sparse inputs can be number-like, so they need a test of their own.
    if (Access::isSparseCount(&in[0]) || Access::isSparseCount(&in[2]) || Access::isSparseCount(&in[3]))
        Access::refuse(module, messages::kHierCodesSparse);
}

// `withWork` is the keyword `work`. It changes the length of the returned tuple from four to five
// and decides whether the routine is given a place for the working copy.
py::tuple hiertree(const py::args& args, const py::object& threadsArgument, bool withWork)
{
    static constexpr char kModule[] = "hiertree";
    requireInputCount(kModule, args, 4, messages::kFourInputsRequired);
    const std::vector<Argument> in = readArguments(args);
    refuseHierarchyClasses(kModule, in);
    // Reading is valid only after the class checks above. An empty n reads as 0 and is refused
    // below as fewer than two objects.
    const std::int32_t n = Access::readInt(&in[0]);
    const std::int32_t linkageMethod = Access::readInt(&in[2]);
    const std::int32_t hierarchyMode = Access::readInt(&in[3]);
    const Argument* dissimilarities = &in[1];
    if (!Access::isRealDouble(dissimilarities))
        Access::refuse(kModule, messages::kDissimilaritiesNotRealDouble);
    if (n < 2)
        Access::refuse(kModule, messages::kAtLeastTwoObjects);
    const std::int64_t rows = dissimilarities->rows;
    const std::int64_t slots = packed::slotCount(n);
    // Both tests are needed. A matrix with enough rows but no columns holds no elements, and a
    // wide one, say 2 x 50, may hold enough elements while `rows`, which sizes the working copy,
    // is too small.
    if (rows < slots || Access::elementCount(dissimilarities) < slots)
        Access::refuse(kModule, messages::kHierTooFewValues);
    // Two entries for each of the n - 1 merges: n = 5 gives 8. The widening comes before the
    // doubling, which could overflow 32 bits.
    const std::int64_t mergeLength = 2 * static_cast<std::int64_t>(n) - 2;
    if (!checks::fitsDimension(mergeLength) || !checks::fitsDimension(rows))
        Access::refuse(kModule, messages::kTooManyObjectsForHost);
    // Doubles for banner, coefficient and working copy, then 32-bit integers for order and merge.
    // n = 5 with 11 rows asks for 8 * 17 + 4 * 13 = 188 bytes. The working copy is counted even
    // when it is not asked for.
    Access::refuseUnlessMemory(kModule, 8 * (static_cast<std::int64_t>(n) + 1 + rows) + 4 * (n + mergeLength),
                               messages::kHierOutOfMemory);

    py::array_t<std::int32_t> order = int32Row(n);
    py::array_t<double> banner = doubleRow(n);
    py::array_t<double> coefficient = doubleRow(1);
    py::array_t<std::int32_t> merge = int32Row(mergeLength);
    // The working copy is made only when it is asked for, as a host's call
    // with four outputs leaves it out.
    py::array_t<double> work = doubleRow(withWork ? rows : 0);
    // A null pointer stands for the absent working copy, so the zero-length array's storage is
    // never handed to the routine.
    const hier::HierarchyOutputs out{pointer(order), pointer(banner), pointer(coefficient), pointer(merge),
                                     withWork ? pointer(work) : nullptr};
    // Fetched after the size checks, so a refused call never pays for a copy of the input.
    const double* input = dissimilarities->doubles();
    const int threads = threadCount(kModule, threadsArgument);
    runRoutine(kModule, messages::kHierOutOfMemory,
               [&] { hier::buildHierarchy(out, n, input, linkageMethod, hierarchyMode, threads); });
    if (withWork)
        return py::make_tuple(order, banner, coefficient, merge, work);
    return py::make_tuple(order, banner, coefficient, merge);
}

// Takes the same seven inputs as mixdiss and checks them with the same shared reader, but goes
// straight to the tree without creating a dissimilarity output.
py::tuple singletree(const py::args& args, const py::object& threadsArgument)
{
    static constexpr char kModule[] = "singletree";
    requireInputCount(kModule, args, 7, messages::kSevenInputsRequired);
    const std::vector<Argument> in = readArguments(args);
    const Argument* views[7];
    for (int i = 0; i < 7; ++i)
        views[i] = &in[i];
    const checks::MixedDataCall call = checks::readMixedDataCall<Access>(kModule, views);
    const std::int32_t n = call.n;
    const std::int32_t p = call.p;
    // This lower limit is a separate test made after the shared reader; mixdiss's binding has no
    // such line.
    if (n < 2)
        Access::refuse(kModule, messages::kAtLeastTwoObjects);
    const std::int64_t mergeLength = 2 * static_cast<std::int64_t>(n) - 2;
    if (!checks::fitsDimension(mergeLength))
        Access::refuse(kModule, messages::kTooManyObjectsForHost);
    // Widened so that the byte count below is multiplied in 64 bits.
    const std::int64_t objects = n;
    // The estimate grows with n * p and not with the number of pairs. n = 100 and p = 5 give 5600
    // + 1192 + 6400 = 13 192 bytes.
    Access::refuseUnlessMemory(kModule, 8 * objects * (p + 2) + 4 * (objects + mergeLength) + 64 * objects,
                               messages::kTreeOutOfMemory);

    py::array_t<std::int32_t> order = int32Row(n);
    py::array_t<double> banner = doubleRow(n);
    py::array_t<double> coefficient = doubleRow(1);
    py::array_t<std::int32_t> merge = int32Row(mergeLength);
    // Filled by position: order and merge are 32-bit integers, banner and coefficient doubles. The
    // arrays above must stay alive until the routine returns.
    const hier::DataLinkageOutputs out{pointer(order), pointer(banner), pointer(coefficient), pointer(merge)};
    // Inputs 0, 1 and 6 are not fetched as doubles: n, p and the metric come from `call`.
    const double* data = in[2].doubles();
    const double* missingCode = in[3].doubles();
    const double* missingFlag = in[4].doubles();
    const double* variableType = in[5].doubles();
    const int threads = threadCount(kModule, threadsArgument);
    // The status is tested inside the lambda, so a failure leaves as an exception that runRoutine
    // catches and throws again as a ModuleRefusal once the GIL is back. RoutineRefusal holds only
    // a text pointer, so throwing it without the GIL touches no Python object.
    runRoutine(kModule, messages::kTreeOutOfMemory, [&] {
        if (hier::singleLinkageFromData(out, n, p, data, missingCode, missingFlag, variableType, call.metric,
                                        threads) != hier::DataLinkageStatus::built)
            throw RoutineRefusal{messages::kTreeNaNDissimilarity};
    });
    // Reached only when the tree was built; on a refusal the arrays are released and the caller
    // sees none of their contents.
    return py::make_tuple(order, banner, coefficient, merge);
}

} // namespace

// `work` exists only for hiertree, and like `threads` it must be given by keyword, so a fifth
// positional input is counted and refused.
void bindHierarchyModules(py::module_& m)
{
    m.def("hiertree", &hiertree, py::arg("threads") = 0, py::arg("work") = false,
          "hiertree(n, dissimilarities, linkage_method, hierarchy_mode, *, threads=0, work=False) -> "
          "(order, banner, coefficient, merge[, work])\n\n"
          "Agglomerative (mode 1) or divisive hierarchy of n objects; dissimilarities in the larger-first "
          "order with the leading slot. work=True adds the working copy, the module's fifth output.");
    m.def("singletree", &singletree, py::arg("threads") = 0,
          "singletree(n, p, x, missing_code, missing_flag, variable_type, metric, *, threads=0) -> "
          "(order, banner, coefficient, merge)\n\n"
          "Single linkage straight from the data, as hiertree gives it for mixdiss's dissimilarities.");
}

} // namespace binding
