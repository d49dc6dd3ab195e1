#pragma once
// Counts the calls to the global operator new of the program that links
// bench/support/counting_allocator.cpp (which replaces it): a benchmark
// reads the count before and after the work it checks, such as a frame
// that should allocate nothing.

#include <cstdint>

namespace Bench {

// Allocations through the global operator new since the program started.
std::uint64_t Allocations();

// Keeps the call stack of each allocation from now on (a fixed number of
// them between takes), to find where a frame that should allocate nothing
// does; slow, so for runs that are not timed.
void TraceAllocations(bool on);

// Prints the call stacks kept since the last take to stderr, one line each
// (a frame as its module and offset, for addr2line), when `print`; forgets
// them either way.
void TakeTracedAllocations(bool print, const char* label);

}  // namespace Bench
