// SPDX-License-Identifier: BSD-3-Clause
// Peak heap of a call, for the benchmarks: counting_allocator.cpp replaces
// the global operator new and delete of the program it is linked into, so
// that every allocation carries its size in front and the live bytes and
// their peak can be read off. The counts are atomic: the modules allocate
// from their worker threads too. A program that loads modules must export
// its symbols (-rdynamic) for the modules to allocate through it.
#pragma once

#include <cstddef>

namespace counting_allocator {

// Starts a measurement: the peak is set to the bytes live now, which are
// returned.
std::size_t startPeak();

// The peak of live bytes since startPeak() returned `before`, above it.
std::size_t peakAbove(std::size_t before);

} // namespace counting_allocator
