// One simulation step's input work for two players: merge each player's controller, read both
// inputs into the history, turn the previous and current frames back into input maps, and trim
// the oldest frame, beside a baseline that only copies the two frame records into a ring.
// The history runs with the configured buffer size; allocs/iter must stay 0.

#include "AllocationCounter.h"

#include "engine/history/FluxExtensions.h"
#include "engine/history/FluxPlayerManager.h"
#include "host/MappedInputDevice.h"
#include "input/InputController.h"
#include "input/KorvoController.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace Korvo3D;
using FPLibrary::Fix64;

constexpr int32_t kBufferSize = 30;

AbstractInputController::References PlayerReferences(const std::string& prefix) {
    AbstractInputController::References references;
    const auto add = [&](InputType type, const std::string& name, ButtonPress button) {
        auto reference = std::make_shared<InputReferences>();
        reference->inputType = type;
        reference->inputButtonName = prefix + name;
        reference->engineRelatedButton = button;
        references.push_back(reference);
    };
    add(InputType::HorizontalAxis, "Horizontal", ButtonPress::Forward);
    add(InputType::VerticalAxis, "Vertical", ButtonPress::Up);
    for (int button = 0; button < 6; ++button) {
        add(InputType::Button, "Button" + std::to_string(button + 1),
            static_cast<ButtonPress>(static_cast<int>(ButtonPress::Button1) + button));
    }
    add(InputType::Button, "Start", ButtonPress::Start);
    return references;
}

// A player as the hub holds one: a device, its controller and the wrapper the history reads.
struct BenchPlayer {
    explicit BenchPlayer(const std::string& prefix) : references(PlayerReferences(prefix)) {
        wrapper.SetHumanController(&human);
        wrapper.Initialize(references);
        device.state().SetAxis(prefix + "Horizontal", 0.7f);
        device.state().Press(prefix + "Button2");
        wrapper.DoUpdate();
    }

    AbstractInputController::References references;
    MappedInputDevice device;
    InputController human{&device};
    KorvoController wrapper;
    InputEventsMap previous;
    InputEventsMap current;
};

void BM_InputStepTwoPlayers(benchmark::State& state) {
    BenchPlayer players[2] = {BenchPlayer("P1"), BenchPlayer("P2")};
    FluxPlayerManager manager(FluxPlayerHooks{[&](int player) { return &players[player - 1].wrapper; }, {}, {}});
    manager.Initialize(0, kBufferSize);
    int64_t frame = 0;
    const auto step = [&] {
        for (int player = 1; player <= 2; ++player) {
            BenchPlayer& p = players[player - 1];
            p.wrapper.DoFixedUpdate();
            manager.ReadInputs(player, frame, std::nullopt, false);
            std::optional<FrameInput> previous;
            std::optional<FrameInput> current;
            manager.TryGetInput(player, frame - 1, previous);
            manager.TryGetInput(player, frame, current);
            FluxExtensions::GetInputEvents(p.references, previous.value_or(FrameInput()), p.previous);
            FluxExtensions::GetInputEvents(p.references, current.value_or(FrameInput()), p.current);
            benchmark::DoNotOptimize(p.current);
        }
        if (manager.player1().inputBuffer().Count() == kBufferSize) {
            manager.RemoveNextInput();
        }
        ++frame;
    };
    for (int warmUp = 0; warmUp < 2 * kBufferSize; ++warmUp) {
        step();
    }
    {
        korvo_bench::AllocationScope allocations(state);
        for (auto _ : state) {
            step();
        }
    }
    state.counters["frame"] = static_cast<double>(frame);
}
BENCHMARK(BM_InputStepTwoPlayers);

// Baseline: two frame records copied into a ring of the same size.
void BM_CopyTwoFrameInputsBaseline(benchmark::State& state) {
    std::array<std::array<FrameInput, kBufferSize>, 2> rings{};
    const FrameInput inputs[2] = {FrameInput(Fix64(1), Fix64(), NetworkButtonPress::Button2, 0),
                                  FrameInput(Fix64(-1), Fix64(1), NetworkButtonPress::Start, 0)};
    std::size_t slot = 0;
    korvo_bench::AllocationScope allocations(state);
    for (auto _ : state) {
        for (std::size_t player = 0; player < 2; ++player) {
            std::memcpy(&rings[player][slot], &inputs[player], sizeof(FrameInput));
        }
        slot = slot + 1 == kBufferSize ? 0 : slot + 1;
        benchmark::DoNotOptimize(rings);
    }
}
BENCHMARK(BM_CopyTwoFrameInputsBaseline);

} // namespace
