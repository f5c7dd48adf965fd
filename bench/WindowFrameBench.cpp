// What drawing the match costs: building a frame's draw list on the CPU (the goal is 100 us or
// less) and the draw calls it takes, and, in a window (under Xvfb with Mesa's software renderer
// on a machine without a screen), a whole frame of the scripted match at 1280x720 from its
// step to the finished picture: median and 99th percentile, against the 16.7 ms of 60 frames a
// second.
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/korvo_bench
//   --benchmark_filter=Window

#include "app/HeadlessMatch.h"
#include "app/MatchDrawing.h"
#include "app/WindowMatch.h"
#include "host/Log.h"
#include "support/GoldenMatch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace Korvo3D;

constexpr int kWarmUpFrames = 400;

void Percentiles(benchmark::State& state, std::vector<double>& seconds) {
    if (seconds.empty()) {
        return;
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
    state.counters["p99_ms"] = seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)] * 1e3;
}

// The draw list of one frame of the fight, each iteration a new frame (its step not timed).
void BM_DrawListBuild(benchmark::State& state) {
    Log::SetSink([](LogLevel, std::string_view) {});
    auto match = std::move(HeadlessMatch::Create(testing::GoldenMatchOptions()).match);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        match->Step();
    }
    MatchDrawing drawing;
    DrawList list;
    std::size_t instances = 0;
    for (auto _ : state) {
        if (!match->Step()) {
            state.SkipWithError("the match ended");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        drawing.Build(list, 1.0f / 60);
        benchmark::DoNotOptimize(list);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        instances = 0;
        for (const auto& shapes : list.instances) {
            for (const auto& shape : shapes) {
                instances += shape.size();
            }
        }
    }
    state.counters["instances"] = static_cast<double>(instances);
    Log::SetSink({});
}
BENCHMARK(BM_DrawListBuild)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// A whole frame in the window: the step, the draw list, the drawing, finished on the GPU.
void BM_WindowFrame(benchmark::State& state) {
    Log::SetSink([](LogLevel, std::string_view) {});
    WindowMatchOptions options;
    options.match = testing::GoldenMatchOptions();
    options.window.vsync = false;
    auto opened = WindowMatch::Open(std::move(options));
    if (!opened.match) {
        state.SkipWithError(opened.errors.empty() ? "no window" : opened.errors.front().c_str());
        Log::SetSink({});
        return;
    }
    WindowMatch& window = *opened.match;
    for (int i = 0; i < kWarmUpFrames; ++i) {
        window.match().Step();
    }
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!window.StepAndDraw(1.0f / 60)) {
            state.SkipWithError("the match ended");
            break;
        }
        GlRenderer::Finish();
        window.window().Present();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    Percentiles(state, seconds);
    state.counters["draw_calls"] = window.renderer().drawCalls();
    opened.match.reset();
    Log::SetSink({});
}
BENCHMARK(BM_WindowFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace
