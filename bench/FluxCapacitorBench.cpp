// One fixed step of a running match, against a copy of a frame-sized block in the same run.
// The step must allocate nothing: the allocs/iter counter shows it.

#include "AllocationCounter.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "support/HubWorld.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using namespace Korvo3D;

// A hub between matches' fighters: the game runs, the round timer runs, both players' inputs
// (six buttons each) are read, converted and merged every step, player 1 holding forward and a
// punch.
struct RunningMatch {
    testing::HubWorld world;
    Korvo* hub = nullptr;

    RunningMatch() {
        GlobalInfo& config = *world.config;
        config.roundOptions->_timer = 1000000;
        config.player1_Inputs = testing::PlayerInputs("P1", 6);
        config.player2_Inputs = testing::PlayerInputs("P2", 6);
        world.device.Axis("P1Horizontal", 0.5f);
        world.device.Press("P1Button1");
        hub = &world.CreateHub();
        Korvo::simulated.gameRunning = true;
        Korvo::ResetTimer();
        Korvo::PlayTimer();
        hub->OnRenderedFrame();
    }
};

// Reschedules itself every few steps, so the list is both counted down and changed.
struct Rescheduling : Handled {
    int steps = 0;
    void Run() { Korvo::DelaySynchronizedAction(Action::Of<&Rescheduling::Run>(this), steps); }
};

void RunSteps(benchmark::State& state, RunningMatch& match) {
    for (int i = 0; i < 100; ++i) {
        match.hub->OnFixedStep(); // every buffer and map at its working size
    }
    korvo_bench::AllocationScope allocations(state);
    for (auto _ : state) {
        match.hub->OnFixedStep();
    }
    benchmark::DoNotOptimize(Korvo::currentFrame);
}

void DoFixedUpdateWithoutFighters(benchmark::State& state) {
    RunningMatch match;
    RunSteps(state, match);
}

void DoFixedUpdateWith100DelayedActions(benchmark::State& state) {
    RunningMatch match;
    std::array<Rescheduling, 100> actions;
    for (int i = 0; i < 100; ++i) {
        actions[static_cast<std::size_t>(i)].steps = 10 + i;
        actions[static_cast<std::size_t>(i)].Run();
    }
    RunSteps(state, match);
    benchmark::DoNotOptimize(Korvo::delayedSynchronizedActions.size());
}

// The baseline: copying a block of a frame's state size (the generator's state, 2.5 KB).
void CopyOfGeneratorState(benchmark::State& state) {
    FPLibrary::FPRandom::State source{};
    FPLibrary::FPRandom::State target{};
    for (auto _ : state) {
        std::memcpy(&target, &source, sizeof target);
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(DoFixedUpdateWithoutFighters);
BENCHMARK(DoFixedUpdateWith100DelayedActions);
BENCHMARK(CopyOfGeneratorState);
