// SPDX-License-Identifier: BSD-3-Clause
#include "arguments.hpp"

#include "common/messages.hpp"
#include "common/thread_setting.hpp"

#include <atomic>
#include <cstdio>
#include <string>

namespace binding {

namespace {

// Raised by doubles() when a conversion hands back another object. Nothing resets it, so the
// copies of one call are the difference between two readings of inputCopies().
std::atomic<std::int64_t> copiesMade{0};

// numpy's functions, looked up once; never released, as the interpreter
// may be gone when static objects are destroyed.
const py::object& numpyFunction(const char* name)
{
    static py::object* asarray = new py::object(py::module_::import("numpy").attr("asarray"));
    static py::object* zeros = new py::object(py::module_::import("numpy").attr("zeros"));
    // Any name other than "asarray" yields zeros.
    return std::string(name) == "asarray" ? *asarray : *zeros;
}

// A host's dimension count: at least two, trailing ones dropped.
int hostDimensions(const py::tuple& shape)
{
    int last = static_cast<int>(shape.size());
    // Shape (3, 4, 1) counts as 2 dimensions and (2, 3, 4) as 3; shapes () and (5) are raised to 2
    // below.
    while (last > 2 && shape[last - 1].cast<std::int64_t>() == 1)
        --last;
    return last < 2 ? 2 : last;
}

// Rows and columns of a shape, as a host sees an array of it.
void readShape(Argument& a, const py::tuple& shape)
{
    const std::size_t d = shape.size();
    a.rows = d == 0 ? 1 : shape[0].cast<std::int64_t>();
    if (d == 0)
        a.cols = 1;
    else if (d == 1)
        a.cols = 1;
    else {
        std::int64_t cols = 1;
        // All dimensions after the first fold into the columns: shape (2, 3, 4) reads as 2 rows
        // and 12 columns.
        for (std::size_t i = 1; i < d; ++i)
            cols = checks::elementProduct(cols, shape[i].cast<std::int64_t>());
        a.cols = cols;
    }
    a.dimensions = hostDimensions(shape);
}

// The class of a dtype: its kind letter and size.
void readClass(Argument& a, const py::dtype& type)
{
    const char kind = type.kind();
    const auto size = type.itemsize();
    a.numeric = kind == 'f' || kind == 'i' || kind == 'u' || kind == 'c';
    a.logical = kind == 'b';
    a.complex = kind == 'c';
    // A complex item holds two 8-byte halves, hence size 16. Complex types count as numeric too,
    // so a caller wanting real values must also test complex.
    a.isDouble = (kind == 'f' && size == 8) || (kind == 'c' && size == 16);
}

// Needs the class and the shape already read into a. An empty array has no element 0 to index, so
// first then keeps its default.
void readFirst(Argument& a, const py::object& array)
{
    if (!(a.numeric || a.logical) || a.sparse || checks::elementProduct(a.rows, a.cols) == 0)
        return;
    py::object item = array.attr("flat")[py::int_(0)];
    if (a.complex)
        item = item.attr("real");
    a.first = PyFloat_AsDouble(item.ptr());
    // The pending Python error must be cleared, or it would surface in a later, unrelated call.
    if (PyErr_Occurred()) {
        PyErr_Clear();
        a.first = 0.0;
    }
}

// Tested by attributes, so no sparse library has to be imported; a plain numpy array has neither
// tocsc nor nnz.
bool isSparseMatrix(py::handle value)
{
    return py::hasattr(value, "tocsc") && py::hasattr(value, "nnz") && py::hasattr(value, "shape") &&
           py::hasattr(value, "dtype");
}

Argument readPythonNumber(py::handle value)
{
    Argument a;
    a.rows = 1;
    a.cols = 1;
    // Python's bool is a subclass of int, so this test must come before the numeric path. The view
    // gets no data pointer here.
    if (PyBool_Check(value.ptr())) {
        a.logical = true;
        a.first = value.ptr() == Py_True ? 1.0 : 0.0;
        return a;
    }
    a.numeric = true;
    a.isDouble = true;
    double x = PyFloat_AsDouble(value.ptr());
    if (PyErr_Occurred()) {
        // An int beyond the double range: an infinite double, as a host
        // reads such a literal.
        PyErr_Clear();
        x = PyObject_RichCompareBool(value.ptr(), py::int_(0).ptr(), Py_LT) == 1 ? -HUGE_VAL : HUGE_VAL;
        PyErr_Clear();
    }
    a.scalar = x;
    a.first = x;
    // Points into this very object, so a moved or copied view must have it set again, as
    // readArguments does.
    a.data = &a.scalar;
    return a;
}

// A value that raises a Python error on the way gives an empty 0 x 0 view without an array, not an
// exception.
Argument readArrayLike(py::handle value)
{
    Argument a;
    a.rows = 0;
    a.cols = 0;
    try {
        a.sparse = isSparseMatrix(value);
        // A sparse matrix is kept as it is, since asarray would wrap it whole as a single object
        // element.
        py::object array =
            a.sparse ? py::reinterpret_borrow<py::object>(value) : numpyFunction("asarray")(value);
        readClass(a, py::dtype::from_args(array.attr("dtype")));
        readShape(a, py::tuple(array.attr("shape")));
        a.array = array;
        readFirst(a, array);
    } catch (const py::error_already_set&) {
        a = Argument{};
        a.rows = 0;
        a.cols = 0;
    }
    return a;
}

} // namespace

// Converts on the first call and keeps the pointer in data, so later calls return at once. A
// Python number already has its pointer and no array.
const double* Argument::doubles() const
{
    if (data != nullptr || !array)
        return data;
    using Doubles = py::array_t<double, py::array::f_style | py::array::forcecast>;
    py::object taken = Doubles::ensure(array);
    if (!taken)
        throw py::error_already_set();
    // An array that already holds column-major doubles comes back as the same object, which costs
    // no copy and is not counted.
    if (taken.ptr() != array.ptr())
        ++copiesMade;
    // This reference keeps the converted array alive for as long as data points into it.
    columnMajor = taken;
    data = static_cast<const double*>(py::array(taken).data());
    return data;
}

Argument readArgument(py::handle value)
{
    if (value.is_none())
        return Argument{};
    // PyLong_Check also accepts bool, which readPythonNumber sorts out. A numpy float64 scalar is
    // a Python float and comes this way too.
    if (PyFloat_Check(value.ptr()) || PyLong_Check(value.ptr()))
        return readPythonNumber(value);
    return readArrayLike(value);
}

std::vector<Argument> readArguments(const py::args& args)
{
    std::vector<Argument> views;
    views.reserve(args.size());
    for (py::handle value : args)
        views.push_back(readArgument(value));
    // A Python number's data point into its view, which moved.
    for (Argument& a : views)
        if (!a.array && a.isDouble)
            a.data = &a.scalar;
    // Returning the vector leaves its elements where they are, so the pointers just set stay
    // valid.
    return views;
}

std::int64_t inputCopies()
{
    return copiesMade.load();
}

void requireInputCount(const char* module, const py::args& args, std::size_t count, const char* text)
{
    if (args.size() != count)
        throw ModuleRefusal{module, text};
}

py::array_t<double> doubleRow(std::int64_t length)
{
    return numpyFunction("zeros")(py::make_tuple(length), "float64");
}

py::array_t<double> doubleMatrix(std::int64_t rows, std::int64_t cols)
{
    return numpyFunction("zeros")(py::make_tuple(rows, cols), "float64", "F");
}

py::array_t<std::int32_t> int32Row(std::int64_t length)
{
    return numpyFunction("zeros")(py::make_tuple(length), "int32");
}

namespace {

void warn(const char* text)
{
    py::object category = py::module_::import("mexcluster._errors").attr("MexclusterWarning");
    // A nonzero result means a warning filter turned the warning into an exception, which then has
    // to propagate.
    if (PyErr_WarnEx(category.ptr(), text, 2) != 0)
        throw py::error_already_set();
}

int threadsFromEnvironment()
{
    static std::atomic<bool> warned{false};
    const char* text = parallel::threadVariable();
    const parallel::ThreadSetting setting = parallel::readThreadSetting(text, parallel::availableCores());
    char message[400];
    const char* identifier = parallel::threadSettingWarning(text, setting, message, sizeof message);
    // The flag is set only when there is something to warn about, so the warning is issued at most
    // once per process.
    if (identifier != nullptr && !warned.exchange(true))
        warn(message);
    return setting.threads;
}

} // namespace

int threadCount(const char* module, const py::object& threads)
{
    // A bool supports the index protocol as well, so it is excluded by name; True is not taken as
    // 1 thread.
    const bool whole = !PyBool_Check(threads.ptr()) && PyIndex_Check(threads.ptr());
    long long count = -1;
    if (whole) {
        count = PyLong_AsLongLong(py::reinterpret_steal<py::object>(PyNumber_Index(threads.ptr())).ptr());
        if (PyErr_Occurred()) {
            PyErr_Clear();
            // An integer too large for long long, such as 10**30, is set one above the limit, so
            // it takes the capping branch below.
            count = parallel::kMostThreads + 1LL;
        }
    }
    // Must precede the sign test: count is still -1 here, and the refusal would lose its type
    // flag.
    if (!whole)
        throw ModuleRefusal{module, messages::kThreadsArgument, true};
    if (count < 0)
        throw ModuleRefusal{module, messages::kThreadsArgument};
    if (count == 0)
        return threadsFromEnvironment();
    if (count > parallel::kMostThreads) {
        char message[200];
        std::snprintf(message, sizeof message,
                      "threads=%lld is above %d, the most threads a module uses: %d threads used.", count,
                      parallel::kMostThreads, parallel::kMostThreads);
        warn(message);
        return parallel::kMostThreads;
    }
    return static_cast<int>(count);
}

void registerTranslators()
{
    // An exception of another type leaves the lambda again, and pybind11 passes it on to the next
    // translator.
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown)
                std::rethrow_exception(thrown);
        } catch (const ModuleRefusal& refusal) {
            const char* reason = messages::reasonOf(refusal.text);
            // The identifier joins module and reason with a colon; a text without a listed reason
            // gives "unlistedRefusal" after it.
            const std::string identifier =
                std::string(refusal.module) + ":" + (reason != nullptr ? reason : "unlistedRefusal");
            py::object make = py::module_::import("mexcluster._errors").attr("module_refusal");
            py::object error = make(identifier, refusal.text, refusal.ofType);
            // Raised under the type of the object just built, so the Python helper decides which
            // exception class the caller sees.
            PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
        } catch (const OutOfMemory& refusal) {
            const char* reason = messages::reasonOf(refusal.text);
            const std::string identifier =
                std::string(refusal.module) + ":" + (reason != nullptr ? reason : "outOfMemory");
            py::object make = py::module_::import("mexcluster._errors").attr("module_out_of_memory");
            py::object error = make(identifier, refusal.text);
            PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
        }
    });
}

} // namespace binding
