// The game session of the default pack, headless: starting it at its first screen (loading the
// pack and making the hub), a step of the screens while no match runs, and loading a battle
// from the players' picks (what the loading screen starts) up to its first step.

#include "app/GameSession.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "host/Log.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Korvo3D;

GameSessionOptions Options() {
    GameSessionOptions options;
    options.contentDirectory = KORVO_SOURCE_DIR "/content";
    options.seed = 5;
    return options;
}

// The pack's warnings (moves it names but lacks) would drown the figures.
struct QuietLog {
    QuietLog() {
        Log::SetSink([](LogLevel, std::string_view) {});
    }
    ~QuietLog() { Log::SetSink({}); }
};

void BM_GameSessionStart(benchmark::State& state) {
    QuietLog quiet;
    for (auto _ : state) {
        auto made = GameSession::Create(Options());
        benchmark::DoNotOptimize(made.session.get());
    }
}
BENCHMARK(BM_GameSessionStart)->Unit(benchmark::kMillisecond);

void BM_GameSessionScreensStep(benchmark::State& state) {
    QuietLog quiet;
    auto made = GameSession::Create(Options());
    for (auto _ : state) {
        benchmark::DoNotOptimize(made.session->Step());
    }
}
BENCHMARK(BM_GameSessionScreensStep)->Unit(benchmark::kMicrosecond);

void BM_GameSessionBattleLoad(benchmark::State& state) {
    QuietLog quiet;
    auto made = GameSession::Create(Options());
    GameSession& session = *made.session;
    GlobalInfo& config = session.config();
    Korvo::StartCpuVersusCpu(FPLibrary::Fix64::Zero);
    config.player1Character = config.characters[0];
    config.player2Character = config.characters[1];
    config.selectedStage = config.stages[0];
    for (auto _ : state) {
        Korvo::StartGame(FPLibrary::Fix64::Zero);
        session.Step();
        state.PauseTiming();
        Korvo::EndGame();
        session.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameSessionBattleLoad)->Unit(benchmark::kMillisecond);

} // namespace
