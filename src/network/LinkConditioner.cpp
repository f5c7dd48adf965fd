/*
 * Turns the time a message is sent into the arrival times of its copies. Schedule tests the
 * partitions, then loss, then draws a latency for each copy. All draws advance one shared state,
 * so the order of calls and of draws within them decides the outcome.
 */
#include "network/LinkConditioner.h"

#include <algorithm>

namespace Korvo3D {

LinkConditioner::LinkConditioner(LinkFaults faults, std::uint64_t seed) : _faults(std::move(faults)), _state(seed) {
    _faults.delayMs = std::max<std::int64_t>(0, _faults.delayMs);
    _faults.jitterMs = std::max<std::int64_t>(0, _faults.jitterMs);
}

// splitmix64: small, and the same sequence on every platform.
std::uint64_t LinkConditioner::Next() {
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool LinkConditioner::Chance(int percent) {
    // At 0 percent nothing is drawn, so switching a fault on shifts the draws after it. At 100 the
    // answer is yes, as the remainder is at most 99.
    return percent > 0 && static_cast<int>(Next() % 100) < percent;
}

std::int64_t LinkConditioner::Latency() {
    std::int64_t latency = _faults.delayMs;
    if (_faults.jitterMs > 0) {
        latency += static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(_faults.jitterMs + 1));
    }
    // A reordered message is held back long enough for the next ones to overtake it.
    if (Chance(_faults.reorderPercent)) {
        // A jitter of 30 ms adds 62 ms here; without jitter the floor of 40 applies.
        latency += std::max<std::int64_t>(2 * (_faults.jitterMs + 1), 40);
    }
    return latency;
}

std::vector<std::int64_t> LinkConditioner::Schedule(std::int64_t sentMs) {
    for (const LinkFaults::Partition& partition : _faults.partitions) {
        if (sentMs >= partition.startMs && sentMs < partition.endMs) {
            return {};
        }
    }
    if (Chance(_faults.lossPercent)) {
        return {};
    }
    std::vector<std::int64_t> arrivals{sentMs + Latency()};
    if (Chance(_faults.duplicatePercent)) {
        arrivals.push_back(sentMs + Latency());
    }
    return arrivals;
}

} // namespace Korvo3D
