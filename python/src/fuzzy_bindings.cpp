// SPDX-License-Identifier: BSD-3-Clause
// fuzzypart and fuzzypartexp: each module's checks in its gateway's order,
// then its routine.
#include "arguments.hpp"

#include "common/argument_checks.hpp"
#include "common/messages.hpp"
#include "fuzzy/fuzzy_partition.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace binding {

namespace {

// The five outputs: memberships, coefficients, crisp clustering, iteration
// record, silhouette table.
struct FuzzyOutputs {
    // The struct owns the arrays; the routine only borrows their storage through pointers().
    py::array_t<double> memberships, coefficients;
    py::array_t<std::int32_t> crisp;
    py::array_t<double> record, silhouettes;

    // Creates numpy arrays, so the GIL must be held. For n = 100 and k = 3 the sizes are 300, 2,
    // 100, 2 and 400 elements.
    FuzzyOutputs(std::int32_t n, std::int32_t k)
        : memberships(doubleMatrix(n, k)), coefficients(doubleRow(2)), crisp(int32Row(n)),
          record(doubleRow(2)), silhouettes(doubleMatrix(n, 4))
    {
    }
    // The pointers are valid only while this struct, or a tuple made from it, keeps the arrays
    // alive.
    fuzzy::Outputs pointers()
    {
        // The values are matched by position. Four of the five are double pointers, so swapping
        // two of them would still compile and put results in the wrong outputs.
        return {pointer(memberships), pointer(coefficients), pointer(crisp), pointer(record),
                pointer(silhouettes)};
    }
    // The tuple refers to the same arrays without copying them; its order is the order the Python
    // caller unpacks.
    py::tuple tuple() const { return py::make_tuple(memberships, coefficients, crisp, record, silhouettes); }
};

// The counts come first because both the memory check and the output shapes are derived from n and
// k.
py::tuple fuzzypart(const py::args& args, const py::object& threadsArgument)
{
    static constexpr char kModule[] = "fuzzypart";
    requireInputCount(kModule, args, 3, messages::kThreeInputsRequired);
    const std::vector<Argument> in = readArguments(args);
    const checks::ObjectAndClusterCounts counts =
        checks::readFuzzyCounts<Access>(kModule, &in[0], &in[1], &in[2]);
    const std::int32_t n = counts.objects;
    const std::int32_t k = counts.clusters;
    // Must come before FuzzyOutputs, whose constructor allocates at once.
    checks::refuseUnlessFuzzyRoom<Access>(kModule, n, k, messages::kFuzzyOutOfMemory);

    FuzzyOutputs outputs(n, k);
    const fuzzy::Outputs out = outputs.pointers();
    // Taken while the GIL is held, since a copy may be needed; `in` keeps the storage alive during
    // the routine.
    const double* input = in[2].doubles();
    const int threads = threadCount(kModule, threadsArgument);
    runRoutine(kModule, messages::kFuzzyOutOfMemory,
               [&] { fuzzy::fuzzyPartition(out, n, k, input, threads); });
    return outputs.tuple();
}

// Follows fuzzypart with one more input. The exponent is tested in two stages: its class and size
// before the counts, its value after them, which decides the message a call with several errors
// gets.
py::tuple fuzzypartexp(const py::args& args, const py::object& threadsArgument)
{
    static constexpr char kModule[] = "fuzzypartexp";
    requireInputCount(kModule, args, 4, messages::kFuzzyExpFourInputs);
    const std::vector<Argument> in = readArguments(args);
    const Argument* exponentInput = &in[3];
    // Requiring exactly one element makes the read of doubles()[0] below valid. A Python int such
    // as 2 passes, as it is seen as a 1 x 1 double, while a numpy integer array is refused.
    if (!Access::isRealDouble(exponentInput) || Access::elementCount(exponentInput) != 1)
        Access::refuse(kModule, messages::kFuzzyExpExponentNotReal);
    const checks::ObjectAndClusterCounts counts =
        checks::readFuzzyCounts<Access>(kModule, &in[0], &in[1], &in[2]);
    const std::int32_t n = counts.objects;
    const std::int32_t k = counts.clusters;
    const double exponent = exponentInput->doubles()[0];
    // The negated comparison also catches NaN, which `exponent <= 1.0` would let through. Exactly
    // 1.0 is refused here, and infinity passes the first half but fails isfinite.
    if (!(exponent > 1.0) || !std::isfinite(exponent))
        Access::refuse(kModule, messages::kFuzzyExpExponentRange);
    checks::refuseUnlessFuzzyRoom<Access>(kModule, n, k, messages::kFuzzyExpOutOfMemory);

    FuzzyOutputs outputs(n, k);
    const fuzzy::Outputs out = outputs.pointers();
    const double* input = in[2].doubles();
    const int threads = threadCount(kModule, threadsArgument);
    // Only the exponent sets this call apart from fuzzypart's; it is passed as a plain double, so
    // nothing in the lambda needs Python.
    runRoutine(kModule, messages::kFuzzyExpOutOfMemory,
               [&] { fuzzy::fuzzyPartitionWithExponent(out, n, k, exponent, input, threads); });
    return outputs.tuple();
}

} // namespace

// With `threads` left at 0, threadCount applies the MEXCLUSTER_THREADS rule to both functions.
void bindFuzzyModules(py::module_& m)
{
    m.def("fuzzypart", &fuzzypart, py::arg("threads") = 0,
          "fuzzypart(n, k, dissimilarities, *, threads=0) -> (memberships, coefficients, crisp, record, "
          "silhouettes)\n\n"
          "Fuzzy partition of n objects into k clusters; dissimilarities in the smaller-first order with the "
          "leading slot.");
    m.def("fuzzypartexp", &fuzzypartexp, py::arg("threads") = 0,
          "fuzzypartexp(n, k, dissimilarities, exponent, *, threads=0) -> fuzzypart's five outputs\n\n"
          "fuzzypart's clustering with the membership exponent r > 1.");
}

} // namespace binding
