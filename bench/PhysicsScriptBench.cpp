// One physics step of both fighters of a bout, against the copy of their rollback state in the
// same run. The step must allocate nothing: the allocs/iter counter shows it.

#include "../tests/fighter/PhysicsTestWorld.h"
#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace Korvo3D;
using namespace Korvo3D::PhysicsTesting;

// Both fighters walk towards each other and jump now and then, so the step runs friction,
// gravity, confinement, landing and the walk and air animation choices.
void BM_PhysicsStepOfTwoFighters(benchmark::State& state) {
    PhysicsTestWorld world;
    int frame = 0;
    const auto drive = [&](TestFighter& fighter, int direction) {
        if (fighter.physics->IsGrounded() && !fighter.physics->isLanding) {
            fighter.physics->Move(direction == -fighter.controller.mirror ? 1 : -1, direction);
            if (frame % 90 == 0) {
                fighter.physics->Jump();
            }
        }
    };
    // Warm-up: the landing's delayed action has its room in the list.
    for (int i = 0; i < 200; ++i, ++frame) {
        drive(world.left(), 1);
        drive(world.right(), -1);
        world.Step();
    }
    {
        korvo_bench::AllocationScope allocations(state);
        for (auto _ : state) {
            drive(world.left(), 1);
            drive(world.right(), -1);
            world.Step();
            ++frame;
            benchmark::DoNotOptimize(world.left().controller.worldTransform);
        }
    }
}
BENCHMARK(BM_PhysicsStepOfTwoFighters);

// The baseline: copying both fighters' rollback state.
void BM_CopyTwoPhysicsStates(benchmark::State& state) {
    PhysicsState source[2]{};
    PhysicsState target[2]{};
    for (auto _ : state) {
        std::memcpy(target, source, sizeof(source));
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyTwoPhysicsStates);

} // namespace
