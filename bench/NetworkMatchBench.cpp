// Network matches over the in-memory link at 100 ms round trip with 5% loss and 5% reordering,
// both sides in this process: desyncs (goal 0), rollback depth (goal p99 <= 8), frame delay,
// bytes per second each way, and the wall time per step of the two peers together.

#include "support/LinkedMatch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace Korvo3D {
namespace {

void BM_NetworkMatchOverABadLink(benchmark::State& state) {
    test_support::LinkedMatch match;
    match.faults = {50, 5, 5, 0, 5, {}};
    match.frames = 600;
    std::int64_t desyncs = 0;
    std::int64_t steps = 0;
    std::int64_t bytes = 0;
    std::int64_t delay = 0;
    std::int64_t matches = 0;
    std::vector<std::int64_t> depths;
    std::chrono::steady_clock::duration elapsed{};
    for (auto _ : state) {
        match.seed = static_cast<std::int32_t>(++matches);
        const auto begun = std::chrono::steady_clock::now();
        const auto results = match.Play();
        elapsed += std::chrono::steady_clock::now() - begun;
        desyncs += results[0].digest && results[0].digest == results[1].digest ? 0 : 1;
        for (const auto& side : results) {
            depths.insert(depths.end(), side.statistics.rollbackDepths.begin(), side.statistics.rollbackDepths.end());
            bytes += side.traffic.bytesSent;
            delay = std::max<std::int64_t>(delay, side.statistics.frameDelay);
        }
        steps += std::max(results[0].steps, results[1].steps);
    }
    std::sort(depths.begin(), depths.end());
    auto percentile = [&](std::size_t p) {
        return depths.empty() ? 0.0 : double(depths[(depths.size() - 1) * p / 100]);
    };
    state.counters["desyncs"] = double(desyncs);
    state.counters["depth_median"] = percentile(50);
    state.counters["depth_p99"] = percentile(99);
    state.counters["frame_delay"] = double(delay);
    // Link time: a step is 1/60 s on both sides.
    state.counters["bytes_per_s_each_way"] = steps > 0 ? double(bytes) / 2 / (double(steps) / 60) : 0;
    // Wall time of a step of the two peers on their threads, building the matches included.
    state.counters["us_per_step"] =
        steps > 0 ? double(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()) / double(steps) : 0;
}
BENCHMARK(BM_NetworkMatchOverABadLink)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Korvo3D
