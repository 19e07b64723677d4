// SPDX-License-Identifier: BSD-3-Clause
// Time per call and peak scratch memory of every module, called through its
// gateway as a host calls it: the built NAME.mexa64 is loaded with dlopen
// and mexFunction runs on inputs made once per benchmark.
//
// Scratch memory: this executable replaces the global operator new and
// delete and is linked with -rdynamic, so the routines inside the loaded
// modules allocate through the counting versions (counting_allocator.cpp). "scratch" is the
// peak of live bytes during one call above the level before it. The host
// allocates the output arrays with calloc, which is not counted; the output
// size is shown apart as "out". Both in bytes (Ki = 1024, Mi = 1024^2).
//
//   module_bench [--benchmark_filter=REGEX] [other Google Benchmark flags]
//   MEXLIB_MODULE_DIR=dir overrides where the modules are looked for.
#include "counting_allocator.hpp"
#include "mexhost.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

using mexhost::Array;

// The environment variable takes precedence at run time. The MEXLIB_MODULE_DIR in the return
// statement is a macro that the build has to define as a string.
std::string moduleDir()
{
    const char* dir = std::getenv("MEXLIB_MODULE_DIR");
    return dir != nullptr ? dir : MEXLIB_MODULE_DIR;
}

const mexhost::Module& module(const std::string& name)
{
    // Modules stay loaded until the program ends, so several benchmarks of one module share a
    // single load. The map holds pointers, and the returned reference stays valid when further
    // modules are added.
    static std::map<std::string, std::unique_ptr<mexhost::Module>> loaded;
    auto& m = loaded[name];
    // If the constructor throws, the entry stays behind as a null pointer, so the next benchmark
    // of that module tries to load it again.
    if (!m)
        m = std::make_unique<mexhost::Module>(moduleDir() + "/" + name + ".mexa64");
    return *m;
}

// Inputs of one benchmark, made once.
struct Call {
    std::string module;
    int nlhs;
    std::vector<Array> inputs;
};

// The pointers are borrowed from the arrays in `c`, so the Call must outlive the returned vector.
std::vector<const mxArray*> pointers(const Call& c)
{
    std::vector<const mxArray*> p;
    for (const Array& a : c.inputs)
        p.push_back(a.get());
    return p;
}

