// SPDX-License-Identifier: BSD-3-Clause
// robskew when its working storage cannot be had, on eight threads: a failed
// allocation in any worker is the module's out-of-memory refusal.
#include "support/failing_allocations.hpp"

#include <gtest/gtest.h>

using namespace testsupport;

TEST(RobskewMemory, EveryFailedAllocationInAWorkerIsARefusal)
{
    expectEveryFailedColumnEstimatorAllocationRefused("robskew", "Out of memory.");
}
