/*
 * Announces a hosted match by datagram and collects the matches announced by others. The announcer
 * serializes its announcement once, when constructed, and Poll sends those same bytes whenever the
 * interval has passed. The searcher's Poll drains the socket, parses the bytes, filters by
 * identity, then refreshes or adds an entry in its match list. Both run on the time the caller
 * passes in, so calls should use one clock.
 */
#include "network/LanDiscovery.h"

#include <algorithm>

namespace Korvo3D {

namespace {

constexpr std::size_t IdentityBytes = 12;
// "65535" at most.
constexpr std::size_t MaxPortDigits = 5;

void PutI32(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    // Shifting is done on the unsigned form, low byte first: 1338 (0x053A) goes out as 3A 05 00
    // 00, whatever the machine's own byte order.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

std::int32_t GetI32(std::span<const std::uint8_t> bytes) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

} // namespace

std::int32_t DiscoveryHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // This is FNV-1a. The cast keeps a byte above 127 from being sign-extended where char is
        // signed, which would change the hash between platforms.
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return static_cast<std::int32_t>(hash & 0x7FFFFFFFu);
}

DiscoveryIdentity GameDiscoveryIdentity() {
    return {DiscoveryHash("Korvo3D|Korvo"), DiscoveryHash(KORVO_VERSION), 0};
}

std::vector<std::uint8_t> Serialize(const LanAnnouncement& announcement) {
    std::vector<std::uint8_t> bytes;
    PutI32(bytes, announcement.identity.key);
    PutI32(bytes, announcement.identity.version);
    PutI32(bytes, announcement.identity.subVersion);
    for (const char digit : std::to_string(announcement.port)) {
        bytes.push_back(static_cast<std::uint8_t>(digit));
        bytes.push_back(0);
    }
    return bytes;
}

std::optional<LanAnnouncement> ParseAnnouncement(std::span<const std::uint8_t> bytes) {
    // One to five digits make 14 to 22 bytes. This must come before GetI32, which reads four bytes
    // without checking the length.
    if (bytes.size() < IdentityBytes + 2 || bytes.size() > IdentityBytes + 2 * MaxPortDigits || bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    LanAnnouncement announcement;
    announcement.identity = {GetI32(bytes), GetI32(bytes.subspan(4)), GetI32(bytes.subspan(8))};
    std::uint32_t port = 0;
    for (std::size_t at = IdentityBytes; at < bytes.size(); at += 2) {
        const std::uint8_t low = bytes[at];
        if (bytes[at + 1] != 0 || low < '0' || low > '9') {
            return std::nullopt;
        }
        port = port * 10 + static_cast<std::uint32_t>(low - '0');
    }
    // Five digits reach 99999 at most, so the sum can't overflow; 0 and 65536 to 99999 are refused
    // here, before the narrowing cast.
    if (port < 1 || port > 65535) {
        return std::nullopt;
    }
    announcement.port = static_cast<std::uint16_t>(port);
    return announcement;
}

LanAnnouncer::LanAnnouncer(DatagramSocket& socket, std::string broadcastAddress, std::uint16_t discoveryPort,
                           std::uint16_t matchPort, DiscoveryIdentity identity, std::int64_t intervalMs)
    : _socket(socket), _broadcastAddress(std::move(broadcastAddress)), _discoveryPort(discoveryPort),
      _announcement(Serialize(LanAnnouncement{identity, matchPort})),
      _intervalMs(std::max<std::int64_t>(1, intervalMs)) {}

void LanAnnouncer::Poll(std::int64_t nowMs) {
    if (_nextMs >= 0 && nowMs < _nextMs) {
        return;
    }
    if (_socket.SendTo(_broadcastAddress, _discoveryPort, _announcement)) {
        ++_sent;
    }
    // Counted from now and not from the time that was due, so a late Poll doesn't lead to a burst.
    // A failed send waits out the interval too.
    _nextMs = nowMs + _intervalMs;
}

LanSearcher::LanSearcher(DatagramSocket& socket, DiscoveryIdentity identity) : _socket(socket), _identity(identity) {}

void LanSearcher::Poll(std::int64_t nowMs) {
    _received.clear();
    _socket.Poll(_received);
    for (const DatagramSocket::Datagram& datagram : _received) {
        const auto announcement = ParseAnnouncement(datagram.bytes);
        if (!announcement) {
            ++_malformed;
            continue;
        }
        if (announcement->identity != _identity) {
            ++_otherGames;
            continue;
        }
        // Address and port together make a match: two ports at one address are two entries.
        const auto known = std::find_if(_matches.begin(), _matches.end(), [&](const FoundMatch& match) {
            return match.address == datagram.address && match.port == announcement->port;
        });
        if (known != _matches.end()) {
            known->lastHeardMs = nowMs;
            continue;
        }
        // A full list still refreshes its known matches, which were handled above.
        if (_matches.size() >= MaxMatches) {
            continue;
        }
        _matches.push_back({datagram.address, announcement->port, nowMs});
        if (onMatchFound) {
            onMatchFound(_matches.back());
        }
    }
}

} // namespace Korvo3D
