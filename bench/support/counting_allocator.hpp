#pragma once
// Counts the calls to the global operator new of the program that links
// bench/support/counting_allocator.cpp (which replaces it): a benchmark
// reads the count before and after the work it checks, such as a frame
// that should allocate nothing.

#include <cstdint>

namespace Bench {

// Allocations through the global operator new since the program started.
std::uint64_t Allocations();

}  // namespace Bench
