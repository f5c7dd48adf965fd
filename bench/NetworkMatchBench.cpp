// Whole network matches (one round each) over the in-memory link at 100 ms round trip with 5%
// loss and 5% reordering, both sides in this process: desyncs (goal 0), rollback depth median
// and 99th percentile (goal p99 <= 8), the frame delay chosen, bytes per second each way, and
// the processor time of a peer's step, those that roll back apart.

#include "network/NetplayStatistics.h"
#include "support/LinkedMatch.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace Korvo3D {
namespace {

void BM_NetworkMatchOverABadLink(benchmark::State& state) {
    test_support::LinkedMatch match;
    match.faults = {50, 5, 5, 0, 5, {}};
    match.measureSteps = true;
    std::int64_t desyncs = 0;
    std::int64_t steps = 0;
    std::int64_t bytes = 0;
    std::int64_t matches = 0;
    std::vector<std::int64_t> depths;
    std::vector<std::int64_t> delays;
    std::vector<std::int64_t> rollingCpu;
    std::vector<std::int64_t> plainCpu;
    for (auto _ : state) {
        match.seed = static_cast<std::int32_t>(++matches);
        const auto results = match.Play();
        desyncs += results[0].digest && results[0].digest == results[1].digest ? 0 : 1;
        for (const auto& side : results) {
            depths.insert(depths.end(), side.statistics.rollbackDepths.begin(), side.statistics.rollbackDepths.end());
            bytes += side.traffic.bytesSent;
            delays.push_back(side.statistics.frameDelay);
            for (std::size_t i = 0; i < side.stepCpuNs.size(); ++i) {
                (side.stepRolledBack[i] ? rollingCpu : plainCpu).push_back(side.stepCpuNs[i]);
            }
        }
        steps += std::max(results[0].steps, results[1].steps);
    }
    auto mean = [](const std::vector<std::int64_t>& values) {
        double sum = 0;
        for (const std::int64_t value : values) {
            sum += double(value);
        }
        return values.empty() ? 0.0 : sum / double(values.size());
    };
    state.counters["desyncs"] = double(desyncs);
    state.counters["depth_median"] = double(Percentile(depths, 50));
    state.counters["depth_p99"] = double(Percentile(depths, 99));
    state.counters["frame_delay_median"] = double(Percentile(delays, 50));
    state.counters["frame_delay_max"] = double(Percentile(delays, 100));
    // Link time: a step is 1/60 s on both sides.
    state.counters["bytes_per_s_each_way"] = steps > 0 ? double(bytes) / 2 / (double(steps) / 60) : 0;
    // Processor time of one peer's step on its own thread.
    state.counters["cpu_us_per_step_rolling_back"] = mean(rollingCpu) / 1000;
    state.counters["cpu_us_per_step_rolling_back_p99"] = double(Percentile(rollingCpu, 99)) / 1000;
    state.counters["cpu_us_per_step_otherwise"] = mean(plainCpu) / 1000;
    state.counters["steps_rolling_back"] = double(rollingCpu.size());
}
BENCHMARK(BM_NetworkMatchOverABadLink)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Korvo3D
