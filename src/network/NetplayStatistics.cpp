/*
 * Condenses the running counters of a rollback loop and a peer session into one set of figures,
 * and writes these as text. MeasureNetplay reads both sources without changing them, divides
 * totals by the elapsed time and gathers the reasons for dropped messages. Lines then formats the
 * stored result, so it can be called without the loop or the session.
 */
#include "network/NetplayStatistics.h"

#include "network/NetworkFluxCapacitor.h"
#include "network/PeerSession.h"

#include <algorithm>
#include <cstdio>

namespace Korvo3D {

namespace {

std::string Rate(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

} // namespace

std::int64_t Percentile(std::vector<std::int64_t> values, int percent) {
    if (values.empty()) {
        return 0;
    }
    // The values were passed by copy, so sorting leaves the caller's order alone.
    std::sort(values.begin(), values.end());
    const auto clamped = static_cast<std::size_t>(std::clamp(percent, 0, 100));
    // The division rounds down: of ten values, 50 percent gives index 9 * 50 / 100 = 4 and 99
    // percent gives index 8, the second largest.
    return values[(values.size() - 1) * clamped / 100];
}

NetplayStatistics MeasureNetplay(const NetworkFluxCapacitor& loop, const PeerSession& session, std::int64_t elapsedMs) {
    const auto& frames = loop.statistics();
    const auto& traffic = session.traffic();
    // At least one millisecond, so a measurement at the very start doesn't divide by zero.
    const double seconds = static_cast<double>(std::max<std::int64_t>(1, elapsedMs)) / 1000.0;
    NetplayStatistics stats;
    stats.roundTripMs = session.GetLastPing();
    stats.frameDelay = frames.frameDelay;
    stats.rollbacks = frames.rollbacks;
    stats.failedRollbacks = frames.failedRollbacks;
    stats.rollbacksPerSecond = static_cast<double>(frames.rollbacks) / seconds;
    stats.rollbackDepthMedian = Percentile(frames.rollbackDepths, 50);
    stats.rollbackDepthP99 = Percentile(frames.rollbackDepths, 99);
    stats.messagesSentPerSecond = static_cast<double>(traffic.messagesSent) / seconds;
    stats.messagesReceivedPerSecond = static_cast<double>(traffic.messagesReceived) / seconds;
    stats.bytesSentPerSecond = static_cast<double>(traffic.bytesSent) / seconds;
    stats.bytesReceivedPerSecond = static_cast<double>(traffic.bytesReceived) / seconds;
    for (std::size_t i = 0; i < frames.drops.size(); ++i) {
        if (frames.drops[i] > 0) {
            // The position in the array is the value of the MessageDrop it counts, so the cast
            // gives back the reason.
            stats.drops.emplace_back(std::string(MessageDropName(static_cast<MessageDrop>(i))), frames.drops[i]);
        }
    }
    if (traffic.malformedPackets > 0) {
        stats.drops.emplace_back("malformed packet", traffic.malformedPackets);
    }
    // Summed after malformed packets have joined the list, so the total matches the reasons shown
    // beside it. It can exceed the loop's own dropped(), which knows nothing of those packets.
    for (const auto& [reason, count] : stats.drops) {
        stats.dropped += count;
    }
    return stats;
}

std::vector<std::string> NetplayStatistics::Lines() const {
    std::string drop = "dropped " + std::to_string(dropped);
    for (const auto& [reason, count] : drops) {
        drop += ", " + reason + " " + std::to_string(count);
    }
    return {
        "round trip " + std::to_string(roundTripMs) + " ms, frame delay " + std::to_string(frameDelay),
        "rollbacks " + std::to_string(rollbacks) + " (" + Rate(rollbacksPerSecond) + "/s), depth median " +
            std::to_string(rollbackDepthMedian) + " p99 " + std::to_string(rollbackDepthP99) + ", failed " +
            std::to_string(failedRollbacks),
        "sent " + Rate(messagesSentPerSecond) + " messages/s, " + Rate(bytesSentPerSecond) + " B/s; received " +
            Rate(messagesReceivedPerSecond) + " messages/s, " + Rate(bytesReceivedPerSecond) + " B/s",
        drop,
    };
}

} // namespace Korvo3D
