// One fixed step of a running match, against a copy of a frame-sized block in the same run.
// The step must allocate nothing: the allocs/iter counter shows it.

#include "AllocationCounter.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "host/InputDevice.h"
#include "host/Scene.h"
#include "host/headless/HeadlessAudio.h"
#include "host/headless/MemoryPreferences.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using namespace Korvo3D;

class HeldDevice final : public InputDevice {
public:
    float GetAxisRaw(std::string_view name) const override { return name == "P1Horizontal" ? 0.5f : 0.0f; }
    bool GetButton(std::string_view name) const override { return name == "P1Button1"; }
};

std::shared_ptr<InputReferences> Reference(InputType type, std::string name, ButtonPress button) {
    auto reference = std::make_shared<InputReferences>();
    reference->inputType = type;
    reference->inputButtonName = std::move(name);
    reference->engineRelatedButton = button;
    return reference;
}

std::vector<std::shared_ptr<InputReferences>> PlayerInputs(const std::string& prefix) {
    std::vector<std::shared_ptr<InputReferences>> references{
        Reference(InputType::HorizontalAxis, prefix + "Horizontal", ButtonPress::Forward),
        Reference(InputType::VerticalAxis, prefix + "Vertical", ButtonPress::Up)};
    for (int i = 0; i < 6; ++i) {
        references.push_back(Reference(InputType::Button, prefix + "Button" + std::to_string(i + 1),
                                       static_cast<ButtonPress>(static_cast<int>(ButtonPress::Button1) + i)));
    }
    references.push_back(Reference(InputType::Button, prefix + "Start", ButtonPress::Start));
    return references;
}

// A hub between matches' fighters: the game runs, the round timer runs, both players' inputs
// are read, converted and merged every step.
struct RunningMatch {
    MemoryPreferences preferences;
    HeadlessAudio audio;
    HeldDevice device;
    Scene scene;
    Korvo* hub = nullptr;

    RunningMatch() {
        Scene::SetCurrent(&scene);
        auto config = std::make_shared<GlobalInfo>();
        config->roundOptions = std::make_shared<RoundOptions>();
        config->roundOptions->_timer = 1000000;
        config->gameGUI = std::make_shared<GameGUI>();
        config->player1_Inputs = PlayerInputs("P1");
        config->player2_Inputs = PlayerInputs("P2");
        KorvoServices services(preferences);
        services.audio = &audio;
        services.inputDevice = &device;
        hub = &scene.Create("Korvo").AddComponent<Korvo>(config, std::move(services));
        hub->OnCreated();
        Korvo::simulated.gameRunning = true;
        Korvo::ResetTimer();
        Korvo::PlayTimer();
        hub->OnRenderedFrame();
    }
};

// Reschedules itself every few steps, so the list is both counted down and changed.
struct Rescheduling {
    int steps;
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
