/*
 * Runs the link to one peer over a packet transport, on a clock the caller supplies. Outgoing
 * packets get a leading kind byte and wait in _pending until their simulated delay has passed;
 * Flush then hands them to the transport. Poll is the heartbeat: it sends the hello, passes
 * arrivals to Receive, notices a lost or silent peer, pings and flushes. Game messages are sent
 * and delivered only after the peer's hello has matched ours. Disconnect is final: once it has
 * run, Poll returns without touching the transport.
 */
#include "network/PeerSession.h"

#include "network/NetworkMessages.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Korvo3D {

namespace {

// Lowest byte first whatever the machine's own order: 0x0102 becomes 02 01 and six zero bytes.
// GetU64 must mirror it.
void PutU64(std::vector<std::uint8_t>& bytes, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Reads eight bytes unchecked, so the caller tests the payload's size first.
std::uint64_t GetU64(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        value |= static_cast<std::uint64_t>(bytes[static_cast<std::size_t>(i)]) << (8 * i);
    }
    return value;
}

} // namespace

std::string_view DisconnectReasonName(DisconnectReason reason) {
    // Follows the order of DisconnectReason: a new reason needs its text at the same position.
    static constexpr std::array<std::string_view, 7> Names{
        "none", "timed out", "peer left", "content or options differ", "desynchronized", "rollback refused", "left",
    };
    const auto index = static_cast<std::size_t>(reason);
    return index < Names.size() ? Names[index] : "unknown";
}

PeerSession::PeerSession(PacketTransport& transport, NetworkState role, SessionIdentity identity, LinkFaults faults,
                         std::uint64_t seed)
    : _transport(transport), _role(role), _identity(identity), _conditioner(std::move(faults), seed) {}

void PeerSession::Queue(Kind kind, std::span<const std::uint8_t> payload, bool reliable) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(payload.size() + 1);
    bytes.push_back(static_cast<std::uint8_t>(kind));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    if (reliable) {
        // Reliable packets are delayed like the others but never lost, doubled or reordered; a
        // partition holds them back until it heals.
        std::int64_t leaves = _nowMs;
        // A packet queued at 1200 during a partition of 1000-3000, with a delay of 50, is due at
        // 3050. A partition that never ends drops the packet instead.
        for (const LinkFaults::Partition& partition : _conditioner.faults().partitions) {
            if (leaves >= partition.startMs && leaves < partition.endMs) {
                if (partition.endMs == std::numeric_limits<std::int64_t>::max()) {
                    return;
                }
                leaves = partition.endMs;
            }
        }
        _pending.push_back({leaves + _conditioner.faults().delayMs, _order++, true, std::move(bytes)});
        return;
    }
    const std::vector<std::int64_t> arrivals = _conditioner.Schedule(_nowMs);
    // Each arrival time queues its own copy: no times means the packet is lost, two mean it
    // arrives twice.
    for (std::int64_t due : arrivals) {
        _pending.push_back({due, _order++, false, bytes});
    }
}

void PeerSession::Flush() {
    // The link's latency is simulated on the sending side: a packet leaves once it is due.
    std::stable_sort(_pending.begin(), _pending.end(), [](const Pending& a, const Pending& b) {
        return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
    });
    // After the sort the due packets form a prefix, so sending stops at the first later one and a
    // single erase removes what was sent.
    auto due = _pending.begin();
    for (; due != _pending.end() && due->dueMs <= _nowMs; ++due) {
        _transport.Send(due->bytes, due->reliable);
    }
    _pending.erase(_pending.begin(), due);
}

bool PeerSession::SendNetworkMessage(Bytes bytes) {
    return SendGame(bytes, false);
}

bool PeerSession::SendReliableMessage(Bytes bytes) {
    return SendGame(bytes, true);
}

bool PeerSession::SendGame(Bytes bytes, bool reliable) {
    if (!_connected) {
        return false;
    }
    const auto record = WrapSerializedMessage(bytes);
    if (!record) {
        return false;
    }
    ++_traffic.messagesSent;
    // The added 1 is the kind byte, which the receiving side counts too.
    _traffic.bytesSent += static_cast<std::int64_t>(record->size() + 1);
    Queue(Kind::Game, *record, reliable);
    Flush();
    return true;
}

