// The cost of the match itself, frame by frame: one whole simulated frame while the boxers
// fight (median and 99th percentile, allocations per frame), a rollback of 1, 8, 15 and 29 frames
// (and the load alone), and the resident memory of a half-hour match.

#include "AllocationCounter.h"
#include "app/HeadlessMatch.h"
#include "definitions/CharacterInfo.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"
#include "engine/history/FluxValidation.h"
#include "fighter/ControlsScript.h"
#include "host/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Korvo3D;

// The intros are over and the scripted boxers trade punches from here on.
constexpr int kWarmUpFrames = 400;

struct QuietLog {
    QuietLog() {
        Log::SetSink([](LogLevel, std::string_view) {});
    }
    ~QuietLog() { Log::SetSink({}); }
};

HeadlessMatchOptions Fight(int syncTestFrames = 0) {
    HeadlessMatchOptions options;
    options.contentDirectory = KORVO_SOURCE_DIR "/content";
    options.opponents = HeadlessOpponents::Scripted;
    options.seed = 7;
    options.syncTestFrames = syncTestFrames;
    return options;
}

std::unique_ptr<HeadlessMatch> WarmedUp(int syncTestFrames = 0) {
    auto match = std::move(HeadlessMatch::Create(Fight(syncTestFrames)).match);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        match->Step();
    }
    return match;
}

// Every step of a fighting match timed on its own; a decided match starts again.
void BM_FightingFrame(benchmark::State& state) {
    QuietLog quiet;
    auto match = WarmedUp();
    std::vector<double> nanoseconds;
    nanoseconds.reserve(1 << 20);
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!match->Step()) {
            state.PauseTiming();
            match.reset();
            match = WarmedUp();
            state.ResumeTiming();
            continue;
        }
        const std::uint64_t before = korvo_bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        match->Step();
        const auto end = std::chrono::steady_clock::now();
        allocations += korvo_bench::AllocationCount() - before;
        ++frames;
        if (nanoseconds.size() < nanoseconds.capacity()) {
            nanoseconds.push_back(std::chrono::duration<double, std::nano>(end - start).count());
        }
    }
    std::sort(nanoseconds.begin(), nanoseconds.end());
    if (!nanoseconds.empty()) {
        state.counters["median_ns"] = nanoseconds[nanoseconds.size() / 2];
        state.counters["p99_ns"] = nanoseconds[nanoseconds.size() * 99 / 100];
    }
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_FightingFrame);

// One load of the state `frames` back and the re-simulation of those frames, with their saves:
// the whole rollback, its allocations, and its cost per frame simulated again.
void BM_Rollback(benchmark::State& state) {
    QuietLog quiet;
    const int frames = static_cast<int>(state.range(0));
    auto match = WarmedUp(frames);
    FluxCapacitor& loop = *Korvo::fluxCapacitor;
    const std::int64_t current = Korvo::currentFrame;
    {
        korvo_bench::AllocationScope allocations(state);
        for (auto _ : state) {
            if (!loop.RollbackTo(current - frames, current - 1)) {
                state.SkipWithError("the history does not hold the frame");
                break;
            }
        }
    }
    state.counters["per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Rollback)->Arg(1)->Arg(8)->Arg(15)->Arg(29)->Unit(benchmark::kMicrosecond);

// The load alone, the part of a rollback that does not grow with its depth: BM_Rollback less this
// is the cost of the frames simulated again.
void BM_RollbackLoad(benchmark::State& state) {
    QuietLog quiet;
    const int frames = static_cast<int>(state.range(0));
    auto match = WarmedUp(frames);
    FrameHistory& history = Korvo::fluxCapacitor->History();
    const std::int64_t from = Korvo::currentFrame - frames;
    {
        korvo_bench::AllocationScope allocations(state);
        for (auto _ : state) {
            if (!history.LoadFrame(from)) {
                state.SkipWithError("the history does not hold the frame");
                break;
            }
        }
    }
}
BENCHMARK(BM_RollbackLoad)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// One digest of the definitions a match plays with (the configuration, both characters and all
// they hold, to the byte), as the development build's frame check takes it every ten seconds.
void BM_DefinitionsDigest(benchmark::State& state) {
    QuietLog quiet;
    auto match = WarmedUp();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FluxValidation::DefinitionsDigest());
    }
}
BENCHMARK(BM_DefinitionsDigest)->Unit(benchmark::kMillisecond);

long ResidentKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(line.find(':') + 1));
        }
    }
    return 0;
}

// Thirty minutes of simulated fighting (the boxers' life is topped up so the match goes on):
// resident memory after the first minute and at the end.
void BM_HalfHourMatchMemory(benchmark::State& state) {
    QuietLog quiet;
    constexpr std::int64_t kMinute = 60 * 60;
    for (auto _ : state) {
        HeadlessMatchOptions options = Fight();
        options.rounds = 1;
        options.roundTimer = FPLibrary::Fix64(31 * 60);
        options.frameCap = 30 * kMinute;
        auto match = std::move(HeadlessMatch::Create(options).match);
        long afterOneMinute = 0;
        match->onStep = [&](std::int64_t) {
            for (int player = 1; player <= 2; ++player) {
                ControlsScript* fighter = Korvo::GetControlsScript(player);
                fighter->currentLifePoints = FPLibrary::Fix64(fighter->myInfo->lifePoints);
            }
            if (match->frames() == kMinute) {
                afterOneMinute = ResidentKilobytes("VmRSS");
            }
        };
        match->Run();
        state.counters["frames"] = static_cast<double>(match->frames());
        state.counters["rss_1min_kB"] = static_cast<double>(afterOneMinute);
        state.counters["rss_30min_kB"] = static_cast<double>(ResidentKilobytes("VmRSS"));
        state.counters["peak_kB"] = static_cast<double>(ResidentKilobytes("VmHWM"));
    }
}
BENCHMARK(BM_HalfHourMatchMemory)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
