// SPDX-License-Identifier: BSD-3-Clause
// What every binding of mexcluster._core shares: the view of a Python
// argument as a module sees an input (class, shape, first value, column-major
// doubles), the refusals raised as the package's exceptions, the outputs as
// numpy arrays, the thread count, and running a routine without the GIL.
//
// A Python argument is seen as the MATLAB array it stands for:
// - a float or an int is a 1 x 1 double (an int beyond the double range is
//   an infinite one), a bool a 1 x 1 logical;
// - a numpy array (or anything numpy.asarray takes) keeps its dtype's class:
//   float64 is double, complex128 complex double, other floats, integers
//   and complex64 other numeric classes, bool logical, anything else (text,
//   objects, dates) no number at all;
// - shapes: 0-d is 1 x 1, a 1-D array of N an N x 1 column, (M, N) M x N,
//   and (M, N, ...) M x (N ...) with its elements in Fortran order, as a
//   host stores a multi-dimensional array;
// - a scipy sparse matrix is a sparse array of its dtype's class;
// - None and anything numpy cannot take are no number, 0 x 0.
// Real doubles are read in place when their storage is already column-major
// (a 1-D contiguous array, a Fortran-ordered matrix) and copied once
// otherwise.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "common/argument_checks.hpp"

#include <cstdint>
#include <new>
#include <vector>

namespace binding {

namespace py = pybind11;

struct Argument {
    bool numeric = false; // a numeric class (complex included)
    bool logical = false;
    bool isDouble = false; // the double class (complex double included)
    bool complex = false;
    bool sparse = false;
    std::int64_t rows = 0;
    std::int64_t cols = 0;
    int dimensions = 2;  // as a host counts them (trailing ones dropped)
    double first = 0.0;  // the first element, real part, as a double
    double scalar = 0.0; // the storage of a Python float or int
    py::object array;    // the numpy array seen (kept alive for data)
    mutable py::object columnMajor;
    mutable const double* data = nullptr;

    // The column-major doubles of a real double argument (its class checked
    // before), read in place or copied once.
    const double* doubles() const;
};

// The view of one Python argument; never raises.
Argument readArgument(py::handle value);

// The views of a call's positional arguments.
std::vector<Argument> readArguments(const py::args& args);

// The number of copies of double inputs made so far in this process, for
// the tests that check an input is copied at most once.
std::int64_t inputCopies();

// A module's refusal: `text` is a row of the message table.
struct ModuleRefusal {
    const char* module;
    const char* text;
    // A refusal of an argument's type the message table does not tell by
    // its reason (the thread count): raised as TypeRefusal.
    bool ofType = false;
};

// A module's out-of-memory refusal, raised as MemoryError.
struct OutOfMemory {
    const char* module;
    const char* text;
};

// The checks of common/argument_checks.hpp over Python arguments.
struct PythonAccess {
    static bool isNumberLike(const Argument* a) { return a->numeric || a->logical; }
    static bool isSparseCount(const Argument* a) { return a->sparse; }
    static bool isRealDouble(const Argument* a) { return a->isDouble && !a->complex && !a->sparse; }
    static bool isRowOfOtherThanOne(const Argument* a) { return a->rows == 1 && a->cols != 1; }
    static std::int64_t rows(const Argument* a) { return a->rows; }
    static std::int64_t cols(const Argument* a) { return a->cols; }
    static std::int64_t elementCount(const Argument* a) { return checks::elementProduct(a->rows, a->cols); }
    static std::int32_t readInt(const Argument* a)
    {
        return elementCount(a) == 0 ? 0 : checks::truncateToInt32(a->first);
    }
    static const double* doubles(const Argument* a) { return a->doubles(); }
    [[noreturn]] static void refuse(const char* module, const char* text)
    {
        throw ModuleRefusal{module, text};
    }
    static void refuseUnlessMemory(const char* module, std::int64_t bytes, const char* text)
    {
        if (!checks::memoryAvailable(bytes))
            throw OutOfMemory{module, text};
    }
};

using Access = PythonAccess;

// Refuses unless the call has `count` positional arguments.
void requireInputCount(const char* module, const py::args& args, std::size_t count, const char* text);

// Outputs, zero-filled as a host creates them: a 1 x N row is a 1-D array
// of N, an M x N matrix a Fortran-ordered (M, N) array.
py::array_t<double> doubleRow(std::int64_t length);
py::array_t<double> doubleMatrix(std::int64_t rows, std::int64_t cols);
py::array_t<std::int32_t> int32Row(std::int64_t length);

template <class T>
T* pointer(py::array_t<T>& a)
{
    return static_cast<T*>(a.mutable_data());
}

// The thread count of a call: `threads` > 0 as given (cut to the most a
// module uses), 0 the rule of MEXCLUSTER_THREADS; anything else is refused.
// A setting not used as given is reported once per process as a warning.
int threadCount(const char* module, const py::object& threads);

// Thrown by a routine call that found the input has no answer.
struct RoutineRefusal {
    const char* message;
};

// Runs the routine with the GIL released. A failure to get scratch becomes
// the module's out-of-memory refusal (oomText), a RoutineRefusal the
// module's refusal, anything else the internal-error refusal.
template <class Routine>
void runRoutine(const char* module, const char* oomText, Routine&& routine)
{
    const char* failure = nullptr;
    bool outOfMemory = false;
    {
        py::gil_scoped_release release;
        try {
            routine();
        } catch (const std::bad_alloc&) {
            failure = oomText;
            outOfMemory = true;
        } catch (const RoutineRefusal& refusal) {
            failure = refusal.message;
        } catch (...) {
            failure = messages::kInternalError;
        }
    }
    if (outOfMemory)
        throw OutOfMemory{module, failure};
    if (failure != nullptr)
        throw ModuleRefusal{module, failure};
}

// Turns the exceptions above into the package's: Refusal or TypeRefusal
// (mexcluster._errors) with the identifier MODULE:reason, MemoryError.
void registerTranslators();

// The module's functions, one registration function a subsystem.
void bindMedoidModules(py::module_& m);
void bindNearestModules(py::module_& m);
void bindHierarchyModules(py::module_& m);
void bindFuzzyModules(py::module_& m);
void bindMonotheticModules(py::module_& m);
void bindDissimilarityModules(py::module_& m);
void bindRobustModules(py::module_& m);
void bindExactSums(py::module_& m);
void bindGeometryModules(py::module_& m);
// The layer's conversions between the condensed and the modules' pair orders.
void bindPairOrders(py::module_& m);

} // namespace binding