void PeerSession::Disconnect(DisconnectReason reason) {
    if (_ended) {
        return;
    }
    // Set before anything is sent or raised, so a handler of OnDisconnection that calls Disconnect
    // again changes nothing.
    _ended = true;
    _reason = reason;
    // A peer that is gone gets no goodbye. Otherwise the queued reliable packets go out at once in
    // the order they were queued, whatever their delay; the unreliable ones are dropped by the
    // clear below.
    if (reason != DisconnectReason::TimedOut && reason != DisconnectReason::PeerLeft) {
        // What must arrive (the last digest) leaves before the goodbye.
        std::stable_sort(_pending.begin(), _pending.end(),
                         [](const Pending& a, const Pending& b) { return a.order < b.order; });
        for (const Pending& packet : _pending) {
            if (packet.reliable) {
                _transport.Send(packet.bytes, true);
            }
        }
        const std::uint8_t bye[] = {static_cast<std::uint8_t>(Kind::Bye), static_cast<std::uint8_t>(reason)};
        _transport.Send(bye, true);
    }
    const bool wasConnected = _connected;
    _connected = false;
    _pending.clear();
    if (wasConnected) {
        OnDisconnection.Raise();
    }
}

void PeerSession::Receive(const PacketTransport::Received& packet) {
    if (packet.bytes.empty()) {
        ++_traffic.malformedPackets;
        return;
    }
    const auto payload = std::span<const std::uint8_t>(packet.bytes).subspan(1);
    // Any non-empty packet counts as a sign of life, even one rejected below.
    _lastHeardMs = _nowMs;
    switch (static_cast<Kind>(packet.bytes[0])) {
    case Kind::Game: {
        const auto message = UnwrapSerializedMessage(payload);
        if (!message || !_connected) {
            ++_traffic.malformedPackets;
            return;
        }
        ++_traffic.messagesReceived;
        _traffic.bytesReceived += static_cast<std::int64_t>(packet.bytes.size());
        OnMessageReceived.Raise(*message);
        return;
    }
    case Kind::Hello:
        if (payload.size() != 16) {
            ++_traffic.malformedPackets;
            return;
        }
        if (SessionIdentity{GetU64(payload), GetU64(payload.subspan(8))} != _identity) {
            Disconnect(DisconnectReason::Mismatch);
            return;
        }
        _connected = true;
        return;
    case Kind::Ping:
        if (payload.size() == 8) {
            // Returns the stamp unchanged, so the round trip is measured on the pinging side's
            // clock alone and the two clocks need not agree.
            Queue(Kind::Pong, payload, true);
        }
        return;
    case Kind::Pong:
        if (payload.size() == 8) {
            // A stamp ahead of our clock counts as 0. Later samples weigh one eighth: an average
            // of 80 and a sample of 160 give (560 + 160) / 8 = 90.
            const auto sample = std::max<std::int64_t>(0, _nowMs - static_cast<std::int64_t>(GetU64(payload)));
            // Seeded from the first sample, then smoothed.
            _roundTripMs = _measured ? (7 * _roundTripMs + sample) / 8 : sample;
            _measured = true;
        }
        return;
    case Kind::Bye:
        Disconnect(DisconnectReason::PeerLeft);
        return;
    }
    ++_traffic.malformedPackets;
}

void PeerSession::Poll(std::int64_t nowMs) {
    // The clock never runs backwards, even if the caller's time does.
    _nowMs = std::max(_nowMs, nowMs);
    if (_ended) {
        return;
    }
    if (!_helloSent && _transport.HasPeer()) {
        std::vector<std::uint8_t> hello;
        PutU64(hello, _identity.pack);
        PutU64(hello, _identity.options);
        Queue(Kind::Hello, hello, true);
        _helloSent = true;
        // Silence is measured from the hello on, so time spent waiting for a peer to appear does
        // not count towards the timeout.
        _lastHeardMs = _nowMs;
    }
    _received.clear();
    _transport.Poll(_received);
    for (const PacketTransport::Received& packet : _received) {
        Receive(packet);
        // A goodbye, a mismatched hello or a message handler may have ended the session; the
        // packets after it are not delivered.
        if (_ended) {
            return;
        }
    }
    if (_transport.PeerLost()) {
        Disconnect(DisconnectReason::PeerLeft);
        return;
    }
    if (_helloSent && _nowMs - _lastHeardMs > timeoutMs) {
        Disconnect(DisconnectReason::TimedOut);
        return;
    }
    if (_connected && _nowMs >= _nextPingMs) {
        std::vector<std::uint8_t> ping;
        PutU64(ping, static_cast<std::uint64_t>(_nowMs));
        Queue(Kind::Ping, ping, true);
        _nextPingMs = _nowMs + PingIntervalMs;
    }
    Flush();
}

} // namespace Korvo3D
