/*
 * Runs the registered benchmarks while counting heap requests, so that a benchmark can compare the
 * count before and after its loop and fail the whole run.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "alloc_counter.h"
#include "game_types.h"

namespace bench {
std::atomic<std::size_t> allocationCount{0};
std::atomic<bool> allocationFault{false};
}  // namespace bench

// Default new[] forwards here, so arrays count too; over-aligned allocations do not.
void* operator new(std::size_t size) {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken for exhausted memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    game::registerGameTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Checked last, so one fault still lets the remaining benchmarks report.
    if (bench::allocationFault) {
        std::fprintf(stderr, "a steady-state frame allocated memory\n");
        return 1;
    }
    return 0;
}
