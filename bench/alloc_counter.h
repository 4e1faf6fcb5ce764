#pragma once
// Counts heap allocations made by the benchmark binary (global operator new is replaced there).
#include <atomic>
#include <cstddef>

namespace bench {
extern std::atomic<std::size_t> allocationCount;
// Set when a benchmark that must not allocate did; main() turns it into a failing exit status.
extern std::atomic<bool> allocationFault;
}  // namespace bench
