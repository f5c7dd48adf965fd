// One hit received by a standing defender, with its stun counted down to the release, against
// a copy of the defender's rollback state in the same run. allocs/iter shows what a hit costs.

#include "../tests/fighter/HitReceptionWorld.h"
#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace Korvo3D;
using namespace Korvo3D::HitTesting;

void ReceiveOneHit(HitReceptionWorld& w, const Hit& hit) {
    w.world.right().runTime.currentLifePoints = 1000;
    w.reception.GetHit(hit, 5, {}, false);
    while (!w.reception.ApplyStun()) {
        w.world.Step();
    }
    w.state = HitReceptionState{};
    w.world.right().controller.currentSubState = SubStates::Resting;
    w.world.Step(); // the last un-pause and re-hit guard run
}

void BM_OneHitReceived(benchmark::State& state) {
    HitReceptionWorld w;
    const Hit hit = PointsHit(100, 12);
    for (int i = 0; i < 10; ++i)
        ReceiveOneHit(w, hit); // warm-up: the lists have their room
    {
        korvo_bench::AllocationScope allocations(state);
        for (auto _ : state) {
            ReceiveOneHit(w, hit);
            benchmark::DoNotOptimize(w.state);
        }
    }
}
BENCHMARK(BM_OneHitReceived);

// The baseline: copying the defender's hit reception state.
void BM_CopyHitReceptionState(benchmark::State& state) {
    HitReceptionState source{};
    HitReceptionState target{};
    for (auto _ : state) {
        std::memcpy(&target, &source, sizeof target);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_CopyHitReceptionState);

} // namespace
