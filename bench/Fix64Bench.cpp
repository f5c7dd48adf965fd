#include "fixedmath/Fix64.h"

#include <benchmark/benchmark.h>

static void BM_Placeholder(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(FPLibrary::Fix64(1) * FPLibrary::Fix64(2));
    }
}
BENCHMARK(BM_Placeholder);
