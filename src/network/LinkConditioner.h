#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace Korvo3D {

// The faults a link adds to the messages it carries. Percentages run 0-100.
struct LinkFaults {
    std::int64_t delayMs = 0;
    std::int64_t jitterMs = 0;
    int lossPercent = 0;
    int duplicatePercent = 0;
    int reorderPercent = 0;
    // No message sent during [startMs, endMs) arrives.
    struct Partition {
        std::int64_t startMs = 0;
        std::int64_t endMs = std::numeric_limits<std::int64_t>::max();
    };
    std::vector<Partition> partitions;
};

// Decides, for each message sent, when its copies arrive: none (lost or cut off), one, or two
// (duplicated). Driven by its own seeded generator, so the same faults and seed give the same
// decisions in the same order.
class LinkConditioner {
public:
    explicit LinkConditioner(LinkFaults faults = {}, std::uint64_t seed = 1);

    // Arrival times of the copies of a message sent at sentMs.
    std::vector<std::int64_t> Schedule(std::int64_t sentMs);
    const LinkFaults& faults() const { return _faults; }

private:
    std::uint64_t Next();
    bool Chance(int percent);
    std::int64_t Latency();

    LinkFaults _faults;
    std::uint64_t _state;
};

} // namespace Korvo3D
