// Frames per second of a whole computer-against-computer match of the default pack, headless,
// with random, scripted and rule-based opponents; building the match (loading the pack, its bakes and
// resources) is measured on its own, as the baseline the frames are weighed against.

#include "app/HeadlessMatch.h"
#include "host/Log.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Korvo3D;

constexpr std::int64_t kFrames = 60 * 60; // one minute of match

HeadlessMatchOptions Options(HeadlessOpponents opponents) {
    HeadlessMatchOptions options;
    options.contentDirectory = KORVO_SOURCE_DIR "/content";
    options.seed = 5;
    options.opponents = opponents;
    options.frameCap = kFrames;
    return options;
}

// The pack's warnings (moves it names but lacks) would drown the figures.
struct QuietLog {
    QuietLog() {
        Log::SetSink([](LogLevel, std::string_view) {});
    }
    ~QuietLog() { Log::SetSink({}); }
};

void BM_HeadlessMatchBuild(benchmark::State& state) {
    QuietLog quiet;
    for (auto _ : state) {
        auto made = HeadlessMatch::Create(Options(HeadlessOpponents::Random));
        benchmark::DoNotOptimize(made.match.get());
    }
}
BENCHMARK(BM_HeadlessMatchBuild)->Unit(benchmark::kMillisecond);

void PlayFrames(benchmark::State& state, HeadlessOpponents opponents) {
    QuietLog quiet;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto made = HeadlessMatch::Create(Options(opponents));
        state.ResumeTiming();
        made.match->Run();
        frames += made.match->frames();
        state.PauseTiming();
        made.match.reset();
        state.ResumeTiming();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_HeadlessMatchRandomOpponents(benchmark::State& state) {
    PlayFrames(state, HeadlessOpponents::Random);
}
BENCHMARK(BM_HeadlessMatchRandomOpponents)->Unit(benchmark::kMillisecond);

void BM_HeadlessMatchScriptedOpponents(benchmark::State& state) {
    PlayFrames(state, HeadlessOpponents::Scripted);
}
BENCHMARK(BM_HeadlessMatchScriptedOpponents)->Unit(benchmark::kMillisecond);

void BM_HeadlessMatchFuzzyOpponents(benchmark::State& state) {
    PlayFrames(state, HeadlessOpponents::Fuzzy);
}
BENCHMARK(BM_HeadlessMatchFuzzyOpponents)->Unit(benchmark::kMillisecond);

} // namespace
