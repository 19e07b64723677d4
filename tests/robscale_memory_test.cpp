// SPDX-License-Identifier: BSD-3-Clause
// robscale when its working storage cannot be had, on eight threads: a failed
// allocation in any worker is the module's out-of-memory refusal.
#include "support/failing_allocations.hpp"
#include "support/module_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace testsupport;

TEST(RobscaleMemory, EveryFailedAllocationInAWorkerIsARefusal)
{
    // Four columns of 9000 values (a thread each), and one column of 70000
    // whose passes split into blocks of rows.
    struct Shape {
        std::int64_t rows, cols;
    };
    setenv("MEXCLUSTER_THREADS", "8", 1);
    for (const Shape shape : {Shape{9000, 4}, Shape{70000, 1}}) {
        SCOPED_TRACE(std::to_string(shape.rows) + " x " + std::to_string(shape.cols));
        std::vector<double> x(static_cast<std::size_t>(shape.rows * shape.cols));
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = std::sin(static_cast<double>(i) * 0.37) * static_cast<double>(i % 97 + 1);
        expectEveryFailedAllocationRefused(
            "robscale", 1,
            [&] {
                std::vector<Array> in;
                in.push_back(makeDouble(shape.rows, shape.cols, x));
                return in;
            },
            "Out of memory");
    }
    unsetenv("MEXCLUSTER_THREADS");
}
