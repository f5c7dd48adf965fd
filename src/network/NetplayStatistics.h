#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Korvo3D {

class NetworkFluxCapacitor;
class PeerSession;

// How a network match is going, as its overlay shows it and a headless match prints it at
// its end. Rates are per second of the time given.
struct NetplayStatistics {
    std::int64_t roundTripMs = 0;
    int frameDelay = 0;
    std::int64_t rollbacks = 0;
    std::int64_t failedRollbacks = 0;
    double rollbacksPerSecond = 0;
    // Frames gone back per rollback.
    std::int64_t rollbackDepthMedian = 0;
    std::int64_t rollbackDepthP99 = 0;
    double messagesSentPerSecond = 0;
    double messagesReceivedPerSecond = 0;
    double bytesSentPerSecond = 0;
    double bytesReceivedPerSecond = 0;
    // Received messages dropped, by reason (the reasons seen only), and all of them.
    std::vector<std::pair<std::string, std::int64_t>> drops;
    std::int64_t dropped = 0;

    // A few lines of text: round trip and delay, rollbacks, each way, drops.
    std::vector<std::string> Lines() const;
};

NetplayStatistics MeasureNetplay(const NetworkFluxCapacitor& loop, const PeerSession& session, std::int64_t elapsedMs);

// The value at the percentile (0-100) of the values, nearest rank below; 0 for none.
std::int64_t Percentile(std::vector<std::int64_t> values, int percent);

} // namespace Korvo3D
