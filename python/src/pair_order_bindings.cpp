// SPDX-License-Identifier: BSD-3-Clause
// The layer's conversions between scipy's condensed order of pairs (pdist:
// (1,2), (1,3), ..., (1,n), (2,3), ...) and the modules' larger-first order
// ((2,1), (3,1), (3,2), ...), done here because numpy's gathers over
// n(n-1)/2 indices cost more than the clustering itself at n = 5 000. Each
// value is copied, never computed: the bits are those given.
#include "arguments.hpp"

#include "common/pair_orders.hpp"
#include "common/parallel.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace binding {

namespace {

// Rows of the larger-first order done together, so that the reads of the
// condensed vector run along its rows.
constexpr std::int64_t kRowsATile = 64;

[[noreturn]] void refuseLayer(const char* function, const char* reason, const std::string& text, bool ofType)
{
    py::object errors = py::module_::import("mexcluster._errors");
    py::object error = errors.attr(ofType ? "TypeRefusal" : "Refusal")(
        std::string("mexcluster:") + function + ":" + reason, text);
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
    throw py::error_already_set();
}

// The values of a pair vector of n objects: real doubles, n(n-1)/2 of them.
const double* pairValues(const char* function, py::handle values, py::handle count, std::int64_t& n,
                         std::vector<Argument>& held)
{
    held.push_back(readArgument(values));
    const Argument* a = &held.back();
    if (!Access::isRealDouble(a))
        refuseLayer(function, "notRealDouble", "the pair values must be real float64 values.", true);
    long long objects = -1;
    if (PyLong_Check(count.ptr()) && !PyBool_Check(count.ptr())) {
        objects = PyLong_AsLongLong(count.ptr());
        if (PyErr_Occurred()) {
            PyErr_Clear();
            objects = -1;
        }
    }
    if (objects < 0)
        refuseLayer(function, "badCount", "n must be a whole number of objects, 0 or more.", true);
    n = objects;
    const std::int64_t pairs = n * (n - 1) / 2;
    if (n > 3037000499LL || Access::elementCount(a) != pairs)
        refuseLayer(function, "badLength",
                    std::to_string(Access::elementCount(a)) + " pair values given; " + std::to_string(n) +
                        " objects have n(n-1)/2 = " + std::to_string(n > 3037000499LL ? -1 : pairs) + ".",
                    false);
    return a->doubles();
}

// For every pair (i, j), i > j, of the larger-first order: visit(largerFirst,
// condensed), the 0-based positions of the pair in the larger-first order
// without its leading slot and in the condensed order. Tiles of rows go to
// up to `threads` threads (each position is written once, by one thread).
template <class Visit>
void forEachPair(std::int64_t n, int threads, Visit&& visit)
{
    const std::int64_t tiles = n < 2 ? 0 : (n - 2) / kRowsATile + 1;
    // A tile of the last rows holds the most pairs: blocks of a few tiles.
    const int blocks = parallel::blockCount(tiles, 8, threads);
    parallel::forBlocks(0, tiles, blocks, [&](int, std::int64_t begin, std::int64_t end) {
        for (std::int64_t t = begin; t < end; ++t) {
            const std::int64_t first = 2 + t * kRowsATile;
            const std::int64_t last = std::min(n, first + kRowsATile - 1);
            for (std::int64_t j = 1; j < last; ++j)
                for (std::int64_t i = std::max(first, j + 1); i <= last; ++i)
                    visit(packed::largerFirstSlot(i, j) - 2, packed::smallerFirstSlot(j, i, n) - 2);
        }
    });
}

// The two arguments (pair values, object count) of a conversion.
void requirePairArguments(const char* function, const py::args& args)
{
    if (args.size() != 2)
        refuseLayer(function, "wrongInputCount",
                    std::string(function) + " takes two arguments: the pair values and the object count.",
                    true);
}

py::array_t<double> packedFromCondensed(const py::args& args, const py::object& threadsArgument)
{
    requirePairArguments("packed_from_condensed", args);
    std::int64_t n = 0;
    std::vector<Argument> held;
    const double* d = pairValues("packed_from_condensed", args[0], args[1], n, held);
    py::array_t<double> out = doubleRow(packed::slotCount(n));
    double* slots = pointer(out);
    const int threads = threadCount("packed_from_condensed", threadsArgument);
    {
        py::gil_scoped_release release;
        forEachPair(n, threads,
                    [&](std::int64_t larger, std::int64_t condensed) { slots[larger + 1] = d[condensed]; });
    }
    return out;
}

py::array_t<double> condensedFromPackedPairs(const py::args& args, const py::object& threadsArgument)
{
    requirePairArguments("condensed_from_packed_pairs", args);
    std::int64_t n = 0;
    std::vector<Argument> held;
    const double* pairs = pairValues("condensed_from_packed_pairs", args[0], args[1], n, held);
    py::array_t<double> out = doubleRow(n * (n - 1) / 2);
    double* d = pointer(out);
    const int threads = threadCount("condensed_from_packed_pairs", threadsArgument);
    {
        py::gil_scoped_release release;
        forEachPair(n, threads,
                    [&](std::int64_t larger, std::int64_t condensed) { d[condensed] = pairs[larger]; });
    }
    return out;
}

} // namespace

void bindPairOrders(py::module_& m)
{
    m.def("packed_from_condensed", &packedFromCondensed, py::arg("threads") = 0,
          "packed_from_condensed(d, n, *, threads=0) -> the modules' column: a leading 0, then the pairs of "
          "the condensed "
          "vector d of n objects in the larger-first order (2,1), (3,1), (3,2), ...");
    m.def("condensed_from_packed_pairs", &condensedFromPackedPairs, py::arg("threads") = 0,
          "condensed_from_packed_pairs(pairs, n, *, threads=0) -> the condensed vector (pdist order) of the "
          "pairs of n "
          "objects given in the larger-first order without the leading slot (as mixdiss writes them)");
}

} // namespace binding
