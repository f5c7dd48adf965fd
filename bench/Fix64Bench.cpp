// Fix64 operations against the same operation on double, over the same inputs in the same run.

#include "AllocationCounter.h"
#include "fixedmath/Fix64.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

using FPLibrary::Fix64;

namespace {

// Times scalar arithmetic, roots and trigonometry in fixed point and in double. An Inputs object
// holds operand pairs in both forms, and Wide, Unit and Positive each keep one such set for a
// range of values. Each benchmark passes a set and a small lambda to RunFix or RunDouble, which
// share the same loop and also report allocations.
constexpr int kCount = 1024;

struct Inputs {
    std::array<Fix64, kCount> a{}, b{};
    std::array<double, kCount> da{}, db{};
    // The seed is the same for every object, so two sets differ only in how the same fractions are
    // scaled to lo and hi.
    Inputs(double lo, double hi) {
        uint64_t s = 0x243F6A8885A308D3ULL;
        for (std::size_t i = 0; i < a.size(); ++i) {
            s = s * 6364136223846793005ULL + 1442695040888963407ULL;
            // The top 53 bits divided by 2^53 give a fraction from 0 up to but not including 1,
            // which a double holds exactly. With the range -1000 to 1000, 0.25 becomes -500.
            const double u = static_cast<double>(s >> 11) / 9007199254740992.0;
            s = s * 6364136223846793005ULL + 1442695040888963407ULL;
            const double v = static_cast<double>(s >> 11) / 9007199254740992.0;
            a[i] = Fix64::FromDouble(lo + (hi - lo) * u);
            b[i] = Fix64::FromDouble(lo + (hi - lo) * v);
            // Read back from the fixed-point value, so both sides work on the operand after its
            // rounding.
            da[i] = a[i].AsDouble();
            db[i] = b[i].AsDouble();
        }
    }
};

const Inputs& Wide() {
    static const Inputs inputs(-1000.0, 1000.0);
    return inputs;
}
// The domain of the arc cosine.
const Inputs& Unit() {
    static const Inputs inputs(-1.0, 1.0);
    return inputs;
}
// Starts above zero, which keeps zero and negative operands out of the square root.
const Inputs& Positive() {
    static const Inputs inputs(0.001, 10000.0);
    return inputs;
}

template <class Op> void RunFix(benchmark::State& state, const Inputs& in, Op op) {
    // This must also come before the allocation scope, or memory taken for the tables would count
    // against the operation.
    Fix64::SinLut(); // tables built before timing
    korvo_bench::AllocationScope allocations(state);
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.a.size(); ++i) {
            benchmark::DoNotOptimize(op(in.a[i], in.b[i]));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

template <class Op> void RunDouble(benchmark::State& state, const Inputs& in, Op op) {
    korvo_bench::AllocationScope allocations(state);
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.da.size(); ++i) {
            benchmark::DoNotOptimize(op(in.da[i], in.db[i]));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void Fix64Mul(benchmark::State& s) {
    RunFix(s, Wide(), [](Fix64 a, Fix64 b) { return a * b; });
}
void DoubleMul(benchmark::State& s) {
    RunDouble(s, Wide(), [](double a, double b) { return a * b; });
}
void Fix64Div(benchmark::State& s) {
    RunFix(s, Wide(), [](Fix64 a, Fix64 b) { return a / b; });
}
void DoubleDiv(benchmark::State& s) {
    RunDouble(s, Wide(), [](double a, double b) { return a / b; });
}
void Fix64Sqrt(benchmark::State& s) {
    // One-operand functions ignore the second argument, so they fit the same loop.
    RunFix(s, Positive(), [](Fix64 a, Fix64) { return Fix64::Sqrt(a); });
}
void DoubleSqrt(benchmark::State& s) {
    RunDouble(s, Positive(), [](double a, double) { return std::sqrt(a); });
}
void Fix64Sin(benchmark::State& s) {
    // Angles reach 1000 radians, about 159 turns either way, so reducing them to one turn is part
    // of the cost.
    RunFix(s, Wide(), [](Fix64 a, Fix64) { return Fix64::Sin(a); });
}
void DoubleSin(benchmark::State& s) {
    RunDouble(s, Wide(), [](double a, double) { return std::sin(a); });
}
void Fix64Acos(benchmark::State& s) {
    RunFix(s, Unit(), [](Fix64 a, Fix64) { return Fix64::Acos(a); });
}
void DoubleAcos(benchmark::State& s) {
    RunDouble(s, Unit(), [](double a, double) { return std::acos(a); });
}
void Fix64Atan2(benchmark::State& s) {
    // Both operands take either sign, so the inputs are not confined to one quadrant.
    RunFix(s, Wide(), [](Fix64 a, Fix64 b) { return Fix64::Atan2(a, b); });
}
void DoubleAtan2(benchmark::State& s) {
    RunDouble(s, Wide(), [](double a, double b) { return std::atan2(a, b); });
}

} // namespace

BENCHMARK(Fix64Mul);
BENCHMARK(DoubleMul);
BENCHMARK(Fix64Div);
BENCHMARK(DoubleDiv);
BENCHMARK(Fix64Sqrt);
BENCHMARK(DoubleSqrt);
BENCHMARK(Fix64Sin);
BENCHMARK(DoubleSin);
BENCHMARK(Fix64Acos);
BENCHMARK(DoubleAcos);
BENCHMARK(Fix64Atan2);
BENCHMARK(DoubleAtan2);
