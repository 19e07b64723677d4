// SPDX-License-Identifier: BSD-3-Clause
// Allocation failures injected into module code from any thread: while
// armed, the allocation number `failAt` (counted from 0) made directly
// from a module file (.mexa64) throws std::bad_alloc; allocations of the
// host, the tests and the C++ library go through. Link
// support/failing_allocations.cpp into the test binary that uses it (it
// replaces the global operator new).
#pragma once

#include "support/module_fixture.hpp"

#include <string>
#include <vector>

namespace testsupport {

void failModuleAllocation(long failAt);
// The same for the allocations of the calling thread, whoever makes them
// (the C++ library starting a thread among them); only that one fails.
void failThreadAllocation(long failAt);
void stopFailingAllocations();
// Whether the armed allocation was reached (and failed) since arming.
bool moduleAllocationFailed();

// Calls the module with each of its allocations failing in turn (from
// whichever thread makes it), until a call runs with no failure left to
// inject. Each call must leave no array behind and either be refused with
// `message` or, where the module did without the storage (a thread it could
// not start), give the outputs of a call without failures.
void expectEveryFailedAllocationRefused(const std::string& module, int nlhs,
                                        const std::function<std::vector<Array>()>& makeInputs,
                                        const std::string& message);

// The same for a column estimator (robscale, robskew) on eight threads,
// on the two ways its work splits: four columns of 9000 values, a thread
// each, and one column of 70000 whose passes split into blocks of rows.
void expectEveryFailedColumnEstimatorAllocationRefused(const std::string& module, const std::string& message);

} // namespace testsupport
