#pragma once

// Reports the allocations of a benchmark's timed loop as a counter (the program's allocations
// are counted by support/AllocationCount).

#include "support/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace korvo_bench {

using Korvo3D::testing::AllocationCount;

// Reports the allocations made since construction, per iteration, as "allocs/iter".
class AllocationScope {
public:
    explicit AllocationScope(benchmark::State& state) : state_(state), start_(AllocationCount()) {}
    ~AllocationScope() {
        const double count = static_cast<double>(AllocationCount() - start_);
        state_.counters["allocs/iter"] =
            benchmark::Counter(count / static_cast<double>(state_.iterations() ? state_.iterations() : 1));
    }

private:
    benchmark::State& state_;
    uint64_t start_;
};

} // namespace korvo_bench
