#pragma once

// Finding a match on the local network: the host announces it on the discovery port every
// interval; a searcher hears the announcements and lists the matches. An announcement holds the
// game's key and version (a searcher hears only its own game and version) and the port the
// match is hosted on, as decimal text in 16-bit code units.

#include "host/DatagramSocket.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

inline constexpr std::uint16_t DefaultDiscoveryPort = 1338;
// What a host announces to unless told otherwise: every machine of the local network.
inline constexpr const char* DefaultBroadcastAddress = "255.255.255.255";

// A 32-bit text hash made non-negative by dropping its sign bit (a plain absolute value has
// no answer for the smallest 32-bit number). Every device of a release computes the same.
std::int32_t DiscoveryHash(std::string_view text);

struct DiscoveryIdentity {
    std::int32_t key = 0;     // of the maker and product: "maker|product"
    std::int32_t version = 0; // of the version text
    std::int32_t subVersion = 0;
    friend bool operator==(const DiscoveryIdentity&, const DiscoveryIdentity&) = default;
};
// This game's: its maker and name, and the build's version.
DiscoveryIdentity GameDiscoveryIdentity();

struct LanAnnouncement {
    DiscoveryIdentity identity;
    std::uint16_t port = 0; // the match's
    friend bool operator==(const LanAnnouncement&, const LanAnnouncement&) = default;
};
std::vector<std::uint8_t> Serialize(const LanAnnouncement& announcement);
// None unless the bytes are exactly an announcement with a port from 1 to 65535.
std::optional<LanAnnouncement> ParseAnnouncement(std::span<const std::uint8_t> bytes);

// Announces a hosted match every interval, from the first Poll on.
class LanAnnouncer {
public:
    LanAnnouncer(DatagramSocket& socket, std::string broadcastAddress, std::uint16_t discoveryPort,
                 std::uint16_t matchPort, DiscoveryIdentity identity = GameDiscoveryIdentity(),
                 std::int64_t intervalMs = 1000);
    void Poll(std::int64_t nowMs);
    std::int64_t sent() const { return _sent; }

private:
    DatagramSocket& _socket;
    std::string _broadcastAddress;
    std::uint16_t _discoveryPort;
    std::vector<std::uint8_t> _announcement;
    std::int64_t _intervalMs;
    std::int64_t _nextMs = -1;
    std::int64_t _sent = 0;
};

// A match heard on the local network.
struct FoundMatch {
    std::string address;
    std::uint16_t port = 0;
    std::int64_t lastHeardMs = 0;
};

// Lists the matches it hears, each sender once (its last announcement counts); announcements
// that are malformed are dropped and counted, those of another game or version ignored.
class LanSearcher {
public:
    explicit LanSearcher(DatagramSocket& socket, DiscoveryIdentity identity = GameDiscoveryIdentity());
    // Called once for each match first heard.
    std::function<void(const FoundMatch&)> onMatchFound;
    void Poll(std::int64_t nowMs);
    const std::vector<FoundMatch>& matches() const { return _matches; }
    std::int64_t malformed() const { return _malformed; }
    std::int64_t otherGames() const { return _otherGames; }

private:
    // More senders than a local network has matches are not kept.
    static constexpr std::size_t MaxMatches = 64;
    DatagramSocket& _socket;
    DiscoveryIdentity _identity;
    std::vector<DatagramSocket::Datagram> _received;
    std::vector<FoundMatch> _matches;
    std::int64_t _malformed = 0;
    std::int64_t _otherGames = 0;
};

} // namespace Korvo3D