// Runs one benchmark in three steps: load the module, make one untimed call for the memory and
// output figures, then time the calls. A module that fails to load, or a refused first call, marks
// this benchmark as skipped with a message, and the remaining ones still run.
void runCall(benchmark::State& state, const Call& c)
{
    // A pointer, because the module is looked up inside the try block but used after it.
    const mexhost::Module* loaded = nullptr;
    try {
        loaded = &module(c.module);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const mexhost::Module& m = *loaded;
    // Built before startPeak(), so that this vector belongs to the starting level and not to the
    // scratch figure.
    const std::vector<const mxArray*> in = pointers(c);
    // One call outside the timing for the memory figures.
    const std::size_t before = counting_allocator::startPeak();
    double outBytes = 0.0;
    {
        // The result lives only to the end of this block, so its outputs are gone before the timed
        // calls begin. The recorded peak is not lowered by that.
        mexhost::CallResult r = m.call(c.nlhs, in);
        if (r.refused || r.uncaught) {
            state.SkipWithError(("refused: " + r.message).c_str());
            return;
        }
        // Empty entries are passed over. For the others the data bytes count, without any header:
        // 3000 by 4 doubles give 96000.
        for (const Array& a : r.outputs)
            if (a)
                outBytes += static_cast<double>(mxGetNumberOfElements(a.get()) * mxGetElementSize(a.get()));
    }
    // Read before the timed loop, whose calls would otherwise go into the same peak.
    const double scratch = static_cast<double>(counting_allocator::peakAbove(before));
    for (auto _ : state) {
        // The result is destroyed at the end of each iteration, so the time includes releasing the
        // outputs as well as making them. Whether a call was refused is checked only for the
        // untimed call above, which had the same inputs.
        mexhost::CallResult r = m.call(c.nlhs, in);
        benchmark::DoNotOptimize(r.outputs.data());
    }
    // Bytes, shown with binary prefixes (Ki, Mi).
    state.counters["scratch"] =
        benchmark::Counter(scratch, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["out"] =
        benchmark::Counter(outBytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

// ---- Data ---------------------------------------------------------------

std::vector<double> normalPoints(std::int64_t n, int dims, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<double> x(static_cast<std::size_t>(n * dims)); // n x dims, column-major
    for (double& v : x)
        v = normal(rng);
    return x;
}

// `a` and `b` are zero-based rows of the n by dims matrix `x`.
double distance(const std::vector<double>& x, std::int64_t n, int dims, std::int64_t a, std::int64_t b)
{
    double s = 0.0;
    for (int v = 0; v < dims; ++v) {
        const double d = x[a + n * v] - x[b + n * v];
        s = s + d * d;
    }
    return std::sqrt(s);
}

// Euclidean dissimilarities of n normal points in 5 dimensions: a leading 0,
// then the pairs (2,1), (3,1), (3,2), ... or, rowWise, (1,2), (1,3), ...
std::vector<double> packedDistances(std::int64_t n, bool rowWise)
{
    // The seed depends on n alone, so both orders describe the same points, and all methods of
    // hiertree at one n get the same dissimilarities.
    const std::vector<double> x = normalPoints(n, 5, 1000 + n);
    std::vector<double> d{0.0};
    // One leading value plus n(n-1)/2 pairs: 4 for n = 3, 4498501 for n = 3000. Reserving avoids
    // repeated copying while the vector grows.
    d.reserve(static_cast<std::size_t>(1 + n * (n - 1) / 2));
    if (rowWise) {
        for (std::int64_t i = 0; i < n; ++i)
            for (std::int64_t j = i + 1; j < n; ++j)
                d.push_back(distance(x, n, 5, i, j));
    } else {
        for (std::int64_t i = 1; i < n; ++i)
            for (std::int64_t j = 0; j < i; ++j)
                d.push_back(distance(x, n, 5, i, j));
    }
    return d;
}

Array scalar(double v)
{
    return mexhost::makeScalar(v);
}

// ---- The benchmarks -----------------------------------------------------

template <class MakeCall>
void add(const std::string& name, MakeCall make)
{
    // `make` is copied into the registered function, which runs long after add() has returned. The
    // inputs are built only when the benchmark runs, so those left out by the filter cost nothing.
    // Google Benchmark may enter the function several times while it settles the number of
    // iterations; the inputs are then built again, outside the timed loop. CPU time is taken for
    // the whole process to include worker threads, and wall time decides the number of iterations.
    benchmark::RegisterBenchmark(name.c_str(),
                                 [make](benchmark::State& state) {
                                     const Call c = make();
                                     runCall(state, c);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

// Only registers the benchmarks; nothing is computed here. The lambdas must capture the loop
// variables by value, because the loops are over by the time they run. Inputs are pushed in the
// order in which the module takes its arguments.
void registerAll()
{
    for (std::int64_t n : {750, 1500, 3000})
        add("medoidpart/n:" + std::to_string(n) + "/k:10", [n] {
            // The number after the module name is the count of outputs requested from the gateway.
            Call c{"medoidpart", 9, {}};
            c.inputs.push_back(scalar(n));
            c.inputs.push_back(scalar(10));
            c.inputs.push_back(mexhost::makeColumn(packedDistances(n, false)));
            return c;
        });

    // Indexed by the method code that is passed on to the module, hence the unused entry 0.
    const char* methods[] = {"", "average", "single", "complete", "ward", "weighted"};
    for (int method = 1; method <= 5; ++method)
        for (std::int64_t n : {1250, 2500, 5000})
            add(std::string("hiertree/agnes_") + methods[method] + "/n:" + std::to_string(n), [n, method] {
                // Arguments: n, the packed dissimilarities, the method code, and the mode, which
                // is 1 for agnes and 2 for diana below.
                Call c{"hiertree", 5, {}};
                c.inputs.push_back(scalar(n));
                c.inputs.push_back(mexhost::makeColumn(packedDistances(n, false)));
                c.inputs.push_back(scalar(method));
                c.inputs.push_back(scalar(1));
                return c;
            });
    // Single linkage as a user asks for a tree: four outputs, no working copy.
    for (std::int64_t n : {5000, 10000})
        add("hiertree/agnes_single_four_outputs/n:" + std::to_string(n), [n] {
            Call c{"hiertree", 4, {}};
            c.inputs.push_back(scalar(n));
            c.inputs.push_back(mexhost::makeColumn(packedDistances(n, false)));
            // Method 2 is "single" in the list of names above.
            c.inputs.push_back(scalar(2));
            c.inputs.push_back(scalar(1));
            return c;
        });
    // The sizes double, so the growth of time with n can be read from neighbouring rows.
    for (std::int64_t n : {500, 1000, 2000, 4000})
        add("hiertree/diana/n:" + std::to_string(n), [n] {
            Call c{"hiertree", 5, {}};
            c.inputs.push_back(scalar(n));
            c.inputs.push_back(mexhost::makeColumn(packedDistances(n, false)));
            c.inputs.push_back(scalar(1));
            c.inputs.push_back(scalar(2));
            return c;
        });

    for (std::int64_t n : {250, 500, 1000})
        add("fuzzypart/n:" + std::to_string(n) + "/k:3", [n] {
            Call c{"fuzzypart", 5, {}};
            c.inputs.push_back(scalar(n));
            c.inputs.push_back(scalar(3));
            // fuzzypart takes the pairs row by row, whereas medoidpart and hiertree above are
            // given the other order. The lengths are equal, so only the values would reveal a
            // wrong flag.
            c.inputs.push_back(mexhost::makeColumn(packedDistances(n, true)));
            return c;
        });

    for (std::int64_t n : {75, 150, 300})
        for (int constant : {0, 1})
            add("mdsprep/n:" + std::to_string(n) + "/constant:" + std::to_string(constant), [n, constant] {
                const std::vector<double> x = normalPoints(n, 5, 2000 + n);
                std::vector<double> d(static_cast<std::size_t>(n * n));
                // Fills the complete square matrix, both triangles and a zero diagonal, since this
                // module takes no packed vector.
                for (std::int64_t j = 0; j < n; ++j)
                    for (std::int64_t i = 0; i < n; ++i)
                        d[i + n * j] = i == j ? 0.0 : distance(x, n, 5, i, j);
                Call c{"mdsprep", 1, {}};
                c.inputs.push_back(mexhost::makeDouble(n, n, d));
                c.inputs.push_back(scalar(n));
                c.inputs.push_back(scalar(constant));
                return c;
            });

    for (int dims = 2; dims <= 5; ++dims)
        for (std::int64_t n : {500, 1000, 2000})
            add("ellipsehull/n:" + std::to_string(n) + "/dims:" + std::to_string(dims), [n, dims] {
                // Column 1 is not read; the points are in columns 2..dims+1.
                std::vector<double> x(static_cast<std::size_t>(n), 1.0);
                // The seed includes dims, so each dimension gets its own points: 8002 for n = 500
                // with 2 dimensions, 8003 with 3.
                const std::vector<double> y = normalPoints(n, dims, 3000 + n * 10 + dims);
                x.insert(x.end(), y.begin(), y.end());
                Call c{"ellipsehull", 3, {}};
                c.inputs.push_back(mexhost::makeDouble(n, dims + 1, x));
                return c;
            });

    for (const char* which : {"robscale", "robskew"})
        for (const char* shape : {"normal", "skewed"})
            for (std::int64_t n : {10000, 100000, 1000000})
                add(std::string(which) + "/" + shape + "/n:" + std::to_string(n), [which, shape, n] {
                    // `which` and `shape` point to string literals, which exist for the whole run,
                    // so copying the pointers into the lambda is enough.
                    std::vector<double> x = normalPoints(n, 1, 4000 + n);
                    if (std::string(shape) == "skewed") // lognormal, two decimals: ties
                        for (double& v : x)
                            v = std::round(std::exp(v) * 100.0) / 100.0;
                    Call c{which, 1, {}};
                    c.inputs.push_back(mexhost::makeColumn(x));
                    return c;
                });

    for (std::int64_t n : {500, 1000, 2000})
        add("binsplit/n:" + std::to_string(n) + "/p:20", [n] {
            // p x n table of 0/1 with a tendency per variable; about 1 value in
            // 100 missing (coded 2).
            const std::int64_t p = 20;
            std::mt19937_64 rng(5000 + n);
            std::uniform_real_distribution<double> u(0.0, 1.0);
            std::vector<double> x(static_cast<std::size_t>(p * n));
            for (std::int64_t i = 0; i < n; ++i)
                for (std::int64_t v = 0; v < p; ++v) {
                    // The share of ones rises evenly from 0.2 for the first variable to 0.8 for
                    // the last, where v / (p - 1) is 19 / 19.
                    const double share = 0.2 + 0.6 * static_cast<double>(v) / (p - 1);
                    double value = u(rng) < share ? 1.0 : 0.0;
                    // A second draw is made for each value, whatever the first one gave, so
                    // missing values fall on zeros and ones alike.
                    if (u(rng) < 0.01)
                        value = 2.0;
                    // Variables are the rows here, so the p values of one object lie next to each
                    // other. The mixdiss tables below are the other way round, with objects as
                    // rows.
                    x[v + p * i] = value;
                }
            Call c{"binsplit", 3, {}};
            c.inputs.push_back(scalar(n));
            c.inputs.push_back(scalar(p));
            c.inputs.push_back(mexhost::makeDouble(p, n, x));
            return c;
        });

    // Mixed table: 3 binary, 3 nominal, 4 numeric variables; about 2% of the
    // values missing (a code for nominal and numeric, 9 for binary).
    for (std::int64_t n : {500, 1000, 2000})
        add("mixdiss/mixed/n:" + std::to_string(n) + "/p:10", [n] {
            const std::int64_t p = 10;
            std::mt19937_64 rng(6000 + n);
            std::uniform_real_distribution<double> u(0.0, 1.0);
            std::normal_distribution<double> normal(0.0, 1.0);
            // A flag of -1 says that the variable may hold missing values, marked by its entry in
            // `code`.
            std::vector<double> x(static_cast<std::size_t>(n * p)), code(p, -99.0), flag(p, -1.0), type(p);
            for (std::int64_t v = 0; v < p; ++v) {
                // Variables 0 to 2 get type 1 (binary), 3 to 5 type 2 (nominal) and 6 to 9 type 4
                // (numeric). The same limits choose the values below, so the two must change
                // together.
                type[v] = v < 3 ? 1.0 : v < 6 ? 2.0 : 4.0;
                for (std::int64_t i = 0; i < n; ++i) {
                    // Binary values are 1 with a share of 0.4, and nominal ones are the categories
                    // 0 to 3: a draw of 0.6 gives floor(2.4) = 2.
                    double value = v < 3   ? (u(rng) < 0.4 ? 1.0 : 0.0)
                                   : v < 6 ? std::floor(u(rng) * 4.0)
                                           : normal(rng);
                    if (u(rng) < 0.02)
                        value = v < 3 ? 9.0 : -99.0;
                    x[i + n * v] = value;
                }
            }
            // Arguments: n, p, the table, then one row each of codes, flags and types with p
            // entries, and the metric last.
            Call c{"mixdiss", 1, {}};
            c.inputs.push_back(scalar(n));
            c.inputs.push_back(scalar(p));
            c.inputs.push_back(mexhost::makeDouble(n, p, x));
            c.inputs.push_back(mexhost::makeRow(code));
            c.inputs.push_back(mexhost::makeRow(flag));
            c.inputs.push_back(mexhost::makeRow(type));
            c.inputs.push_back(scalar(1));
            return c;
        });
    // All numeric, complete: Euclidean and Manhattan.
    for (int metric : {1, 2})
        for (std::int64_t n : {1250, 2500, 5000})
            add(std::string("mixdiss/numeric_") + (metric == 1 ? "euclidean" : "manhattan") +
                    "/n:" + std::to_string(n) + "/p:10",
                [n, metric] {
                    const std::int64_t p = 10;
                    Call c{"mixdiss", 1, {}};
                    c.inputs.push_back(scalar(n));
                    c.inputs.push_back(scalar(p));
                    // The seed does not depend on the metric, so Euclidean and Manhattan are timed
                    // on the same table for each n.
                    c.inputs.push_back(mexhost::makeDouble(n, p, normalPoints(n, p, 7000 + n)));
                    c.inputs.push_back(mexhost::makeRow(std::vector<double>(p, 0.0)));
                    c.inputs.push_back(mexhost::makeRow(std::vector<double>(p, 1.0)));
                    c.inputs.push_back(mexhost::makeRow(std::vector<double>(p, 4.0)));
                    c.inputs.push_back(scalar(metric));
                    return c;
                });
}

} // namespace

int main(int argc, char** argv)
{
    // Registration has to come before RunSpecifiedBenchmarks(), which runs what is registered and
    // passes the filter.
    registerAll();
    benchmark::Initialize(&argc, argv);
    // Initialize() has removed the flags it knows from argv, so anything left over is an error and
    // ends the program before a benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
