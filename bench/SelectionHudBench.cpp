// The default pack's character selection and battle HUD in a headless game session: one frame
// of what they show (laid out and drawn into the screens' draw list), and one step of the HUD
// copying the fighters' values into its widgets during a match.

#include "app/GameSession.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "engine/core/KorvoScreen.h"
#include "host/Log.h"
#include "host/UiDrawList.h"
#include "host/headless/FixedTextMeasure.h"
#include "input/InputEventsMap.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Korvo3D;

// Times the drawing of two screens of one headless game. Each benchmark silences the log, creates
// a session, moves it to its screen with a fixed number of steps, then lays that screen out at
// 1280x720 over and over into one reused draw list. The session is not stepped inside the timed
// loops, so the fight and the menus hold still while they are measured. The log guard is declared
// before the session and so outlives it, which keeps the session's teardown quiet too.
struct QuietLog {
    QuietLog() {
        Log::SetSink([](LogLevel, std::string_view) {});
    }
    ~QuietLog() { Log::SetSink({}); }
};

std::unique_ptr<GameSession> Session() {
    GameSessionOptions options;
    options.contentDirectory = KORVO_SOURCE_DIR "/content";
    options.seed = 5;
    return std::move(GameSession::Create(std::move(options)).session);
}

void BM_CharacterSelectionFrame(benchmark::State& state) {
    QuietLog quiet;
    auto session = Session();
    // Korvo's calls are static and take no session, so the session has to exist before this one.
    // The 60 steps then run outside the timing.
    Korvo::StartPlayerVersusPlayer(FPLibrary::Fix64::Zero);
    for (int step = 0; step < 60; ++step) {
        session->Step();
    }
    const FixedTextMeasure measure;
    UiDrawList list;
    for (auto _ : state) {
        session->BuildScreensDrawList(list, 1280, 720, measure);
        benchmark::DoNotOptimize(list);
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
    state.counters["texts"] = static_cast<double>(list.texts.size());
}
BENCHMARK(BM_CharacterSelectionFrame)->Unit(benchmark::kMicrosecond);

void BM_BattleHudFrame(benchmark::State& state) {
    QuietLog quiet;
    auto session = Session();
    GlobalInfo& config = session->config();
    Korvo::StartCpuVersusCpu(FPLibrary::Fix64::Zero);
    session->Step();
    // Both fighters and the stage are put straight into the config, in place of choices made on
    // the selection screens. This has to be done before StartGame, and each list needs enough
    // entries: two characters and one stage.
    config.player1Character = config.characters[0];
    config.player2Character = config.characters[1];
    config.selectedStage = config.stages[0];
    Korvo::HideScreen(Korvo::currentScreen);
    Korvo::StartGame(FPLibrary::Fix64::Zero);
    // At 60 steps a second this is ten seconds of play before timing starts.
    for (int step = 0; step < 600; ++step) {
        session->Step();
    }
    const FixedTextMeasure measure;
    const InputEventsMap none;
    UiDrawList list;
    for (auto _ : state) {
        // Called directly rather than through a session step, so the HUD's update is timed without
        // the fight's. The four empty maps give it no input from either player.
        Korvo::battleGUI->DoFixedUpdate(none, none, none, none);
        session->BuildScreensDrawList(list, 1280, 720, measure);
        benchmark::DoNotOptimize(list);
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
    state.counters["texts"] = static_cast<double>(list.texts.size());
}
BENCHMARK(BM_BattleHudFrame)->Unit(benchmark::kMicrosecond);

} // namespace
