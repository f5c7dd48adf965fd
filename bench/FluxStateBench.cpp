// Saving and loading a frame's state in a running match of two engine fighters, beside a
// memcpy of the same number of bytes in the same run. A save into a state saved before must
// allocate nothing: the allocs/iter counter shows it; "bytes" is the state's size plus the heap
// its lists hold.

#include "AllocationCounter.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "engine/history/FluxStateTracker.h"
#include "engine/history/FluxStates.h"
#include "engine/history/FluxStatesDigest.h"
#include "fighter/ControlsScript.h"
#include "fighter/ProjectileMoveScript.h"
#include "host/ResourceRegistry.h"
#include "host/Scene.h"
#include "host/SceneTemplate.h"
#include "support/HubWorld.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Korvo3D;

void Later() {}

// Two engine fighters set up and fighting, a few synchronized delayed actions and spawned objects,
// two of them with a tracked behaviour (a projectile) whose members every save copies.
struct FightingMatch {
    testing::HubWorld world;
    SceneTemplate effect;
    SceneTemplate shot;
    Korvo* hub = nullptr;

    FightingMatch() {
        world.UseEngineFighters();
        hub = &world.CreateHub();
        world.StartGameWith(&world.ann, &world.bob);
        for (int player = 1; player <= 2; ++player) {
            Korvo::GetControlsScript(player)->Start();
        }
        Korvo::StartFight();
        shot.AddComponent(ProjectileMoveScript());
        for (int i = 0; i < 8; ++i) {
            Korvo::DelaySynchronizedAction(Action::Of<&Later>(), 1000 + i);
            Korvo::SpawnSceneObject(i < 2 ? &shot : &effect, Vector3{}, Quaternion{}, std::nullopt);
        }
        for (int i = 0; i < 30; ++i) {
            hub->OnFixedStep();
        }
    }
};

std::size_t HeapBytes(const FluxStates& state) {
    const auto heapOf = [](const CharacterState& character) {
        const FighterState& fighter = character.fighter;
        return character.projectiles.capacity() * sizeof(ProjectileState) +
               fighter.hitBoxes.hitBoxes.capacity() * sizeof(HitBoxState) +
               fighter.hitBoxes.activeHurtBoxes.capacity() * sizeof(HurtBoxState) +
               fighter.controls.currentHitAnimation.capacity();
    };
    std::size_t trackers = 0;
    for (const InstantiatedSceneObjectState& object : state.global.instantiatedObjects) {
        trackers += object.trackers.capacity() * sizeof(KorvoNetcode::TrackableState);
    }
    return state.global.delayedActions.capacity() * sizeof(DelayedAction) +
           state.global.instantiatedObjects.capacity() * sizeof(InstantiatedSceneObjectState) + trackers +
           heapOf(state.player1) + heapOf(state.player2);
}

void SaveGameState(benchmark::State& state) {
    FightingMatch match;
    FluxStates saved;
    FluxStateTracker::SaveGameState(saved, Korvo::currentFrame); // its lists at their working size
    {
        korvo_bench::AllocationScope allocations(state);
        for (auto _ : state) {
            FluxStateTracker::SaveGameState(saved, Korvo::currentFrame);
            benchmark::DoNotOptimize(saved);
            benchmark::ClobberMemory();
        }
    }
    state.counters["bytes"] = static_cast<double>(sizeof(FluxStates) + HeapBytes(saved));
}

void LoadGameState(benchmark::State& state) {
    FightingMatch match;
    FluxStates saved;
    FluxStateTracker::SaveGameState(saved, Korvo::currentFrame);
    FluxStateTracker::LoadGameState(saved);
    korvo_bench::AllocationScope allocations(state);
    for (auto _ : state) {
        FluxStateTracker::LoadGameState(saved);
        benchmark::ClobberMemory();
    }
}

void Digest(benchmark::State& state) {
    FightingMatch match;
    FluxStates saved;
    FluxStateTracker::SaveGameState(saved, Korvo::currentFrame);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FluxStatesDigest(saved));
    }
}

// The baseline: a memcpy of as many bytes as a saved state holds.
void CopyOfStateBytes(benchmark::State& state) {
    FightingMatch match;
    FluxStates saved;
    FluxStateTracker::SaveGameState(saved, Korvo::currentFrame);
    const std::size_t bytes = sizeof(FluxStates) + HeapBytes(saved);
    // Both ends cache-line aligned and apart by more than a page: some processors copy much more
    // slowly when source and target sit at nearly the same offset within a page, which would
    // make the baseline depend on where the allocator happened to put them.
    constexpr std::size_t kLine = 64;
    const std::size_t span = (bytes + kLine - 1) / kLine * kLine;
    std::vector<unsigned char> block(2 * span + 4096 + 2048 + kLine, 1);
    unsigned char* source = block.data() + (kLine - reinterpret_cast<std::uintptr_t>(block.data()) % kLine) % kLine;
    unsigned char* target = source + span + 4096 + 2048;
    for (auto _ : state) {
        std::memcpy(target, source, bytes);
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK(SaveGameState);
BENCHMARK(LoadGameState);
BENCHMARK(Digest);
BENCHMARK(CopyOfStateBytes);
