// The attacker's hit test of one frame: a live hit that misses (the common frame of a move) and
// one that lands and is resolved as a hit, against a copy of a playing move in the same run.
// allocs/iter must stay 0: per-frame work allocates nothing in steady state.

#include "../tests/fighter/CombatWorld.h"
#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace Korvo3D;
using namespace Korvo3D::CombatTesting;

void BM_CheckHitsMiss(benchmark::State& state) {
    CombatWorld w;
    w.right.controls.worldTransform.position() = FPLibrary::FPVector(3, 0, 0);
    auto jab = CombatWorld::Jab("jab", 0, 1000, 2000);
    w.left.playback.CastMove(jab.get(), true);
    w.Steps(2);
    HitDetection detection(w.left);
    PlayingMove& move = *w.left.playback.CurrentMove();
    korvo_bench::AllocationScope allocations(state);
    for (auto _ : state) {
        detection.CheckHits(move);
        benchmark::DoNotOptimize(move);
    }
}
BENCHMARK(BM_CheckHitsMiss);

// Each iteration: the hit connects (reaction, damage, stun, pushes, both pauses), then the
// defender is put back on its feet for the next one.
void BM_CheckHitsLanding(benchmark::State& state) {
    CombatWorld w;
    auto jab = CombatWorld::Jab("jab", 0, 1000, 2000);
    w.left.playback.CastMove(jab.get(), true);
    w.Step();
    HitDetection detection(w.left);
    PlayingMove& move = *w.left.playback.CurrentMove();
    auto land = [&] {
        move.hitsDisabled.reset();
        w.right.hitBoxes->ResetHit();
        w.right.hitState = HitReceptionState{};
        w.right.controls.currentSubState = SubStates::Resting;
        w.right.runTime.currentLifePoints = 1000;
        detection.CheckHits(move);
        Korvo::delayedSynchronizedActions.clear();
    };
    for (int i = 0; i < 10; ++i) {
        land(); // warm-up: the lists have their room
    }
    korvo_bench::AllocationScope allocations(state);
    for (auto _ : state) {
        land();
        benchmark::DoNotOptimize(w.right.hitState);
    }
}
BENCHMARK(BM_CheckHitsLanding);

// The baseline: copying one playing move, as a rollback save does.
void BM_CopyPlayingMove(benchmark::State& state) {
    PlayingMove source;
    PlayingMove target;
    for (auto _ : state) {
        std::memcpy(static_cast<void*>(&target), &source, sizeof target);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_CopyPlayingMove);

} // namespace
