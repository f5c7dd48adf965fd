// The pack's menu screens on a headless game session: changing from one screen to another (the
// template copied, shown and its widgets filled: the options make a row per binding), and one
// frame of the options screen, a step of it and its draw list built on the CPU.

#include "app/GameSession.h"
#include "engine/core/Korvo.h"
#include "host/Log.h"
#include "host/UiDrawList.h"
#include "host/headless/FixedTextMeasure.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Korvo3D;

std::unique_ptr<GameSession> StartAtTheMainMenu() {
    GameSessionOptions options;
    options.contentDirectory = KORVO_SOURCE_DIR "/content";
    options.seed = 5;
    auto session = GameSession::Create(std::move(options)).session;
    Korvo::StartMainMenuScreen(FPLibrary::Fix64::Zero);
    session->Step();
    return session;
}

struct QuietLog {
    QuietLog() {
        Log::SetSink([](LogLevel, std::string_view) {});
    }
    ~QuietLog() { Log::SetSink({}); }
};

void BM_MenuScreenChange(benchmark::State& state) {
    QuietLog quiet;
    auto session = StartAtTheMainMenu();
    bool options = false;
    for (auto _ : state) {
        // Without a fade the switch happens at the next step.
        options = !options;
        if (options) {
            Korvo::StartOptionsScreen(FPLibrary::Fix64::Zero);
        } else {
            Korvo::StartMainMenuScreen(FPLibrary::Fix64::Zero);
        }
        session->Step();
    }
}
BENCHMARK(BM_MenuScreenChange)->Unit(benchmark::kMicrosecond);

void BM_OptionsScreenFrame(benchmark::State& state) {
    QuietLog quiet;
    auto session = StartAtTheMainMenu();
    Korvo::StartOptionsScreen(FPLibrary::Fix64::Zero);
    session->Step();
    FixedTextMeasure measure;
    UiDrawList list;
    for (auto _ : state) {
        session->Step();
        session->BuildScreensDrawList(list, 1920, 1080, measure);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_OptionsScreenFrame)->Unit(benchmark::kMicrosecond);

} // namespace
